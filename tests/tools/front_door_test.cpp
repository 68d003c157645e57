// The front door of the source tree: what `make run` says before it builds anything, and the install line a
// user who is not root is given. Each runs the real Makefile or script as a child process.
#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

struct Finished {
    int exitCode = -1;
    QString out; // standard output and error together, as a terminal shows them
};

// Runs a program to its end; `asNobody` drops the child to the unprivileged user before it starts when the
// test runs as root (as CI does), so that the path of a user who is not root is taken either way.
Finished runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                    const QString &folder, bool asNobody) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asNobody && ::getuid() == 0)
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(126);
        });
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

// The environment without a display.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    return env;
}

TEST(FrontDoor, MakeRunWithoutADisplaySaysSoBeforeInstallingOrBuilding) {
    QTemporaryDir scratch;
    const QString build = scratch.filePath(QStringLiteral("build")),
                  run = scratch.filePath(QStringLiteral("run"));
    // A package that no machine has: were the packages checked first, this run would try to install it.
    const Finished f =
        runProgram(QStringLiteral("make"),
                   {QStringLiteral("-C"), QStringLiteral(ZORVIK_SOURCE_DIR), QStringLiteral("run"),
                    QStringLiteral("BUILD=") + build, QStringLiteral("RUNDIR=") + run,
                    QStringLiteral("PACKAGES=zorvik-no-such-package")},
                   withoutDisplay(), scratch.path(), false);
    EXPECT_NE(f.exitCode, 0) << f.out.toStdString();
    EXPECT_TRUE(f.out.contains(QLatin1String("make run: no display to open the lesson window on")))
        << f.out.toStdString();
    EXPECT_TRUE(f.out.contains(QLatin1String("xvfb-run make run"))) << f.out.toStdString();
    EXPECT_FALSE(f.out.contains(QLatin1String("zorvik-no-such-package"))) << f.out.toStdString();
    EXPECT_FALSE(QFile::exists(build)) << "nothing configured or built";
    EXPECT_FALSE(QFile::exists(run));
}

// A user who is not root is given one command that installs what is missing on a machine without sudo, and
// the make command stops there.
TEST(FrontDoor, UserWhoIsNotRootGetsAnInstallLineThatNeedsNoSudo) {
    // A copy of the script in a folder the unprivileged user can reach (the source tree may be in root's
    // home).
    QTemporaryDir scratch;
    ASSERT_TRUE(QFile(scratch.path())
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadOther | QFile::ExeOther));
    const QString script = scratch.filePath(QStringLiteral("ensure-packages"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVIK_SOURCE_DIR "/tools/ensure-packages"), script));
    ASSERT_TRUE(QFile(script).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                             QFile::ExeOther));
    const Finished f = runProgram(QStringLiteral("bash"),
                                  {script, QStringLiteral("bash"), QStringLiteral("zorvik-no-such-package"),
                                   QStringLiteral("zorvik-nor-this-one")},
                                  QProcessEnvironment::systemEnvironment(), QStringLiteral("/"), true);
    EXPECT_EQ(f.exitCode, 1) << f.out.toStdString();
    const QStringList lines = f.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << f.out.toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("Missing Debian packages: zorvik-no-such-package zorvik-nor-this-one"));
    EXPECT_EQ(lines[2], QStringLiteral("  su -c 'apt-get update && apt-get install -y zorvik-no-such-package "
                                       "zorvik-nor-this-one'"));
    EXPECT_FALSE(f.out.contains(QLatin1String("Installing"))) << "nothing tried as that user";
}

} // namespace
