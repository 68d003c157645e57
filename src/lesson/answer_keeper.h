#pragma once
// The answers typed, kept on disk while the lesson runs, so that a run ended without "Изход" still leaves
// its record (startup/recovery.h writes it at the next start).
#include "ui/clock.h"

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace lesson {

// Writes the answers record that "Изход" would write now into the kept-answers file (records/kept_answers.h),
// at most a second or two after an answer changed, replaced safely each time and readable by the student's
// user alone. The writing (and the wait for the disk: a USB stick, a network share) happens on a thread of
// its own, so that the typing student never waits for it. A write that fails (a full disk) leaves what was
// kept before and is tried again at the next tick, without a word to the student.
class AnswerKeeper : public QObject {
    Q_OBJECT
public:
    // What "Изход" would write now: the record's name and bytes, the record of the checks (empty when
    // nothing was checked), and the record's companion (empty before the tasks window is first opened).
    struct Record {
        QString name;
        QByteArray bytes;
        QByteArray checks;
        QByteArray runFacts;
    };
    // Keeps the record that `toKeep` gives, at each tick, as the kept answers of the lesson `lessonId` in
    // the working folder.
    AnswerKeeper(const QDir &folder, const QString &lessonId, std::function<Record()> toKeep,
                 QObject *parent);
    ~AnswerKeeper() override;
    // Keeping is on only where the record is written: switch 12 on and a folder the player can write.
    void setActive(bool active);
    bool active() const { return m_active; }
    // The file the answers are kept in: the lesson's usual kept-answers name unless the start chose another.
    void keepUnder(const QString &name) { m_name = name; }
    const QString &name() const { return m_name; }
    void changed(); // an answer changed: the clock runs until it is on disk
    // The clock's tick: takes in the outcome of the last write, and hands on what changed since. The clock
    // stops once the answers on screen are on disk.
    void keep();
    void finishWriting(); // waits until a write in progress is on the disk (or has failed)
    void keepNow();       // keeps what is on screen now, and waits for it
    void discard();       // the record is written: the kept answers go
    ui::Clock *clock;

private:
    struct Writer;
    QDir m_folder;
    QString m_lessonId;
    QString m_name;
    std::function<Record()> m_toKeep;
    bool m_active = false;
    QByteArray m_kept; // the file's bytes as last written whole
    std::unique_ptr<Writer> m_writer;
};

} // namespace lesson
