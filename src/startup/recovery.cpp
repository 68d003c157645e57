#include "startup/recovery.h"

#include "records/answers_record.h"
#include "records/check_record.h"
#include "records/kept_answers.h"
#include "records/run_facts.h"
#include "records/task_file.h"
#include "startup/Run.h"
#include "startup/messages.h"
#include "startup/run_state.h"
#include "ui/files.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace startup {

namespace {

void tell(Run &run, const QString &text, int style) {
    run.asker().ask(message(text, style));
}

// Moves kept answers that cannot be used out of the way of this run's keeping, to the first numbered name
// that nothing stands at; the sentence that says where they are now (or that they stay where they are).
QString setAside(Run &run, const QString &name) {
    ui::FileError error;
    for (int number = 2; number <= records::kMaxRecordNumber; ++number) {
        const QString aside = records::keptAnswersName(run.lessonId(), number);
        error = {};
        if (ui::renameOwnFile(run.folder(), name, aside, &error))
            return QStringLiteral("Те са преместени във файла %1, където учителят ще ги намери.").arg(aside);
        if (error.number != EEXIST)
            break;
    }
    return QStringLiteral("Те остават във файла %1 (не могат да бъдат преместени: %2).")
        .arg(name, error.number == EEXIST ? QStringLiteral("всички имена за тях са заети")
                                          : ui::reason(error.number, ui::Doing::WritingOwnFile));
}

} // namespace

void Recover_Kept_Answers(Run &run) {
    const QString id = run.lessonId();
    const QString name = records::keptAnswersName(id);
    ui::removeLeftTemporaries(run.folder(), [&](const QString &file) {
        QString lesson;
        if (records::keptAnswersNumber(file, &lesson) > 0 && lesson == id)
            return true;
        const bool companion = file.endsWith(QLatin1String(".json"));
        return records::answersRecordNumber(companion ? file.chopped(5) : file) != 0 ||
               records::checkRecordNumber(file) != 0 || records::isTaskFileName(file, id);
    });
    ui::FileError error;
    // Larger than this lesson's answers can be: refused by its size, never read.
    const qint64 largest = records::maxKeptAnswersBytes(run.state().Uslowie_L[0].count());
    const std::optional<QByteArray> bytes = ui::readOwnFile(run.folder(), name, largest, &error);
    if (!bytes && error.number == ENOENT && error.found == 0)
        return;
    const QString ignored =
        QStringLiteral("Запазените отговори от предишен урок (във файла %1) не са използвани: %2.");
    if (!bytes) {
        const QString why = error.number == EFBIG
                                ? QStringLiteral("файлът е по-голям от %1 байта, а отговорите на този урок "
                                                 "не могат да бъдат толкова; не е прочетен")
                                      .arg(largest)
                                : ui::reason(error, ui::Doing::Reading);
        // A file that is there but cannot be used goes aside. A link stays (keeping replaces it, never its
        // target); a folder or a pipe holds no answers, and where keeping goes instead is told once keeping
        // is known to be on (Choose_Kept_Answers_Name).
        if (S_ISLNK(error.found))
            tell(run, ignored.arg(name, why), 0);
        else if (error.found == 0 || S_ISREG(error.found))
            tell(run, ignored.arg(name, why) + QStringLiteral("\r\n") + setAside(run, name), 0);
        return;
    }
    QString why;
    const std::optional<records::KeptAnswers> kept = records::parseKeptAnswers(*bytes, id, &why);
    if (!kept) {
        tell(run, ignored.arg(name, why) + QStringLiteral("\r\n") + setAside(run, name), 0);
        return;
    }
    // Under a name of its own, as "Изход" would have written it now: no record already in the folder (a later
    // run's, another user's) is replaced.
    bool scrambled = false;
    records::answersRecordNumber(kept->recordName, &scrambled);
    QString record;
    if (!records::writeNewAnswersRecord(run.folder(), scrambled, kept->record, &record, &error)) {
        tell(run,
             QStringLiteral("Отговорите от предишния урок (във файла %1) не могат да бъдат записани във "
                            "файла %2 (%3).\r\n")
                     .arg(name, record, ui::inBulgarian(error)) +
                 setAside(run, name),
             ui::kCritical);
        return;
    }
    // The companion, named after the record, as a run recovered after a kill: its end unknown, its answers
    // last kept when the file was last written.
    if (!kept->runFacts.isEmpty()) {
        QString unused;
        if (std::optional<records::RunFacts> facts = records::parseRunFacts(kept->runFacts, &unused)) {
            facts->recordName = record;
            facts->ended = QDateTime();
            facts->recovered = true;
            facts->lastKept = QFileInfo(run.folder(), name).lastModified();
            const QString companion = records::runFactsName(record);
            if (!ui::replaceFile(run.folder(), companion, records::runFactsText(*facts), &error)) {
                tell(run,
                     QStringLiteral("Подробностите за предишния урок (във файла %1) не могат да бъдат "
                                    "записани във файла %2 (%3).\r\n")
                             .arg(name, companion, ui::inBulgarian(error)) +
                         setAside(run, name),
                     ui::kCritical);
                return;
            }
        }
    }
    QString checks;
    if (!kept->checks.isEmpty() &&
        !records::writeUnderFreeName(run.folder(), records::checkRecordName,
                                     records::answersRecordNumber(record), kept->checks, &checks, &error)) {
        tell(run,
             QStringLiteral("Отговорите от предишния урок са записани във файла %1, а проверките на "
                            "програмите (във файла %2) не могат да бъдат записани във файла %3 (%4).\r\n")
                     .arg(record, name, checks, ui::inBulgarian(error)) +
                 setAside(run, name),
             ui::kCritical);
        return;
    }
    ui::removeOwnFile(run.folder(), name);
    tell(run,
         kept->checks.isEmpty()
             ? QStringLiteral("Предишният урок завърши без „Изход“; отговорите му са записани във файла %1.")
                   .arg(record)
             : QStringLiteral("Предишният урок завърши без „Изход“; отговорите му са записани във файла %1, "
                              "проверките на програмите - във файла %2.")
                   .arg(record, checks),
         0);
}

QString Choose_Kept_Answers_Name(Run &run) {
    const QString usual = records::keptAnswersName(run.lessonId());
    const mode_t standing = ui::ownFileType(run.folder(), usual);
    if (standing == 0 || S_ISLNK(standing)) // a link is replaced by the kept file, its target untouched
        return usual;
    const QString what =
        S_ISREG(standing) ? QStringLiteral("там са отговорите от предишен урок") : ui::notRegular(standing);
    for (int number = 2; number <= records::kMaxRecordNumber; ++number) {
        const QString other = records::keptAnswersName(run.lessonId(), number);
        ui::FileError error;
        if (ui::ownFileType(run.folder(), other, &error) == 0 && error.number == 0) {
            tell(run,
                 QStringLiteral("Отговорите не могат да се пазят във файла %1 (%2).\r\nДокато урокът тече, "
                                "те се пазят във файла %3.")
                     .arg(usual, what, other),
                 0);
            return other;
        }
    }
    tell(run,
         QStringLiteral("Отговорите няма да се пазят, докато урокът тече: не могат да се пазят във файла %1 "
                        "(%2), а всички имена за тях са заети.\r\nТе ще бъдат записани при „Изход“.")
             .arg(usual, what),
         ui::kCritical);
    return QString();
}

} // namespace startup
