// The program itself, started as a child process where no window can be opened.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Without a display that answers, the program says so in a sentence, names the way to run it without a
// screen, and ends with status 1, never with Qt's abort.
TEST(Start, WithoutADisplayThatAnswersSaysHowToRunAndExits1) {
    const struct {
        const char *name;
        const char *variable; // set to `value`; the other display variables are removed
        const char *value;
        const char *said;
    } cases[] = {
        {"no display at all", nullptr, nullptr, "няма екран"},
        {"an X display with no server", "DISPLAY", ":nonexistent",
         "не може да се отвори на екрана (DISPLAY=:nonexistent)"},
        {"an X display number with no server", "DISPLAY", ":97", "(DISPLAY=:97)"},
        {"a Wayland socket that is not there", "WAYLAND_DISPLAY", "wayland-nonexistent",
         "(WAYLAND_DISPLAY=wayland-nonexistent)"},
        {"an unknown platform", "QT_QPA_PLATFORM", "nonexistent", "(QT_QPA_PLATFORM=nonexistent)"},
    };
    QTemporaryDir folder; // a working folder of its own: nothing there to read or write
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QLatin1String(name));
        if (c.variable)
            env.insert(QLatin1String(c.variable), QLatin1String(c.value));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder.path());
        p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik"), {});
        ASSERT_TRUE(p.waitForFinished(-1));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.said))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String("xvfb-run zorvik"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("Reinstalling"))) << err.toStdString();
        EXPECT_LE(err.count(QLatin1Char('\n')), 2) << err.toStdString();
    }
}

} // namespace
