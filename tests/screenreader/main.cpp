// The screen reader tests' main. Each run takes a desktop of its own (session.sh: a virtual screen, a window
// manager, a session bus with the accessibility registry), on which the program's windows are real X11
// windows that Qt's accessibility bridge puts on the bus. Listing the tests needs none of it.
#include "fixtures.h"
#include "ui/accessible.h"
#include "ui/clock.h"
#include "ui/focus.h"
#include "ui/style.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// What the desktop needs that this machine lacks (make test installs it all); empty when nothing.
QString missingTools() {
    QStringList missing;
    for (const char *tool : {"Xvfb", "openbox", "dbus-run-session"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/pyatspi/__init__.py")))
        missing << QStringLiteral("python3-pyatspi");
    if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
        missing << QStringLiteral("at-spi2-core");
    return missing.join(QLatin1String(", "));
}

} // namespace

int main(int argc, char **argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (!listing && qEnvironmentVariableIsEmpty("ZORVIK_READER_DESKTOP")) {
        const QString missing = missingTools();
        if (missing.isEmpty()) {
            // Again, on a desktop of its own.
            qputenv("ZORVIK_READER_DESKTOP", "1");
            std::vector<char *> args = {
                const_cast<char *>("/bin/bash"),
                const_cast<char *>(ZORVIK_SOURCE_DIR "/tests/screenreader/session.sh"),
                const_cast<char *>("/proc/self/exe")};
            static QByteArray self =
                QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
            args.back() = self.data();
            for (int i = 1; i < argc; ++i)
                args.push_back(argv[i]);
            args.push_back(nullptr);
            execv(args[0], args.data());
            std::perror("session.sh");
            return 125;
        }
        qputenv("ZORVIK_READER_MISSING", missing.toUtf8()); // each test says so and skips
    }
    if (!listing && qEnvironmentVariableIsEmpty("ZORVIK_READER_MISSING")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"); // as when a screen reader runs
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(testing_support::quietOffscreen);
    }
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::KeyboardMenuStyle);
    ui::installAccessibility();
    ui::FocusRing::install();
    ui::Clock::setManual(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
