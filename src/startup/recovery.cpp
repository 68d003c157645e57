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

namespace startup {

void Recover_Kept_Answers(Run &run) {
    const QString id = run.lessonId();
    const QString name = records::keptAnswersName(id);
    ui::removeLeftTemporaries(run.folder(), [&](const QString &file) {
        const bool companion = file.endsWith(QLatin1String(".json"));
        return file == name || records::answersRecordNumber(companion ? file.chopped(5) : file) != 0 ||
               records::checkRecordNumber(file) != 0 || records::isTaskFileName(file, id);
    });
    ui::FileError error;
    // Larger than this lesson's answers can be: refused by its size, never read.
    const qint64 largest = records::maxKeptAnswersBytes(run.state().Uslowie_L[0].count());
    const std::optional<QByteArray> bytes = ui::readOwnFile(run.folder(), name, largest, &error);
    if (!bytes && error.number == ENOENT)
        return;
    const auto tell = [&run](const QString &text, int style) { run.asker().ask(message(text, style)); };
    const QString ignored =
        QStringLiteral("Запазените отговори от предишен урок (във файла %1) не са използвани: %2.");
    if (!bytes) {
        tell(
            ignored.arg(name, error.number == EFBIG
                                  ? QStringLiteral("файлът е по-голям от %1 байта, а отговорите на този урок "
                                                   "не могат да бъдат толкова; не е прочетен")
                                        .arg(largest)
                                  : ui::reason(error, ui::Doing::Reading)),
            0);
        return;
    }
    QString why;
    const std::optional<records::KeptAnswers> kept = records::parseKeptAnswers(*bytes, id, &why);
    if (!kept) {
        tell(ignored.arg(name, why), 0);
        return;
    }
    // Under a name of its own, as "Изход" would have written it now: no record already in the folder (a later
    // run's, another user's) is replaced.
    bool scrambled = false;
    records::answersRecordNumber(kept->recordName, &scrambled);
    QString record;
    if (!records::writeNewAnswersRecord(run.folder(), scrambled, kept->record, &record, &error)) {
        tell(QStringLiteral("Отговорите от предишния урок (във файла %1) не могат да бъдат записани във "
                            "файла %2 (%3).\r\nТе остават във файла %1.")
                 .arg(name, record, ui::inBulgarian(error)),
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
                tell(QStringLiteral("Подробностите за предишния урок (във файла %1) не могат да бъдат "
                                    "записани във файла %2 (%3).\r\nТе остават във файла %1.")
                         .arg(name, companion, ui::inBulgarian(error)),
                     ui::kCritical);
                return;
            }
        }
    }
    QString checks;
    if (!kept->checks.isEmpty() &&
        !records::writeUnderFreeName(run.folder(), records::checkRecordName,
                                     records::answersRecordNumber(record), kept->checks, &checks, &error)) {
        tell(QStringLiteral("Отговорите от предишния урок са записани във файла %1, а проверките на "
                            "програмите (във файла %2) не могат да бъдат записани във файла %3 (%4).\r\nТе "
                            "остават във файла %2.")
                 .arg(record, name, checks, ui::inBulgarian(error)),
             ui::kCritical);
        return;
    }
    ui::removeOwnFile(run.folder(), name);
    tell(kept->checks.isEmpty()
             ? QStringLiteral("Предишният урок завърши без „Изход“; отговорите му са записани във файла %1.")
                   .arg(record)
             : QStringLiteral("Предишният урок завърши без „Изход“; отговорите му са записани във файла %1, "
                              "проверките на програмите - във файла %2.")
                   .arg(record, checks),
         0);
}

} // namespace startup
