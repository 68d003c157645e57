#include "startup/folder_lock.h"

#include "ui/files.h"
#include "ui/printable.h"

#include <QDateTime>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

const QString FolderLock::kName = QStringLiteral(".zorvik.lock");

namespace {

constexpr int kHolderBytes = 1024; // the holder's three lines; more is not read

// Who this copy is, a line each: the user's login name, the computer's name, the time of the start.
QByteArray holderText() {
    QByteArray user;
    if (const passwd *pw = ::getpwuid(::geteuid()))
        user = pw->pw_name;
    else
        user = QByteArray::number(::geteuid());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return user + '\n' + QByteArray(host) + '\n' +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8() + '\n';
}

// The holder as a message names it; empty when its lines are not there.
QString shownHolder(const QByteArray &text) {
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines[0].isEmpty())
        return QString();
    const auto field = [](const QByteArray &line) { return ui::printable(line.left(64)); };
    QString shown = QStringLiteral("потребителя %1").arg(field(lines[0]));
    if (!lines[1].isEmpty())
        shown += QStringLiteral(" на компютъра %1").arg(field(lines[1]));
    if (!lines[2].isEmpty())
        shown += QStringLiteral(", от %1").arg(field(lines[2]));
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
        const QByteArray who = holderText();
        if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.constData(), size_t(who.size()), 0) < 0) {
            // Who holds it is only for the message of a second copy: the lock holds without it.
        }
        lock.m_fd = fd;
        lock.m_state = State::Held;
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
