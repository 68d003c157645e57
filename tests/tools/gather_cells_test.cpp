// gather's CSV table: what a student typed is shown as typed, and a spreadsheet opening the file runs none
// of it as a formula.
#include "setup/gather_table.h"

#include <gtest/gtest.h>

namespace {

TEST(GatherCsv, AnAnswerASpreadsheetWouldRunStartsWithAnApostrophe) {
    const struct {
        const char *answer, *cell;
    } cases[] = {
        {"=1+1", "'=1+1"},       {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"+1+cmd", "'+1+cmd"},   {"-A1", "'-A1"},
        {"\tx = 1", "'\tx = 1"}, {"-5", "-5"},
        {"+ 2.5", "+ 2.5"},      {"x = @y", "x = @y"},
        {"3 - 4", "3 - 4"},
    };
    gather::GatheredRun run;
    run.folder = QStringLiteral("s01");
    run.state = gather::RunState::Finished;
    run.facts = true;
    QByteArray expected;
    int task = 0;
    for (const auto &c : cases) {
        records::TaskFacts t;
        t.task = ++task;
        t.label = QString::number(task);
        t.opened = true;
        t.answer = QString::fromUtf8(c.answer);
        run.run.tasks.push_back(t);
        expected += QByteArray(",") + c.cell;
    }
    const QByteArray csv = gather::csvTable(gather::ClassTable({run}));
    EXPECT_TRUE(csv.endsWith(expected + "\r\n")) << csv.toStdString();
}

} // namespace
