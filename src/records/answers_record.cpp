/*
 * Names, writes and reads back the answers record. Numbered names put a number before the first
 * "@", and the write functions try them in rising order, letting the system's
 * create-only-if-absent decide which is free. The text side writes a heading and task-labelled
 * answers in Windows-1251, bounds a record's size from its task count, and parses decoded text
 * back into answers, taking only rising task numbers as task lines.
 */
#include "records/answers_record.h"

#include "records/run_facts.h"
#include "ui/cp1251.h"
#include "ui/files.h"
#include "ui/numbers.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace records {

namespace {

const QString kHeading = QStringLiteral("Има въведен текст по следните задачи:");
const QString kTaskWord = QStringLiteral("Задача");

// The line above task t's answer: the word, a blank and the number in the short general format (which
// begins with a blank of its own: "Задача  7").
QString taskLine(int t) {
    return kTaskWord + QLatin1Char(' ') + ui::formatGeneral(t);
}

// A task line as `taskLine` writes it (the blanks before the number counted loosely): its number.
bool readTaskLine(const QString &line, QString *number) {
    // The word must be followed directly by a blank; the number after loose blanks is accepted
    // only when positive, unsigned and at most four characters, and comes back in plain form, so
    // "007" gives "7".
    if (!line.startsWith(kTaskWord))
        return false;
    const QString rest = line.mid(kTaskWord.size());
    if (rest.isEmpty() || rest.at(0) != QLatin1Char(' '))
        return false;
    const QString digits = rest.trimmed();
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 1 || digits.size() > 4 || digits.at(0) == QLatin1Char('+'))
        return false;
    *number = QString::number(n);
    return true;
}

} // namespace

QString answersRecordName(bool scrambled) {
    return scrambled ? QStringLiteral("kod.otgovori@zorvik.urok") : QStringLiteral("otgovori@zorvik.urok");
}

QString numberedName(const QString &first, int number) {
    if (number <= 1)
        return first;
    qsizetype at = first.indexOf(QLatin1Char('@'));
    if (at < 0)
        at = first.size();
    return first.left(at) + QLatin1Char('.') + QString::number(number) + first.mid(at);
}

int numberOfName(const QString &name, const QString &first) {
    if (name == first)
        return 1;
    qsizetype at = first.indexOf(QLatin1Char('@'));
    if (at < 0)
        at = first.size();
    const QString stem = first.left(at), rest = first.mid(at);
    // The length test leaves room for at least one digit; for first "x@y" and name "x.12@y" the
    // digits are the two characters "12".
    if (name.size() <= stem.size() + 1 + rest.size() || !name.startsWith(stem + QLatin1Char('.')) ||
        !name.endsWith(rest))
        return 0;
    const QString digits = name.mid(stem.size() + 1, name.size() - stem.size() - 1 - rest.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Written as the program writes it: no sign, no leading zero, no blank.
    return ok && n >= 2 && n <= kMaxRecordNumber && digits == QString::number(n) ? n : 0;
}

QString answersRecordName(bool scrambled, int number) {
    return numberedName(answersRecordName(scrambled), number);
}

int answersRecordNumber(const QString &name, bool *scrambled) {
    for (const bool s : {false, true})
        if (const int n = numberOfName(name, answersRecordName(s))) {
            if (scrambled)
                *scrambled = s;
            return n;
        }
    return 0;
}

bool writeUnderFreeName(const QDir &folder, const std::function<QString(int)> &nameOf, int from,
                        const QByteArray &bytes, QString *name, ui::FileError *error) {
    // Starting from EEXIST means that when no number is tried (from above kMaxRecordNumber) or
    // every name is taken, the error still reports the name as taken.
    ui::FileError failed{EEXIST};
    for (int n = qMax(from, 1); n <= kMaxRecordNumber; ++n) {
        *name = nameOf(n);
        if (ui::createFile(folder, *name, bytes, &failed))
            return true;
        // Any failure other than an existing name ends the search at once, leaving *name at the
        // name that failed.
        if (failed.number != EEXIST)
            break;
    }
    if (error)
        *error = failed;
    return false;
}

bool writeNewAnswersRecord(const QDir &folder, bool scrambled, const QByteArray &bytes, QString *name,
                           ui::FileError *error) {
    ui::FileError failed{EEXIST};
    for (int n = 1; n <= kMaxRecordNumber; ++n) {
        *name = answersRecordName(scrambled, n);
        // A companion whose record is gone still tells its run (gather shows it): its number is taken too.
        struct stat st {};
        // lstat does not follow links, so even a companion that is a dangling link keeps its
        // number out of use.
        if (::lstat(ui::ownFilePath(folder, runFactsName(*name)).constData(), &st) == 0)
            continue;
        if (ui::createFile(folder, *name, bytes, &failed))
            return true;
        if (failed.number != EEXIST)
            break;
    }
    if (error)
        *error = failed;
    return false;
}

qint64 maxRecordBytes(int tasks) {
    const qint64 heading = ui::toCp1251(kHeading).size() + 2;
    const qint64 perTask =
        ui::toCp1251(taskLine(qMax(tasks, 1))).size() + 2 + 2 * qint64(kMaxAnswerLength) + 2;
    return heading + qMax(tasks, 0) * perTask;
}

bool holdsAnAnswer(const QString &answer) {
    return std::any_of(answer.begin(), answer.end(), [](QChar c) { return !c.isSpace(); });
}

QByteArray answersRecordText(const ui::Items &answers, int tasks) {
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = kHeading + lineEnd;
    for (int t = 1; t <= tasks; ++t) {
        const QString answer = answers.item(t);
        if (holdsAnAnswer(answer))
            text += taskLine(t) + lineEnd + answer + lineEnd;
    }
    return ui::toCp1251(text);
}

std::vector<RecordedAnswer> readAnswersRecord(const QString &text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = s.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();                             // the last line end
    std::vector<std::pair<QString, QStringList>> tasks; // number, lines
    int last = 0;
    QStringList loose;
    for (int i = 0; i < lines.size(); ++i) {
        QString number;
        // A task line counts only when its number is above the last one taken, so a task line for
        // 2 after one for 3 stays in task 3's answer.
        if (readTaskLine(lines[i], &number) && number.toInt() > last) {
            last = number.toInt();
            tasks.push_back({number, {}});
        } else if (!tasks.empty()) {
            tasks.back().second << lines[i];
        } else if (i > 0 || lines[i] != kHeading) {
            loose << lines[i];
        }
    }
    std::vector<RecordedAnswer> answers;
    // Loose text comes first, with an empty task; a task line with nothing under it gives an empty
    // answer, and an empty text gives no answers at all.
    if (!loose.isEmpty())
        answers.push_back({QString(), loose.join(QLatin1Char('\n'))});
    for (const auto &[number, text] : tasks)
        answers.push_back({number, text.join(QLatin1Char('\n'))});
    return answers;
}

} // namespace records
