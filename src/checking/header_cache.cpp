/*
 * Keeps compiled copies of the standard headers an answer opens with, one folder per set of
 * headers and compiler. folderFor takes the includes from leadingHeaders and hashes them, together
 * with the compiler's path, modification time, size and the language flags, into the entry's name.
 * When that entry already holds its compiled header it is returned at once. Otherwise the includes
 * are written to a header in a hidden build folder, compiled in the sandbox, renamed into place,
 * and the cache is pruned.
 */
#include "checking/header_cache.h"

#include "checking/checker.h"
#include "checking/sandbox.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace checking {

// These flags go into both the cache key and the header's compile command, so changing them gives
// new entries instead of reusing old ones.
const char *const kLanguageFlags[2] = {"-std=c++17", "-O2"};
const QByteArray HeaderCache::kHeader = "std.h";

namespace {

// A build left behind by a program killed while building: removed once it is this old.
constexpr qint64 kStaleBuildSeconds = 600;

// A null time sets the access and modification times to now, and prune's sort by time reads that
// as the last use.
void touch(const QString &path) {
    ::utime(QFile::encodeName(path).constData(), nullptr);
}

// Keeps the kKept entries used last (the folder's time is that of its last use) and removes stale builds.
void prune(const QString &folder) {
    QDir dir(folder);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Build folders older than ten minutes are removed; younger ones may still belong to a running
    // check.
    for (const QFileInfo &build :
         dir.entryInfoList({QStringLiteral(".build-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (build.lastModified().secsTo(now) > kStaleBuildSeconds)
            QDir(build.filePath()).removeRecursively();
    // QDir::Time lists the newest first, so everything from index kKept on is least recently used:
    // with 8 entries the two oldest go. Without QDir::Hidden the .build- folders are not listed
    // here and never count toward kKept.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    for (int i = HeaderCache::kKept; i < entries.size(); ++i)
        QDir(entries[i].filePath()).removeRecursively();
}

} // namespace

QString HeaderCache::defaultFolder() {
    // Root's sandbox runs as nobody, who must reach the folder by its path: root's home is closed to it.
    if (::geteuid() == 0)
        return QStringLiteral("/var/cache/zorvik/pch");
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/zorvik/pch");
}

HeaderCache::HeaderCache(QString folder, QByteArray compiler)
    : m_folder(std::move(folder)), m_compiler(std::move(compiler)) {}

QStringList HeaderCache::leadingHeaders(const QByteArray &source) {
    // Each line may hold one angle-bracket include, optionally followed by a // comment. Names
    // starting with a dot or a slash do not match.
    static const QRegularExpression include(
        QStringLiteral("^#\\s*include\\s*<([A-Za-z0-9_+][A-Za-z0-9_./+-]*)>\\s*(//.*)?$"));
    QStringList headers;
    QByteArray text = source;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    for (const QByteArray &raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Blank lines and // comments are skipped. Any other line ends the list, so includes after
        // it are never taken.
        if (line.isEmpty() || line.startsWith(QLatin1String("//")))
            continue;
        const QRegularExpressionMatch m = include.match(line);
        // A name holding ".." or a line ending in a backslash, which would run on to the next
        // line, also ends the list.
        if (!m.hasMatch() || m.captured(1).contains(QLatin1String("..")) || line.endsWith(QLatin1Char('\\')))
            break;
        headers << m.captured(1);
    }
    return headers;
}

QString HeaderCache::folderFor(const QByteArray &source, const std::atomic<bool> *cancel) {
    const QStringList headers = leadingHeaders(source);
    if (headers.isEmpty() || m_compiler.isEmpty())
        return {};
    QByteArray header;
    for (const QString &h : headers)
        header += "#include <" + h.toUtf8() + ">\n";

    // The compiler itself is part of the key: an upgraded one gets headers of its own.
    struct stat st {};
    ::stat(m_compiler.constData(), &st);
    QCryptographicHash key(QCryptographicHash::Sha256);
    key.addData(m_compiler + '\n' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n' +
                QByteArray::number(qint64(st.st_size)) + '\n' + kLanguageFlags[0] + ' ' + kLanguageFlags[1] +
                '\n' + header);
    const QString entry = m_folder + QLatin1Char('/') + QString::fromLatin1(key.result().toHex().left(24));
    const QString compiled = entry + QLatin1Char('/') + QString::fromLatin1(kHeader) + QStringLiteral(".gch");
    if (QFileInfo(compiled).isFile()) {
        touch(entry);
        return entry;
    }

    if (!QDir().mkpath(m_folder))
        return {};
    // The build runs in a hidden folder beside the entries, so no half-built entry shows under a
    // key's name, and the later rename stays within one file system.
    QTemporaryDir build(m_folder + QStringLiteral("/.build-XXXXXX"));
    if (!build.isValid() || !makeWritableFolder(build.path()))
        return {};
    QFile file(build.path() + QLatin1Char('/') + QString::fromLatin1(kHeader));
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size() || !file.flush())
        return {};
    file.close();
    BoxRun run;
    run.limits = CheckOptions::compileLimits();
    run.workingFolder = "/box";
    run.mounts.push_back({QFile::encodeName(build.path()), "/box", true});
    run.command = {
        m_compiler, kLanguageFlags[0], kLanguageFlags[1], "-pipe", "-x", "c++-header", "-o", kHeader + ".gch",
        kHeader};
    const BoxResult r = runInBox(run, cancel);
    // Any other end, such as a timeout or a cancellation, leaves no entry. The QTemporaryDir
    // removes the build folder when it leaves scope.
    if (r.end != BoxResult::End::Exited || r.exitCode != 0)
        return {};
    // Another check may have built the same entry meanwhile: either copy serves.
    if (::rename(QFile::encodeName(build.path()).constData(), QFile::encodeName(entry).constData()) != 0 &&
        !QFileInfo(compiled).isFile())
        return {};
    ::chmod(QFile::encodeName(entry).constData(), 0755);
    prune(m_folder);
    return entry;
}

} // namespace checking
