// The program on a real X display (Xvfb): with a window manager (openbox), which, not the program, decides
// the geometry a window gets; and as the desktop sees its windows.
#include "config_builder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bash script run on a fresh Xvfb screen in a folder holding an open configuration; it gets the program's
// path as $0. Its exit status and output come back.
struct DisplayRun {
    int status = -1;
    QString out;
    QString err;
};

DisplayRun runOnDisplay(const QString &script) {
    QTemporaryDir folder;
    QFile config(folder.filePath(QStringLiteral("TARVO.UFG")));
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(testing_support::ConfigBuilder().bytes());
    config.close();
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
    p.waitForFinished(-1);
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// The first of the tools that is not installed; empty when all are.
QString missingTool(std::initializer_list<const char *> tools) {
    for (const char *tool : tools)
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QLatin1String(tool);
    return {};
}

// The lesson window opens over the whole screen, as a projector needs it: the window manager maximizes it
// (a size limit of the window, for one, would keep it smaller whatever state it asks for).
TEST(WindowManager, TheLessonWindowCoversTheScreen) {
    if (const QString tool = missingTool({"xvfb-run", "openbox", "xdotool"}); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is missing (make test installs it)";
    // The program starts once openbox manages windows (it signals the script); the window's geometry is read
    // as soon as the window is shown (a bounded wait, for a program that would never show it).
    const DisplayRun run = runOnDisplay(QStringLiteral(
        "trap : USR1\n"
        "openbox --startup \"kill -USR1 $$\" >/dev/null 2>&1 & wm=$!\n"
        "wait $wm\n"
        "\"$0\" >/dev/null 2>&1 & z=$!\n"
        "timeout 30 xdotool search --sync --onlyvisible --name '^Zorvik' getwindowgeometry --shell\n"
        "status=$?\n"
        "kill $z $wm\n"
        "exit $status\n"));
    const QString out = run.out;
    ASSERT_EQ(run.status, 0) << out.toStdString() << run.err.toStdString();
    QMap<QString, int> geometry;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        geometry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    // The inner window without the frame's title bar: the program's own size would be 792 x 570.
    EXPECT_EQ(geometry.value(QStringLiteral("WIDTH")), 1024) << out.toStdString();
    EXPECT_GT(geometry.value(QStringLiteral("HEIGHT")), 700) << out.toStdString();
}

// The desktop ties the program's windows to the menu entry of their lesson and shows the entries' icon on
// them: the windows' class is the entry's StartupWMClass, and they carry the icon in the sizes a desktop
// draws it in. The built-in lesson has the program's entry, the lesson BROYACH (here a lesson folder of that
// name) its own.
TEST(WindowManager, TheWindowsCarryTheirMenuEntrysClassAndIcon) {
    if (const QString tool = missingTool({"xvfb-run", "xdotool", "xprop"}); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is missing (make test installs it)";
    const struct {
        const char *entry;
        const char *start; // the program's start, in the script
    } cases[] = {
        {"org.zorvik.Zorvik.desktop", "\"$0\""},
        {"org.zorvik.Zorvik.broyach.desktop.in",
         "setup=\"${0%/*}/zorvik-setup\"\n"
         "\"$setup\" new-lesson broyach >/dev/null || exit 9\n"
         "\"$setup\" write broyach/broyach.settings -o BROYACH.UFG >/dev/null || exit 9\n"
         "\"$0\" --lesson broyach"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        QFile entry(QStringLiteral(ZORVIK_SOURCE_DIR "/packaging/") + QLatin1String(c.entry));
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        QString wmClass;
        for (const QByteArray &line : entry.readAll().split('\n'))
            if (line.startsWith("StartupWMClass="))
                wmClass = QString::fromUtf8(line.mid(int(qstrlen("StartupWMClass="))));
        ASSERT_FALSE(wmClass.isEmpty()) << "the desktop entry names no StartupWMClass";

        const DisplayRun run = runOnDisplay(
            QLatin1String(c.start) +
            QStringLiteral(
                " >/dev/null 2>&1 & z=$!\n"
                "w=$(timeout 30 xdotool search --sync --onlyvisible --name '^Zorvik' | head -n 1)\n"
                "[ -n \"$w\" ] && xprop -id \"$w\" WM_CLASS _NET_WM_ICON | grep -E '^WM_CLASS|Icon \\('\n"
                "status=$?\n"
                "kill $z\n"
                "exit $status\n"));
        ASSERT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("WM_CLASS(STRING) = \"zorvik\", \"%1\"").arg(wmClass)))
            << run.out.toStdString();
        for (const char *size : {"16 x 16", "32 x 32", "128 x 128"})
            EXPECT_TRUE(run.out.contains(QStringLiteral("Icon (%1)").arg(QLatin1String(size))))
                << size << " missing from\n"
                << run.out.toStdString();
    }
}

// A start refused before any window (a wrong command line, a lesson folder with faults) is said on standard
// error and, since a start from the desktop menu has no terminal, in a window too; "OK" ends the program with
// the refusal's status.
TEST(WindowManager, ARefusedStartIsToldInAWindowToo) {
    if (const QString tool = missingTool({"xvfb-run", "openbox", "xdotool"}); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is missing (make test installs it)";
    const struct {
        const char *args;
        const char *said; // on standard error
    } cases[] = {
        {"--lessons x", "непозната опция „--lessons“"},
        {"--lesson nowhere", "nowhere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const DisplayRun run = runOnDisplay(
            QStringLiteral(
                "trap : USR1\n"
                "openbox --startup \"kill -USR1 $$\" >/dev/null 2>&1 & wm=$!\n"
                "wait $wm\n"
                "\"$0\" %1 2>said.txt & z=$!\n"
                "timeout 30 xdotool search --sync --onlyvisible --name '^Електронен урок$' >/dev/null"
                " || { kill $z $wm; exit 9; }\n"
                "xdotool key --delay 100 Return\n"
                "wait $z; status=$?\n"
                "kill $wm\n"
                "cat said.txt\n"
                "exit $status\n")
                .arg(QLatin1String(c.args)));
        EXPECT_EQ(run.status, 2) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.said))) << run.out.toStdString();
    }
}

} // namespace
