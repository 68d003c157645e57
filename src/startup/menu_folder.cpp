/*
 * Finds the folder a menu start works in and moves into it. The home folder comes from HOME or,
 * failing that, the user's password entry. menuFolder joins it with ZORVIK_FOLDER, and enterFolder
 * creates each missing level before changing into the result.
 */
#include "startup/menu_folder.h"

#include "ui/errors.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

// An empty HOME counts as unset; with no password entry either, the root folder is used.
QByteArray homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home)
        return QByteArray(home);
    const passwd *user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QByteArray(user->pw_dir) : QByteArray("/");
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
            // errno is saved before stat can change it; a mkdir failure other than EEXIST is
            // forgiven when a folder already stands at that path.
            const int number = errno;
            struct stat st {};
            if (::stat(part.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                *error = ui::reason(number, ui::Doing::MakingFolder);
                return false;
            }
        }
        if (slash < 0)
            break;
    }
    if (::chdir(path.constData()) != 0) {
        *error = ui::reason(errno, ui::Doing::MakingFolder);
        return false;
    }
    return true;
}

} // namespace startup
