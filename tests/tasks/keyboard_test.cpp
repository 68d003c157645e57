// The lesson from the keyboard alone, in real windows: Tab through every control with the focus in sight,
// Tab out of the answer box, the pictures opened with Enter or Space, Escape closing the secondary windows,
// and the menus with Alt and the arrows.
#include "appearance/Cwiat.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks_fixture.h"
#include "ui/code_box.h"
#include "ui/colour.h"
#include "ui/focus.h"
#include "ui/message.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

class Keyboard : public TasksTest {
protected:
    // Shows a window for real and makes it the active one, as the window system would.
    static void activate(QWidget &window) {
        window.show();
        QApplication::processEvents(); // activations the window system still had to deliver
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    Zorvik_n &openShown() {
        Zorvik_n &n = open();
        activate(n);
        return n;
    }
    Zorvik &lessonShown() {
        Zorvik &z = start();
        activate(z);
        return z;
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    static QString focusedName() { return focused() ? focused()->objectName() : QStringLiteral("(none)"); }
    // Presses a key where the keyboard goes: an open menu, or the control with the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : focused(), Qt::Key(key), modifiers);
    }
    // Tab, or Ctrl+Tab where Tab indents (a box for a program being typed).
    static void pressTab() {
        const auto *code = qobject_cast<ui::CodeBox *>(focused());
        press(Qt::Key_Tab, code && !code->isReadOnly() ? Qt::ControlModifier : Qt::NoModifier);
    }
    // The names of the controls that Tab visits from the focused one until it comes back to it.
    static QStringList tabCycle() {
        const QString first = focusedName();
        QStringList visited{first};
        for (int i = 0; i < 20; ++i) {
            pressTab();
            if (focusedName() == first)
                return visited;
            visited << focusedName();
        }
        return visited << QStringLiteral("(no way back)");
    }
};

// A picture box is visited while it shows a picture (the topic and task 1 have none; plan entry 2 and task 2
// have one).
TEST_F(Keyboard, TabVisitsEveryListAndFieldOfTheWorkingWindowsAsTheEyeReads) {
    Zorvik &z = lessonShown();
    EXPECT_EQ(tabCycle(), QStringList({"List_Ur(0)", "Text_U(1)", "Text_U(0)"}));
    z.shownPlan()->select(1);
    EXPECT_EQ(tabCycle(), QStringList({"List_Ur(0)", "Picture_Ur(0)", "Text_U(1)", "Text_U(0)"}));
    z.hide();
    Zorvik_n &n = openShown();
    EXPECT_EQ(tabCycle(), QStringList({"List_Un(1)", "Text_Un(2)", "Text_Un(4)", "Text_Un(3)", "Text_Un(0)",
                                       "List_Un(0)", "Text_Un(1)"}))
        << "the task list has the focus when the window opens";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), QStringLiteral("Text_Un(1)")) << "Shift+Tab goes back";
    selectTask(2, {true});
    n.taskList()->setFocus();
    EXPECT_EQ(tabCycle(), QStringList({"List_Un(1)", "Text_Un(2)", "Text_Un(4)", "Text_Un(3)", "Text_Un(0)",
                                       "Picture_Un(0)", "List_Un(0)", "Text_Un(1)"}));
}

// In the colour dialog Tab reaches the sliders, the chosen element's option (the arrows choose another),
// both lists and the sample; in the sheet and the overview, their two controls.
TEST_F(Keyboard, TabVisitsEveryControlOfTheSecondaryWindows) {
    config.switchValue(7, 1).switchValue(24, 1);
    Zorvik &z = lessonShown();
    z.mnu_Cwqt->trigger();
    Cwiat &dialog = f.run().cwiat();
    activate(dialog);
    EXPECT_EQ(tabCycle(), QStringList({"Slider1(0)", "Slider1(1)", "Slider1(2)", "Option1(0)", "List_font(0)",
                                       "List_font(1)", "Text_Cv(0)"}));
    dialog.Option1[0]->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(dialog.Current_Element, 1) << "the arrow chose the next element";
    press(Qt::Key_Escape);

    z.mnu_Fokus->trigger();
    activate(f.run().zorvik_Zad());
    EXPECT_EQ(tabCycle(), QStringList({"List_font", "Obsho_Pole"}));
}

// In the answer box Tab indents, as in a code editor; Ctrl+Tab and Ctrl+Shift+Tab leave it.
TEST_F(Keyboard, CtrlTabLeavesTheAnswerBoxWhereTabIndents) {
    Zorvik_n &n = openShown();
    for (int i = 0; i < 4; ++i)
        pressTab();
    ASSERT_EQ(focused(), n.Text_Un[0]);
    QTest::keyClicks(focused(), QStringLiteral("i = 1"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), n.Text_Un[0]);
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focused(), n.termList()) << "past the empty picture";
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("i = 1   ")) << "Tab filled the line to its next stop";
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), n.Text_Un[0]);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), n.Text_Un[3]);
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("i = 1   "));
}

// A read-only box is read from the keyboard too: the arrows move in it, Shift selects.
TEST_F(Keyboard, AReadOnlyBoxIsSelectedFromTheKeyboard) {
    Zorvik_n &n = openShown();
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), n.Text_Un[2]);
    ASSERT_TRUE(n.Text_Un[2]->isReadOnly());
    press(Qt::Key_Down);
    press(Qt::Key_Up);                     // back to the first line in view: the condition's first row
    press(Qt::Key_End, Qt::ShiftModifier); // to the end of the shown line
    const QString selected = n.Text_Un[2]->textCursor().selectedText();
    EXPECT_GT(selected.size(), 10);
    EXPECT_TRUE(row(1, 2).startsWith(selected)) << selected.toStdString();
}

TEST_F(Keyboard, TheFocusedControlIsFramedInBlackAndYellow) {
    Zorvik_n &n = openShown();
    selectTask(2, {true}); // with a picture
    n.taskList()->setFocus();
    const auto ringAt = [&](QWidget *control) {
        const QImage shot = n.grab().toImage();
        const QPoint corner = control->mapTo(&n, QPoint(0, 0));
        const int half = ui::FocusRing::kWidth / 2;
        return std::make_pair(QColor(shot.pixel(corner)), QColor(shot.pixel(corner + QPoint(half, half))));
    };
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), n.Text_Un[2]);
    EXPECT_EQ(ringAt(n.Text_Un[2]), std::make_pair(ui::FocusRing::kOuter, ui::FocusRing::kInner));
    press(Qt::Key_Tab);
    EXPECT_NE(ringAt(n.Text_Un[2]).second, ui::FocusRing::kInner) << "the ring goes with the focus";
    EXPECT_EQ(ringAt(n.Text_Un[4]), std::make_pair(ui::FocusRing::kOuter, ui::FocusRing::kInner));
    for (int i = 0; i < 3; ++i)
        pressTab();
    ASSERT_EQ(focused(), n.Picture_Un[0]);
    EXPECT_EQ(ringAt(n.Picture_Un[0]), std::make_pair(ui::FocusRing::kOuter, ui::FocusRing::kInner));
}

// Task 2's picture is larger than the tasks window's box, plan entry 2's than the lesson window's.
TEST_F(Keyboard, EnterOrSpaceOnAFocusedPictureOpensTheViewer) {
    Zorvik_n &n = openShown();
    f.asker.answers = {true}; // "Да премина ли към друга задача?"
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(n.Current_Task, 2);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), n.Picture_Un[0]);
    Zorvik_Gra &viewer = f.run().zorvik_Gra();
    press(Qt::Key_Return);
    ASSERT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.display()->imageKey(), n.Picture_Un[0]->imageKey());
    activate(viewer);
    press(Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());

    n.mnu_IzhodN_Click();
    Zorvik &z = f.run().zorvik();
    activate(z);
    ASSERT_EQ(focused(), z.shownPlan());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(z.shownPlan()->selectedPosition(), 1);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), z.Picture_Ur[0]);
    press(Qt::Key_Space);
    ASSERT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.display()->imageKey(), z.Picture_Ur[0]->imageKey());
}

TEST_F(Keyboard, EscapeClosesTheSheetTheOverviewTheViewerAndTheColourDialog) {
    Zorvik_n &n = openShown();
    ::Run &run = f.run();
    const struct {
        const char *what;
        std::function<QWidget *()> open;
    } cases[] = {
        {"task sheet", [&] { return n.mnu_Pylen_Ekran->trigger(), &run.zorvik_Zad(); }},
        {"overview", [&] { return n.mnu_Tip_Wid->trigger(), &run.zorvik_Glos(); }},
        {"viewer",
         [&] {
             selectTask(2, {true});
             n.Picture_Un_Click();
             return &run.zorvik_Gra();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *window = c.open();
        activate(*window);
        ASSERT_TRUE(window->isVisible());
        press(Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(Keyboard, EscapeInTheColourDialogIsCancel) {
    config.switchValue(7, 1);
    Zorvik &z = lessonShown();
    z.mnu_Cwqt->trigger();
    QPointer<Cwiat> dialog = &f.run().cwiat();
    activate(*dialog);
    const QString before = f.run().zorvik_n().List_Un[2]->item(3);
    dialog->Slider1[1]->setFocus();
    press(Qt::Key_PageUp); // the window colour's green part, from the keyboard
    ASSERT_NE(f.run().zorvik_n().List_Un[2]->item(3), before);
    press(Qt::Key_Alt); // in the menu bar, Escape leaves the menu bar only
    ASSERT_TRUE(dialog->menus()->activeAction());
    press(Qt::Key_Escape);
    ASSERT_TRUE(dialog && dialog->isVisible());
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!dialog || dialog->isClosed());
    EXPECT_EQ(f.run().zorvik_n().List_Un[2]->item(3), before) << "nothing kept, as with \"Отказ\"";
    EXPECT_EQ(ui::backColour(z.client()), ui::rgb(128, 0, 0)) << "nothing applied";
}

// The grey of the focused box is on that box only, and every text colour of the scheme reads on it.
TEST_F(Keyboard, TheFocusGreyFollowsTheFocusAndItsTextsKeepTheirContrast) {
    Zorvik_n &n = openShown();
    const auto grey = [&] {
        QStringList boxes;
        for (int i = 0; i < 5; ++i)
            if (ui::backColour(n.Text_Un[size_t(i)]) != 32768)
                boxes << n.Text_Un[size_t(i)]->objectName();
        return boxes;
    };
    EXPECT_EQ(grey(), QStringList()) << "the task list has the focus";
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), n.Text_Un[2]);
    EXPECT_EQ(grey(), QStringList({"Text_Un(2)"}));
    const QColor background = ui::toQColor(ui::backColour(n.Text_Un[2]));
    for (const QColor &text : {n.Text_Un[2]->palette().color(QPalette::Text), QColor(8, 0, 0),
                               QColor(Qt::black), QColor(Qt::white)})
        EXPECT_GE(ui::contrastRatio(text, background), 4.5) << text.name().toStdString();
    press(Qt::Key_Tab);
    EXPECT_EQ(grey(), QStringList({"Text_Un(4)"}));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), n.taskList());
    EXPECT_EQ(grey(), QStringList());
    n.Text_Un[3]->setFocus();
    n.mnu_Pylen_Ekran->trigger(); // another window: the box keeps its grey for when the focus comes back
    EXPECT_EQ(grey(), QStringList({"Text_Un(3)"}));
}

// After a dialog is answered or closed, the focus is back on the control that had it, also where the dialog
// was opened from the menu bar (which held the focus while the dialog took it).
TEST_F(Keyboard, AfterADialogTheFocusIsBackOnTheControlThatHadIt) {
    config.switchValue(7, 1);
    // Message boxes open for real; the student answers with Escape ("Не").
    f.asker.whileOpen = [](const ui::Message &m) {
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        ui::MessageBoxAsker().ask(m);
    };
    Zorvik &z = lessonShown();
    ::Run &run = f.run();
    const struct {
        const char *what;
        std::function<QWidget *()> window; // the working window, shown and active
        std::function<QWidget *()> control;
        std::function<void()> dialog; // opens the dialog and answers or closes it
        int asked;                    // message boxes shown
    } cases[] = {
        {"\"Изход\" refused", [&] { return &z; }, [&] { return z.Text_U[1]; },
         [&] { press(Qt::Key_Alt), press(Qt::Key_Return); }, 1},
        {"colour dialog closed", [&] { return &z; }, [&] { return z.shownPlan(); },
         [&] {
             press(Qt::Key_Alt);
             press(Qt::Key_Right);
             press(Qt::Key_Right);
             press(Qt::Key_Return); // "Цвят/шрифт"
             activate(run.cwiat());
             press(Qt::Key_Escape);
         },
         0},
        {"another task refused",
         [&] {
             z.hide();
             run.zorvik().mnu_Wyprosi_Click();
             activate(tasks());
             return &tasks();
         },
         [&] { return tasks().taskList(); }, [&] { press(Qt::Key_Down), press(Qt::Key_Return); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *window = c.window();
        c.control()->setFocus();
        const size_t before = f.asker.shown.size();
        c.dialog();
        activate(*window); // the window system gives the window back
        QApplication::processEvents();
        EXPECT_EQ(f.asker.shown.size() - before, size_t(c.asked));
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(focusedName(), c.control()->objectName());
        EXPECT_TRUE(ui::FocusRing::of(c.control()) && ui::FocusRing::of(c.control())->isVisible());
    }
}

// Switching between the working windows from their menus, the focus comes to the list of the window shown.
TEST_F(Keyboard, AfterTheMenusSwitchWindowsTheFocusIsOnTheirList) {
    Zorvik_n &n = openShown();
    press(Qt::Key_Tab);
    press(Qt::Key_Alt);
    press(Qt::Key_Return); // "Връщане към урока"
    Zorvik &z = f.run().zorvik();
    ASSERT_TRUE(z.isVisible());
    activate(z);
    EXPECT_EQ(focused(), z.shownPlan());
    EXPECT_TRUE(ui::FocusRing::of(z.shownPlan()) && ui::FocusRing::of(z.shownPlan())->isVisible());
    press(Qt::Key_Alt);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Right);
    press(Qt::Key_Return); // "Задачи/Речник"
    ASSERT_TRUE(n.isVisible());
    activate(n);
    EXPECT_EQ(focused(), n.taskList()) << "the menu bar had it when the window was left";
}

// Alt selects the menu bar, the arrows move along it, Enter chooses; the other windows' menus as the lesson
// window's.
TEST_F(Keyboard, TheMenusOfTheTasksWindowAndTheColourDialogAnswerAltAndTheArrows) {
    Zorvik_n &n = openShown();
    press(Qt::Key_Alt);
    EXPECT_EQ(n.menus()->activeAction(), n.mnu_IzhodN);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_EQ(n.menus()->activeAction(), n.mnu_Pylen_Ekran);
    press(Qt::Key_Return);
    EXPECT_TRUE(f.run().zorvik_Zad().isVisible()) << "\"Фокус\"";
    f.run().zorvik_Zad().hide();

    activate(n);
    press(Qt::Key_Alt);
    press(Qt::Key_Left);
    EXPECT_EQ(n.menus()->activeAction(), n.helpEntry) << "from the first to the last";
    press(Qt::Key_Left);
    EXPECT_EQ(n.menus()->activeAction(), n.checkEntry);
    press(Qt::Key_Left);
    EXPECT_EQ(n.menus()->activeAction(), n.zap_resheshenie->menuAction());
    press(Qt::Key_Return);
    ASSERT_TRUE(n.zap_resheshenie->isVisible());
    EXPECT_EQ(n.zap_resheshenie->activeAction(), n.mnu_ZapReshen[1]);
    press(Qt::Key_Down);
    EXPECT_EQ(n.zap_resheshenie->activeAction(), n.mnu_ZapReshen[2]);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);

    n.mnu_IzhodN_Click();
    Zorvik &z = f.run().zorvik();
    z.mnu_Cwqt->trigger();
    QPointer<Cwiat> dialog = &f.run().cwiat();
    activate(*dialog);
    press(Qt::Key_Alt);
    EXPECT_EQ(dialog->menus()->activeAction(), dialog->mnu_zapis);
    press(Qt::Key_Right);
    EXPECT_EQ(dialog->menus()->activeAction(), dialog->mnu_Otkaz);
    press(Qt::Key_Return);
    EXPECT_TRUE(!dialog || dialog->isClosed()) << "\"Отказ\"";
}

} // namespace
