// A choice made in a list stays made: a click on the list's empty part does not take it back.
#include "lesson/Zorvik.h"
#include "lesson_fixture.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using PlanList = testing_support::LessonTest;

namespace {

QPoint centreOf(ui::ListBox &box, int row) {
    return box.visualItemRect(box.QListWidget::item(row)).center();
}

// Below the last entry, inside the list.
QPoint emptyPart(ui::ListBox &box) {
    const QPoint p(4, box.visualItemRect(box.QListWidget::item(box.count() - 1)).bottom() + 4);
    EXPECT_TRUE(box.viewport()->rect().contains(p)) << "the list has no empty part";
    return p;
}

int highlightedRow(ui::ListBox &box) {
    const QList<QListWidgetItem *> items = box.selectedItems();
    return items.size() == 1 ? box.row(items.front()) : -1 - int(items.size());
}

// The plan list: entry 1 has run for five of its ten seconds; a click on the list's empty part and a click
// on entry 1 again neither take the choice back nor restart the entry's time (switch 18 off would).
TEST_F(PlanList, AClickOnThePlansEmptyPartKeepsTheEntryAndItsTime) {
    Zorvik &z = startWith({{17, 1}, {18, 0}});
    z.show();
    QApplication::setActiveWindow(&z);
    ui::ListBox &plan = *z.shownPlan();
    QTest::mouseClick(plan.viewport(), Qt::LeftButton, {}, centreOf(plan, 0));
    ASSERT_EQ(z.Point_Seconds[0], 1);
    seconds(5);
    ASSERT_EQ(z.Point_Seconds[1], 5);
    const int16_t band = z.Band_Seconds;

    QTest::mouseClick(plan.viewport(), Qt::LeftButton, {}, emptyPart(plan));
    EXPECT_EQ(highlightedRow(plan), 0);
    EXPECT_EQ(plan.selectedPosition(), 0);
    QTest::mouseClick(plan.viewport(), Qt::LeftButton, {}, centreOf(plan, 0));
    EXPECT_EQ(z.Point_Seconds[1], 5);
    EXPECT_EQ(z.Band_Seconds, band);
    EXPECT_EQ(highlightedRow(plan), 0);
}

} // namespace
