#include "lesson/answer_keeper.h"

#include "lesson/Zorvik.h"
#include "lesson/answers_record.h"
#include "lesson/kept_answers.h"
#include "startup/Run.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"
#include "ui/files.h"

#include <cerrno>

namespace lesson {

namespace {

constexpr int kOwnerOnly = 0600;
// Far beyond any lesson's answers (98 answers of a 10 MB paste each); more is not kept answers.
constexpr qint64 kMaxKeptBytes = qint64(1) << 30;

// A task file of the lesson: the identifier, "_", two digits, ".TXT".
bool isTaskFileName(const QString &name, const QString &lessonId) {
    if (name.size() != lessonId.size() + 7 || !name.startsWith(lessonId + QLatin1Char('_')) ||
        !name.endsWith(QLatin1String(".TXT")))
        return false;
    const QChar a = name.at(lessonId.size() + 1), b = name.at(lessonId.size() + 2);
    return a >= QLatin1Char('0') && a <= QLatin1Char('9') && b >= QLatin1Char('0') && b <= QLatin1Char('9');
}

} // namespace

AnswerKeeper::AnswerKeeper(Run &run, QObject *parent)
    : QObject(parent), clock(new ui::Clock(
                           this, [this] { keep(); }, 1000)),
      m_run(run) {}

void AnswerKeeper::setActive(bool active) {
    m_active = active;
    if (!active)
        clock->setEnabled(false);
}

void AnswerKeeper::changed() {
    if (m_active && !clock->isEnabled())
        clock->setEnabled(true); // a running clock is not restarted: steady typing is kept all the same
}

void AnswerKeeper::keep() {
    if (!m_active) {
        clock->setEnabled(false);
        return;
    }
    Zorvik &lesson = m_run.zorvik();
    const KeptAnswers kept{
        m_run.lessonId(), answersRecordName(lesson.Config_Switch(31) == 1),
        answersRecordText(m_run.zorvik_n().answersNow(), m_run.zorvik_Zad().Uslowie_L[0].count())};
    const QByteArray text = keptAnswersText(kept);
    if (text != m_kept) {
        ui::FileError error;
        if (!ui::replaceFile(m_run.folder(), keptAnswersName(kept.lessonId), text, &error, kOwnerOnly))
            return; // the earlier file stays whole; the next tick tries again
        m_kept = text;
    }
    clock->setEnabled(false);
}

void AnswerKeeper::discard() {
    clock->setEnabled(false);
    ui::removeOwnFile(m_run.folder(), keptAnswersName(m_run.lessonId()));
    m_kept.clear();
}

QString recoverKeptAnswers(Run &run) {
    const QString id = run.lessonId();
    const QString name = keptAnswersName(id);
    ui::removeLeftTemporaries(run.folder(), [&](const QString &file) {
        return file == name || file == answersRecordName(true) || file == answersRecordName(false) ||
               isTaskFileName(file, id);
    });
    ui::FileError error;
    const std::optional<QByteArray> bytes = ui::readOwnFile(run.folder(), name, kMaxKeptBytes, &error);
    if (!bytes && error.number == ENOENT)
        return QString();
    const QString ignored = QStringLiteral("zorvik: запазените отговори в %1 не са използвани: %2");
    if (!bytes)
        return ignored.arg(name, ui::inBulgarian(error));
    QString why;
    const std::optional<KeptAnswers> kept = parseKeptAnswers(*bytes, id, &why);
    if (!kept)
        return ignored.arg(name, why);
    if (!ui::replaceFile(run.folder(), kept->recordName, kept->record, &error))
        return QStringLiteral(
                   "zorvik: отговорите на предишния урок (в %1) не могат да бъдат записани в %2: %3")
            .arg(name, kept->recordName, ui::inBulgarian(error));
    ui::removeOwnFile(run.folder(), name);
    return QStringLiteral("zorvik: предишният урок завърши без „Изход“; отговорите му са записани в %1")
        .arg(kept->recordName);
}

} // namespace lesson
