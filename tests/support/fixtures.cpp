/*
 * Helpers for tests that each change one piece of process or system state and put it back.
 * RunFixture makes one Run on demand in its folder. The scoped helpers change the current folder,
 * mount a size-limited tmpfs, plant a symbolic link, lower the file size limit or redirect
 * standard error, and undo it in their destructors. The free functions set switches, list items,
 * close windows as the window manager would and filter Qt messages.
 */
#include "fixtures.h"

#include "lesson/Zorvik.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

RunFixture::RunFixture(QChar decimalPoint) : m_decimalPoint(decimalPoint) {}

RunFixture::~RunFixture() = default;

void RunFixture::writeFile(const QString &name, const QByteArray &bytes) {
    QFile f(m_folder.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

Run &RunFixture::create() {
    // The Run is made on first use, and later calls return the same one.
    if (!m_run)
        m_run = std::make_unique<Run>(
            RunEnvironment{QDir(m_folder.path()), &asker, ui::NumberLocale{m_decimalPoint}, lesson});
    return *m_run;
}

Run &RunFixture::start() {
    // Differs from create only by the call to zorvik(), so a test can set switches between create
    // and start.
    create().zorvik();
    return *m_run;
}

void setSwitches(Run &run, const std::vector<std::pair<int, int>> &values) {
    // Each switch is stored as text in item k of Otgowori[2].
    for (const auto &[k, v] : values)
        run.Otgowori[2].setItem(k, QString::number(v));
}

QStringList itemsOf(const ui::Items &list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i);
    return items;
}

Windows1251Folder::Windows1251Folder(const QString &parent)
    : m_path(QFile::encodeName(parent) + '/' + name()) {
    // m_made records whether this object made the folder. If it already existed, the destructor
    // leaves it alone.
    m_made = ::mkdir(m_path.constData(), 0777) == 0;
}

Windows1251Folder::~Windows1251Folder() {
    if (!m_made)
        return;
    // Entries are unlinked one level deep. unlinkat without AT_REMOVEDIR does not remove
    // subfolders, and rmdir then fails on a folder that is not empty.
    if (DIR *dir = ::opendir(m_path.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    }
    ::rmdir(m_path.constData());
}

InFolder::InFolder(const QByteArray &path) {
    // The previous folder is kept as an open descriptor, so fchdir returns to it even if its path
    // changes meanwhile.
    m_previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_entered = m_previous >= 0 && ::chdir(path.constData()) == 0;
}

InFolder::~InFolder() {
    if (m_entered && ::fchdir(m_previous) != 0)
        std::abort(); // every later test would run in the wrong folder
    if (m_previous >= 0)
        ::close(m_previous);
}

SmallRamDisk::SmallRamDisk(const QByteArray &folder, const char *size) : m_folder(folder) {
    const QByteArray options = QByteArray("size=") + size;
    // Mounting needs privilege. If it fails, m_mounted stays false, and makeReadOnly and the
    // destructor do nothing.
    m_mounted = ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

bool SmallRamDisk::makeReadOnly() {
    // The remount repeats nosuid and nodev so that they are kept.
    return m_mounted && ::mount(nullptr, m_folder.constData(), nullptr,
                                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

SmallRamDisk::~SmallRamDisk() {
    // MNT_DETACH unmounts even while files on the disk are still open.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

PlantedLink::PlantedLink(const QString &at) : m_at(at) {
    QFile diary(m_outside.filePath(QStringLiteral("diary.txt")));
    // The link points at a file outside the folder holding the 8 bytes "my diary". It is flushed
    // before the link is made.
    m_planted = diary.open(QIODevice::WriteOnly) && diary.write("my diary") == 8 && diary.flush() &&
                QFile::link(diary.fileName(), at);
}

bool PlantedLink::targetUntouched() const {
    QFile diary(m_outside.filePath(QStringLiteral("diary.txt")));
    // It also requires that no other entry appeared beside the diary, so nothing was created
    // through the link.
    return diary.open(QIODevice::ReadOnly) && diary.readAll() == "my diary" &&
           QDir(m_outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
               QStringList{QStringLiteral("diary.txt")};
}

bool PlantedLink::replacedByAFile() const {
    struct stat st {};
    // lstat does not follow a link, so this is true only once the name itself is a regular file.
    return ::lstat(QFile::encodeName(m_at).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    m_before = before.rlim_cur;
    // Only the soft limit is lowered. Keeping the hard limit lets the destructor raise it back.
    const rlimit lower{bytes, before.rlim_max};
    m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    m_handler = ::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_before;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, m_handler);
}

CapturedStandardError::CapturedStandardError() {
    // Flushed first so that text already buffered goes to the old standard error.
    std::fflush(stderr);
    char name[] = "/tmp/zorvik-stderr-XXXXXX";
    m_file = ::mkstemp(name);
    if (m_file < 0)
        return;
    ::unlink(name);
    m_saved = ::dup(2);
    ::dup2(m_file, 2);
}

CapturedStandardError::~CapturedStandardError() {
    std::fflush(stderr);
    if (m_saved >= 0) {
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    if (m_file >= 0)
        ::close(m_file);
}

QString CapturedStandardError::text() const {
    std::fflush(stderr);
    QByteArray bytes;
    char buffer[4096];
    ssize_t n;
    // pread from offset 0 reads everything written, whatever position fd 2 has reached in the
    // shared file.
    for (off_t at = 0; (n = ::pread(m_file, buffer, sizeof buffer, at)) > 0; at += n)
        bytes.append(buffer, n);
    return QString::fromUtf8(bytes);
}

bool closeFromWindowManager(QWidget *window) {
    QPointer<QWidget> guard(window);
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QCloseEvent event;
    // Marked spontaneous so that the widget takes the event as coming from the window manager, not
    // from a close() call in the program.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(handle, &event);
    // The guard notices a window deleted while closing. The result is true when it was deleted or
    // hidden.
    return guard.isNull() || !window->isVisible();
}

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // Only these two offscreen platform messages are dropped. Every other message goes to Qt's
    // default output.
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("does not support raise()")))
        return;
    qt_message_output(type, context, message);
}

} // namespace testing_support
