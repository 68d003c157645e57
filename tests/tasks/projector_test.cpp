// On a projector: the hint read whole at every screen size, the zoom keys scaling every text of both working
// windows with the layout following, nothing cut off that scrolling cannot reach.
#include "appearance/Cwiat.h"
#include "help/help_window.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks_fixture.h"
#include "ui/message.h"
#include "ui/twips.h"
#include "ui/zoom.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace testing_support;

namespace {

// The inner size of a maximized working window under a window manager, in twips.
struct Screen {
    const char *name;
    QSizeF inner;
};
const Screen k1024x768 = {"1024x768", {ui::toTwips(1024), ui::toTwips(730)}};
const Screen k1920x1080 = {"1920x1080", {ui::toTwips(1920), ui::toTwips(1042)}};

class Projector : public TasksTest {
protected:
    // The tasks window shown on task 1 at the screen's size, both working windows laid out for it.
    Zorvik_n &openAt(const Screen &screen) {
        Zorvik_n &n = open();
        Zorvik &z = f.run().zorvik();
        z.client()->resize(ui::toPixels(screen.inner.width()), ui::toPixels(screen.inner.height()));
        z.Form_Resize(); // a hidden window's resize events wait for its showing
        n.setInnerSize(screen.inner.width(), screen.inner.height());
        n.show();
        QApplication::processEvents();
        return n;
    }
    // The size the colour dialog applies to the text fields.
    void applyFontSize(const QString &size) {
        Zorvik &z = f.run().zorvik();
        z.mnu_Cwqt->trigger();
        Cwiat &dialog = f.run().cwiat();
        ui::ListBox &sizes = *dialog.List_font[1];
        for (int i = 0; i < sizes.count(); ++i)
            if (sizes.item(i) == size)
                sizes.select(i);
        dialog.mnu_zapis->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QRect place(const QWidget *w) { return w->geometry(); }
    // Every box below the hint starts below it, none reaches out of the window, the answer box keeps two
    // lines.
    void expectStacked(Zorvik_n &n) {
        const QRect clock = place(n.Chasownik_Label[0]), hint = place(n.Text_Un[4]),
                    solution = place(n.Text_Un[3]), answer = place(n.Text_Un[0]);
        EXPECT_LE(clock.right(), hint.left()) << "the clock beside the hint";
        EXPECT_LE(hint.bottom(), solution.top());
        EXPECT_LE(clock.bottom(), solution.top());
        EXPECT_LE(solution.bottom(), answer.top());
        EXPECT_LE(answer.bottom(), n.client()->height());
        EXPECT_GE(answer.height(), n.Text_Un[0]->heightForLines(2));
        EXPECT_GE(solution.height(), n.Text_Un[3]->heightForLines(1));
    }
};

struct HintCase {
    Screen screen;
    const char *size; // of the text fields, from the colour dialog
    bool whole;       // the hint fits without scrolling
};
class HintBox : public Projector, public ::testing::WithParamInterface<HintCase> {};

// The hint box grows to its text, taking room from the solution and answer boxes; where it cannot hold all of
// it (the condition keeps its four lines above it), it takes what room there is and scrolls.
TEST_P(HintBox, GrowsToItsTextTakingRoomFromTheBoxesBelow) {
    const HintCase c = GetParam();
    config.switchValue(7, 1).task(1, 1, 1, 300);
    Zorvik_n &n = openAt(c.screen);
    applyFontSize(QString::fromLatin1(c.size));
    const QRect before = place(n.Text_Un[4]);
    tick(10);
    ASSERT_TRUE(n.Text_Un[4]->toPlainText().startsWith(kHintHeading));
    QApplication::processEvents();
    EXPECT_GT(place(n.Text_Un[4]).height(), before.height());
    const QScrollBar *scroll = n.Text_Un[4]->verticalScrollBar();
    EXPECT_EQ(scroll->maximum() == 0, c.whole) << "lines to scroll: " << scroll->maximum();
    expectStacked(n);
    if (!c.whole)
        EXPECT_EQ(place(n.Text_Un[0]).height(), n.Text_Un[0]->heightForLines(2)) << "all the room taken";

    selectTask(2, {true}); // another task: the hint box empty and back in its place
    EXPECT_EQ(place(n.Text_Un[4]), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, HintBox,
                         ::testing::Values(HintCase{k1024x768, "12", true}, HintCase{k1024x768, "14", true},
                                           HintCase{k1024x768, "24", false}, HintCase{k1024x768, "40", false},
                                           HintCase{k1920x1080, "12", true},
                                           HintCase{k1920x1080, "40", false}),
                         [](const ::testing::TestParamInfo<HintCase> &info) {
                             return std::string(info.param.screen.name) + "_at_" + info.param.size;
                         });

class Zoom : public Projector {
protected:
    // Ctrl and a key where the keyboard goes.
    static void ctrl(int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    }
    static void activate(QWidget &window) {
        window.show();
        QApplication::processEvents();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // Every control with a text in both working windows, with its font size before any zoom.
    std::vector<std::pair<QWidget *, double>> texts() {
        Zorvik &z = f.run().zorvik();
        Zorvik_n &n = tasks();
        std::vector<QWidget *> controls = {z.Text_U[0],  z.Text_U[1],  z.shownPlan(), z.Label_U[0],
                                           z.Label_U[3], n.termList(), n.taskList(),  n.Chasownik_Label[0]};
        for (int i = 0; i < 5; ++i)
            controls.push_back(n.Text_Un[size_t(i)]);
        std::vector<std::pair<QWidget *, double>> sizes;
        for (QWidget *c : controls)
            sizes.emplace_back(c, c->font().pointSizeF());
        return sizes;
    }
    static void expectZoomed(const std::vector<std::pair<QWidget *, double>> &texts, double factor) {
        for (const auto &[control, size] : texts)
            EXPECT_DOUBLE_EQ(control->font().pointSizeF(), size * factor)
                << control->objectName().toStdString();
    }
};

TEST_F(Zoom, TheKeysScaleEveryTextOfBothWorkingWindowsInStepsAndTheZoomStaysAcrossThem) {
    config.switchValue(7, 1);
    Zorvik_n &n = openAt(k1024x768);
    activate(n);
    const auto sizes = texts();
    const double menu = n.menus()->font().pointSizeF();
    for (double step : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.0}) {
        ctrl(Qt::Key_Plus);
        expectZoomed(sizes, step);
    }
    ctrl(Qt::Key_Minus);
    expectZoomed(sizes, 2.5);
    ctrl(Qt::Key_0);
    expectZoomed(sizes, 1);
    ctrl(Qt::Key_Minus);
    ctrl(Qt::Key_Minus);
    expectZoomed(sizes, 0.75);
    ctrl(Qt::Key_Equal); // "+" without Shift
    expectZoomed(sizes, 1);
    EXPECT_DOUBLE_EQ(n.menus()->font().pointSizeF(), menu) << "the menus keep their size";

    for (int i = 0; i < 4; ++i)
        ctrl(Qt::Key_Plus);
    n.mnu_IzhodN->trigger(); // back to the lesson and again to the tasks
    Zorvik &z = f.run().zorvik();
    activate(z);
    expectZoomed(sizes, 2);
    ctrl(Qt::Key_Minus); // the lesson window's keys zoom both windows too
    z.mnu_Wyprosi->trigger();
    expectZoomed(sizes, 1.75);

    // The colour dialog reads and sets the program's sizes, which the zoom then enlarges.
    ctrl(Qt::Key_Plus);
    z.mnu_Cwqt->trigger();
    EXPECT_EQ(n.List_Un[2]->item(2), QStringLiteral("12"));
    applyFontSize(QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(z.Text_U[1]->font().pointSizeF(), 28);
    EXPECT_DOUBLE_EQ(n.Text_Un[0]->font().pointSizeF(), 28);
    ctrl(Qt::Key_0);
    EXPECT_DOUBLE_EQ(n.Text_Un[0]->font().pointSizeF(), 14);
}

// What cannot scroll (the headings, the clock) grows to its text, and the fields beside and below give way
// within the window; the hint box and every list and field scroll.
TEST_F(Zoom, AtAnyZoomNothingIsCutOffThatScrollingCannotReach) {
    config.task(1, 1, 1, 2);
    Zorvik_n &n = openAt(k1024x768);
    Zorvik &z = f.run().zorvik();
    tick(30); // the hint, then the time-out: the clock says so in words
    ASSERT_TRUE(n.Text_Un[0]->isReadOnly());
    activate(n);
    ctrl(Qt::Key_Minus);
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(z.textZoom());
        ui::Label *clock = n.Chasownik_Label[0];
        for (const QString &word : clock->text().split(QLatin1Char(' ')))
            EXPECT_LE(clock->fontMetrics().horizontalAdvance(word), clock->contentsRect().width());
        EXPECT_LE(clock->heightForWidth(clock->width()), clock->height());
        for (const auto &[heading, field] :
             {std::make_pair(z.Label_U[3], static_cast<QWidget *>(z.Text_U[0])),
              std::make_pair(z.Label_U[0], static_cast<QWidget *>(z.shownPlan()))}) {
            EXPECT_LE(heading->sizeHint().width(), heading->width());
            EXPECT_LE(heading->sizeHint().height(), heading->height());
            EXPECT_LT(heading->geometry().right(), field->geometry().left());
        }
        expectStacked(n);
        for (const auto &[control, size] : texts())
            EXPECT_TRUE(QRect(QPoint(0, 0), control->window() == &n ? n.client()->size() : z.client()->size())
                            .contains(control->geometry()))
                << control->objectName().toStdString();
        ctrl(Qt::Key_Plus);
    }
}

// The lesson window's zoom reaches the hidden tasks window too: it is laid out for the new size when shown.
TEST_F(Zoom, TheTasksWindowZoomedWhileHiddenShowsFitted) {
    config.task(1, 1, 1, 2);
    Zorvik_n &n = openAt(k1024x768);
    tick(30); // the time-out: the clock's words
    n.mnu_IzhodN->trigger();
    Zorvik &z = f.run().zorvik();
    activate(z);
    z.setInnerSize(k1024x768.inner.width(), k1024x768.inner.height());
    QApplication::processEvents();
    ASSERT_FALSE(n.isVisible());
    for (int i = 0; i < 6; ++i)
        ctrl(Qt::Key_Plus);
    z.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    ui::Label *clock = n.Chasownik_Label[0];
    ASSERT_DOUBLE_EQ(clock->font().pointSizeF(), 36);
    for (const QString &word : clock->text().split(QLatin1Char(' ')))
        EXPECT_LE(clock->fontMetrics().horizontalAdvance(word), clock->contentsRect().width());
    EXPECT_LE(clock->heightForWidth(clock->width()), clock->height());
    expectStacked(n);
}

// The whole lines a box shows, the whole rows a list shows.
int wholeLines(const ui::TextBox *box) {
    const double margin = box->document()->documentMargin();
    return int((box->viewport()->height() - 2 * margin) / QFontMetricsF(box->font()).lineSpacing());
}
int wholeRows(const QListWidget *list) {
    return list->viewport()->height() / qMax(1, list->sizeHintForRow(0));
}

class TaskOnScreen : public Zoom, public ::testing::WithParamInterface<Screen> {};

// On a projector the task is read whole at every zoom: the condition four lines from its first line of text,
// three rows of every list, and once the time is out, four lines of the solution. Where the window cannot
// hold all that, the terms, their definition and the picture make way; nothing reaches out of the window.
TEST_P(TaskOnScreen, TheConditionAndTheSolutionShowFourLinesAndTheListsThreeRowsAtEveryZoom) {
    config.task(1, 1, 1, 2);
    Zorvik_n &n = openAt(GetParam());
    Zorvik &z = f.run().zorvik();
    z.setInnerSize(GetParam().inner.width(), GetParam().inner.height()); // shown at that size too
    activate(n);
    ASSERT_TRUE(n.Text_Un[2]->text().startsWith(QLatin1String("\r\n")));
    EXPECT_FALSE(n.Text_Un[2]->document()->firstBlock().text().isEmpty()) << "the empty first line in view";
    QStringList folded;
    for (bool timedOut : {false, true}) {
        if (timedOut) {
            tick(30);
            ASSERT_TRUE(n.Text_Un[0]->isReadOnly());
            ASSERT_FALSE(n.Text_Un[3]->isEmpty());
        }
        ctrl(Qt::Key_0);
        for (double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
            SCOPED_TRACE(std::to_string(factor) + (timedOut ? " timed out" : ""));
            ASSERT_DOUBLE_EQ(z.textZoom(), factor);
            QApplication::processEvents();
            EXPECT_GE(wholeLines(n.Text_Un[2]), 4);
            EXPECT_GE(wholeRows(n.taskList()), 3);
            if (timedOut)
                EXPECT_GE(wholeLines(n.Text_Un[3]), 4);
            if (n.termList()->isVisible())
                EXPECT_GE(wholeRows(n.termList()), 3)
                    << "under a scroll bar: " << n.termList()->horizontalScrollBar()->isVisible();
            else
                folded << QString::number(factor) + (timedOut ? QStringLiteral("t") : QString());
            EXPECT_EQ(n.termList()->isVisible(), n.Text_Un[1]->isVisible());
            EXPECT_EQ(n.termList()->isVisible(), n.Picture_Un[0]->isVisible());
            z.show(); // the lesson window's lists are laid out once shown
            QApplication::processEvents();
            EXPECT_GE(wholeRows(z.shownPlan()), 3);
            EXPECT_LE(z.shownPlan()->geometry().bottom(), z.Text_U[1]->geometry().top());
            z.hide();
            activate(n);
            expectStacked(n);
            EXPECT_LE(n.Text_Un[2]->geometry().bottom(), n.Text_Un[4]->geometry().top());
            EXPECT_LE(n.taskList()->geometry().bottom(), n.Chasownik_Label[0]->geometry().top());
            if (n.termList()->isVisible())
                EXPECT_LE(n.Text_Un[1]->geometry().bottom(), n.Text_Un[2]->geometry().top());
            ctrl(Qt::Key_Plus);
        }
    }
    // Only the smaller screen puts the terms away: at 3x, and from 2.5x once the solution stands.
    const bool small = GetParam().inner.height() < ui::toTwips(800);
    EXPECT_EQ(folded, small ? QStringList({"3", "2.5t", "3t"}) : QStringList())
        << folded.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskOnScreen, ::testing::Values(k1024x768, k1920x1080),
                         [](const ::testing::TestParamInfo<Screen> &info) {
                             return std::string(info.param.name);
                         });

// What opens over the working windows is read at their zoom too: the help, the overview of the tasks (its
// lists keeping three rows) and the message boxes.
TEST_F(Zoom, TheHelpTheOverviewAndTheMessageBoxesFollowTheZoom) {
    Zorvik_n &n = openAt(k1024x768);
    activate(n);
    const double plain = QApplication::font().pointSizeF();
    for (int i = 0; i < 6; ++i)
        ctrl(Qt::Key_Plus);
    ASSERT_DOUBLE_EQ(f.run().zorvik().textZoom(), 3);

    QTest::keyClick(n.taskList(), Qt::Key_F1);
    help::HelpWindow &help = f.run().help();
    ASSERT_TRUE(help.isVisible());
    EXPECT_DOUBLE_EQ(help.browser()->font().pointSizeF(), 3 * ui::ownPointSize(help.browser()));
    EXPECT_DOUBLE_EQ(help.sections()->font().pointSizeF(), 3 * ui::ownPointSize(help.sections()));
    help.close();

    n.mnu_Tip_Wid->trigger();
    Zorvik_Glos &overview = f.run().zorvik_Glos();
    for (ui::ListBox *list : {overview.levelOverview(), overview.typeOverview()}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_DOUBLE_EQ(list->font().pointSizeF(), 3 * ui::ownPointSize(list));
        QApplication::processEvents();
        EXPECT_GE(wholeRows(list), 3);
        EXPECT_TRUE(QRect(QPoint(0, 0), overview.size()).contains(list->geometry()));
    }
    overview.close();

    activate(n);
    double boxSize = 0;
    f.asker.whileOpen = [&boxSize](const ui::Message &m) {
        QTimer::singleShot(0, [&boxSize] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxSize = box->font().pointSizeF();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        ui::MessageBoxAsker().ask(m);
    };
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Return); // "Да премина ли към друга задача?"
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(boxSize, 3 * plain);
}

} // namespace
