// The tests' main: a real QApplication on the offscreen platform, with clocks that never fire by themselves.
#include "fixtures.h"
#include "ui/accessible.h"
#include "ui/clock.h"
#include "ui/focus.h"
#include "ui/style.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(testing_support::quietOffscreen);
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::KeyboardMenuStyle); // the program's own style
    ui::installAccessibility();
    ui::FocusRing::install(); // and its focus ring
    ui::Clock::setManual(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
