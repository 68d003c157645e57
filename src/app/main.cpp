// Zorvik: one lesson, packaged with all its material.
#include "startup/Run.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "zorvik: there is no display to open the lesson window on (DISPLAY is not set).\n"
                     "On a machine without a screen, run it under a virtual display: xvfb-run zorvik\n");
        return 1;
    }
    QApplication app(argc, argv);
    Run run({QDir::current(), nullptr, nullptr, ui::NumberLocale::system(), nullptr});
    run.start();
    return app.exec();
}
