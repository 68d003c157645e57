#include "ui/files.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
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

int openForReading(const QByteArray &path) {
    int fd;
    do
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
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

// Why a file of this kind is never replaced.
QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

// `number` is the system's error number where the system refused, or the one that says the same of a
// refusal of the program's own (EISDIR for a folder).
bool fail(FileError *error, const QString &reason, int number) {
    if (error)
        *error = FileError{number, reason};
    return false;
}

bool failWithErrno(FileError *error) {
    const int number = errno;
    return fail(error, qt_error_string(number), number);
}

} // namespace

QDir currentFolder() {
    return QDir(QStringLiteral("."));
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
    Descriptor fd(openForReading(nativePath(folder, name)));
    struct stat st {};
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

std::optional<QByteArray> readFileAt(const QByteArray &path, qint64 maxBytes, QString *error) {
    FileError why;
    std::optional<QByteArray> bytes = readFileAt(path, maxBytes, &why);
    if (!bytes && error)
        *error = why.reason;
    return bytes;
}

bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, QString *error) {
    return replaceFileAt(nativePath(folder, name), bytes, error);
}

bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error) {
    return replaceFileAt(nativePath(folder, name), bytes, error);
}

bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, QString *error) {
    FileError why;
    const bool replaced = replaceFileAt(path, bytes, &why);
    if (!replaced && error)
        *error = why.reason;
    return replaced;
}

QString inBulgarian(const FileError &error) {
    switch (error.number) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("няма свободно място на диска");
    case EACCES:
    case EPERM:
        return QStringLiteral("нямате право да записвате в тази папка");
    case EROFS:
        return QStringLiteral("дискът е само за четене");
    case EFBIG:
        return QStringLiteral("файлът е по-голям, отколкото дискът позволява");
    case EISDIR:
        return QStringLiteral("на мястото на файла има папка със същото име");
    case EEXIST:
        return QStringLiteral("на мястото на файла има нещо, което не е обикновен файл");
    case EIO:
        return QStringLiteral("дискът не може да запише данните");
    default:
        return QStringLiteral("грешка при запис: ") + error.reason; // the system's own words
    }
}

bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, FileError *error) {
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file name given"), ENOENT);
    if (path.endsWith('/'))
        return fail(error, QStringLiteral("the name ends in '/', so it names a folder, not a file"), EISDIR);

    // What stands at the path now: nothing, or a regular file, directly or through links.
    QByteArray target = path;
    struct stat old {};
    bool exists = false;
    struct stat link {};
    if (::lstat(path.constData(), &link) == 0) {
        if (::stat(path.constData(), &old) != 0) {
            if (errno == ENOENT)
                return fail(error, QStringLiteral("it is a symbolic link to a file that does not exist"),
                            ENOENT);
            return failWithErrno(error);
        }
        if (!S_ISREG(old.st_mode))
            return fail(error, notRegular(old.st_mode), S_ISDIR(old.st_mode) ? EISDIR : EEXIST);
        exists = true;
        if (S_ISLNK(link.st_mode)) {
            char *resolved = ::realpath(path.constData(), nullptr);
            if (!resolved)
                return failWithErrno(error);
            target = QByteArray(resolved);
            std::free(resolved);
        }
    } else if (errno != ENOENT) {
        return failWithErrno(error);
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    QByteArray temporary = folder + "/." + name.left(200) + ".XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid())
        return failWithErrno(error);

    bool written = false;
    int reason = 0;
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The owner is kept where the system allows it (a privileged user); the content matters more.
        const bool ownerKept = !exists || ::fchown(fd.get(), old.st_uid, old.st_gid) == 0;
        Q_UNUSED(ownerKept);
        const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);
        written = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                  fd.close() && ::rename(temporary.constData(), target.constData()) == 0;
        reason = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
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
