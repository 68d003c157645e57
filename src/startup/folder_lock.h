#pragma once
// One copy of the player per working folder. Two copies in one folder (a double click on the menu entry is
// enough) would lose answers: each keeps and records the same files, and the second would take the first's
// live kept answers for a killed run's. So a start first locks the folder, through a small file of its own
// in it (".zorvik.lock"), and a second copy finds it locked.
//
// The lock is the system's (flock): the kernel lets it go when its copy ends in any way, a kill or a crash
// included, so nothing stale ever blocks a start. It is taken on a file in the folder itself, not in /tmp,
// so that it holds across the computers that share a network folder (NFS takes flock as a lock of the whole
// file); a FUSE folder without locks of its own is locked on this computer. In a folder shared by every user
// (mode 1777) the file is readable and writable by all, so that any user's copy can take the lock in turn.
#include <QByteArray>
#include <QDir>
#include <QString>

namespace startup {

class FolderLock {
public:
    enum class State {
        Held,       // this copy holds the folder
        Busy,       // another copy does
        Unavailable // no lock can be had here (a read-only folder, a file system without locks)
    };
    static const QString kName; // ".zorvik.lock"

    // Locks the working folder, without waiting.
    static FolderLock take(const QDir &folder);

    FolderLock() = default;
    FolderLock(FolderLock &&other) noexcept;
    FolderLock &operator=(FolderLock &&other) noexcept;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock(); // releases it

    State state() const { return m_state; }
    // Busy: who holds the folder, as its holder wrote it ("потребителя ivan на компютъра pc12, от 2024-03-05
    // 10:42"); empty when that cannot be read.
    QString holder() const { return m_holder; }
    int error() const { return m_error; } // Unavailable: the system's reason (errno)
    // Held: the kept answers this copy writes, for gather to tell them from others (records/lock_file.h).
    void setKept(const QString &kept);
    // Lets the folder go (the lock's file is removed, so that a folder left shows none).
    void release();

private:
    State m_state = State::Unavailable;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_path;
    QString m_holder;
};

} // namespace startup
