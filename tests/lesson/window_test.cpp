// The lesson window as a user meets it: a real window, keys and mouse clicks.
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "lesson_fixture.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using testing_support::RunFixture;

namespace {

TEST(LessonWindow, OpensMaximizedWithItsCaption) {
    RunFixture f;
    ::Run &run = f.start();
    run.start();
    EXPECT_EQ(
        run.zorvik().windowTitle(),
        QStringLiteral("Zorvik - урочно съдържание. Цикъл с предусловие while  Версия  .96 от 2009/10/28"));
    EXPECT_TRUE(run.zorvik().isMaximized());
    EXPECT_FALSE(run.zorvik().windowFlags() & Qt::WindowCloseButtonHint);
}

class ShownLesson : public testing_support::LessonTest {
protected:
    Zorvik &show(std::vector<std::pair<int, int>> switches) {
        Zorvik &z = startWith(std::move(switches));
        z.show();
        QApplication::setActiveWindow(&z);
        QApplication::processEvents();
        return z;
    }
};

TEST_F(ShownLesson, TabbingIntoThePlanChoosesNothingAndTheFirstArrowChoosesEntryOne) {
    Zorvik &z = show({});                        // switch 17 off: a choice would lock the list at once
    z.Text_U[0]->setFocus(Qt::OtherFocusReason); // the topic; Tab goes on to the plan
    ASSERT_TRUE(z.Text_U[0]->hasFocus());
    QTest::keyClick(z.Text_U[0], Qt::Key_Tab);
    ASSERT_TRUE(z.shownPlan()->hasFocus());
    EXPECT_EQ(z.shownPlan()->selectedPosition(), -1);
    EXPECT_EQ(z.Point_Seconds[0], 0);
    EXPECT_TRUE(z.shownPlan()->isEnabled());
    EXPECT_TRUE(z.mnu_Wyprosi->isEnabled() == (z.Config_Switch(16) == 1));

    QTest::keyClick(z.shownPlan(), Qt::Key_Down);
    EXPECT_EQ(z.shownPlan()->selectedPosition(), 0);
    EXPECT_EQ(z.Point_Seconds[0], 1);
    EXPECT_EQ(z.Text_U[1]->text(), f.run().lesson().texts(QStringLiteral("Podtochki")).value(1));
}

TEST(ListBox, CtrlClickDoesNotTakeBackTheChoice) {
    QWidget window;
    ui::ListBox box(&window);
    for (const char *s : {"a", "b"})
        box.append(QString::fromLatin1(s));
    window.show();
    int runs = 0;
    QObject::connect(&box, &ui::ListBox::selected, [&] { ++runs; });
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {},
                      box.visualItemRect(box.QListWidget::item(1)).center());
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      box.visualItemRect(box.QListWidget::item(1)).center());
    EXPECT_EQ(box.selectedPosition(), 1);
    EXPECT_TRUE(box.QListWidget::item(1)->isSelected());
    EXPECT_EQ(runs, 1);
}

// The captions have no shortcut letters: Alt selects the menu bar, the arrows move, Enter chooses. Every key
// comes through the window system, which gives it to the control that has the focus (or the open menu).
TEST_F(ShownLesson, TheMenusAnswerTheKeyboardAlone) {
    Zorvik &z = show({{17, 1}});
    z.shownPlan()->setFocus(Qt::OtherFocusReason);
    auto type = [](Qt::Key key) {
        QWindow *focused = QGuiApplication::focusWindow();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    };
    type(Qt::Key_Alt);
    EXPECT_EQ(z.menus()->activeAction(), z.Izhod) << "Alt selects the first entry";
    type(Qt::Key_Left);
    EXPECT_EQ(z.menus()->activeAction(), z.helpEntry) << "round to the last entry";
    type(Qt::Key_Left);
    EXPECT_EQ(z.menus()->activeAction(), z.awtor0->menuAction());
    type(Qt::Key_Return);
    ASSERT_TRUE(z.awtor0->isVisible());
    EXPECT_EQ(z.awtor0->activeAction(), z.awtori[1]) << "opened from the keyboard on its first entry";
    type(Qt::Key_Down);
    type(Qt::Key_Return);
    EXPECT_FALSE(z.awtor0->isVisible());
    EXPECT_EQ(z.Text_U[1]->text(), f.run().Reklama_Par[2]) << "\"Автор на урока\"";
}

TEST_F(ShownLesson, MenuCaptionsShowAnAmpersandAsItStands) {
    Zorvik &z = show({});
    EXPECT_EQ(z.Sydyrv_pla[2]->iconText(), QStringLiteral("Използвана литература & Internet site"));
    EXPECT_EQ(z.Sydyrv_pla[9]->iconText(), QStringLiteral("Ход на урока"));
}

// The information menu opens on a right click on the window's free area only.
TEST_F(ShownLesson, TheRightClickMenuBelongsToTheFreeAreaOnly) {
    Zorvik &z = show({{17, 1}});
    QMenu *menu = z.mnu_Sydyrv_plan;
    const struct {
        const char *what;
        QWidget *target;
        QPoint at;
        bool opens;
    } cases[] = {
        {"picture box", z.Picture_Ur[0], QPoint(5, 5), false},
        {"label over the time bar", z.Label_U[2], QPoint(2, 2), false},
        {"heading", z.Label_U[3], QPoint(2, 2), false},
        {"plan list", z.shownPlan()->viewport(), QPoint(2, 2), false},
        {"free area", z.client(), QPoint(3, 3), true},
    };
    for (const auto &c : cases) {
        QTest::mouseClick(c.target, Qt::RightButton, {}, c.at);
        EXPECT_EQ(menu->isVisible(), c.opens) << c.what;
        menu->hide();
    }
    QTest::mouseClick(z.client(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(menu->isVisible()) << "left button";

    // The menu key, as the window system delivers it to the plan list: at the content field's corner.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2));
    QApplication::sendEvent(z.shownPlan(), &menuKey);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), z.Text_U[1]->mapToGlobal(QPoint(0, 0)));
    menu->hide();
}

TEST_F(ShownLesson, TheTasksWindowTakesTheLessonWindowsPlaceAndGivesItBack) {
    Zorvik &z = startWith({{16, 1}});
    z.showMaximized();
    QApplication::processEvents();
    const QRect lessonPlace = z.geometry();
    ASSERT_TRUE(z.isMaximized());
    z.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    Zorvik_n &tasks = f.run().zorvik_n();
    EXPECT_FALSE(z.isVisible());
    EXPECT_TRUE(tasks.isVisible());
    EXPECT_TRUE(tasks.isMaximized());
    EXPECT_EQ(tasks.geometry(), lessonPlace);
    EXPECT_EQ(tasks.client()->size(), z.client()->size()) << "its controls follow the lesson's inner size";
    tasks.mnu_IzhodN->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(z.isVisible());
    EXPECT_TRUE(z.isMaximized());
    EXPECT_EQ(z.geometry(), lessonPlace);

    z.showNormal(); // a window the user made smaller: the tasks window opens the same size, not maximized
    z.setGeometry(40, 50, 700, 500);
    QApplication::processEvents();
    z.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(tasks.isMaximized());
    EXPECT_EQ(tasks.geometry(), QRect(40, 50, 700, 500));
}

} // namespace
