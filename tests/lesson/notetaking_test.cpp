/*
 * Tests for the note-taking phase of the lesson window, where each chosen plan entry runs for its
 * own number of seconds. Every tick of Timer1_Timer stands for 100 ms, and every tenth tick takes
 * a second off the chosen entry's Point_Seconds. That second shrinks the time bar (Shape_Lenta[0])
 * by Time_Step and may move the plan band (Shape_Lenta[2] and [3]) on by Band_Step. The test
 * helpers choose(n) and seconds(n) drive this path, and config switches 13, 16, 17 and 19 change
 * what is shown and what gets locked.
 */
#include "appearance/layout.h"
#include "lesson/Zorvik.h"
#include "lesson/band.h"
#include "lesson_fixture.h"
#include "paint_counter.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"
#include "ui/twips.h"

#include <QApplication>
#include <gtest/gtest.h>

using testing_support::PaintCounter;
using testing_support::RunFixture;
using testing_support::setSwitches;

namespace {

using NoteTaking = testing_support::LessonTest;

TEST_F(NoteTaking, TheBarRunsDownByItsStepEverySecond) {
    f.create().zorvik_Glos().Wremena[2]->setItem(2, QStringLiteral("20"));
    Zorvik &z = startWith({{13, 1}, {17, 1}});
    choose(2);
    EXPECT_EQ(z.Band_Seconds, 20);
    // The bar is 5000 high, so 20 seconds give a step of 5000 / 20 = 250.
    EXPECT_FLOAT_EQ(z.Band_Geometry.Time_Step, 250);
    seconds(1);
    EXPECT_EQ(z.Point_Seconds[2], 19);
    // After one second the height is 5000 - 250 = 4750. The list and the tasks menu stay locked
    // while time is left.
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 4750);
    EXPECT_FALSE(z.mnu_Wyprosi->isEnabled());
    EXPECT_FALSE(z.Shape_Lenta[0]->isHidden());
    seconds(19);
    EXPECT_EQ(z.Point_Seconds[2], 0);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 0);
    // Once the time runs out, the bar's height goes to 0 and the shape under it takes the full
    // 5000 plus 15, starting at top 500.
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[1]).height(), 15 + 5000);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[1]).top(), 500);
    EXPECT_EQ(z.Point_Done[2], 1);
    EXPECT_EQ(z.Point_Done[0], 2);
}

TEST_F(NoteTaking, TicksCountEveryHundredMillisecondsAndSecondsEveryTenth) {
    Zorvik &z = startWith({{17, 1}});
    choose(1);
    // Nine ticks are still inside the first second, so the count stays at 10 until the tenth tick.
    for (int i = 0; i < 9; ++i)
        z.Timer1_Timer();
    EXPECT_EQ(z.Point_Seconds[1], 10);
    z.Timer1_Timer();
    EXPECT_EQ(z.Point_Seconds[1], 9);
    EXPECT_EQ(z.Tick_Count, 10);
}

TEST_F(NoteTaking, NothingIsTimedBeforeTheFirstChoice) {
    Zorvik &z = startWith({{13, 1}});
    seconds(30);
    EXPECT_EQ(z.Tick_Count, 300);
    EXPECT_EQ(z.Point_Seconds[1], 10);
    // After 300 ticks the bar still has the geometry the window opened with: left 11500, top 495,
    // width 195, height 5000.
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]), QRectF(11500, 495, 195, 5000));
}

TEST_F(NoteTaking, ATimeLongerThanTheBarGivesAStepOfZero) {
    Zorvik &z = startWith({{13, 1}, {17, 1}});
    choose(1);
    // 6000 seconds spread over a 5000 bar give a step of exactly 0, not a fraction. The seconds
    // still count down while the height stays at 5000.
    z.Band_Seconds = 6000;
    z.Point_Seconds[1] = 6000;
    z.Reset_Time_Bar(z.Band_Row - 2);
    EXPECT_EQ(z.Band_Geometry.Time_Step, 0);
    seconds(3);
    EXPECT_EQ(z.Point_Seconds[1], 5997);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 5000);
}

TEST_F(NoteTaking, AZeroSecondBarDoesNotDivideByZero) {
    Zorvik &z = startWith({{13, 1}});
    z.Band_Seconds = 0;
    z.Reset_Time_Bar(z.Band_Row - 2);
    // With zero seconds the step is the whole bar height, so no division by zero happens.
    EXPECT_EQ(z.Band_Geometry.Time_Step, 5000);
}

// Each pass builds a fresh run, because switch 16 is read at start-up. The menu must be free from
// the start when the switch is on, and otherwise only after entry 3's 14 seconds have run out.
TEST_F(NoteTaking, TheTasksMenuOpensAsSwitchSixteenSays) {
    for (int sixteen : {0, 1}) {
        RunFixture fresh;
        setSwitches(fresh.create(), {{10, 1}, {13, 1}, {16, sixteen}, {17, 1}});
        Zorvik &z = fresh.start().zorvik();
        EXPECT_EQ(z.mnu_Wyprosi->isEnabled(), sixteen == 1);
        const int times[] = {10, 12, 14};
        for (int entry = 1; entry <= 3; ++entry) {
            z.shownPlan()->select(entry - 1);
            // Ten ticks per second for 10, 12 and 14 seconds use up each entry's whole time before
            // the check.
            for (int i = 0; i < 10 * times[entry - 1]; ++i)
                z.Timer1_Timer();
            EXPECT_EQ(z.mnu_Wyprosi->isEnabled(), sixteen == 1 || entry == 3)
                << "switch 16 = " << sixteen << ", entry " << entry;
        }
        EXPECT_EQ(z.Point_Done[0], 0);
    }
}

TEST_F(NoteTaking, ThePlanBandAdvancesAndItsRedPartVanishesAtTheEnd) {
    Zorvik &z = startWith({{17, 1}, {19, 1}});
    // The band's 11000 width over three entries gives 11000 / 3, truncated to a step of 3666.
    EXPECT_FLOAT_EQ(z.Band_Geometry.Band_Step, 3666);
    const int times[] = {10, 12, 14};
    for (int entry = 1; entry <= 3; ++entry) {
        choose(entry);
        seconds(times[entry - 1]);
        EXPECT_EQ(z.Band_Geometry.Points_Passed, entry);
        // The green part grows from its 15 base by one step for each entry passed: 15 + 3666, then
        // + 7332, then + 10998.
        EXPECT_EQ(ui::geometry(z.Shape_Lenta[3]).width(), 15 + 3666 * entry);
    }
    EXPECT_EQ(z.Band_Geometry.Red_Width, 0);
    EXPECT_TRUE(z.Shape_Lenta[2]->isHidden());
    EXPECT_FALSE(z.Shape_Lenta[3]->isHidden());
    // When the red part vanishes it sits at 360 + 3 × 3666 = 11358, right after the three steps.
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[2]).left(), 360 + 3 * 3666);
    EXPECT_TRUE(z.Label_U[1]->toolTip().startsWith(QStringLiteral(" Лявата (зелената) част")));
}

TEST_F(NoteTaking, SwitchNineteenOffHidesTheBand) {
    Zorvik &z = startWith({{17, 1}});
    choose(1);
    seconds(10);
    EXPECT_TRUE(z.Shape_Lenta[2]->isHidden());
    EXPECT_TRUE(z.Shape_Lenta[3]->isHidden());
    EXPECT_EQ(z.Band_Geometry.Points_Passed, 0);
}

// With switch 17 off, choosing an entry locks the list. It unlocks only at the first second that
// finds the entry's time at 0, which is the eleventh second for a 10-second entry.
TEST_F(NoteTaking, ReChoosingACompletedEntryHidesTheBarAndFreesTheList) {
    Zorvik &z = startWith({{13, 1}});
    choose(1);
    EXPECT_FALSE(z.shownPlan()->isEnabled()); // switch 17 off: locked until its time has run out
    seconds(10);
    EXPECT_FALSE(z.shownPlan()->isEnabled());
    seconds(1); // the next second finds no time left
    EXPECT_TRUE(z.shownPlan()->isEnabled());
    EXPECT_TRUE(z.Shape_Lenta[0]->isHidden());
    choose(2);
    seconds(1);
    EXPECT_FALSE(z.Shape_Lenta[0]->isHidden());
    // Choosing entry 2 locked the list again, so it is freed here by hand to let entry 1 be chosen
    // a second time.
    z.shownPlan()->setEnabled(true);
    choose(1);
    seconds(1);
    EXPECT_TRUE(z.Shape_Lenta[0]->isHidden());
    EXPECT_TRUE(z.shownPlan()->isEnabled());
    // Entry 2 had 12 seconds, and one second ran before entry 1 was chosen again, which leaves 11.
    EXPECT_EQ(z.Point_Seconds[2], 11);
}

// Ticks sent through Timer1->tick() reach the handler only while the clock runs. Opening the tasks
// window stops the clock and closing it starts the clock again, so the five seconds in between
// count no ticks and take no time.
TEST_F(NoteTaking, TheTimeStandsWhileTheClockIsStopped) {
    Zorvik &z = startWith({{13, 1}, {16, 1}, {17, 1}});
    auto clockSeconds = [&](int n) { // through the clock: a stopped clock reaches no handler
        for (int i = 0; i < 10 * n; ++i)
            z.Timer1->tick();
    };
    choose(1);
    clockSeconds(2);
    EXPECT_EQ(z.Point_Seconds[1], 8);
    z.mnu_Wyprosi_Click();
    clockSeconds(5);
    EXPECT_EQ(z.Point_Seconds[1], 8);
    EXPECT_EQ(z.Tick_Count, 20);
    f.run().zorvik_n().mnu_IzhodN_Click();
    clockSeconds(1);
    EXPECT_EQ(z.Point_Seconds[1], 7);
}

TEST(BandGeometry, OnePlanEntryStepsTheWholeWidthAndNoEntriesNeverDivide) {
    appearance::LayoutTable table;
    table.rows[19] = appearance::recordRow({11880, 8190}, {360, 7200, 11000, 195});
    table.rows[20] = appearance::recordRow({11880, 8190}, {360, 7200, 15, 195});
    lesson::BandGeometry g;
    lesson::resetPlanBand(g, table, 19, 11880, 1);
    // With one plan entry, one step covers the whole 11000 width taken from table row 19.
    EXPECT_FLOAT_EQ(g.Band_Step, 11000);
    lesson::resetPlanBand(g, table, 19, 11880, 0);
    EXPECT_FLOAT_EQ(g.Band_Step, 0);
    // With no entries the step is 0, and advancing reports that nothing moved.
    EXPECT_FALSE(lesson::advancePlanBand(g, 0));
}

} // namespace

namespace {

TEST(NoteTakingScreen, ATickThatChangesNothingRepaintsNothing) {
    RunFixture f;
    setSwitches(f.create(), {{10, 1}, {13, 1}, {17, 1}});
    Zorvik &z = f.start().zorvik();
    z.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // The counter is made only after the window has settled, so the paints from its first showing
    // are not counted.
    PaintCounter counter(&z);
    for (int i = 0; i < 30; ++i)
        z.Timer1_Timer(); // nothing chosen: nothing timed
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    z.shownPlan()->select(0);
    // A step of 0 means every later second changes only counts, never the bar's geometry.
    z.Band_Seconds = 6000; // a step of 0: the seconds count, the bar stands
    z.Reset_Time_Bar(z.Band_Row - 2);
    for (int i = 0; i < 9; ++i)
        z.Timer1_Timer(); // within the first second; this brings the bar to its running geometry
    z.Timer1_Timer();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(); // the content field lays its new text out in steps
    // The count is cleared after the first second's changes have been painted, so only the 20 idle
    // ticks that follow are checked.
    counter.paints = 0;
    for (int i = 0; i < 20; ++i)
        z.Timer1_Timer();
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(z.Point_Seconds[1], 7);
}

} // namespace
