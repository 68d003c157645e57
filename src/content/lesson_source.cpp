/*
 * Four implementations of LessonSource: a folder on disk read through POSIX calls, a Qt resource
 * tree, a hash of files in memory, and an overlay that answers one path itself and passes every
 * other call to another source. Each read compares the file's size with the caller's limit before
 * handing bytes back, and each failure is returned as a reason text built by systemReason or
 * tooLarge, never as an exception. FolderSource resolves its folder's real path once, in its
 * constructor; if that fails, every later call returns the same m_unusable reason. The factory
 * functions at the end are the only way to get these classes, and they return them as shared
 * pointers to const.
 */
#include "content/lesson_source.h"

#include "ui/errors.h"
#include "ui/printable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace content {

namespace {

// The limit is shown through sizeInWords, so a limit of 8388608 bytes reads as "8 MiB".
QString tooLarge(qint64 maxBytes) {
    return QStringLiteral("файлът е по-голям от %1, а файловете на урока са по-малки")
        .arg(sizeInWords(maxBytes));
}

// A file of the lesson that is not there is the lesson's fault, said as such; any other refusal in the
// program's one vocabulary.
QString systemReason(int number) {
    // ENOTDIR joins ENOENT because a path that runs through a file instead of a folder is just as
    // absent from the lesson.
    if (number == ENOENT || number == ENOTDIR)
        return QStringLiteral("файлът липсва");
    return ui::reason(number, ui::Doing::Reading);
}

using ui::notRegular;

const QString kOutside = QStringLiteral("това е връзка, която води извън папката на урока");

// Owns one descriptor and closes it when it goes out of scope, on every early return in read; a
// negative value owns nothing. Copying is deleted so the descriptor cannot be closed twice.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

class FolderSource final : public LessonSource {
public:
    // realpath resolves links and ".." once. On failure m_real stays empty and m_unusable holds
    // the reason that read and entries return.
    explicit FolderSource(const QByteArray &path) : m_path(path) {
        struct stat st {};
        if (char *real = ::realpath(path.constData(), nullptr)) {
            m_real = real;
            std::free(real);
            if (::stat(m_real.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
                m_unusable = QStringLiteral("това не е папка");
        } else {
            m_unusable = errno == ENOENT || errno == ENOTDIR ? QStringLiteral("няма такава папка")
                                                             : systemReason(errno);
        }
        // The trailing slash keeps a neighbouring folder from passing the prefix test: with m_real
        // "/home/u/les", m_inside is "/home/u/les/", and "/home/u/les2/x" does not start with it.
        m_inside = m_real.endsWith('/') ? m_real : m_real + '/';
    }

    QByteArray displayName() const override { return m_path; }
    QString unusable() const override { return m_unusable; }

    FileBytes read(const QString &path, qint64 maxBytes) const override {
        if (!m_unusable.isEmpty())
            return {std::nullopt, m_unusable};
        QByteArray real;
        if (const int code = resolve(path, &real))
            return {std::nullopt, reasonOf(code)};
        // What stands there is looked at before it is opened: opening a device can do something of its own
        // (a tape rewinds, a terminal becomes the program's), and a socket cannot be opened at all.
        struct stat st {};
        // realpath has already followed every link, so a link found here means the path was
        // replaced after it was resolved; it is refused like a link leading outside.
        if (::lstat(real.constData(), &st) != 0)
            return {std::nullopt, systemReason(errno)};
        if (!S_ISREG(st.st_mode))
            return {std::nullopt, S_ISLNK(st.st_mode) ? kOutside : notRegular(st.st_mode)};
        if (st.st_size > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        int raw;
        // O_NOFOLLOW makes open fail with ELOOP if a link was put there since lstat, and O_NOCTTY
        // keeps a terminal from becoming the process's controlling terminal.
        do // not blocking: whatever took the file's place since must not hold the player up
            raw = ::open(real.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        while (raw < 0 && errno == EINTR);
        if (raw < 0)
            return {std::nullopt, errno == ELOOP ? kOutside : systemReason(errno)};
        const Fd fd(raw);
        // The descriptor is checked again because lstat looked at the path, not at what open
        // actually got.
        if (::fstat(fd.get(), &st) != 0)
            return {std::nullopt, systemReason(errno)};
        if (!S_ISREG(st.st_mode))
            return {std::nullopt, notRegular(st.st_mode)};
        if (st.st_size > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        // One byte more than allowed tells a file that grew while it was read.
        QByteArray bytes;
        // Reads at most maxBytes + 1 bytes in 64 KiB steps. With maxBytes 100000 the wants are
        // 65536, then 34465; a file of exactly 100000 bytes gets 34464, then a zero-byte read that
        // ends the loop, while a file that grew reaches 100001 and is refused.
        while (bytes.size() <= maxBytes) {
            const qint64 want = qMin<qint64>(64 * 1024, maxBytes + 1 - bytes.size());
            const qsizetype had = bytes.size();
            bytes.resize(had + want);
            const ssize_t got = ::read(fd.get(), bytes.data() + had, size_t(want));
            if (got < 0) {
                bytes.resize(had);
                // The buffer was already cut back to the bytes read so far, so the retry writes at
                // the same place.
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return {std::nullopt, systemReason(errno)};
            }
            bytes.resize(had + got);
            // A zero-byte read is the end of the file.
            if (got == 0)
                break;
        }
        if (bytes.size() > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        return {bytes, QString()};
    }

    // Stops at the first entry past maxEntries and keeps the ones already collected, so the caller
    // gets a partial list together with the reason.
    FolderEntries entries(const QString &folder, int maxEntries) const override {
        FolderEntries out;
        if (!m_unusable.isEmpty()) {
            out.reason = m_unusable;
            return out;
        }
        QByteArray real;
        if (const int code = resolve(folder, &real)) {
            out.missing = code == ENOENT;
            out.reason = reasonOf(code);
            return out;
        }
        DIR *dir = ::opendir(real.constData());
        if (!dir) {
            out.missing = errno == ENOENT;
            out.reason = errno == ENOTDIR ? QStringLiteral("това е файл, а не папка") : systemReason(errno);
            return out;
        }
        int seen = 0;
        while (const dirent *entry = ::readdir(dir)) {
            // "." and ".." do not count towards maxEntries.
            if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
                continue;
            if (++seen > maxEntries) {
                out.reason = QStringLiteral("папката има повече от %1 файла").arg(maxEntries);
                break;
            }
            struct stat st {};
            // fstatat with no flags follows links, so a link to a folder is listed as a folder; an
            // entry that cannot be stat'ed is listed as a file.
            const bool isFolder = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
            // A name that is not UTF-8 (unpacked from an archive made on Windows) is shown byte by byte.
            const QByteArray name(entry->d_name);
            // A new stateless decoder for each name keeps an error in one name from carrying over
            // to the next.
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            QString text = utf8.decode(name);
            if (utf8.hasError())
                text = ui::printable(name);
            (isFolder ? out.folders : out.files) << text;
        }
        ::closedir(dir);
        // readdir gives no set order, so both lists are sorted.
        out.files.sort(); // the order of the messages does not depend on the file system
        out.folders.sort();
        return out;
    }

private:
    // errno values are positive, so -1 can never be taken for a system error.
    static constexpr int kOutsideCode = -1;
    static QString reasonOf(int code) { return code == kOutsideCode ? kOutside : systemReason(code); }

    // The real path of a path of the lesson: 0, kOutsideCode when it leads outside the folder, or the
    // system's error number.
    int resolve(const QString &path, QByteArray *real) const {
        // From the folder's real path: a later change of the current folder changes nothing.
        const QByteArray full = path.isEmpty() ? m_real : m_inside + path.toUtf8();
        // ENOTDIR becomes ENOENT here, so a file used as a folder in a lesson path is reported as
        // missing.
        char *resolved = ::realpath(full.constData(), nullptr);
        if (!resolved)
            return errno == ENOTDIR ? ENOENT : errno;
        *real = resolved;
        std::free(resolved);
        // The folder itself (an empty path) is allowed; anything else must lie under m_inside.
        if (*real != m_real && !real->startsWith(m_inside))
            return kOutsideCode;
        return 0;
    }

    QByteArray m_path, m_real, m_inside;
    QString m_unusable;
};

// Lesson files under a Qt resource root, found through QDir with no confinement check. A missing
// file is reported with ENOENT and a failed open with EIO, so the messages match those of a
// folder.
class ResourceSource final : public LessonSource {
public:
    explicit ResourceSource(const QString &root) : m_root(root) {}
    QByteArray displayName() const override { return m_root.toUtf8(); }

    FileBytes read(const QString &path, qint64 maxBytes) const override {
        QFile f(QDir(m_root).filePath(path));
        if (!f.exists())
            return {std::nullopt, systemReason(ENOENT)};
        if (!f.open(QIODevice::ReadOnly))
            return {std::nullopt, systemReason(EIO)};
        if (f.size() > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        // The size was checked first, and read(maxBytes) returns no more than the limit in any
        // case.
        return {f.read(maxBytes), QString()};
    }

    FolderEntries entries(const QString &folder, int maxEntries) const override {
        FolderEntries out;
        const QDir dir(QDir(m_root).filePath(folder));
        if (!dir.exists()) {
            out.missing = true;
            out.reason = systemReason(ENOENT);
            return out;
        }
        const QFileInfoList found = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Only the first maxEntries are kept, in the order QDir returns them; the reason is added
        // afterwards if there were more.
        for (const QFileInfo &info : found.mid(0, maxEntries))
            (info.isDir() ? out.folders : out.files) << info.fileName();
        if (found.size() > maxEntries)
            out.reason = QStringLiteral("папката има повече от %1 файла").arg(maxEntries);
        return out;
    }

private:
    QString m_root;
};

// Folders are not stored here; they come from the keys. Under folder "a", the key "a/b/c" gives
// the folder "b" and the key "a/d" gives the file "d".
class MemorySource final : public LessonSource {
public:
    explicit MemorySource(const QHash<QString, QByteArray> &files) : m_files(files) {}
    QByteArray displayName() const override { return QByteArrayLiteral("урок"); }

    FileBytes read(const QString &path, qint64 maxBytes) const override {
        const auto it = m_files.constFind(path);
        if (it == m_files.constEnd())
            return {std::nullopt, systemReason(ENOENT)};
        if (it->size() > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        return {*it, QString()};
    }

    FolderEntries entries(const QString &folder, int maxEntries) const override {
        FolderEntries out;
        const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
        for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            const QString rest = it.key().mid(prefix.size());
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            QStringList &into = slash < 0 ? out.files : out.folders;
            const QString name = slash < 0 ? rest : rest.left(slash);
            // Many keys can share the same first part, so each name is added only once.
            if (!into.contains(name))
                into << name;
        }
        out.files.sort();
        out.folders.sort();
        // A folder exists only through the files under it, so having no entries means missing.
        out.missing = out.files.isEmpty() && out.folders.isEmpty();
        if (out.missing)
            out.reason = systemReason(ENOENT);
        // Unlike the other sources, this one keeps every entry and only adds the reason.
        if (out.files.size() + out.folders.size() > maxEntries)
            out.reason = QStringLiteral("папката има повече от %1 файла").arg(maxEntries);
        return out;
    }

private:
    QHash<QString, QByteArray> m_files;
};

// Only read is answered for the one path; entries passes straight through, so the overlaid file
// appears in a listing only if the source underneath has it.
class OverlaySource final : public LessonSource {
public:
    OverlaySource(std::shared_ptr<const LessonSource> under, const QString &path, const QByteArray &bytes)
        : m_under(std::move(under)), m_path(path), m_bytes(bytes) {}
    QByteArray displayName() const override { return m_under->displayName(); }
    QString unusable() const override { return m_under->unusable(); }
    FileBytes read(const QString &path, qint64 maxBytes) const override {
        if (path != m_path)
            return m_under->read(path, maxBytes);
        if (m_bytes.size() > maxBytes)
            return {std::nullopt, tooLarge(maxBytes)};
        return {m_bytes, QString()};
    }
    FolderEntries entries(const QString &folder, int maxEntries) const override {
        return m_under->entries(folder, maxEntries);
    }

private:
    std::shared_ptr<const LessonSource> m_under;
    QString m_path;
    QByteArray m_bytes;
};

} // namespace

std::shared_ptr<const LessonSource> memoryOverlay(std::shared_ptr<const LessonSource> under,
                                                  const QString &path, const QByteArray &bytes) {
    return std::make_shared<OverlaySource>(std::move(under), path, bytes);
}

// 8388608 gives "8 MiB" and 262144 gives "256 KiB", but 1536 is not a whole number of KiB and is
// given in bytes, as is 0.
QString sizeInWords(qint64 bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 байта").arg(bytes);
}

std::shared_ptr<const LessonSource> folderSource(const QByteArray &path) {
    return std::make_shared<FolderSource>(path);
}

std::shared_ptr<const LessonSource> resourceSource(const QString &root) {
    return std::make_shared<ResourceSource>(root);
}

std::shared_ptr<const LessonSource> memorySource(const QHash<QString, QByteArray> &files) {
    return std::make_shared<MemorySource>(files);
}

} // namespace content
