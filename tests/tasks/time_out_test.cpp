// What a time-out shows: the clock says it in words, the answer box looks locked, and a task without an
// author's solution says so.
#include "tasks_fixture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

using namespace testing_support;

namespace {

const QString kTimeOut = QStringLiteral("Времето изтече");
const QString kNoSolution = QStringLiteral("Към тази задача няма решение на автора.");

class TimeOut : public TasksTest {
protected:
    Zorvik_n &openShown() {
        Zorvik_n &n = open();
        n.show();
        QApplication::processEvents();
        return n;
    }
    // The answer box as drawn: the colour near its lower right corner, where a locked box names its state.
    QColor cornerOfAnswer() {
        ui::TextBox *box = tasks().Text_Un[0];
        const QImage shot = box->viewport()->grab().toImage();
        return shot.pixelColor(shot.width() - 8, shot.height() - 8);
    }
    // Pixels of the box's text colour in the box as it stands on the screen (what the window last painted,
    // not a fresh drawing): none in an empty box that shows nothing.
    int inkIn(ui::TextBox *box) {
        QApplication::processEvents(); // the paints asked for are done
        QWidget *window = box->window();
        const QRect area(box->viewport()->mapTo(window, QPoint(0, 0)), box->viewport()->size());
        const QImage shot = window->screen()->grabWindow(window->winId()).toImage().copy(area);
        const QColor ink = box->palette().color(QPalette::Text);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixelColor(x, y) == ink;
        return count;
    }
};

TEST_F(TimeOut, TheClockSaysSoAndTheAnswerBoxLooksLockedAndTakesNoTyping) {
    config.task(1, 1, 0, 2);
    Zorvik_n &n = openShown();
    ui::TextBox *answer = n.Text_Un[0];
    QTest::keyClicks(answer, QStringLiteral("s = 0"));
    const QColor open = cornerOfAnswer();
    EXPECT_FALSE(answer->looksLocked());
    tick(20);
    ASSERT_FALSE(answer->isReadOnly());
    tick(2);
    ASSERT_TRUE(answer->isReadOnly());
    EXPECT_EQ(n.Chasownik_Label[0]->text(), kTimeOut);
    EXPECT_TRUE(answer->looksLocked());
    EXPECT_NE(cornerOfAnswer(), open) << "drawn locked";
    EXPECT_EQ(cornerOfAnswer(), answer->palette().color(QPalette::Text));
    QTest::keyClicks(answer, QStringLiteral("x"));
    EXPECT_EQ(answer->text(), QStringLiteral("s = 0"));
    tick(5);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), kTimeOut) << "and goes on saying it";
}

TEST_F(TimeOut, ATaskWithoutAnAuthorsSolutionSaysThatThereIsNone) {
    config.task(1, 1, 0, 60).task(2, 1, 1, 4); // task 2 of the lesson has no solution rows
    Zorvik_n &n = openShown();
    selectTask(2, {true});
    EXPECT_EQ(inkIn(n.Text_Un[3]), 0) << "nothing while the time runs";
    tick(42);
    ASSERT_TRUE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(n.Text_Un[3]->text(), QString()) << "the box stays empty for \"Решение на автора\"";
    EXPECT_EQ(n.Text_Un[3]->note(), kNoSolution);
    EXPECT_GT(inkIn(n.Text_Un[3]), 50) << "written in the box";
    tick(3);
    EXPECT_EQ(n.Text_Un[3]->note(), kNoSolution) << "every tick of a locked task";
    EXPECT_GT(inkIn(n.Text_Un[3]), 50);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), kTimeOut);

    selectTask(1, {true});
    EXPECT_EQ(inkIn(n.Text_Un[3]), 0);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QString());
    EXPECT_FALSE(n.Text_Un[0]->looksLocked());
}

// With switch 6 off the solution box holds the refusal, and the clock says the time is over all the same.
TEST_F(TimeOut, TheRefusalIsNoMissingSolution) {
    config.switchValue(6, 0).task(2, 1, 0, 1);
    Zorvik_n &n = openShown();
    selectTask(2, {true});
    tick(12);
    EXPECT_EQ(n.Text_Un[3]->text(), kRefusal);
    EXPECT_EQ(n.Text_Un[3]->note(), QString());
    EXPECT_EQ(n.Chasownik_Label[0]->text(), kTimeOut);
}

} // namespace
