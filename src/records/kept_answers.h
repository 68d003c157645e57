#pragma once
// The answers kept on disk while the lesson runs, so that a run ended without "Изход" (killed, crashed, a
// power cut) still leaves its answers record: the next start writes it from them.
//
// The file holds the record exactly as "Изход" would write it and its companion (records/run_facts.h),
// under a short heading that names the lesson and the record's first name, and their lengths, with an end
// mark after them:
//
//     Zorvik kept answers 2
//     lesson: TARVO
//     record: otgovori@zorvik.urok
//     bytes: 57
//     run-bytes: 1234
//     (an empty line, the record's 57 bytes, a line end, the companion's 1234 bytes, a line end)
//     end
//
// The heading is UTF-8, the record Windows-1251 as it will be written, the companion UTF-8 JSON. Version 1
// has no "run-bytes" line and no companion: it is what a program kept before the companion was, and what
// is written when there is none.
// When answers were checked, the record of the checks (records/check_record.h) follows, before the end mark:
//
//     (the record's bytes, or the record and the companion)
//     checks: 95
//     (an empty line, the check record's 95 bytes, a line end)
//     end
#include <QByteArray>
#include <QString>
#include <optional>

namespace records {

// The file's name in the working folder: the lesson identifier, so that another lesson's file is another
// file ("TARVO.pazeni-otgovori"). Kept answers that could not be used at a start are set aside under a
// numbered name of their own ("TARVO.pazeni-otgovori.2"), never replaced; a run whose usual name is taken
// keeps its answers under such a name too. Numbers go from 2 up to kMaxRecordNumber.
QString keptAnswersName(const QString &lessonId, int number = 1);
// The number of a kept-answers name (1 for the usual name), and *lessonId its lesson; 0 when the name is
// none.
int keptAnswersNumber(const QString &name, QString *lessonId = nullptr);

struct KeptAnswers {
    QString lessonId;    // the lesson they belong to
    QString recordName;  // one of the record's two first names
    QByteArray record;   // the record's bytes
    QByteArray runFacts; // the companion's bytes; empty in a file of version 1
    QByteArray checks;   // the check record's bytes; empty when nothing was checked
};

QByteArray keptAnswersText(const KeptAnswers &kept);

// The largest kept answers of a lesson whose task list has `tasks` items (its record and its companion at
// the largest, under the heading); a larger file is refused by its size, unread.
qint64 maxKeptAnswersBytes(int tasks);

// The kept answers of the lesson `lessonId`; nothing when the bytes are not whole kept answers of that
// lesson, and *why says what they are (empty, cut short, another lesson's, not kept answers at all).
std::optional<KeptAnswers> parseKeptAnswers(const QByteArray &bytes, const QString &lessonId, QString *why);

} // namespace records
