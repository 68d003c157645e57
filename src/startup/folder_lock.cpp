#include "startup/folder_lock.h"

#include "records/lock_file.h"
#include "ui/files.h"
#include "ui/printable.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

const QString FolderLock::kName = records::lockFileName();

namespace {

constexpr int kHolderBytes = 1024; // the holder's lines; more is not read

// The holder as a message names it; empty when its lines are not there.
QString shownHolder(const QByteArray &text) {
    const records::LockHolder holder = records::readLockHolder(text);
    if (holder.user.isEmpty())
        return QString();
    const auto field = [](const QString &line) { return ui::printable(line.left(64).toUtf8()); };
    QString shown = QStringLiteral("потребителя %1").arg(field(holder.user));
    if (!holder.computer.isEmpty())
        shown += QStringLiteral(" на компютъра %1").arg(field(holder.computer));
    if (!holder.since.isEmpty())
        shown += QStringLiteral(", от %1").arg(field(holder.since));
    return shown;
}

int openLockFile(const QByteArray &path, int access) {
    int fd;
    do
        fd = ::open(path.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FolderLock FolderLock::take(const QDir &folder) {
    FolderLock lock;
    lock.m_path = ui::nativePath(folder, kName);
    const char *path = lock.m_path.constData();
    // A few rounds: the file may come or go between the steps (its holder removes it as it leaves).
    for (int round = 0; round < 5; ++round) {
        int fd = openLockFile(lock.m_path, O_RDWR);
        if (fd < 0 && (errno == EACCES || errno == EPERM))
            fd = openLockFile(lock.m_path,
                              O_RDONLY); // another user's file that is not shared: lock it all the same
        if (fd < 0 && errno == ENOENT) {
            // Not O_CREAT on an existing file: in a folder of mode 1777 the system refuses that for another
            // user's file (protected_regular).
            do
                fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
            while (fd < 0 && errno == EINTR);
            if (fd < 0 && errno == EEXIST)
                continue; // another copy made it just now
            if (fd >= 0)
                ::fchmod(fd, 0666); // every user's copy opens it, whatever the umask
        }
        if (fd < 0 && errno == ELOOP) {
            ::unlink(
                path); // a link in the file's place is never followed: it goes, as for every file of ours
            continue;
        }
        if (fd < 0 && errno == EISDIR && ::rmdir(path) == 0)
            continue; // an empty folder in its place; one that holds anything stays, and there is no lock

        if (fd < 0) {
            lock.m_error = errno;
            return lock;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            ::unlink(path); // a pipe or a device in its place is no lock
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            if (number == EWOULDBLOCK) {
                char text[kHolderBytes];
                const ssize_t n = ::pread(fd, text, sizeof text, 0);
                lock.m_state = State::Busy;
                lock.m_holder = n > 0 ? shownHolder(QByteArray(text, int(n))) : QString();
            } else {
                lock.m_error = number; // a file system without locks
            }
            ::close(fd);
            return lock;
        }
        // The lock holds only while the name still leads to this file: its holder may have removed it just
        // before letting it go.
        struct stat now {};
        if (::lstat(path, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
            ::close(fd);
            continue;
        }
        lock.m_fd = fd;
        lock.m_state = State::Held;
        lock.setKept(QString());
        return lock;
    }
    lock.m_error = EAGAIN;
    return lock;
}

FolderLock::FolderLock(FolderLock &&other) noexcept {
    *this = std::move(other);
}

FolderLock &FolderLock::operator=(FolderLock &&other) noexcept {
    if (this != &other) {
        release();
        m_state = other.m_state;
        m_fd = other.m_fd;
        m_error = other.m_error;
        m_path = other.m_path;
        m_holder = other.m_holder;
        other.m_fd = -1;
        other.m_state = State::Unavailable;
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::setKept(const QString &kept) {
    if (m_fd < 0)
        return;
    // Who holds it is only for the message of a second copy and for gather: the lock holds without it.
    const QByteArray who = records::lockHolderText(records::thisProcess(kept));
    if (::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, who.constData(), size_t(who.size()), 0) < 0)
        return;
}

void FolderLock::release() {
    if (m_fd < 0)
        return;
    // Removed while still held, so that no copy takes a lock on a file that is going.
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_state = State::Unavailable;
}

} // namespace startup
