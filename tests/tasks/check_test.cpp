// "Провери" in the tasks window: the answer compiled and tested while the window and its clock go on, the
// results in Bulgarian, a compiler line leading to its line, and no check where none can or may run.
#include "check_fixture.h"
#include "help/help_text.h"
#include "lesson/answer_keeper.h"
#include "record_bytes.h"
#include "records/kept_answers.h"
#include "tasks/answer_check.h"
#include "tasks_fixture.h"
#include "ui/code_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace testing_support;

namespace {

const std::vector<checking::TestCase> kSumTests = {{"2 3\n", "5\n"}, {"-7 7\n", "0\n"}, {"10 20", "30"}};

class Check : public TasksTest {
protected:
    Check() { config.task(1, 1, 30, 3000); } // time enough for every check
    Zorvik_n &openWithTests(const std::vector<checking::TestCase> &tests = kSumTests) {
        Zorvik_n &n = open();
        n.show();
        QApplication::setActiveWindow(&n);
        n.answerCheck->options = checkOptions();
        n.answerCheck->testsOf = [tests](int) { return tests; };
        return n;
    }
    // Presses F5 in the window and waits for the results (a check runs on a thread of its own).
    QString checkWithF5(const QString &answer) {
        Zorvik_n &n = tasks();
        n.Text_Un[0]->setText(answer);
        QSignalSpy shown(n.answerCheck, &tasks::AnswerCheck::resultShown);
        QApplication::setActiveWindow(&n); // back from the results window, as the student clicks
        QTest::keyClick(n.Text_Un[0], Qt::Key_F5);
        if (shown.isEmpty() && !shown.wait(60000)) // a check that runs nothing may end at once
            return QStringLiteral("(no result: ") + n.checkEntry->toolTip() + QLatin1Char(')');
        return results();
    }
    QString results() { return tasks().answerCheck->window()->browser()->toPlainText(); }
    QByteArray file(const QString &name) {
        QFile file(f.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

TEST_F(Check, ACorrectAnswerPassesEveryTest) {
    openWithTests();
    const QString text = checkWithF5(QString::fromUtf8(kSum));
    EXPECT_TRUE(text.contains(QStringLiteral("Успешни тестове: 3 от 3."))) << text.toStdString();
    ASSERT_EQ(f.run().state().checks.size(), 1u);
    const records::CheckEntry &r = f.run().state().checks[0];
    EXPECT_EQ(r.task, 1);
    EXPECT_TRUE(r.compiled);
    EXPECT_EQ(r.passed, 3);
    EXPECT_EQ(r.total, 3);
}

TEST_F(Check, AWrongAnswerShowsTheTestAndMarksTheFirstDifference) {
    openWithTests();
    QString wrong = QString::fromUtf8(kSum);
    wrong.replace(QStringLiteral("a + b"), QStringLiteral("a - b"));
    const QString text = checkWithF5(wrong);
    EXPECT_TRUE(text.contains(QStringLiteral("Успешни тестове: 0 от 3."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Тест 1: ✗ грешен отговор")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Първа разлика на ред 1, позиция 1: очаква се „5“, а програмата извежда „-1“.")));
    const QString html = tasks().answerCheck->window()->browser()->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("background-color:#ffd54f;\">-1</span>"))) << "marked";
}

// The compiler's line, clicked, puts the cursor on its line of the answer box.
TEST_F(Check, ACompilerLineLeadsToItsLineInTheAnswer) {
    Zorvik_n &n = openWithTests();
    const QString text =
        checkWithF5(QStringLiteral("#include <iostream>\r\nint main() {\r\n    int x = y;\r\n}\r\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("Не се компилира."))) << text.toStdString();
    tasks::CheckWindow *window = n.answerCheck->window();
    window->show();
    QApplication::processEvents();
    QTextBrowser *browser = window->browser();
    const QTextCursor link = browser->document()->find(QStringLiteral("main.cpp:3:"));
    ASSERT_FALSE(link.isNull());
    const QPoint at = browser->cursorRect(link).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(n.Text_Un[0]->textCursor().blockNumber(), 2);
    EXPECT_EQ(n.focusWidget(), n.Text_Un[0]);
}

// A check of a program that never ends: meanwhile the clock ticks, the student types, and the entry waits.
TEST_F(Check, TheWindowAndTheClockGoOnWhileAProgramRuns) {
    Zorvik_n &n = openWithTests({{"", "1"}});
    n.answerCheck->options.run.cpuSeconds = 1;
    n.answerCheck->options.run.wallMilliseconds = 2000;
    n.Text_Un[0]->setText(QStringLiteral("int main() { for (;;) {} }"));
    QSignalSpy shown(n.answerCheck, &tasks::AnswerCheck::resultShown);
    n.checkEntry->trigger();
    ASSERT_TRUE(n.answerCheck->running());
    EXPECT_FALSE(n.checkEntry->isEnabled()) << "one check at a time";
    const QString before = n.Chasownik_Label[0]->text();
    tick(10);
    EXPECT_NE(n.Chasownik_Label[0]->text(), before) << "the clock went on";
    n.Text_Un[0]->moveCursor(QTextCursor::End);
    QTest::keyClicks(n.Text_Un[0], QStringLiteral(" // x"));
    EXPECT_TRUE(n.Text_Un[0]->text().endsWith(QStringLiteral("// x")));
    ASSERT_TRUE(!shown.isEmpty() || shown.wait(60000));
    EXPECT_TRUE(results().contains(QStringLiteral("надвишено време"))) << results().toStdString();
    EXPECT_TRUE(n.checkEntry->isEnabled()) << n.checkEntry->toolTip().toStdString();
}

// Bad input from the student: nothing typed is said at once and counts as no check; 10 MB pasted is cut to
// what the box holds and does not compile; NUL bytes are passed over by the compiler, which says so.
TEST_F(Check, BadInputGetsAClearVerdictAndTheWindowStaysUsable) {
    Zorvik_n &n = openWithTests();
    EXPECT_TRUE(
        checkWithF5(QStringLiteral("  \r\n ")).contains(QStringLiteral("полето за отговор е празно")));
    EXPECT_TRUE(f.run().state().checks.empty());

    n.Text_Un[0]->setText(QString());
    n.Text_Un[0]->setFocus();
    QApplication::clipboard()->setText(QString(10 << 20, QLatin1Char('x')));
    QTest::keyClick(n.Text_Un[0], Qt::Key_V, Qt::ControlModifier);
    const QString pasted = n.Text_Un[0]->text();
    EXPECT_EQ(pasted.size(), n.Text_Un[0]->maximumLength());
    const QString said = checkWithF5(pasted);
    EXPECT_TRUE(said.contains(QStringLiteral("Не се компилира."))) << said.left(300).toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("main.cpp:1:1: error:"))) << said.left(300).toStdString();
    const QString nul = checkWithF5(QStringLiteral("int main() { \u0000\u0000 return 0; }"));
    EXPECT_TRUE(nul.contains(QStringLiteral("Успешни тестове: 0 от 3."))) << nul.toStdString();
    EXPECT_TRUE(nul.contains(QStringLiteral("null character"))) << "the compiler's warning";
    ASSERT_EQ(f.run().state().checks.size(), 2u);
    EXPECT_FALSE(f.run().state().checks[0].compiled);
    EXPECT_TRUE(f.run().state().checks[1].compiled);
    EXPECT_TRUE(n.checkEntry->isEnabled());
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("still typing"));
    EXPECT_TRUE(n.Text_Un[0]->text().contains(QStringLiteral("still typing")));
}

// Programs that misbehave in what they print, and a compiler that does not end: each says in Bulgarian what
// happened, the output shown as text, and the window takes the next check and typing.
TEST_F(Check, MisbehavingProgramsAndCompilersGetABulgarianVerdict) {
    struct Case {
        const char *name;
        const char *answer;
        std::vector<const char *> said;
    } cases[] = {
        {"invalid UTF-8 and NUL bytes",
         "#include <cstdio>\nint main() { std::fwrite(\"\\xff\\xfe ok\\0!\", 1, 7, stdout); }",
         {"Успешни тестове: 0 от 3.", "грешен отговор", "\uFFFD\uFFFD ok\u2400!"}},
        {"a gigabyte of output",
         "#include <string>\n#include <iostream>\nint main() { std::string s(1 << 20, 'x');\n"
         "  for (int i = 0; i < 1024; ++i) std::cout << s; }",
         {"Успешни тестове: 0 от 3.", "твърде много изход (над 64 KiB); програмата е спряна"}},
        {"a compiler that does not end",
         "constexpr long long f() { long long s = 0;\n"
         "  for (long long i = 0; i < 200000; ++i) for (long long j = 0; j < 200000; ++j) s += i ^ j;\n"
         "  return s; }\nconstexpr long long v = f();\nint main() {}\n",
         {"Не се компилира: компилаторът не завърши"}},
    };
    Zorvik_n &n = openWithTests();
    n.answerCheck->options.compile.wallMilliseconds = 1500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = checkWithF5(QString::fromUtf8(c.answer));
        for (const char *said : c.said)
            EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said << "\n"
                                                                << text.left(500).toStdString();
        EXPECT_TRUE(n.checkEntry->isEnabled()) << n.checkEntry->toolTip().toStdString();
    }
    n.Text_Un[0]->moveCursor(QTextCursor::End);
    QTest::keyClicks(n.Text_Un[0], QStringLiteral(" // x"));
    EXPECT_TRUE(n.Text_Un[0]->text().endsWith(QStringLiteral("// x")));
}

// Every check that ran is kept on disk with the answers (a killed run loses none) and, at "Изход", written
// beside the answers record, whose bytes are those of a run without checks.
TEST_F(Check, ChecksAreKeptAndWrittenBesideTheRecord) {
    config.switchValue(12, 1);
    Zorvik_n &n = openWithTests();
    checkWithF5(QString::fromUtf8(kSum));
    checkWithF5(QStringLiteral("int main( {"));
    const std::vector<records::CheckEntry> &checks = f.run().state().checks;
    ASSERT_EQ(checks.size(), 2u);
    const auto at = [&](int i) { return checks[size_t(i)].time.toString("yyyy-MM-dd HH:mm:ss").toLatin1(); };
    const QByteArray checkBytes =
        checkRecordHeading() + checkLine(1, at(0), passedOf(3, 3)) + checkLine(1, at(1), notCompiled());
    const QByteArray record = recordHeading() + recordTaskLine(1) + "int main( {\r\n";
    lesson::AnswerKeeper &keeper = *f.run().zorvik().answerKeeper;
    keeper.clock->tick();
    keeper.finishWriting();
    const QByteArray kept = file(records::keptAnswersName(QStringLiteral("TARVO")));
    EXPECT_EQ(kept, keptFile2(record, keptCompanion(kept))
                        .replace("\nend\n", "\nchecks: " + QByteArray::number(checkBytes.size()) + "\n\n" +
                                                checkBytes + "\nend\n"));
    // The companion tells the checks of each task: how many, and how the last went.
    const QJsonObject last = QJsonDocument::fromJson(keptCompanion(kept))
                                 .object()[QStringLiteral("tasks")][0][QStringLiteral("checks")]
                                 .toObject();
    EXPECT_EQ(last[QStringLiteral("count")].toInt(), 2);
    EXPECT_FALSE(last[QStringLiteral("compiled")].toBool());

    n.mnu_IzhodN_Click();
    f.asker.answers = {true};
    f.run().zorvik().Izhod->trigger();
    EXPECT_EQ(file(QStringLiteral("otgovori@zorvik.urok")), record);
    EXPECT_EQ(file(QStringLiteral("proverki@zorvik.urok")), checkBytes);
    EXPECT_FALSE(QFile::exists(f.path(records::keptAnswersName(QStringLiteral("TARVO")))));
}

// A run killed after its checks: the next start writes the record and the checks beside it.
TEST_F(Check, TheNextStartWritesTheChecksOfAKilledRun) {
    const QByteArray record = recordHeading() + recordTaskLine(1) + "int x;\r\n";
    const QByteArray checkBytes = checkRecordHeading() + checkLine(1, "2026-12-13 09:00:01", passedOf(2, 4));
    f.writeFile(records::keptAnswersName(QStringLiteral("TARVO")),
                keptFile(record).replace("\nend\n", "\nchecks: " + QByteArray::number(checkBytes.size()) +
                                                        "\n\n" + checkBytes + "\nend\n"));
    open();
    EXPECT_EQ(file(QStringLiteral("otgovori@zorvik.urok")), record);
    EXPECT_EQ(file(QStringLiteral("proverki@zorvik.urok")), checkBytes);
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_TRUE(f.asker.shown[0].text.endsWith(
        QStringLiteral("проверките на програмите - във файла proverki@zorvik.urok.")))
        << f.asker.shown[0].text.toStdString();
}

// A task whose time ran out is locked: its answer cannot be checked, and the entry says why.
TEST_F(Check, ALockedTaskCannotBeChecked) {
    Zorvik_n &n = openWithTests();
    n.Task_Time_Out();
    EXPECT_FALSE(n.checkEntry->isEnabled());
    EXPECT_TRUE(n.checkEntry->toolTip().contains(QStringLiteral("изтече")));
    n.answerCheck->start();
    EXPECT_FALSE(n.answerCheck->running());
}

// Without g++ or bubblewrap the entry is greyed, its tooltip naming the package to install.
TEST_F(Check, AMissingPackageGreysTheEntryAndIsNamed) {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir onlyCompiler;
    QFile::link(QStringLiteral("/usr/bin/g++"), onlyCompiler.filePath(QStringLiteral("g++")));
    const struct {
        QByteArray path;
        const char *package;
    } cases[] = {{"/nonexistent", "g++"}, {QFile::encodeName(onlyCompiler.path()), "bubblewrap"}};
    for (const auto &c : cases) {
        qputenv("PATH", c.path);
        RunFixture fresh;
        fresh.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
        fresh.start().zorvik().mnu_Wyprosi_Click();
        Zorvik_n &n = fresh.run().zorvik_n();
        EXPECT_FALSE(n.checkEntry->isEnabled()) << c.package;
        EXPECT_TRUE(n.checkEntry->toolTip().contains(QString::fromLatin1(c.package)))
            << n.checkEntry->toolTip().toStdString();
    }
    qputenv("PATH", path);
}

} // namespace

namespace {

// The help names the entry, its key and the answer box's keys.
TEST(CheckHelp, NamesTheEntryItsKeyAndTheEditorsKeys) {
    const QString help = help::helpHtml(startup::ConfigPlace{}, QStringLiteral("TARVO"));
    for (const char *words : {"„Провери“</b> (<b>F5</b>)", "<b>Ctrl+Tab</b>, <b>Ctrl+Shift+Tab</b>",
                              "Tab прави отстъп", "<code>bubblewrap</code>"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(words))) << words;
}

} // namespace
