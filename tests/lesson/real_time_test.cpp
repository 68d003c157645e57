// The lesson window's clock on real time: before the first choice it sleeps until the user acts, while an
// entry runs it wakes once a second, and whatever it leaves on screen and in its counts is what a clock
// ticking every 100 ms leaves.
#include "clock_driver.h"
#include "lesson_fixture.h"
#include "ui/twips.h"

#include <QTest>
#include <algorithm>
#include <map>

using testing_support::RunFixture;
using testing_support::wakeThrough;

namespace {

const std::vector<std::pair<int, int>> kSwitches = {{10, 1}, {13, 1}, {16, 1}, {17, 0}, {19, 1}};

// What the note-taking phase shows.
QString screen(Zorvik &z) {
    QStringList s;
    for (const ui::Shape *shape : z.Shape_Lenta) {
        const QRectF g = ui::geometry(shape);
        s << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height())
                 .arg(shape->isHidden() ? "hidden" : "shown");
    }
    s << (z.shownPlan()->isEnabled() ? "plan free" : "plan locked")
      << (z.mnu_Wyprosi->isEnabled() ? "tasks free" : "tasks locked") << z.Label_U[1]->toolTip()
      << QString::number(z.shownPlan()->selectedPosition()) << z.Text_U[1]->text();
    return s.join(QLatin1Char('|'));
}

// Its counts.
QString counts(Zorvik &z) {
    return QStringLiteral("ticks %1, seconds %2 %3, done %4 %5, passed %6")
        .arg(z.Tick_Count)
        .arg(z.Point_Seconds[0])
        .arg(z.Point_Seconds[1])
        .arg(z.Point_Done[0])
        .arg(z.Point_Done[1])
        .arg(z.Band_Geometry.Points_Passed);
}

void clickEntry(Zorvik &z, int entry) {
    ui::ListBox *plan = z.shownPlan();
    QTest::mouseClick(plan->viewport(), Qt::LeftButton, {},
                      plan->visualItemRect(plan->QListWidget::item(entry - 1)).center());
}

constexpr int kClickTick = 23, kTicks = 200; // the click 2.345 s after the start; 20 s in all

TEST(LessonOnRealTime, WakesOnceASecondAndLeavesWhatContinuousTickingLeaves) {
    // The run as a clock ticking every 100 ms leaves it, after each tick.
    std::vector<QString> shown, counted;
    {
        RunFixture a;
        testing_support::setSwitches(a.create(), kSwitches);
        Zorvik &z = a.start().zorvik();
        for (int k = 0; k <= kTicks; ++k) {
            if (k > 0)
                z.Timer1->tick();
            if (k == kClickTick)
                clickEntry(z, 1);
            shown.push_back(screen(z));
            counted.push_back(counts(z));
        }
    }
    ASSERT_NE(shown[kClickTick], shown[kClickTick - 1]) << "the click chose the entry";

    RunFixture b;
    testing_support::setSwitches(b.create(), kSwitches);
    Zorvik &z = b.start().zorvik();
    const int64_t t0 = ui::Clock::now(); // the clock started with the window
    EXPECT_EQ(wakeThrough(*z.Timer1, t0 + 2345), std::vector<int64_t>{t0 + 100})
        << "nothing chosen: after its first tick the clock sleeps until the user acts";
    clickEntry(z, 1);
    EXPECT_EQ(counts(z), counted[kClickTick]) << "the ticks due ran before the click";
    std::vector<int> wokeAt;
    wakeThrough(*z.Timer1, t0 + 100 * kTicks, [&](int64_t t) {
        const int k = int((t - t0) / 100);
        wokeAt.push_back(k);
        EXPECT_EQ(screen(z), shown[size_t(k)]) << "tick " << k;
        EXPECT_EQ(counts(z), counted[size_t(k)]) << "tick " << k;
    });
    for (int k = kClickTick + 1; k <= kTicks; ++k)
        if (shown[size_t(k)] != shown[size_t(k - 1)])
            EXPECT_TRUE(std::count(wokeAt.begin(), wokeAt.end(), k)) << "the screen changed at tick " << k;
    std::vector<int> everySecond{kClickTick + 1};
    for (int k = 30; k <= kTicks; k += 10)
        everySecond.push_back(k);
    EXPECT_EQ(wokeAt, everySecond);
}

} // namespace
