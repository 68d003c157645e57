#include "ui/files.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

// Closes a descriptor when the scope ends, unless it was handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, reporting a failure (a delayed write error shows here on some file systems).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

int openForReading(const QByteArray &path, int flags = 0) {
    int fd;
    do
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | flags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Appends what the descriptor gives until the end or until `bytes` holds `maxBytes`; false on an error.
bool readUpTo(int fd, qint64 maxBytes, QByteArray *bytes) {
    constexpr qint64 kChunk = 64 * 1024;
    while (bytes->size() < maxBytes) {
        const qint64 want = qMin(kChunk, maxBytes - bytes->size());
        const qsizetype had = bytes->size();
        bytes->resize(had + want);
        const ssize_t got = ::read(fd, bytes->data() + had, size_t(want));
        if (got < 0) {
            bytes->resize(had);
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes->resize(had + got);
        if (got == 0)
            break;
    }
    return true;
}

// What marks a temporary file of a replacement, after the file's name and before six letters or digits: no
// file of a teacher or a student is named so, and the start removes nothing without it.
const QByteArray kTemporaryMark = QByteArrayLiteral(".zorvik-tmp-");

bool writeAll(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Creates a new file named `prefix` and six letters or digits, with `mode` (less the umask); its name in
// *path. A name taken already is tried again with other letters.
int createTemporary(const QByteArray &prefix, mode_t mode, QByteArray *path) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = prefix;
        for (int i = 0; i < 6; ++i)
            candidate += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        int fd;
        do
            fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) {
            *path = candidate;
            return fd;
        }
    }
    return -1; // errno: EEXIST
}

// `number` is the system's error number where the system refused, or the one that says the same of a
// refusal of the program's own (EISDIR for a folder).
bool fail(FileError *error, int number, mode_t found = 0) {
    if (error)
        *error = FileError{number, found & S_IFMT};
    return false;
}

bool failWithErrno(FileError *error) {
    return fail(error, errno);
}

// What is not a regular file is refused as EISDIR (a folder) or EEXIST (anything else), saying what it is.
bool failNotRegular(FileError *error, mode_t mode) {
    return fail(error, S_ISDIR(mode) ? EISDIR : EEXIST, mode);
}

} // namespace

namespace {
// The working folder's path when "." was last taken as it; empty before.
QByteArray &workingFolderPath() {
    static QByteArray path;
    return path;
}

// A folder removed while the program runs stays "." for it, without a name: nothing can be created in it.
// When a folder stands at its remembered path again, that one is entered.
void reenterWorkingFolder() {
    const QByteArray &path = workingFolderPath();
    struct stat here {};
    if (path.isEmpty() || (::stat(".", &here) == 0 && here.st_nlink > 0))
        return;
    if (::chdir(path.constData()) != 0)
        return; // still no folder there: the write reports it
}

} // namespace

QByteArray ownFilePath(const QDir &folder, const QString &name) {
    if (folder.path() == QLatin1String("."))
        reenterWorkingFolder();
    return nativePath(folder, name);
}

QDir currentFolder() {
    if (char *cwd = ::getcwd(nullptr, 0)) {
        workingFolderPath() = QByteArray(cwd);
        std::free(cwd);
    }
    return QDir(QStringLiteral("."));
}

std::optional<FileError> whyNotWritable(const QDir &folder) {
    // A read-only mount refuses even root.
    const QByteArray path = QFile::encodeName(folder.path());
    if (::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return FileError{errno};
    return std::nullopt;
}

QByteArray nativePath(const QDir &folder, const QString &name) {
    return QFile::encodeName(folder.filePath(name));
}

bool fileExists(const QDir &folder, const QString &name) {
    struct stat st {};
    return ::stat(nativePath(folder, name).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

qint64 fileLength(const QDir &folder, const QString &name) {
    struct stat st {};
    return ::stat(nativePath(folder, name).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

std::optional<QByteArray> readFile(const QDir &folder, const QString &name) {
    const QByteArray path = nativePath(folder, name);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt; // a pipe would hold the start, a device could answer anything
    Descriptor fd(openForReading(path, O_NONBLOCK));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // One byte more than the length tells a file that grew while it was read.
    QByteArray bytes;
    if (!readUpTo(fd.get(), qint64(st.st_size) + 1, &bytes) || bytes.size() != st.st_size)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readFileAt(const QByteArray &path, qint64 maxBytes, FileError *error) {
    Descriptor fd(openForReading(path));
    QByteArray bytes;
    if (!fd.valid() || !readUpTo(fd.get(), maxBytes, &bytes)) {
        failWithErrno(error);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> readOwnFile(const QDir &folder, const QString &name, qint64 maxBytes,
                                      FileError *error) {
    return readRegularFileAt(ownFilePath(folder, name), maxBytes, error);
}

std::optional<QByteArray> readRegularFileAt(const QByteArray &path, qint64 maxBytes, FileError *error) {
    // What stands there is looked at before anything is opened: opening a device can do something (a tape
    // rewinds), and a pipe or a link is never a file of ours.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        failWithErrno(error);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        failNotRegular(error, st.st_mode);
        return std::nullopt;
    }
    if (qint64(st.st_size) > maxBytes) {
        fail(error, EFBIG);
        return std::nullopt;
    }
    // Whatever took its place since is refused all the same: a link is not followed, a pipe not waited on.
    Descriptor file(openForReading(path, O_NOFOLLOW | O_NONBLOCK));
    if (!file.valid()) {
        // O_NOFOLLOW refuses a link with ELOOP, which would read as a loop of links.
        if (errno == ELOOP)
            fail(error, EEXIST, S_IFLNK);
        else
            failWithErrno(error);
        return std::nullopt;
    }
    if (::fstat(file.get(), &st) != 0) {
        failWithErrno(error);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        failNotRegular(error, st.st_mode);
        return std::nullopt;
    }
    QByteArray bytes;
    if (!readUpTo(file.get(), maxBytes + 1, &bytes)) {
        failWithErrno(error);
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) { // it grew while it was read
        fail(error, EFBIG);
        return std::nullopt;
    }
    return bytes;
}

bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error,
                 int mode) {
    return replaceFileAt(ownFilePath(folder, name), bytes, error, AtALink::Replace, mode);
}

bool createFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error) {
    const QByteArray path = ownFilePath(folder, name);
    int opened;
    do
        opened = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    while (opened < 0 && errno == EINTR);
    if (opened < 0)
        return failWithErrno(error);
    Descriptor fd(opened);
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
        const int reason = errno;
        ::unlink(path.constData()); // made by this call: nobody else's
        return fail(error, reason);
    }
    const qsizetype slash = path.lastIndexOf('/');
    Descriptor dir(::open(slash < 0 ? "." : path.left(qMax<qsizetype>(slash, 1)).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return true;
}

bool removeOwnFile(const QDir &folder, const QString &name) {
    return ::unlink(ownFilePath(folder, name).constData()) == 0 || errno == ENOENT;
}

bool renameOwnFile(const QDir &folder, const QString &from, const QString &to, FileError *error) {
    const QByteArray a = ownFilePath(folder, from), b = nativePath(folder, to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return failWithErrno(error);
    // A file system without the no-replace rename (some network and FUSE ones): a second name, then the
    // first one goes; without hard links, a look at the new name just before the rename.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST || (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK))
        return failWithErrno(error);
    struct stat st {};
    if (::lstat(b.constData(), &st) == 0)
        return fail(error, EEXIST, st.st_mode);
    return ::rename(a.constData(), b.constData()) == 0 || failWithErrno(error);
}

mode_t ownFileType(const QDir &folder, const QString &name, FileError *error) {
    struct stat st {};
    if (::lstat(ownFilePath(folder, name).constData(), &st) == 0)
        return st.st_mode & S_IFMT;
    if (errno != ENOENT)
        failWithErrno(error);
    return 0;
}

int removeLeftTemporaries(const QDir &folder, const std::function<bool(const QString &name)> &ours) {
    const QByteArray path = QFile::encodeName(folder.path());
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // "." + name + the mark + six letters or digits, as replaceFileAt names them.
        const QByteArray n(entry->d_name);
        const qsizetype mark = n.size() - 6 - kTemporaryMark.size();
        if (mark < 2 || n[0] != '.' || n.mid(mark, kTemporaryMark.size()) != kTemporaryMark)
            continue;
        bool random = true;
        for (qsizetype i = n.size() - 6; i < n.size(); ++i)
            random = random && ((n[i] >= '0' && n[i] <= '9') || (n[i] >= 'A' && n[i] <= 'Z') ||
                                (n[i] >= 'a' && n[i] <= 'z'));
        if (!random || !ours(QFile::decodeName(n.mid(1, mark - 1))))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, FileError *error, AtALink link,
                   int mode) {
    if (path.isEmpty())
        return fail(error, ENOENT);
    if (path.endsWith('/')) // a name that ends in '/' names a folder
        return fail(error, EISDIR, S_IFDIR);

    // What stands at the path now: nothing, a regular file, or a link (followed to a regular file, or to be
    // replaced itself).
    QByteArray target = path;
    struct stat old {};
    bool exists = false;
    struct stat at {};
    if (::lstat(path.constData(), &at) == 0) {
        if (S_ISLNK(at.st_mode) && link == AtALink::Replace) {
            // The link goes; what it points to is neither asked nor touched.
        } else if (::stat(path.constData(), &old) != 0) {
            if (errno == ENOENT) // a link to a file that does not exist
                return fail(error, ENOENT, S_IFLNK);
            return failWithErrno(error);
        } else if (!S_ISREG(old.st_mode)) {
            return failNotRegular(error, old.st_mode);
        } else {
            exists = true;
            if (S_ISLNK(at.st_mode)) {
                char *resolved = ::realpath(path.constData(), nullptr);
                if (!resolved)
                    return failWithErrno(error);
                target = QByteArray(resolved);
                std::free(resolved);
            }
        }
    } else if (errno != ENOENT) {
        return failWithErrno(error);
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    // A new file without a given mode is created with 0666, which the system narrows by the umask (or the
    // folder's default access list) as for any new file: the program never sets the process's umask.
    const bool chooseMode = mode >= 0 || exists;
    QByteArray temporary;
    Descriptor fd(createTemporary(folder + "/." + name.left(200) + kTemporaryMark, chooseMode ? 0600 : 0666,
                                  &temporary));
    if (!fd.valid())
        return failWithErrno(error);

    bool written = false;
    int reason = 0;
    {
        // The owner is kept where the system allows it (a privileged user); the content matters more.
        const bool ownerKept = !exists || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
        Q_UNUSED(ownerKept);
        const mode_t permissions = mode >= 0 ? mode_t(mode) & 07777 : old.st_mode & 07777;
        written = (!chooseMode || ::fchmod(fd.get(), permissions) == 0) && writeAll(fd.get(), bytes) &&
                  ::fsync(fd.get()) == 0 && fd.close() &&
                  ::rename(temporary.constData(), target.constData()) == 0;
        reason = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        // In a folder where only a file's owner may replace it (the sticky bit), the folder is writable but
        // another user's file is not: said as such, not as a folder without permission.
        struct stat dir {
        }, there{};
        if ((reason == EPERM || reason == EACCES) && ::lstat(target.constData(), &there) == 0 &&
            there.st_uid != ::geteuid() && ::stat(folder.constData(), &dir) == 0 && (dir.st_mode & S_ISVTX)) {
            if (error)
                *error = FileError{EPERM, 0, true};
            return false;
        }
        errno = reason;
        return failWithErrno(error);
    }
    // The new name is on the disk too; a folder that cannot be synced still holds the file.
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return true;
}

bool sameFile(const QByteArray &a, const QByteArray &b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace ui
