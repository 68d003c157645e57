// The clocks' timing on the manual time source: ticks counted by the time elapsed, late wake-ups catching up,
// quiet ticks run together with the next one, and the ticks due run before the user's input.
#include "clock_driver.h"
#include "ui/clock.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::wakeThrough;

namespace {

// A clock that counts its ticks; `quiet` tells how many of the coming ticks change nothing on screen.
struct CountingClock {
    explicit CountingClock(std::function<int64_t()> quiet = {})
        : clock(
              nullptr,
              [this] {
                  ++ticks;
                  if (onTick)
                      onTick();
              },
              std::move(quiet)) {}
    int ticks = 0;
    std::function<void()> onTick;
    ui::Clock clock;
};

class ClockTiming : public ::testing::Test {
protected:
    void at(int64_t ms) { ui::Clock::setManualTime(m_start + ms); }
    int64_t since() const { return ui::Clock::now() - m_start; }
    int64_t m_start = ui::Clock::now();
};

TEST_F(ClockTiming, AWakeUpRunsEveryTickThatFellDue) {
    CountingClock c;
    c.clock.setEnabled(true);
    EXPECT_EQ(c.clock.nextWake(), m_start + 100);
    const struct {
        int64_t at, ticks, nextWake;
    } wakes[] = {{99, 0, 100}, {100, 1, 200}, {350, 3, 400}, {399, 3, 400}, {2000, 20, 2100}};
    for (const auto &w : wakes) {
        at(w.at);
        c.clock.wake();
        EXPECT_EQ(c.ticks, w.ticks) << "woken at " << w.at;
        EXPECT_EQ(c.clock.nextWake(), m_start + w.nextWake) << "woken at " << w.at;
    }
}

// The event loop is busy 350 ms between wake-ups (a window laying out a very long line), and every tick
// itself takes 20 ms: the clock still runs ten ticks for every second gone.
TEST_F(ClockTiming, KeepsRealTimeWhileTheProgramIsBusy) {
    CountingClock c;
    c.onTick = [] { ui::Clock::setManualTime(ui::Clock::now() + 20); };
    c.clock.setEnabled(true);
    int64_t lastWake = 0;
    while (since() < 60000) {
        at(since() + 350);
        lastWake = since();
        c.clock.wake();
    }
    EXPECT_EQ(c.ticks, lastWake / 100);
    EXPECT_GE(c.ticks, 595);
}

TEST_F(ClockTiming, QuietTicksRunWithTheNextOneThatMayChangeTheScreen) {
    int64_t quiet = 9;
    CountingClock c([&] { return quiet; });
    c.clock.setEnabled(true);
    EXPECT_EQ(wakeThrough(c.clock, m_start + 3000),
              (std::vector<int64_t>{m_start + 100, m_start + 1100, m_start + 2100}));
    EXPECT_EQ(c.ticks, 21);
    quiet = ui::Clock::kUntilInput;
    at(3100);
    c.clock.wake();
    EXPECT_EQ(c.ticks, 31);
    EXPECT_EQ(c.clock.nextWake(), -1) << "no wake-up until the user acts";
    at(60000);
    c.clock.wake(); // a wake-up all the same runs what is due
    EXPECT_EQ(c.ticks, 600);
}

// A field that notes how many ticks had run when the user's key or click reached it.
class Field : public QLineEdit {
public:
    explicit Field(const int &ticks) : m_ticks(ticks) {}
    int atKey = -1, atClick = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        atKey = m_ticks;
        QLineEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override {
        atClick = m_ticks;
        QLineEdit::mousePressEvent(event);
    }

private:
    const int &m_ticks;
};

TEST_F(ClockTiming, TheTicksDueRunBeforeTheUsersInputReachesAWindow) {
    CountingClock c([] { return ui::Clock::kUntilInput; });
    Field field(c.ticks);
    c.clock.setEnabled(true);
    at(100);
    c.clock.wake();
    ASSERT_EQ(c.clock.nextWake(), -1);
    at(1234);
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.atKey, 12);
    EXPECT_EQ(c.clock.nextWake(), m_start + 1300) << "after the input the next tick wakes the clock";
    at(2050);
    QTest::mouseClick(&field, Qt::LeftButton);
    EXPECT_EQ(field.atClick, 20);
    EXPECT_EQ(field.text(), QStringLiteral("a"));
}

TEST_F(ClockTiming, AStoppedClockRunsNothingAndStartsAfresh) {
    CountingClock c;
    c.clock.setEnabled(true);
    at(250);
    c.clock.wake();
    c.clock.setEnabled(false);
    at(1000);
    c.clock.wake();
    c.clock.tick();
    EXPECT_EQ(c.ticks, 2);
    EXPECT_EQ(c.clock.nextWake(), -1);
    c.clock.setEnabled(true);
    c.clock.setEnabled(true); // starting a running clock changes nothing
    at(1099);
    c.clock.wake();
    EXPECT_EQ(c.ticks, 2) << "the part of an interval begun before the stop is not counted";
    at(1100);
    c.clock.wake();
    EXPECT_EQ(c.ticks, 3);
}

} // namespace
