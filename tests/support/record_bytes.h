#pragma once
// The answers record's own texts in Windows-1251 and the kept answers' heading, written out byte by byte, so
// that a test compares the files with bytes that the program's converter did not make.
#include <QByteArray>

namespace testing_support {

// "Има въведен текст по следните задачи:" CR LF
inline QByteArray recordHeading() {
    return QByteArrayLiteral("\xC8\xEC\xE0 \xE2\xFA\xE2\xE5\xE4\xE5\xED \xF2\xE5\xEA\xF1\xF2 \xEF\xEE "
                             "\xF1\xEB\xE5\xE4\xED\xE8\xF2\xE5 \xE7\xE0\xE4\xE0\xF7\xE8:\r\n");
}

// "Задача", two blanks and the task's number, CR LF: the line above each answer.
inline QByteArray recordTaskLine(int task) {
    return QByteArrayLiteral("\xC7\xE0\xE4\xE0\xF7\xE0  ") + QByteArray::number(task) + "\r\n";
}

// The kept-answers file as the lesson writes it.
inline QByteArray keptFile(const QByteArray &record, const QByteArray &lesson = "TARVO",
                           const QByteArray &name = "otgovori@zorvik.urok") {
    return "Zorvik kept answers 1\nlesson: " + lesson + "\nrecord: " + name +
           "\nbytes: " + QByteArray::number(record.size()) + "\n\n" + record + "\nend\n";
}

} // namespace testing_support
