#include "lesson/answer_keeper.h"

#include "records/kept_answers.h"
#include "ui/files.h"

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
            const QByteArray path = jobPath;
            const QByteArray bytes = jobBytes;
            lock.unlock();
            // The path was made on the main thread: nothing here changes the process's current folder.
            ui::FileError error;
            const bool ok = ui::replaceFileAt(path, bytes, &error, ui::AtALink::Replace, kOwnerOnly);
            lock.lock();
            succeeded = ok;
            busy = started = false;
            done.notify_all();
        }
    }
    // Hands a write on; false while the one before is still in progress.
    bool start(const QByteArray &path, const QByteArray &bytes) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (busy)
                return false;
            jobPath = path;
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
    QByteArray jobPath;
    QByteArray jobBytes;
    std::thread thread; // last: it starts once everything above stands
};

AnswerKeeper::AnswerKeeper(const QDir &folder, const QString &lessonId, std::function<Record()> toKeep,
                           QObject *parent)
    : QObject(parent), clock(new ui::Clock(
                           this, [this] { keep(); }, {}, 1000)),
      m_folder(folder), m_lessonId(lessonId), m_name(records::keptAnswersName(lessonId)),
      m_toKeep(std::move(toKeep)), m_writer(std::make_unique<Writer>()) {}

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
    const Record record = m_toKeep();
    const QByteArray text =
        records::keptAnswersText({m_lessonId, record.name, record.bytes, record.runFacts, record.checks});
    if (text == m_kept)
        clock->setEnabled(false); // all on disk
    else                          // a failure is tried again
        w.start(ui::ownFilePath(m_folder, m_name), text);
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
    ui::removeOwnFile(m_folder, m_name);
    m_kept.clear();
}

} // namespace lesson
