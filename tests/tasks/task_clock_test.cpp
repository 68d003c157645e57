// The task clock: limits scaled by level, the hint, the time-out, and the author's solution or the refusal.
#include "paint_counter.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks_fixture.h"

#include <QApplication>

using namespace testing_support;

namespace {

class TaskClock : public TasksTest {
protected:
    // Gives task t an author's solution: rows from its first solution row (11) on.
    void giveSolution(int t, const QStringList &lines) {
        ui::ItemList &rows = f.create().zorvik_Zad().Uslowie_L[size_t(t)];
        while (rows.count() < 11)
            rows.append(QString());
        for (const QString &line : lines)
            rows.append(line);
    }
    // The solution box as it shows task t's solution rows.
    QString solutionOf(int t) {
        QString text;
        const ui::ItemList &rows = f.run().zorvik_Zad().Uslowie_L[size_t(t)];
        for (int i = 11; i < rows.count(); ++i)
            text += QStringLiteral("\r\n") + rows.item(i);
        return text;
    }
    bool timedOut(int t) { return tasks().Text_Un[0]->isReadOnly() && limit(t) == QStringLiteral("0"); }
};

TEST_F(TaskClock, ASixtySecondLimitRunsOutAfterSixHundredTicks) {
    config.task(1, 1, 30, 60);
    Zorvik_n &n = open();
    tick(1);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QStringLiteral("59"));
    tick(598);
    EXPECT_FALSE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QStringLiteral("0"));
    tick(3); // 600 ticks, give or take one of floating-point rounding
    EXPECT_TRUE(timedOut(1));
    EXPECT_EQ(f.run().zorvik_Glos().Wremena[0]->item(1), QStringLiteral("0"));
    EXPECT_EQ(n.Text_Un[3]->text(), solutionOf(1)) << "task 1: always its solution";
    EXPECT_TRUE(n.Text_Un[3]->text().startsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(n.Picture_Kind, 2);
    EXPECT_NE(n.Chasownik_Label[0]->text(), QStringLiteral("-1"));
}

struct LevelCase {
    int16_t level;
    double clock, hint; // the clock at the start and the hint time, for a limit of 60 and a hint of 7
};
void PrintTo(const LevelCase &c, std::ostream *os) {
    *os << "level " << c.level;
}
class TaskLevels : public TaskClock, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TaskLevels, ScaleTheLimitAndTheHintTime) {
    const LevelCase c = GetParam();
    config.task(2, c.level, 7, 60);
    Zorvik_n &n = open();
    selectTask(2, {true});
    EXPECT_DOUBLE_EQ(n.Time_Left, c.clock);
    EXPECT_DOUBLE_EQ(n.Level_Factor(2), c.clock / 60);
    tick(1);
    EXPECT_DOUBLE_EQ(n.Hint_Time, c.hint);
    EXPECT_NEAR(n.Time_Left, c.clock - 0.1, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Levels, TaskLevels,
                         ::testing::Values(LevelCase{1, 60, 7}, LevelCase{2, 600, 70},
                                           LevelCase{3, 60000, 7000}, LevelCase{12, 600, 70},
                                           LevelCase{0, 60, 7}));

// The task on screen keeps its clock while the student is back in the lesson window: stopped there, going on
// from where it stood. Left for another task and chosen again, a task's clock starts from its full limit.
TEST_F(TaskClock, StopsInTheLessonWindowAndStartsAgainWhenTheTaskIsChosenAgain) {
    config.task(3, 1, 30, 60).task(4, 1, 30, 60);
    Zorvik_n &n = open();
    selectTask(3, {true});
    tick(100);
    EXPECT_NEAR(n.Time_Left, 50, 1e-9);
    n.mnu_IzhodN->trigger();
    tick(100); // a stopped clock: no tick reaches the task
    f.run().zorvik().mnu_Wyprosi->trigger();
    EXPECT_NEAR(n.Time_Left, 50, 1e-9);
    tick(10);
    EXPECT_NEAR(n.Time_Left, 49, 1e-9);
    selectTask(4, {true});
    selectTask(3, {true});
    EXPECT_DOUBLE_EQ(n.Time_Left, 60);
}

TEST_F(TaskClock, TheHintComesOnceAtItsTimeWhenSwitchFiveIsOn) {
    config.task(1, 1, 5, 60);
    Zorvik_n &n = open();
    tick(39);
    EXPECT_EQ(n.Text_Un[4]->text(), QString());
    tick(3); // elapsed above 4 seconds: the hint time minus one
    const QString hint = kHintHeading + QStringLiteral("\r\n\r\n") + row(1, 0);
    EXPECT_EQ(n.Text_Un[4]->text(), hint);
    EXPECT_EQ(f.run().zorvik_Glos().Wremena[0]->item(1), QStringLiteral("0"));
    tick(50);
    EXPECT_EQ(n.Text_Un[4]->text(), hint) << "not added twice";
}

TEST_F(TaskClock, WithSwitchFiveOffTheHintWaitsForALockedTask) {
    giveSolution(2, {QStringLiteral("решение")}); // a shown solution ends the clock's work for the task
    config.switchValue(5, 0).task(1, 1, 1, 0).task(2, 1, 1, 30).task(3, 1, 1, 0);
    Zorvik_n &n = open();
    tick(1); // task 1 has no time: it times out at once
    ASSERT_TRUE(timedOut(1));
    selectTask(2, {true}); // counting
    tick(250);
    EXPECT_EQ(n.Text_Un[4]->text(), QString());
    tick(60);
    ASSERT_TRUE(timedOut(2));
    EXPECT_EQ(n.Text_Un[4]->text(), QString());
    selectTask(3, {true}); // shown locked: hint and solution come on the next tick
    tick(1);
    EXPECT_EQ(n.Text_Un[4]->text(), kHintHeading + QStringLiteral("\r\n\r\n") + row(3, 0));
}

class SwitchSix : public TaskClock, public ::testing::WithParamInterface<int16_t> {
protected:
    QString expectedFor(int t) { return GetParam() == 1 || t == 1 ? solutionOf(t) : kRefusal; }
};

TEST_P(SwitchSix, DecidesTheSolutionOfEveryTaskButTheFirst) {
    giveSolution(2, {QStringLiteral("int a, b;"), QStringLiteral("while (b) { ... }")});
    config.switchValue(6, GetParam()).task(1, 1, 0, 0).task(2, 1, 0, 2);
    Zorvik_n &n = open();
    tick(1);
    EXPECT_EQ(n.Text_Un[3]->text(), expectedFor(1));
    selectTask(2, {true});
    EXPECT_EQ(n.Text_Un[3]->text(), QString()) << "another task empties the solution";
    EXPECT_EQ(n.Text_Un[4]->text(), QString()) << "and the hint";
    tick(22);
    EXPECT_TRUE(timedOut(2));
    EXPECT_EQ(n.Text_Un[3]->text(), expectedFor(2));
}

// A timed-out task shown again: while the box is editable it times out again; while it is locked, the next
// tick shows its hint and solution, and switch 6 still decides the solution.
TEST_P(SwitchSix, HoldsForATimedOutTaskShownAgain) {
    giveSolution(2, {QStringLiteral("решение на задача 2")});
    giveSolution(3, {QStringLiteral("решение на задача 3")});
    config.switchValue(6, GetParam()).task(1, 1, 0, 30).task(2, 1, 0, 1).task(3, 1, 0, 1);
    Zorvik_n &n = open();
    selectTask(2, {true});
    tick(12);
    ASSERT_TRUE(timedOut(2));

    selectTask(1, {true}); // counting again: the box is editable
    selectTask(2, {true});
    EXPECT_FALSE(n.Text_Un[0]->isReadOnly());
    tick(1);
    EXPECT_TRUE(timedOut(2));
    EXPECT_EQ(n.Text_Un[3]->text(), expectedFor(2));

    // Two tasks out of time in a row: the second is shown locked.
    selectTask(3, {true});
    tick(12);
    ASSERT_TRUE(timedOut(3));
    selectTask(2, {true});
    EXPECT_TRUE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(n.Text_Un[3]->text(), QString());
    tick(1);
    EXPECT_EQ(n.Text_Un[4]->text(), kHintHeading + QStringLiteral("\r\n\r\n") + row(2, 0));
    EXPECT_EQ(n.Text_Un[3]->text(), expectedFor(2));
    tick(5);
    EXPECT_EQ(n.Text_Un[3]->text(), expectedFor(2));
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, SwitchSix, ::testing::Values(int16_t(0), int16_t(1)));

// A locked task without solution rows goes through the same steps on every tick; nothing on screen changes.
TEST_F(TaskClock, ALockedTaskWithoutSolutionRowsRepaintsNothing) {
    config.task(1, 1, 0, 0).task(22, 1, 0, 0);
    // Picture 10 (task 22's solution) names the file of picture 9 in the sample: a file of its own tells them
    // apart.
    f.create().zorvik_Gra().Grafika_G[10].imageKey = QStringLiteral("images/G11.jpg");
    Zorvik_n &n = open();
    tick(1);
    selectTask(22, {true}); // its author's solution has a picture and no rows
    tick(1);
    ASSERT_TRUE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(n.Text_Un[3]->text(), QString());
    const QImage shown = n.Picture_Un[0]->image();
    EXPECT_EQ(n.Picture_Un[0]->imageKey(), QStringLiteral("images/G11.jpg"));
    n.show();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    PaintCounter counter(&n);
    tick(30);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(n.Picture_Un[0]->image().cacheKey(), shown.cacheKey()) << "the image is not decoded again";
    n.hide();
}

} // namespace
