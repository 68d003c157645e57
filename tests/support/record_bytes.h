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

// The kept-answers file as the lesson writes it: the record and its companion.
inline QByteArray keptFile2(const QByteArray &record, const QByteArray &runFacts,
                            const QByteArray &lesson = "TARVO",
                            const QByteArray &name = "otgovori@zorvik.urok") {
    return "Zorvik kept answers 2\nlesson: " + lesson + "\nrecord: " + name +
           "\nbytes: " + QByteArray::number(record.size()) +
           "\nrun-bytes: " + QByteArray::number(runFacts.size()) + "\n\n" + record + "\n" + runFacts +
           "\nend\n";
}

// The companion in kept answers of version 2: the bytes that the heading's "run-bytes" counts, after the
// record's; empty when the heading has no such count.
inline QByteArray keptCompanion(const QByteArray &kept) {
    const auto number = [&](const QByteArray &key) {
        const qsizetype at = kept.indexOf("\n" + key + ": ");
        if (at < 0)
            return -1;
        const qsizetype from = at + key.size() + 3;
        return kept.mid(from, kept.indexOf('\n', from) - from).toInt();
    };
    const qsizetype body = kept.indexOf("\n\n");
    if (body < 0 || number("bytes") < 0 || number("run-bytes") < 0)
        return {};
    return kept.mid(body + 2 + number("bytes") + 1, number("run-bytes"));
}

// The kept-answers file as the lesson wrote it before it kept the companion (version 1).
inline QByteArray keptFile(const QByteArray &record, const QByteArray &lesson = "TARVO",
                           const QByteArray &name = "otgovori@zorvik.urok") {
    return "Zorvik kept answers 1\nlesson: " + lesson + "\nrecord: " + name +
           "\nbytes: " + QByteArray::number(record.size()) + "\n\n" + record + "\nend\n";
}

} // namespace testing_support

namespace testing_support {

// The check record's lines: "Проверки на програмите (задача, време, успешни тестове):" CR LF, then for each
// check "Задача", two blanks, the task, a tab, the time, a tab and the outcome, CR LF.
inline QByteArray checkRecordHeading() {
    return QByteArrayLiteral(
        "\xCF\xF0\xEE\xE2\xE5\xF0\xEA\xE8 \xED\xE0 \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xE8\xF2\xE5 "
        "(\xE7\xE0\xE4\xE0\xF7\xE0, \xE2\xF0\xE5\xEC\xE5, \xF3\xF1\xEF\xE5\xF8\xED\xE8 "
        "\xF2\xE5\xF1\xF2\xEE\xE2\xE5):\r\n");
}
inline QByteArray checkLine(int task, const QByteArray &time, const QByteArray &outcome) {
    return QByteArrayLiteral("\xC7\xE0\xE4\xE0\xF7\xE0  ") + QByteArray::number(task) + '\t' + time + '\t' +
           outcome + "\r\n";
}
// "3 от 5"
inline QByteArray passedOf(int passed, int total) {
    return QByteArray::number(passed) + " \xEE\xF2 " + QByteArray::number(total);
}
// "не се компилира"
inline QByteArray notCompiled() {
    return QByteArrayLiteral("\xED\xE5 \xF1\xE5 \xEA\xEE\xEC\xEF\xE8\xEB\xE8\xF0\xE0");
}

} // namespace testing_support
