// What the run notes of each task for the teacher's table, as a student takes the tasks in the window.
#include "tasks_fixture.h"

#include <QApplication>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace testing_support;

namespace {

using RunFactsOfTasks = TasksTest;

// Task 1 answered, its hint and its time-out reached (the author's solution shown then); task 2 answered
// and saved; task 3 never opened. The time each was on screen is counted while the window shows it.
TEST_F(RunFactsOfTasks, EachTaskAsTheStudentTookIt) {
    config.task(1, 1, 1, 2).task(2, 1, 0, 600);
    Zorvik_n &n = open();
    n.show();
    QApplication::processEvents();
    const int64_t t0 = ui::Clock::now();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x=3"));
    tick(5);
    ASSERT_FALSE(n.Text_Un[4]->isEmpty()) << "the hint";
    tick(20);
    ASSERT_TRUE(n.Text_Un[0]->isReadOnly()) << "the time-out";
    ui::Clock::setManualTime(t0 + 5000);
    f.asker.answers = {true};
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    ASSERT_EQ(n.Current_Task, 2);
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("15"));
    ui::Clock::setManualTime(t0 + 7000);
    n.mnu_ZapReshen[2]->trigger();
    n.mnu_IzhodN->trigger();
    ui::Clock::setManualTime(t0 + 60000); // the lesson window's time counts for no task

    const records::RunFacts facts = n.runFactsNow();
    const passwd *pw = ::getpwuid(::geteuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(facts.login, QString::fromLocal8Bit(pw->pw_name));
    EXPECT_FALSE(facts.computer.isEmpty());
    EXPECT_EQ(facts.lessonId, QStringLiteral("TARVO"));
    EXPECT_EQ(facts.recordName, QStringLiteral("otgovori@zorvik.urok"));
    EXPECT_TRUE(facts.started.isValid());
    EXPECT_FALSE(facts.ended.isValid()) << "the lesson runs";
    ASSERT_EQ(facts.tasks.size(), 25u) << "every task the configuration keeps";
    const records::TaskFacts &one = facts.tasks[0], &two = facts.tasks[1], &three = facts.tasks[2];
    EXPECT_EQ(one.label, row(0, 1));
    EXPECT_FALSE(one.condition.isEmpty());
    EXPECT_FALSE(one.condition.contains(QLatin1Char('\n')));
    EXPECT_TRUE(one.opened);
    EXPECT_EQ(one.answer, QStringLiteral("x=3"));
    EXPECT_TRUE(one.firstShown.isValid());
    EXPECT_DOUBLE_EQ(one.seconds, 5.0);
    EXPECT_TRUE(one.hint);
    EXPECT_TRUE(one.timedOut);
    EXPECT_TRUE(one.solutionSeen);
    EXPECT_EQ(one.saved, 0);
    EXPECT_TRUE(two.opened);
    EXPECT_EQ(two.answer, QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(two.seconds, 2.0);
    EXPECT_FALSE(two.hint || two.timedOut || two.solutionSeen);
    EXPECT_EQ(two.saved, 2);
    EXPECT_FALSE(three.opened);
    EXPECT_EQ(three.answer, QString());
    EXPECT_EQ(three.label, row(0, 3));

    // Back in the tasks window, the time counts on for the task shown, up to now.
    f.run().zorvik().mnu_Wyprosi->trigger();
    QApplication::processEvents();
    ui::Clock::setManualTime(t0 + 61500);
    EXPECT_DOUBLE_EQ(n.runFactsNow().tasks[1].seconds, 3.5);
}

} // namespace
