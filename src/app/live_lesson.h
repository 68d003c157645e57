#pragma once
// A lesson played from its document while its author edits it: a change to the document or to one of its
// pictures is shown within a second, on the same plan entry or task where it still exists. A document with
// faults keeps the lesson shown before and lists its faults in a window of their own.
#include "startup/Run.h"
#include "ui/clock.h"
#include "ui/message.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QMessageBox;

namespace app {

class LiveLesson : public QObject {
    Q_OBJECT
public:
    // `path` names the lesson as --lesson did; `environment` carries its lesson, read already. A lesson
    // that is no document (the built-in one, a folder of the older format) is played without watching.
    LiveLesson(const QByteArray &path, RunEnvironment environment);
    ~LiveLesson() override;

    // False when the run cannot start (another copy holds the working folder; it said so).
    bool start();
    Run &run() { return *m_run; }

    // The watch clock's tick: reads the lesson again when the document or a picture it names has changed
    // since the last look.
    void Watch_Timer();
    ui::Clock *clock = nullptr;

    // The faults of the last reading that was refused; empty once a reading is played.
    QString faults() const { return m_faults; }

private:
    // The message boxes of a reload's start-up and of the way back to the same place are answered here
    // (Yes), unseen; at any other time the environment's own asker answers.
    class ReloadAsker final : public ui::Asker {
    public:
        bool ask(const ui::Message &message) override;
        ui::Asker *real = nullptr;
        bool quiet = false;
    };

    // What a file looked like at the last look: its change time, size and node.
    struct Stamp {
        qint64 seconds = -1, nanoseconds = 0, size = -1, node = 0;
        bool operator==(const Stamp &o) const {
            return seconds == o.seconds && nanoseconds == o.nanoseconds && size == o.size && node == o.node;
        }
    };
    QHash<QByteArray, Stamp> look() const;
    void reload();
    void showFaults(const QByteArray &report);

    QByteArray m_path;     // as given
    QByteArray m_folder;   // the document's folder
    QByteArray m_document; // the document, in that folder
    bool m_watching = false;
    RunEnvironment m_environment;
    ui::MessageBoxAsker m_messageBoxes;
    ReloadAsker m_asker;
    std::unique_ptr<Run> m_run;
    QHash<QByteArray, Stamp> m_seen;
    QString m_faults;
    QPointer<QMessageBox> m_faultWindow;
};

} // namespace app
