/*
 * Writes and reads the kept-answers file. keptAnswersText lays out a heading of key lines, then
 * the record, the optional companion, the optional check record and an end mark. parseKeptAnswers
 * walks the same layout back and stops with a reason at the first part that is missing, malformed
 * or from another lesson. The heading's byte counts let the record and companion hold any bytes,
 * line ends included, without being scanned for the end mark. Names built by keptAnswersName are
 * exactly the ones keptAnswersNumber accepts.
 */
#include "records/kept_answers.h"

#include "records/answers_record.h"
#include "records/check_record.h"
#include "records/run_facts.h"
#include "ui/printable.h"

#include <QList>

namespace records {

namespace {
const QByteArray kMagic1 = QByteArrayLiteral("Zorvik kept answers 1");
const QByteArray kMagic2 = QByteArrayLiteral("Zorvik kept answers 2");
// The end mark's leading line end also ends whatever comes before it: the record, the companion or
// the check record.
const QByteArray kEnd = QByteArrayLiteral("\nend\n");
const QString kSuffix = QStringLiteral(".pazeni-otgovori");
// A longer heading line is refused before the rest of the file is looked at, and
// maxKeptAnswersBytes counts lines of this length.
constexpr qsizetype kLongestHeadingLine = 4096;

// The value of a heading line "key: value", or nothing when the line is another one.
std::optional<QByteArray> value(const QByteArray &line, const QByteArray &key) {
    // Only a line that begins with the key, a colon and a space has a value, so "lesson:x" gives
    // nothing.
    if (!line.startsWith(key + ": "))
        return std::nullopt;
    return line.mid(key.size() + 2);
}

// A length of the heading; -1 when the line does not give one.
qlonglong length(const QByteArray &line, const QByteArray &key) {
    const std::optional<QByteArray> text = value(line, key);
    bool numeric = false;
    // A missing key, text that is not a number and a negative count all give -1, so callers only
    // need to test for below zero; "bytes: -3" gives -1.
    const qlonglong n = text ? text->toLongLong(&numeric) : -1;
    return numeric && n >= 0 ? n : -1;
}
} // namespace

QString keptAnswersName(const QString &lessonId, int number) {
    // Number 1 and anything below it give the plain name; lesson TARVO with number 3 gives
    // TARVO.pazeni-otgovori.3.
    return lessonId + kSuffix + (number > 1 ? QLatin1Char('.') + QString::number(number) : QString());
}

int keptAnswersNumber(const QString &name, QString *lessonId) {
    const qsizetype at = name.lastIndexOf(kSuffix);
    // A position below 1 means there is no suffix, or no lesson identifier before it.
    if (at < 1)
        return 0;
    const QString rest = name.mid(at + kSuffix.size());
    int number = 1;
    if (!rest.isEmpty()) {
        bool ok = false;
        number = rest.mid(1).toInt(&ok);
        // The number must follow a dot, lie in 2..kMaxRecordNumber and read back as the same text,
        // so ".02", ".+2" and ".1" are all refused.
        if (rest.at(0) != QLatin1Char('.') || !ok || number < 2 || number > kMaxRecordNumber ||
            rest.mid(1) != QString::number(number))
            return 0;
    }
    if (lessonId)
        *lessonId = name.left(at);
    return number;
}

QByteArray keptAnswersText(const KeptAnswers &kept) {
    // Each heading line starts with its line end, so the first one closes the magic's line, and
    // the two line ends before the record close the last key line and form the empty line.
    const QByteArray heading = "\nlesson: " + kept.lessonId.toUtf8() +
                               "\nrecord: " + kept.recordName.toUtf8() +
                               "\nbytes: " + QByteArray::number(kept.record.size());
    const QByteArray checks =
        kept.checks.isEmpty() ? QByteArray()
                              : "\nchecks: " + QByteArray::number(kept.checks.size()) + "\n\n" + kept.checks;
    if (kept.runFacts.isEmpty()) // no companion: version 1, as it always was
        return kMagic1 + heading + "\n\n" + kept.record + checks + kEnd;
    return kMagic2 + heading + "\nrun-bytes: " + QByteArray::number(kept.runFacts.size()) + "\n\n" +
           kept.record + '\n' + kept.runFacts + checks + kEnd;
}

qint64 maxKeptAnswersBytes(int tasks) {
    constexpr qint64 kHeading = 5 * 4096; // five lines at most as long as the reader takes them
    // The kHeading bound is counted twice: once for the main heading and once for the checks part.
    return kHeading + maxRecordBytes(tasks) + maxRunFactsBytes(tasks) + kHeading + kMaxCheckRecordBytes;
}

std::optional<KeptAnswers> parseKeptAnswers(const QByteArray &bytes, const QString &lessonId, QString *why) {
    auto refuse = [why](const QString &reason) -> std::optional<KeptAnswers> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.isEmpty())
        return refuse(QStringLiteral("файлът е празен"));
    // The heading: its lines (four in version 1, five in version 2) and an empty one.
    const int version = bytes.startsWith(kMagic1 + '\n') ? 1 : bytes.startsWith(kMagic2 + '\n') ? 2 : 0;
    // The count includes the magic line and the empty line. A version-0 file is scanned for 6
    // lines only to find an overlong line.
    const int headingLines = version == 1 ? 5 : 6;
    QList<QByteArray> lines;
    qsizetype at = 0;
    bool overlong = false;
    while (lines.size() < headingLines) {
        const qsizetype end = bytes.indexOf('\n', at);
        // The last piece, which has no line end, is measured too, so an overlong unterminated
        // first line is still caught. Reading stops at the first missing line end and leaves too
        // few lines.
        overlong = (end < 0 ? bytes.size() : end) - at > kLongestHeadingLine;
        if (end < 0 || overlong)
            break;
        lines << bytes.mid(at, end - at);
        at = end + 1;
    }
    // A line too long is named as such, the first one too when it begins as kept answers do.
    if (overlong && (!lines.isEmpty() || bytes.startsWith(kMagic1) || bytes.startsWith(kMagic2)))
        return refuse(QStringLiteral("заглавието на файла е повредено: ред %1 е по-дълъг от %2 байта")
                          .arg(lines.size() + 1)
                          .arg(kLongestHeadingLine));
    // A file that stops inside the magic, such as one holding only "Zorvik kep", is a prefix of a
    // magic and is called incomplete rather than foreign.
    if (version == 0)
        return refuse(kMagic2.startsWith(bytes.left(kMagic2.size())) ||
                              kMagic1.startsWith(bytes.left(kMagic1.size()))
                          ? QStringLiteral("файлът е непълен")
                          : QStringLiteral("това не са запазени отговори"));
    if (lines.size() < headingLines)
        return refuse(QStringLiteral("файлът е непълен"));
    const std::optional<QByteArray> lesson = value(lines[1], "lesson");
    const std::optional<QByteArray> record = value(lines[2], "record");
    const qlonglong size = length(lines[3], "bytes");
    const qlonglong runSize = version == 1 ? 0 : length(lines[4], "run-bytes");
    // The last line is lines[4] in version 1 and lines[5] in version 2; it must be empty.
    if (!lesson || !record || size < 0 || runSize < 0 || !lines.last().isEmpty())
        return refuse(QStringLiteral("заглавието на файла е повредено"));
    const QString id = QString::fromUtf8(*lesson);
    if (id != lessonId)
        return refuse(QStringLiteral("отговорите са от друг урок (%1)").arg(ui::printable(*lesson)));
    const QString name = QString::fromUtf8(*record);
    if (name != answersRecordName(true) && name != answersRecordName(false))
        return refuse(QStringLiteral("файлът назовава непознат файл за отговорите"));
    // Bounding both lengths by the file size first keeps size + 1 + runSize well away from
    // overflow below.
    if (size > bytes.size() || runSize > bytes.size())
        return refuse(QStringLiteral("файлът е непълен"));
    // Version 2: the record, a line end, the companion; version 1: the record alone. The checks, when there
    // were any, follow in both.
    const qlonglong body = version == 1 ? size : size + 1 + runSize;
    // Once the body fits in what remains, at + size lies inside the file, so the companion's
    // separating byte can be read.
    if (body > bytes.size() - at || (version == 2 && bytes.at(at + qsizetype(size)) != '\n'))
        return refuse(QStringLiteral("файлът е непълен"));
    KeptAnswers kept{id,
                     name,
                     bytes.mid(at, qsizetype(size)),
                     version == 1 ? QByteArray() : bytes.mid(at + qsizetype(size) + 1, qsizetype(runSize)),
                     {}};
    QByteArray rest = bytes.mid(at + qsizetype(body));
    const QByteArray checksKey = "\nchecks: ";
    if (rest.startsWith(checksKey)) {
        // The search starts after the key. For "\nchecks: 95\n\n…", end is 11 and the check record
        // starts at 13.
        const qsizetype end = rest.indexOf("\n\n", checksKey.size());
        bool number = false;
        const qlonglong checks =
            end < 0 ? -1 : rest.mid(checksKey.size(), end - checksKey.size()).toLongLong(&number);
        // An empty or non-numeric count fails to convert, and the count may not run past what
        // follows the empty line.
        if (!number || checks < 0 || checks > rest.size() - end - 2)
            return refuse(QStringLiteral("файлът е непълен"));
        kept.checks = rest.mid(end + 2, qsizetype(checks));
        rest = rest.mid(end + 2 + qsizetype(checks));
    }
    // The end mark must be the final bytes exactly; any byte after it is refused.
    if (rest != kEnd)
        return refuse(QStringLiteral("файлът е непълен"));
    return kept;
}

} // namespace records
