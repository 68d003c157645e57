// The task clock on real time: it wakes when the clock shows another second, when the hint comes and when
// the time runs out, sleeps once a locked task's hint and solution stand, and whatever it leaves on screen
// and in its figures is what a clock ticking every 100 ms leaves.
#include "clock_driver.h"
#include "paint_counter.h"
#include "tasks_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <algorithm>

using namespace testing_support;

namespace {

// What the tasks window shows of the task and its clock.
QString screen(Zorvik_n &n) {
    QStringList s{n.Chasownik_Label[0]->text(), n.Text_Un[0]->isReadOnly() ? "locked" : "open"};
    for (int i = 2; i <= 4; ++i)
        s << n.Text_Un[size_t(i)]->text();
    s << n.Picture_Un[0]->imageKey() << QString::number(n.taskList()->selectedPosition());
    return s.join(QLatin1Char('|'));
}

// Its figures, to the last bit.
QString figures(Run &run) {
    const Zorvik_n &n = run.zorvik_n();
    const Zorvik_Glos &glos = run.zorvik_Glos();
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(n.Time_Left, 0, 'g', 17)
        .arg(n.Hint_Time, 0, 'g', 17)
        .arg(n.Current_Task)
        .arg(glos.Wremena[0]->item(1), glos.Wremena[1]->item(1), glos.Wremena[0]->item(2),
             glos.Wremena[1]->item(2));
}

class TaskClockOnRealTime : public TasksTest {
protected:
    TaskClockOnRealTime() { config.task(1, 1, 2, 3).task(2, 2, 5, 3); }
    void nextTaskByKey() {
        f.asker.answers = {true};
        QTest::keyClick(tasks().taskList(), Qt::Key_Down);
        QTest::keyClick(tasks().taskList(), Qt::Key_Return);
    }
};

constexpr int kKeyTick = 45, kTicks = 500; // the key 4.55 s after opening, when task 1 is long over

TEST_F(TaskClockOnRealTime, WakesOnlyForWhatChangesAndLeavesWhatContinuousTickingLeaves) {
    // The run as a clock ticking every 100 ms leaves it, after each tick.
    std::vector<QString> shown, figured;
    {
        RunFixture a;
        a.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
        a.start().zorvik().mnu_Wyprosi_Click();
        Zorvik_n &n = a.run().zorvik_n();
        for (int k = 0; k <= kTicks; ++k) {
            if (k > 0)
                n.Timer_n->tick();
            if (k == kKeyTick) {
                a.asker.answers = {true};
                QTest::keyClick(n.taskList(), Qt::Key_Down);
                QTest::keyClick(n.taskList(), Qt::Key_Return);
            }
            shown.push_back(screen(n));
            figured.push_back(figures(a.run()));
        }
    }
    ASSERT_EQ(shown[kKeyTick].section(QLatin1Char('|'), -1), QStringLiteral("1")) << "the key chose task 2";
    ASSERT_TRUE(shown[kTicks].contains(QLatin1String("locked"))) << "task 2's time ran out";

    Zorvik_n &n = open();
    const int64_t t0 = ui::Clock::now(); // the clock started with the window
    std::vector<int> wokeAt;
    auto compare = [&](int64_t origin, int ticksBefore) {
        return [&, origin, ticksBefore](int64_t t) {
            const int k = ticksBefore + int((t - origin) / 100);
            wokeAt.push_back(k);
            EXPECT_EQ(screen(n), shown[size_t(k)]) << "tick " << k;
            EXPECT_EQ(figures(f.run()), figured[size_t(k)]) << "tick " << k;
        };
    };
    wakeThrough(*n.Timer_n, t0 + kKeyTick * 100 + 50, compare(t0, 0));
    EXPECT_EQ(n.Timer_n->nextWake(), -1) << "task 1's hint and solution stand: the clock sleeps";
    const int64_t key = ui::Clock::now();
    nextTaskByKey(); // the question stops the clock; the answer starts it afresh
    EXPECT_EQ(screen(n), shown[kKeyTick]);
    EXPECT_EQ(figures(f.run()), figured[kKeyTick]);
    wakeThrough(*n.Timer_n, key + (kTicks - kKeyTick) * 100, compare(key, kKeyTick));

    for (int k = 1; k <= kTicks; ++k)
        if (shown[size_t(k)] != shown[size_t(k - 1)] && k != kKeyTick)
            EXPECT_TRUE(std::count(wokeAt.begin(), wokeAt.end(), k)) << "the screen changed at tick " << k;
    // Task 2 counts 30 s (level 2: ten times its limit of 3): about one wake-up a second.
    const auto counting = std::count_if(wokeAt.begin(), wokeAt.end(), [](int k) { return k > kKeyTick; });
    EXPECT_LE(counting, 34);
    EXPECT_EQ(n.Timer_n->nextWake(), -1);
}

// A hint due between two seconds (a lesson's own time of a tenth, read without a configuration's whole
// seconds) wakes the clock when it is due, as a clock ticking every 100 ms shows it.
TEST_F(TaskClockOnRealTime, WakesForAHintBetweenTwoSeconds) {
    config.task(1, 1, 2, 3);
    Zorvik_n &n = open();
    f.run().state().Wremena[0].setItem(1, QStringLiteral("1.45")); // due with 2.5 s left, before the 2 goes
    const int64_t t0 = ui::Clock::now();
    wakeThrough(*n.Timer_n, t0 + 450);
    EXPECT_TRUE(n.Text_Un[4]->text().isEmpty()) << "2.6 s left: not yet";
    wakeThrough(*n.Timer_n, t0 + 550);
    EXPECT_TRUE(n.Text_Un[4]->text().startsWith(kHintHeading)) << "2.5 s left";
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QStringLiteral("2"));
}

// A very long answer pasted as one line costs the clock nothing: its ticks repaint the clock and nothing
// else.
TEST_F(TaskClockOnRealTime, AVeryLongAnswerCostsTheTicksNothing) {
    config.task(1, 1, 30, 60); // no hint in these seconds
    Zorvik_n &n = open();
    n.show();
    QApplication::clipboard()->setText(QString(32767, QLatin1Char('x'))); // the longest answer
    QTest::keySequence(n.Text_Un[0], QKeySequence::Paste);
    ASSERT_EQ(n.Text_Un[0]->text().size(), 32767);
    n.taskList()->setFocus(); // no blinking caret in the answer box
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    PaintCounter window(&n), clock(n.Chasownik_Label[0]);
    for (int second = 0; second < 2; ++second) {
        tick(10);
        QApplication::processEvents();
    }
    EXPECT_EQ(clock.paints, 2) << "the clock shows two new seconds";
    EXPECT_EQ(window.paints, clock.paints) << "nothing else is painted";
    n.hide();
}

} // namespace
