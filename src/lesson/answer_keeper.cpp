#include "lesson/answer_keeper.h"

#include "lesson/Zorvik.h"
#include "records/answers_record.h"
#include "records/kept_answers.h"
#include "records/task_file.h"
#include "startup/Run.h"
#include "tasks/Zorvik_n.h"
#include "ui/files.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lesson {

namespace {

constexpr int kOwnerOnly = 0600;

} // namespace

// The thread that writes: one write at a time, handed over with the folder, the name and the bytes, its
// outcome read back at the next tick.
struct AnswerKeeper::Writer {
    Writer() : thread([this] { work(); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join(); // a write in progress ends first
    }
    void work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || (busy && !started); });
            if (stop)
                return;
            started = true;
            const QDir folder(jobFolder); // a QDir of its own: a shared one caches on the other thread
            const QString name = jobName;
            const QByteArray bytes = jobBytes;
            lock.unlock();
            ui::FileError error;
            const bool ok = ui::replaceFile(folder, name, bytes, &error, kOwnerOnly);
            lock.lock();
            succeeded = ok;
            busy = started = false;
            done.notify_all();
        }
    }
    // Hands a write on; false while the one before is still in progress.
    bool start(const QDir &folder, const QString &name, const QByteArray &bytes) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (busy)
                return false;
            jobFolder = folder.path();
            jobName = name;
            jobBytes = bytes;
            busy = true;
            outcome = true;
        }
        wake.notify_all();
        return true;
    }
    void finish() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return !busy; });
    }

    std::mutex mutex;
    std::condition_variable wake, done;
    bool busy = false, started = false, stop = false;
    bool outcome = false;   // a finished write waits to be taken in
    bool succeeded = false; // its outcome
    QString jobFolder;
    QString jobName;
    QByteArray jobBytes;
    std::thread thread; // last: it starts once everything above stands
};

AnswerKeeper::AnswerKeeper(Run &run, QObject *parent)
    : QObject(parent), clock(new ui::Clock(
                           this, [this] { keep(); }, {}, 1000)),
      m_run(run), m_writer(std::make_unique<Writer>()) {}

AnswerKeeper::~AnswerKeeper() = default;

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
    Writer &w = *m_writer;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.busy)
            return; // the disk is still busy with the last write: the next tick looks again
        if (w.outcome) {
            w.outcome = false;
            if (w.succeeded)
                m_kept = w.jobBytes;
        }
    }
    Zorvik &lesson = m_run.zorvik();
    const Zorvik_n *tasks = m_run.builtZorvik_n(); // none: nothing typed yet
    const records::KeptAnswers kept{
        m_run.lessonId(), records::answersRecordName(lesson.Config_Switch(31) == 1),
        records::answersRecordText(tasks ? tasks->answersNow() : m_run.state().answers,
                                   m_run.state().Uslowie_L[0].count())};
    const QByteArray text = records::keptAnswersText(kept);
    if (text == m_kept)
        clock->setEnabled(false); // all on disk
    else
        w.start(m_run.folder(), records::keptAnswersName(kept.lessonId), text); // a failure is tried again
}

void AnswerKeeper::finishWriting() {
    m_writer->finish();
}

void AnswerKeeper::keepNow() {
    finishWriting();
    keep();
    finishWriting();
}

void AnswerKeeper::discard() {
    clock->setEnabled(false);
    finishWriting(); // a write in progress would bring the file back after its removal
    ui::removeOwnFile(m_run.folder(), records::keptAnswersName(m_run.lessonId()));
    m_kept.clear();
}

QString recoverKeptAnswers(Run &run) {
    const QString id = run.lessonId();
    const QString name = records::keptAnswersName(id);
    ui::removeLeftTemporaries(run.folder(), [&](const QString &file) {
        return file == name || file == records::answersRecordName(true) ||
               file == records::answersRecordName(false) || records::isTaskFileName(file, id);
    });
    ui::FileError error;
    // Larger than this lesson's answers can be: refused by its size, never read.
    const qint64 largest = records::maxKeptAnswersBytes(run.state().Uslowie_L[0].count());
    const std::optional<QByteArray> bytes = ui::readOwnFile(run.folder(), name, largest, &error);
    if (!bytes && error.number == ENOENT)
        return QString();
    const QString ignored = QStringLiteral("zorvik: запазените отговори в %1 не са използвани: %2");
    if (!bytes)
        return ignored.arg(name,
                           error.number == EFBIG
                               ? QStringLiteral("файлът е по-голям от %1 байта, а отговорите на този урок "
                                                "не могат да бъдат толкова; не е прочетен")
                                     .arg(largest)
                               : ui::reason(error, ui::Doing::Reading));
    QString why;
    const std::optional<records::KeptAnswers> kept = records::parseKeptAnswers(*bytes, id, &why);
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
