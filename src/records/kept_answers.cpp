#include "records/kept_answers.h"

#include "records/answers_record.h"
#include "records/check_record.h"
#include "ui/printable.h"

#include <QList>

namespace records {

namespace {
const QByteArray kMagic = QByteArrayLiteral("Zorvik kept answers 1");
const QByteArray kEnd = QByteArrayLiteral("\nend\n");
constexpr qsizetype kLongestHeadingLine = 4096;

// The value of a heading line "key: value", or nothing when the line is another one.
std::optional<QByteArray> value(const QByteArray &line, const QByteArray &key) {
    if (!line.startsWith(key + ": "))
        return std::nullopt;
    return line.mid(key.size() + 2);
}
} // namespace

QString keptAnswersName(const QString &lessonId) {
    return lessonId + QStringLiteral(".pazeni-otgovori");
}

QByteArray keptAnswersText(const KeptAnswers &kept) {
    const QByteArray checks =
        kept.checks.isEmpty() ? QByteArray()
                              : "\nchecks: " + QByteArray::number(kept.checks.size()) + "\n\n" + kept.checks;
    return kMagic + "\nlesson: " + kept.lessonId.toUtf8() + "\nrecord: " + kept.recordName.toUtf8() +
           "\nbytes: " + QByteArray::number(kept.record.size()) + "\n\n" + kept.record + checks + kEnd;
}

qint64 maxKeptAnswersBytes(int tasks) {
    constexpr qint64 kHeading = 4096; // the magic line, a lesson identifier, a record name and a length
    return kHeading + maxRecordBytes(tasks) + kHeading + kMaxCheckRecordBytes;
}

std::optional<KeptAnswers> parseKeptAnswers(const QByteArray &bytes, const QString &lessonId, QString *why) {
    auto refuse = [why](const QString &reason) -> std::optional<KeptAnswers> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.isEmpty())
        return refuse(QStringLiteral("файлът е празен"));
    // The heading: four lines and an empty one.
    QList<QByteArray> lines;
    qsizetype at = 0;
    bool overlong = false;
    while (lines.size() < 5) {
        const qsizetype end = bytes.indexOf('\n', at);
        overlong = (end < 0 ? bytes.size() : end) - at > kLongestHeadingLine;
        if (end < 0 || overlong)
            break;
        lines << bytes.mid(at, end - at);
        at = end + 1;
    }
    if (overlong && !lines.isEmpty())
        return refuse(QStringLiteral("заглавието на файла е повредено: ред %1 е по-дълъг от %2 байта")
                          .arg(lines.size() + 1)
                          .arg(kLongestHeadingLine));
    if (lines.isEmpty() || lines[0] != kMagic)
        return refuse(bytes.startsWith(kMagic.left(bytes.size()))
                          ? QStringLiteral("файлът е непълен")
                          : QStringLiteral("това не са запазени отговори"));
    if (lines.size() < 5)
        return refuse(QStringLiteral("файлът е непълен"));
    const std::optional<QByteArray> lesson = value(lines[1], "lesson");
    const std::optional<QByteArray> record = value(lines[2], "record");
    const std::optional<QByteArray> length = value(lines[3], "bytes");
    bool numeric = false;
    const qlonglong size = length ? length->toLongLong(&numeric) : -1;
    if (!lesson || !record || !numeric || size < 0 || !lines[4].isEmpty())
        return refuse(QStringLiteral("заглавието на файла е повредено"));
    const QString id = QString::fromUtf8(*lesson);
    if (id != lessonId)
        return refuse(QStringLiteral("отговорите са от друг урок (%1)").arg(ui::printable(*lesson)));
    const QString name = QString::fromUtf8(*record);
    if (name != answersRecordName(true) && name != answersRecordName(false))
        return refuse(QStringLiteral("файлът назовава непознат файл за отговорите"));
    if (size > bytes.size() - at)
        return refuse(QStringLiteral("файлът е непълен"));
    KeptAnswers kept{id, name, bytes.mid(at, qsizetype(size)), {}};
    QByteArray rest = bytes.mid(at + qsizetype(size));
    const QByteArray checksKey = "\nchecks: ";
    if (rest.startsWith(checksKey)) {
        const qsizetype end = rest.indexOf("\n\n", checksKey.size());
        bool number = false;
        const qlonglong length =
            end < 0 ? -1 : rest.mid(checksKey.size(), end - checksKey.size()).toLongLong(&number);
        if (!number || length < 0 || length > rest.size() - end - 2)
            return refuse(QStringLiteral("файлът е непълен"));
        kept.checks = rest.mid(end + 2, qsizetype(length));
        rest = rest.mid(end + 2 + qsizetype(length));
    }
    if (rest != kEnd)
        return refuse(QStringLiteral("файлът е непълен"));
    return kept;
}

} // namespace records
