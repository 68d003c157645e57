// The task list driven by real keys and clicks in the shown window: the keys browse it without a question,
// Enter or Space (or a click) chooses; whatever the questions answer, the list highlights the task on screen,
// and only it.
#include "tasks_fixture.h"

#include <QApplication>
#include <QTest>

using namespace testing_support;

namespace {

class TaskListKeys : public TasksTest {
protected:
    Zorvik_n &show() {
        Zorvik_n &n = open();
        QApplication::setActiveWindow(&n);
        n.taskList()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return n;
    }
    void click(int task) {
        ui::ListBox *list = tasks().taskList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->QListWidget::item(task - 1)).center());
    }
    // The rows drawn highlighted.
    std::vector<int> highlighted() {
        std::vector<int> rows;
        for (QListWidgetItem *item : tasks().taskList()->selectedItems())
            rows.push_back(tasks().taskList()->row(item));
        return rows;
    }
};

// Browsing asks nothing and leaves the task on screen and its clock; Enter chooses the task browsed to,
// Space as well.
TEST_F(TaskListKeys, TheKeysBrowseWithoutAQuestionAndEnterOrSpaceChooses) {
    config.task(1, 1, 30, 60).task(5, 1, 30, 60).task(2, 1, 30, 60);
    Zorvik_n &n = show();
    tick(15);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Up);
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    EXPECT_TRUE(f.asker.shown.empty());
    EXPECT_EQ(n.Current_Task, 1);
    EXPECT_EQ(n.taskList()->selectedPosition(), 0);
    EXPECT_EQ(n.taskList()->currentRow(), 4) << "browsed to task 5";
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QStringLiteral("58")) << "task 1's clock goes on";
    tick(10);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QStringLiteral("57"));

    f.asker.answers = {true};
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    EXPECT_EQ(asked(), QStringList{kChange});
    EXPECT_EQ(n.Current_Task, 5);
    EXPECT_EQ(highlighted(), std::vector<int>{4});

    QTest::keyClicks(n.taskList(), QStringLiteral("02")); // typing browses too
    EXPECT_EQ(n.taskList()->currentRow(), 1);
    EXPECT_EQ(n.Current_Task, 5);
    f.asker.answers = {true};
    QTest::keyClick(n.taskList(), Qt::Key_Home);
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Space);
    EXPECT_EQ(n.Current_Task, 2);
    QTest::keyClick(n.taskList(), Qt::Key_Return); // on the task on screen: nothing to ask
    EXPECT_EQ(asked(), QStringList({kChange, kChange}));
}

struct Refusal {
    const char *name;
    bool byKey; // Down and Enter from task 1, or a click on task 2
    std::deque<bool> answers;
    size_t asked; // questions shown
};
void PrintTo(const Refusal &r, std::ostream *out) {
    *out << r.name;
}
class RefusedMove : public TaskListKeys, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedMove, LeavesTheTaskOnScreenHighlighted) {
    const Refusal &c = GetParam();
    config.switchValue(25, 1).task(1, 1, 30, 60).task(2, 2, 30, 60);
    Zorvik_n &n = show();
    n.Text_Un[0]->setText(QStringLiteral("отговор"));
    f.asker.answers = c.answers;
    if (c.byKey) {
        QTest::keyClick(n.taskList(), Qt::Key_Down);
        QTest::keyClick(n.taskList(), Qt::Key_Return);
    } else {
        click(2);
    }
    EXPECT_EQ(f.asker.shown.size(), c.asked);
    EXPECT_EQ(n.Current_Task, 1);
    EXPECT_EQ(n.taskList()->currentRow(), 0);
    EXPECT_EQ(highlighted(), std::vector<int>{0});
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("отговор"));

    // Browsing goes on from the task on screen, as the highlight shows.
    f.asker.answers = {true, true};
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    EXPECT_EQ(n.Current_Task, 2);
    EXPECT_EQ(highlighted(), std::vector<int>{1});
}

INSTANTIATE_TEST_SUITE_P(TaskList, RefusedMove,
                         ::testing::Values(Refusal{"DownNo", true, {false}, 1},
                                           Refusal{"DownYesThenNoToTheLevel", true, {true, false}, 2},
                                           Refusal{"ClickNo", false, {false}, 1},
                                           Refusal{"ClickYesThenNoToTheLevel", false, {true, false}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
