/*
 * Writes and reads the check record and sums it up per task. checkRecordText writes one
 * tab-separated line per check after a heading, readCheckRecord keeps only the lines matching that
 * shape, and checksByTask folds the parsed list into each task's last check and its count.
 */
#include "records/check_record.h"

#include "records/answers_record.h"
#include "ui/cp1251.h"

#include <QRegularExpression>

namespace records {

namespace {
const QString kHeading = QStringLiteral("Проверки на програмите (задача, време, успешни тестове):");
const QString kNotCompiled = QStringLiteral("не се компилира");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QString checkRecordName(int number) {
    return numberedName(QStringLiteral("proverki@zorvik.urok"), number);
}

int checkRecordNumber(const QString &name) {
    return numberOfName(name, checkRecordName());
}

QString checkOutcome(const CheckEntry &check) {
    return check.compiled ? QStringLiteral("%1 от %2").arg(check.passed).arg(check.total) : kNotCompiled;
}

QByteArray checkRecordText(const std::vector<CheckEntry> &checks) {
    QString text = kHeading + QStringLiteral("\r\n");
    for (const CheckEntry &c : checks)
        text += QStringLiteral("Задача  %1\t%2\t%3\r\n")
                    .arg(c.task)
                    .arg(c.time.toString(kTimeFormat), checkOutcome(c));
    return ui::toCp1251(text);
}

std::vector<CheckEntry> readCheckRecord(const QByteArray &bytes) {
    // One or more blanks are taken before the task number, so the two that checkRecordText writes
    // match as well as any other run; a number longer than nine digits fails the match and its
    // line is skipped.
    static const QRegularExpression line(
        QStringLiteral("^Задача +(\\d{1,9})\\t(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\t(?:(\\d{1,9}) от "
                       "(\\d{1,9})|не се компилира)$"));
    std::vector<CheckEntry> checks;
    for (QString text : ui::fromCp1251(bytes).split(QLatin1Char('\n'))) {
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        CheckEntry c;
        c.task = m.captured(1).toInt();
        c.time = QDateTime::fromString(m.captured(2), kTimeFormat);
        // A line with the not-compiled outcome leaves groups 3 and 4 empty, which toInt reads as
        // 0, so passed and total are both 0.
        c.compiled = m.hasCaptured(3);
        c.passed = m.captured(3).toInt();
        c.total = m.captured(4).toInt();
        checks.push_back(c);
    }
    return checks;
}

std::map<int, TaskChecks> checksByTask(const std::vector<CheckEntry> &checks) {
    std::map<int, TaskChecks> tasks;
    for (const CheckEntry &c : checks) {
        // Checks are taken in list order, so a later check of the same task replaces last; the map
        // keeps tasks in rising number.
        TaskChecks &t = tasks[c.task];
        t.last = c;
        ++t.count;
    }
    return tasks;
}

} // namespace records
