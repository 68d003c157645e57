#include "appearance/layout.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"
#include "ui/twips.h"

#include <QApplication>
#include <gtest/gtest.h>

using testing_support::RunFixture;

namespace {

const QRectF kDefined[21] = {{1150, 160, 10000, 900},  {1845, 2505, 9360, 4305}, {480, 6150, 11050, 1500},
                             {3820, 1000, 7700, 1605}, {1680, 2650, 9850, 1035}, {480, 4245, 11055, 1890},
                             {1680, 3720, 9850, 450},  {100, 1200, 735, 420},    {360, 7200, 11000, 355},
                             {11400, 495, 1195, 5000}, {100, 165, 735, 420},     {480, 3750, 1095, 375},
                             {150, 2520, 1545, 2160},  {480, 50, 3300, 2580},    {1150, 1200, 10000, 1200},
                             {3820, 50, 7700, 915},    {480, 2650, 1125, 915},   {11500, 495, 195, 5000},
                             {11500, 5500, 195, 15},   {360, 7200, 11000, 195},  {360, 7200, 15, 195}};

void expectNear(const QRectF &actual, const QRectF &expected, const char *what, int row) {
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what << " row " << row;
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what << " row " << row;
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << what << " row " << row;
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << what << " row " << row;
}

class Layout : public ::testing::Test {
protected:
    Zorvik &lesson() { return f.start().zorvik(); }
    void resizeInner(double width, double height) {
        lesson().client()->resize(ui::toPixels(width), ui::toPixels(height));
        lesson().Form_Resize(); // a hidden window's resize events wait for its showing
    }
    RunFixture f;
};

TEST_F(Layout, RecordsTheControlsInTheirOrderAtTheDefinedSize) {
    Zorvik &z = lesson();
    EXPECT_EQ(z.innerSize(), QSizeF(11880, 8190));
    EXPECT_EQ(z.Band_Row, 19);
    const std::array<QWidget *, 21> controls = z.recordedControls();
    for (int r = 0; r < 21; ++r) {
        expectNear(ui::geometry(controls[size_t(r)]), kDefined[r], "defined", r);
        expectNear(appearance::placeRow({11880, 8190}, z.Layout_Table.rows[size_t(r)]), kDefined[r], "placed",
                   r);
    }
    EXPECT_EQ(z.Layout_Table.rows[21].left, 0);
    EXPECT_EQ(controls[2]->objectName(), QStringLiteral("Text_Un(0)"));
    EXPECT_EQ(controls[11]->objectName(), QStringLiteral("Chasownik_Label(0)"));
}

TEST_F(Layout, ShowingAtTheDefinedSizeKeepsEveryControlInPlace) {
    f.start().zorvik().show();
    QApplication::processEvents();
    Zorvik &z = lesson();
    ASSERT_EQ(z.innerSize(), QSizeF(11880, 8190));
    z.Form_Resize();
    const std::array<QWidget *, 21> controls = z.recordedControls();
    for (int r = 0; r < 21; ++r)
        expectNear(ui::geometry(controls[size_t(r)]), kDefined[r], "shown", r);
}

TEST_F(Layout, DoublingTheInnerSizeDoublesEveryValue) {
    resizeInner(23760, 16380);
    const std::array<QWidget *, 21> controls = lesson().recordedControls();
    for (int r = 0; r < 21; ++r) {
        const QRectF d = kDefined[r];
        expectNear(ui::geometry(controls[size_t(r)]),
                   QRectF(2 * d.x(), 2 * d.y(), 2 * d.width(), 2 * d.height()), "doubled", r);
    }
    expectNear(ui::geometry(lesson().Text_U[0]), QRectF(2300, 320, 20000, 1800), "topic field", 0);
}

TEST_F(Layout, WideningChangesOnlyLeftAndWidth) {
    resizeInner(17820, 8190);
    const std::array<QWidget *, 21> controls = lesson().recordedControls();
    for (int r = 0; r < 21; ++r) {
        const QRectF d = kDefined[r];
        expectNear(ui::geometry(controls[size_t(r)]), QRectF(1.5 * d.x(), d.y(), 1.5 * d.width(), d.height()),
                   "widened", r);
    }
}

TEST_F(Layout, TheHiddenTasksWindowFollowsTheLessonWindow) {
    Zorvik_n &tasks = f.start().zorvik_n();
    ASSERT_FALSE(tasks.isVisible());
    resizeInner(11880, 16380);
    expectNear(ui::geometry(tasks.Text_Un[0]), QRectF(480, 12300, 11050, 3000), "answer field", 2);
    expectNear(ui::geometry(tasks.Picture_Un[0]), QRectF(480, 100, 3300, 5160), "illustration", 13);
    expectNear(ui::geometry(tasks.taskList()), QRectF(480, 5300, 1125, 1830), "task list", 16);
    // Resizing the tasks window itself moves nothing. Shown, so that its resize really happens now.
    tasks.show();
    QApplication::processEvents();
    const QSize before = tasks.client()->size();
    tasks.resize(tasks.width() / 2, tasks.height() / 3);
    QApplication::processEvents();
    ASSERT_NE(tasks.client()->size(), before);
    expectNear(ui::geometry(tasks.Text_Un[0]), QRectF(480, 12300, 11050, 3000), "answer field", 2);
    tasks.hide();
}

// The start-up builds the lesson window alone; the tasks window, built when it is first opened, stands where
// the lesson window's last resize and zoom put its controls.
TEST_F(Layout, TheTasksWindowBuiltAfterTheStartFollowsTheLessonWindow) {
    Zorvik &z = lesson();
    QStringList built;
    for (const QWidget *w : QApplication::topLevelWidgets())
        built << w->objectName();
    for (const char *later : {"Zorvik_n", "Zorvik_Zad", "Zorvik_Glos", "Zorvik_Gra", "Cwiat"})
        EXPECT_FALSE(built.contains(QLatin1String(later))) << later;
    resizeInner(11880, 16380);
    z.zoomText(1);
    ASSERT_EQ(f.run().builtZorvik_n(), nullptr);
    z.mnu_Wyprosi_Click(); // "Задачи/Речник"
    Zorvik_n &tasks = f.run().zorvik_n();
    EXPECT_TRUE(tasks.isVisible());
    expectNear(ui::geometry(tasks.Picture_Un[0]), QRectF(480, 100, 3300, 5160), "illustration", 13);
    expectNear(ui::geometry(tasks.taskList()), QRectF(480, 5300, 1125, 1830), "task list", 16);
    EXPECT_DOUBLE_EQ(tasks.Text_Un[2]->font().pointSizeF(), 12 * z.textZoom());
    EXPECT_GT(z.textZoom(), 1);
    tasks.hide();
}

TEST_F(Layout, AResizeBeforeTheTableIsFilledMovesNothing) {
    ::Run &run = f.create();
    Zorvik_n &tasks = run.zorvik_n(); // created first, without a lesson window's table
    (void)tasks;
    Zorvik z(run); // a lesson window whose start-up has not run
    z.client()->resize(100, 100);
    z.Form_Resize();
    EXPECT_EQ(ui::geometry(z.Text_U[0]), QRectF(1150, 160, 10000, 900));
}

// A resize measures the time bar and the plan band again and draws them where the note-taking phase stands.
TEST_F(Layout, AResizeRedrawsTheBarsAtTheirRunningState) {
    ::Run &run = f.create();
    testing_support::setSwitches(run, {{10, 1}, {13, 1}, {17, 1}, {19, 1}});
    run.zorvik_Glos().Wremena[2]->setItem(1, QStringLiteral("20"));
    Zorvik &z = f.start().zorvik();
    auto seconds = [&](int n) {
        for (int i = 0; i < 10 * n; ++i)
            z.Timer1_Timer();
    };
    z.shownPlan()->select(0); // 20 seconds on a 5000-twip bar: 250 a second
    seconds(2);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 4500);

    resizeInner(23760, 16380); // mid-entry: 18 of 20 seconds left on a bar twice as high
    expectNear(ui::geometry(z.Shape_Lenta[0]), QRectF(23000, 990, 390, 9000), "time left", 17);
    expectNear(ui::geometry(z.Shape_Lenta[1]), QRectF(23000, 11000 - 1000, 390, 30 + 1000), "time used", 18);
    seconds(1); // the next second goes on from there, at the new step
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 8500);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[1]).top(), 11000 - 1500);

    seconds(17); // entry 1 completed: the band has its first step, at the doubled width
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[3]).width(), 30 + 7333);
    expectNear(ui::geometry(z.Shape_Lenta[2]), QRectF(720 + 7333, 14400, 22000 - 7333, 390), "red part", 19);
    for (int entry = 2; entry <= 3; ++entry) {
        z.shownPlan()->select(entry - 1);
        seconds(entry == 2 ? 12 : 14);
    }
    ASSERT_EQ(z.Point_Done[0], 0);
    EXPECT_TRUE(z.Shape_Lenta[2]->isHidden());

    resizeInner(11880, 8190); // after the last entry: the band is all green, at the defined size
    EXPECT_TRUE(z.Shape_Lenta[2]->isHidden());
    expectNear(ui::geometry(z.Shape_Lenta[3]), QRectF(360, 7200, 15 + 3 * 3666, 195), "green part", 20);
    EXPECT_EQ(ui::geometry(z.Shape_Lenta[0]).height(), 5000 - 14 * 357); // as the entry ended at this size
}

} // namespace
