#include "startup/menu_folder.h"

#include "ui/files.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

QByteArray homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home)
        return QByteArray(home);
    const passwd *user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArray("/");
}

QString reason(int number) {
    switch (number) {
    case EEXIST:
    case ENOTDIR:
        return QStringLiteral("на нейното място има файл, а не папка");
    case EACCES:
    case EPERM:
        return QStringLiteral("нямате право да я създадете или отворите");
    case ENOENT:
        return QStringLiteral("пътят до нея не съществува");
    default:
        return ui::inBulgarian(ui::FileError{number, qt_error_string(number)});
    }
}

} // namespace

QByteArray menuFolder(const QByteArray &home, const QByteArray &chosen) {
    if (chosen.isEmpty())
        return home + (home.endsWith('/') ? "" : "/") + kMenuFolderName;
    if (chosen.startsWith('/'))
        return chosen;
    return home + (home.endsWith('/') ? "" : "/") + chosen;
}

QByteArray menuFolder() {
    return menuFolder(homeFolder(), qgetenv("ZORVIK_FOLDER"));
}

bool enterFolder(const QByteArray &path, QString *error) {
    // Every folder on the way, from the top: one that is there already is used as it is.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            const int number = errno;
            struct stat st {};
            if (::stat(part.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                *error = reason(number);
                return false;
            }
        }
        if (slash < 0)
            break;
    }
    if (::chdir(path.constData()) != 0) {
        *error = reason(errno);
        return false;
    }
    return true;
}

} // namespace startup
