// The program on a real X display with a window manager (Xvfb and openbox), where the window manager, not
// the program, decides the geometry a window gets.
#include "config_builder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The lesson window opens over the whole screen, as a projector needs it: the window manager maximizes it
// (a size limit of the window, for one, would keep it smaller whatever state it asks for).
TEST(WindowManager, TheLessonWindowCoversTheScreen) {
    for (const char *tool : {"xvfb-run", "openbox", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing (make test installs it)";
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("TARVO.UFG")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(testing_support::ConfigBuilder().bytes());
    config.close();

    // The program starts once openbox manages windows (it signals the script); the window's geometry is read
    // as soon as the window is shown (a bounded wait, for a program that would never show it).
    const QString script = QStringLiteral(
        "trap : USR1\n"
        "openbox --startup \"kill -USR1 $$\" >/dev/null 2>&1 & wm=$!\n"
        "wait $wm\n"
        "\"$0\" >/dev/null 2>&1 & z=$!\n"
        "timeout 30 xdotool search --sync --onlyvisible --name '^Zorvik' getwindowgeometry --shell\n"
        "status=$?\n"
        "kill $z $wm\n"
        "exit $status\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
             QStringLiteral("bash"), QStringLiteral("-c"), script,
             QStringLiteral(ZORVIK_BINARY_DIR "/zorvik")});
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    ASSERT_EQ(p.exitCode(), 0) << out.toStdString() << p.readAllStandardError().toStdString();
    QMap<QString, int> geometry;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        geometry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    // The inner window without the frame's title bar: the program's own size would be 792 x 570.
    EXPECT_EQ(geometry.value(QStringLiteral("WIDTH")), 1024) << out.toStdString();
    EXPECT_GT(geometry.value(QStringLiteral("HEIGHT")), 700) << out.toStdString();
}

} // namespace
