// The task clock under the two questions of a task change: it waits while either is open, so that no time
// runs out unseen behind a question.
#include "tasks_fixture.h"

using namespace testing_support;

namespace {

class QuestionClock : public TasksTest {
protected:
    QuestionClock() { config.switchValue(25, 1).task(1, 1, 30, 60).task(2, 2, 3, 6).task(3, 2, 3, 6); }
};

TEST_F(QuestionClock, StopsWhileAQuestionIsOpenAndRunsAgainAfter) {
    Zorvik_n &n = open();
    QStringList seen;
    f.asker.whileOpen = [&](const ui::Message &m) {
        seen << m.text.section(QStringLiteral("\r\n"), 0, 0) +
                    (n.Timer_n->isEnabled() ? " runs" : " stopped");
    };
    selectTask(2, {true, true});
    EXPECT_EQ(seen, QStringList({kChange + " stopped", kHarder + " stopped"}));
    EXPECT_TRUE(n.Timer_n->isEnabled());

    // Task 3 refused at the level question: back on task 2, which is harder too and asked about again.
    seen.clear();
    selectTask(3, {true, false, true});
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(n.Current_Task, 2);
    EXPECT_FALSE(seen.join(' ').contains(QStringLiteral("runs")));
    EXPECT_TRUE(n.Timer_n->isEnabled());
}

// Task 1 has one second left when the student moves to the harder task 2 and thinks over the level
// question for five seconds: task 2 comes up counting from its whole limit, not locked.
TEST_F(QuestionClock, TheTaskLeftDoesNotRunOutBehindTheLevelQuestion) {
    Zorvik_n &n = open();
    tick(590);
    ASSERT_NEAR(n.Time_Left, 1, 1e-6);
    f.asker.whileOpen = [&](const ui::Message &) { tick(50); };
    selectTask(2, {true, true});
    EXPECT_EQ(n.Current_Task, 2);
    EXPECT_FALSE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(limit(2), QStringLiteral("6"));
    EXPECT_EQ(limit(1), QStringLiteral("60")) << "task 1 did not time out either";
    EXPECT_DOUBLE_EQ(n.Time_Left, 60);
    EXPECT_EQ(n.Text_Un[3]->text(), QString());
}

} // namespace
