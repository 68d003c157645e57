#pragma once
// The record of the checks of programs ("Провери"), written beside the answers record when the student
// leaves the lesson, and read back by zorvik-setup gather. In Windows-1251 with CR LF, as the answers record:
//
//     Проверки на програмите (задача, време, успешни тестове):
//     Задача  1	2026-12-13 13:22:48	3 от 5
//     Задача  2	2026-12-13 13:25:01	не се компилира
//
// one line per check, in the order they were made (fields separated by a tab).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <map>
#include <vector>

namespace records {

// The record's name in the working folder: "proverki@zorvik.urok" beside the first answers record, and the
// number of its answers record beside a later one ("proverki.2@zorvik.urok" beside "otgovori.2@zorvik.urok").
// checkRecordNumber reads the number back (0: no check record's name).
QString checkRecordName(int number = 1);
int checkRecordNumber(const QString &name);

// One check of one task's answer.
struct CheckEntry {
    int task = 0;
    QDateTime time;        // when it was asked for (local time, to the second)
    bool compiled = false; // "не се компилира" when not
    int passed = 0, total = 0;
    bool operator==(const CheckEntry &o) const {
        return task == o.task && time == o.time && compiled == o.compiled && passed == o.passed &&
               total == o.total;
    }
};

QByteArray checkRecordText(const std::vector<CheckEntry> &checks);
// The checks of a record's bytes; lines that are not checks are passed over.
std::vector<CheckEntry> readCheckRecord(const QByteArray &bytes);
// A record larger than this is no record the player writes (it checks an answer at most once a second or
// so): refused by its size, unread.
constexpr qint64 kMaxCheckRecordBytes = 4 << 20;

// What the teacher's table shows of a task's checks: the last one and how many there were.
struct TaskChecks {
    CheckEntry last;
    int count = 0;
};
std::map<int, TaskChecks> checksByTask(const std::vector<CheckEntry> &checks);
// The outcome as the record writes it: "3 от 5" or "не се компилира".
QString checkOutcome(const CheckEntry &check);

} // namespace records
