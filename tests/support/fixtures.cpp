#include "fixtures.h"

#include "lesson/Zorvik.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

RunFixture::RunFixture(uint8_t driveType, QChar decimalPoint)
    : m_drive(driveType), m_decimalPoint(decimalPoint) {}

RunFixture::~RunFixture() = default;

void RunFixture::writeFile(const QString &name, const QByteArray &bytes) {
    QFile f(m_folder.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

Run &RunFixture::create() {
    if (!m_run)
        m_run = std::make_unique<Run>(RunEnvironment{QDir(m_folder.path()), &asker, &m_drive,
                                                     ui::NumberLocale{m_decimalPoint}, lesson});
    return *m_run;
}

Run &RunFixture::start() {
    create().zorvik();
    return *m_run;
}

void setSwitches(Run &run, const std::vector<std::pair<int, int>> &values) {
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
    m_made = ::mkdir(m_path.constData(), 0777) == 0;
}

Windows1251Folder::~Windows1251Folder() {
    if (!m_made)
        return;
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
    m_mounted = ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallRamDisk::~SmallRamDisk() {
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool closeFromWindowManager(QWidget *window) {
    QPointer<QWidget> guard(window);
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(handle, &event);
    return guard.isNull() || !window->isVisible();
}

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("does not support raise()")))
        return;
    qt_message_output(type, context, message);
}

} // namespace testing_support
