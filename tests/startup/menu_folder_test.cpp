// The folder of a lesson started from the desktop menu: which one, made when missing, and the run's files
// there.
#include "fixtures.h"
#include "startup/menu_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using startup::enterFolder;
using startup::menuFolder;

namespace {

QByteArray currentPath() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? QByteArray(buffer) : QByteArray();
}

TEST(MenuFolder, IsZorvikInTheHomeFolderUnlessZorvikFolderSaysOtherwise) {
    const struct {
        const char *home, *chosen, *folder;
    } cases[] = {
        {"/home/ana", "", "/home/ana/Zorvik"},
        {"/home/ana/", "", "/home/ana/Zorvik"},
        {"/home/ana", "/srv/klas 10a", "/srv/klas 10a"},
        {"/home/ana", "Документи/урок", "/home/ana/Документи/урок"},
        {"/", "", "/Zorvik"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(menuFolder(c.home, c.chosen), QByteArray(c.folder)) << c.home << " + " << c.chosen;
}

TEST(MenuFolder, IsMadeWithItsParentsAndEntered) {
    QTemporaryDir home;
    const QByteArray before = currentPath();
    const QByteArray folder = QFile::encodeName(home.path()) + "/Документи/Zorvik";
    {
        testing_support::InFolder stay(before); // puts the current folder back afterwards
        QString error;
        ASSERT_TRUE(enterFolder(folder, &error)) << error.toStdString();
        EXPECT_EQ(currentPath(), folder);
        // A second start finds it there, with what the teacher put in it.
        QFile config(QStringLiteral("TARVO.UFG"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.close();
        ASSERT_EQ(::chdir("/"), 0);
        EXPECT_TRUE(enterFolder(folder, &error)) << error.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral("TARVO.UFG")));
    }
    EXPECT_EQ(currentPath(), before);
}

// A file where the folder should be: refused with a reason, the current folder unchanged, the file kept.
TEST(MenuFolder, AFileInItsPlaceIsRefused) {
    QTemporaryDir home;
    const QByteArray before = currentPath();
    for (const char *name : {"Zorvik", "Zorvik/below"}) {
        QFile file(home.filePath(QStringLiteral("Zorvik")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
        file.close();
        QString error;
        EXPECT_FALSE(enterFolder(QFile::encodeName(home.filePath(QString::fromUtf8(name))), &error)) << name;
        EXPECT_EQ(error, QStringLiteral("на нейното място има файл, а не папка")) << name;
        EXPECT_EQ(currentPath(), before);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("notes"));
    }
}

// A home folder the user may not write in (as a student account may have): refused with the reason. The
// check runs in a child process as an unprivileged user, since root may write anywhere.
TEST(MenuFolder, AFolderTheUserMayNotMakeIsRefused) {
    QTemporaryDir home;
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0); // others may enter, not write
    const QByteArray folder = QFile::encodeName(home.path()) + "/Zorvik";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        QString error;
        const bool entered = enterFolder(folder, &error);
        const QByteArray said = error.toUtf8();
        ::write(pipeEnds[1], said.constData(), size_t(said.size()));
        ::_exit(entered ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char chunk[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused";
    EXPECT_EQ(QString::fromUtf8(said), QStringLiteral("нямате право да я създадете или отворите"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(folder)));
}

} // namespace
