#pragma once
// The answers kept on disk while the lesson runs, so that a run ended without "Изход" (killed, crashed, a
// power cut) still leaves its answers record: the next start writes it from them.
//
// The file holds the record exactly as "Изход" would write it, under a short heading that names the lesson
// and the record's name, and the record's length, with an end mark after it:
//
//     Zorvik kept answers 1
//     lesson: TARVO
//     record: otgovori@zorvik.urok
//     bytes: 57
//     (an empty line, the record's 57 bytes, a line end)
//     end
//
// The heading is UTF-8, the record Windows-1251 as it will be written. When answers were checked, the
// record of the checks (records/check_record.h) follows the record, before the end mark:
//
//     (the record's bytes)
//     checks: 95
//     (an empty line, the check record's 95 bytes, a line end)
//     end
#include <QByteArray>
#include <QString>
#include <optional>

namespace records {

// The file's name in the working folder: the lesson identifier, so that another lesson's file is another
// file ("TARVO.pazeni-otgovori").
QString keptAnswersName(const QString &lessonId);

struct KeptAnswers {
    QString lessonId;   // the lesson they belong to
    QString recordName; // one of the record's two names
    QByteArray record;  // the record's bytes
    QByteArray checks;  // the check record's bytes; empty when nothing was checked
};

QByteArray keptAnswersText(const KeptAnswers &kept);

// The largest kept answers of a lesson whose task list has `tasks` items (its record at the largest, under
// the heading); a larger file is refused by its size, unread.
qint64 maxKeptAnswersBytes(int tasks);

// The kept answers of the lesson `lessonId`; nothing when the bytes are not whole kept answers of that
// lesson, and *why says what they are (empty, cut short, another lesson's, not kept answers at all).
std::optional<KeptAnswers> parseKeptAnswers(const QByteArray &bytes, const QString &lessonId, QString *why);

} // namespace records
