// The menu bar from the keyboard, as drawn: the entry that Alt and the arrow keys select is highlighted in
// every window that has menus, so that a keyboard user sees where the next Enter goes.
#include "appearance/Cwiat.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using testing_support::RunFixture;

namespace {

// How many pixels of an entry's place on the menu bar are in the highlight colour.
int highlightedPixels(ui::Window &w, QAction *entry) {
    QApplication::processEvents();
    const QImage bar = w.menus()->grab().toImage();
    const QRect place = w.menus()->actionGeometry(entry);
    const QColor highlight = w.menus()->palette().color(QPalette::Active, QPalette::Highlight);
    int n = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            n += bar.pixelColor(x, y) == highlight;
    return n;
}

// A key as the user types it: through the window system, to the control that has the focus.
void type(Qt::Key key) {
    QWindow *focused = QGuiApplication::focusWindow();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

struct MenuWindow {
    const char *name;
    std::function<ui::Window &(Run &)> open;                   // shown, active, a control focused
    std::function<std::vector<QAction *>(ui::Window &)> stops; // the entries Alt, Right, Right ... select
};

void PrintTo(const MenuWindow &m, std::ostream *out) {
    *out << m.name;
}

class MenuBarFromTheKeyboard : public ::testing::TestWithParam<MenuWindow> {};

TEST_P(MenuBarFromTheKeyboard, DrawsTheSelectedEntryHighlighted) {
    RunFixture f;
    // Switch 24 off: "Фокус" is disabled in both working windows, and Right passes over it.
    testing_support::setSwitches(f.create(), {{7, 1}, {10, 1}, {16, 1}, {17, 1}});
    f.start();
    ui::Window &w = GetParam().open(f.run());
    const std::vector<QAction *> stops = GetParam().stops(w);
    for (QAction *entry : w.menus()->actions())
        ASSERT_EQ(highlightedPixels(w, entry), 0) << "before Alt: " << entry->text().toStdString();

    type(Qt::Key_Alt);
    for (size_t i = 0; i < stops.size(); ++i) {
        if (i > 0)
            type(Qt::Key_Right);
        for (QAction *entry : w.menus()->actions()) {
            if (!entry->isVisible())
                continue;
            const int lit = highlightedPixels(w, entry);
            if (entry == stops[i])
                EXPECT_GT(lit, 20) << "stop " << i << ": " << entry->text().toStdString();
            else
                EXPECT_EQ(lit, 0) << "stop " << i << ": " << entry->text().toStdString();
        }
    }
    type(Qt::Key_Escape);
    for (QAction *entry : w.menus()->actions())
        EXPECT_EQ(highlightedPixels(w, entry), 0) << "after Escape: " << entry->text().toStdString();
}

ui::Window &activate(ui::Window &w, QWidget *focus) {
    w.show();
    QApplication::setActiveWindow(&w);
    focus->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, MenuBarFromTheKeyboard,
    ::testing::Values(MenuWindow{"Zorvik",
                                 [](Run &run) -> ui::Window & {
                                     return activate(run.zorvik(), run.zorvik().shownPlan());
                                 },
                                 [](ui::Window &w) {
                                     auto &z = static_cast<Zorvik &>(w);
                                     return std::vector<QAction *>{z.Izhod, z.mnu_Cwqt, z.mnu_Wyprosi};
                                 }},
                      MenuWindow{"Zorvik_n",
                                 [](Run &run) -> ui::Window & {
                                     run.zorvik().mnu_Wyprosi->trigger();
                                     return activate(run.zorvik_n(), run.zorvik_n().Text_Un[0]);
                                 },
                                 [](ui::Window &w) {
                                     auto &n = static_cast<Zorvik_n &>(w);
                                     return std::vector<QAction *>{n.mnu_IzhodN, n.mnu_Tip_Wid,
                                                                   n.mnu_All_zadachi,
                                                                   n.zap_resheshenie->menuAction()};
                                 }},
                      MenuWindow{"Cwiat",
                                 [](Run &run) -> ui::Window & {
                                     run.zorvik().mnu_Cwqt->trigger();
                                     return activate(run.cwiat(), run.cwiat().Slider1[0]);
                                 },
                                 [](ui::Window &w) {
                                     auto &c = static_cast<Cwiat &>(w);
                                     return std::vector<QAction *>{c.mnu_zapis, c.mnu_Otkaz};
                                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
