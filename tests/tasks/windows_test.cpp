// The windows the two working windows open: the task sheet ("Фокус"), the level and type overview, the
// full-size picture viewer; and "Допълнително".
#include "content/Zorvik_Dis.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks_fixture.h"
#include "ui/twips.h"

#include <QApplication>
#include <QTest>

using namespace testing_support;

namespace {

using Sheet = TasksTest;

TEST_F(Sheet, TheLessonsFocusShowsTheContentReadOnlyAtTheRememberedSize) {
    config.switchValue(24, 1);
    Zorvik &z = start();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    z.mnu_Fokus->trigger();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.Obsho_Pole->text(), z.Text_U[1]->text());
    EXPECT_EQ(z.Text_U[2]->text(), z.Text_U[1]->text());
    EXPECT_TRUE(sheet.Obsho_Pole->isReadOnly());
    // Never smaller than the content field's text (12): the remembered 10 is passed over, and stays.
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 12);
    EXPECT_EQ(sheet.List_font->selectedPosition(), 1);
    EXPECT_EQ(z.List_Ur[1]->item(5), QStringLiteral("0"));

    sheet.List_font->select(7); // 24
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 24);
    EXPECT_EQ(z.List_Ur[1]->item(4), QStringLiteral("24"));
    EXPECT_EQ(z.List_Ur[1]->item(5), QStringLiteral("7"));
    sheet.close();
    EXPECT_FALSE(sheet.isVisible());
    z.Sydyrv_pla_Click(9);
    z.mnu_Fokus->trigger();
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 24);
    EXPECT_EQ(sheet.Obsho_Pole->text(), f.run().zorvik_Dis().Dopyln_M[9]);

    for (int i = 0; i < 7; ++i)
        z.zoomText(+1); // 3x: the content field's text at 36
    z.mnu_Fokus->trigger();
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 36);
    EXPECT_EQ(z.List_Ur[1]->item(5), QStringLiteral("7"));
    z.zoomText(0);
    z.mnu_Fokus->trigger();
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 24) << "the choice remembered";
}

TEST_F(Sheet, TheTasksFocusCopiesTheBoxThatLastHadFocus) {
    Zorvik_n &n = open();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    n.mnu_Pylen_Ekran->trigger(); // the condition box has had the focus since the window's load
    EXPECT_EQ(sheet.Obsho_Pole->text(), n.Text_Un[2]->text());
    EXPECT_TRUE(sheet.Obsho_Pole->isReadOnly());
}

TEST_F(Sheet, FollowsItsWindowsWidthAndHeightWhileTheHeightAllows) {
    start();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    sheet.resize(ui::toPixels(9000), ui::toPixels(6000));
    sheet.Layout_Sheet();
    EXPECT_EQ(ui::geometry(sheet.List_font), QRectF(120, 120, std::floor(0.95 * 9000), 330))
        << "every size in sight";
    EXPECT_EQ(ui::geometry(sheet.Obsho_Pole), QRectF(120, 600, std::floor(0.95 * 9000), 6000 - 4 * 330));
    // Too narrow for every size: the size row scrolls, and the sheet starts below its scroll bar.
    sheet.resize(ui::toPixels(4500), ui::toPixels(1200)); // shorter than four list heights
    sheet.Layout_Sheet();
    const QRectF sizes = ui::geometry(sheet.List_font);
    EXPECT_GT(sizes.height(), 330);
    EXPECT_EQ(ui::geometry(sheet.Obsho_Pole),
              QRectF(120, sizes.bottom() + 150, std::floor(0.95 * 4500), 6000 - 4 * 330));
}

// The sizes stand side by side, every one in sight; a click or an arrow key chooses one.
TEST_F(Sheet, EverySizeIsInSightAndAClickOrAnArrowChoosesIt) {
    config.switchValue(24, 1);
    Zorvik &z = start();
    z.mnu_Fokus->trigger();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    QApplication::processEvents();
    ui::ListBox &sizes = *sheet.List_font;
    for (int i = 0; i < sizes.count(); ++i)
        EXPECT_TRUE(sizes.viewport()->rect().contains(sizes.visualItemRect(sizes.QListWidget::item(i))))
            << sizes.item(i).toStdString();
    QTest::mouseClick(sizes.viewport(), Qt::LeftButton, {},
                      sizes.visualItemRect(sizes.QListWidget::item(7)).center());
    EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), 24);
    const struct {
        Qt::Key key;
        double size;
    } keys[] = {{Qt::Key_Right, 26}, {Qt::Key_Down, 28}, {Qt::Key_Left, 26}, {Qt::Key_Up, 24}};
    for (const auto &k : keys) {
        QTest::keyClick(&sizes, k.key);
        EXPECT_DOUBLE_EQ(sheet.Obsho_Pole->font().pointSizeF(), k.size) << k.key;
    }
    EXPECT_EQ(z.List_Ur[1]->item(4), QStringLiteral("24"));
}

using Overview = TasksTest;

// In Bulgarian text order, numbers by their value: task 2 before task 10.
TEST_F(Overview, ListsLevelsAndTypesInBulgarianTextOrderWithNumbersByValue) {
    config.task(1, 1, 0, 0).task(2, 1, 0, 0).task(3, 2, 0, 0).task(10, 1, 0, 0).task(11, 3, 0, 0);
    config.record(2).Record_Number = 11;
    Zorvik_n &n = open();
    n.mnu_Tip_Wid->trigger();
    Zorvik_Glos &glos = f.run().zorvik_Glos();
    EXPECT_TRUE(glos.isVisible());
    const QStringList levels = itemsOf(*glos.Wremena[3]);
    ASSERT_EQ(levels.size(), 11);
    EXPECT_EQ(levels.mid(0, 4), QStringList({"Сложност 0 за задача 4", "Сложност 0 за задача 5",
                                             "Сложност 0 за задача 6", "Сложност 0 за задача 7"}));
    EXPECT_EQ(levels.mid(6, 5),
              QStringList({"Сложност 1 за задача 1", "Сложност 1 за задача 2", "Сложност 1 за задача 10",
                           "Сложност 2 за задача 3", "Сложност 3 за задача 11"}));
    const QStringList types = itemsOf(*glos.Wremena[5]);
    EXPECT_EQ(types.size(), 11);
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), ui::collatesBefore));
    EXPECT_LT(types.indexOf(QStringLiteral("делимост за задача 2")),
              types.indexOf(QStringLiteral("сумиране за задача 1")));
    EXPECT_EQ(glos.levelOverview()->selectedPosition(), -1);

    n.mnu_Tip_Wid->trigger(); // built again from scratch, not added twice
    EXPECT_EQ(glos.Wremena[3]->count(), 11);
}

// No row is cut in half: each list is its frame and whole rows high.
TEST_F(Overview, ShowsItsRowsWhole) {
    Zorvik_n &n = open();
    n.mnu_Tip_Wid->trigger();
    Zorvik_Glos &glos = f.run().zorvik_Glos();
    QApplication::processEvents();
    for (ui::ListBox *list : {glos.levelOverview(), glos.typeOverview()}) {
        const int row = list->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(list->viewport()->height() % row, 0) << list->objectName().toStdString();
        EXPECT_GE(list->viewport()->height() / row, 2) << "more than one row in sight";
    }
}

// Closing a window that holds lesson data hides it: what the configuration wrote there stays.
TEST_F(Overview, ClosingAWindowKeepsTheConfiguration) {
    config.task(3, 1, 4, 9);
    config.record(1).Record_Number = 12;
    config.record(2).Record_Number = 10;
    Zorvik_n &n = open();
    ::Run &run = f.run();
    n.mnu_Tip_Wid->trigger();
    run.zorvik_Glos().close();
    n.mnu_Pylen_Ekran->trigger();
    run.zorvik_Zad().close();
    QApplication::processEvents();
    EXPECT_EQ(run.zorvik_Glos().Wremena[4]->item(3), QStringLiteral("1")) << "the lesson's own level is 2";
    EXPECT_EQ(run.zorvik_Glos().Wremena[1]->item(3), QStringLiteral("9"));
    EXPECT_EQ(run.zorvik_Zad().Uslowie_L[0].count(), 13);
    EXPECT_EQ(run.zorvik_Zad().Uslowie_L[0].item(0), QStringLiteral("10"));
    selectTask(3, {true});
    EXPECT_DOUBLE_EQ(n.Time_Left, 9) << "the configured limit, level 1";
}

TEST_F(Overview, AllTasksWidensTheListOnceAndKeepsTheTaskOnScreen) {
    config.task(4, 1, 10, 60);
    config.record(1).Record_Number = 15;
    config.record(2).Record_Number = 10;
    Zorvik_n &n = open();
    EXPECT_EQ(n.mnu_All_zadachi->iconText(), QStringLiteral("+ 5 задачи"));
    EXPECT_TRUE(n.mnu_All_zadachi->isEnabled());
    selectTask(4, {true});
    tick(30);
    n.mnu_All_zadachi->trigger();
    EXPECT_EQ(n.taskList()->count(), 15);
    EXPECT_EQ(n.taskList()->selectedPosition(), 3);
    EXPECT_NEAR(n.Time_Left, 57, 1e-9) << "its clock goes on";
    EXPECT_FALSE(n.mnu_All_zadachi->isEnabled());
    EXPECT_EQ(n.mnu_All_zadachi->iconText(), QStringLiteral("+0 задачи"));
    EXPECT_EQ(f.asker.shown.size(), 1u);
}

class Viewer : public TasksTest {
protected:
    Zorvik_Gra &viewer() { return f.run().zorvik_Gra(); }
    QSize viewerPixels() { return viewer().size(); }
    // The viewer's size for a window of width x height twips: as wide, unless its caption needs more to be
    // read whole in the title bar.
    static QSize pixels(double width, double height) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int caption = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Пълен размер на графиката"));
        return QSize(qMax(ui::toPixels(width), caption + Zorvik_Gra::kTitleBarButtons), ui::toPixels(height));
    }
};

TEST_F(Viewer, TheLessonsPictureOpensAtFullSize) {
    config.switchValue(31, 0);
    Zorvik &z = start();
    z.Picture_Ur_Click(); // the topic has no picture
    EXPECT_FALSE(viewer().isVisible());
    z.shownPlan()->select(0); // entry 1: none either
    z.Picture_Ur_Click();
    EXPECT_FALSE(viewer().isVisible());

    z.shownPlan()->setEnabled(true);
    z.shownPlan()->select(1); // entry 2: the flow chart, 4575 x 4635 twips
    z.Picture_Ur_Click();
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewerPixels(), pixels(4675, 4735));
    EXPECT_EQ(viewer().Grafika_G[0].width, 4575);
    EXPECT_EQ(viewer().Grafika_G[0].height, 4635);
    EXPECT_EQ(viewer().display()->imageKey(), viewer().Grafika_G[8].imageKey);
    EXPECT_FALSE(viewer().display()->image().isNull());

    const QPoint place(37, 41); // the user moves it, then closes it: the next view opens there again
    viewer().move(place);
    viewer().close();
    z.Sydyrv_pla_Click(9); // an information entry keeps the picture, and the click enlarges it
    z.Picture_Ur_Click();
    EXPECT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewer().pos(), place);

    z.awtori_Click(1); // the sponsor's picture, 2775 x 2976
    z.Picture_Ur_Click();
    EXPECT_EQ(viewerPixels(), pixels(2875, 3076));
    EXPECT_EQ(viewer().display()->imageKey(), viewer().Grafika_W[2].imageKey);
    z.awtori_Click(3);
    EXPECT_EQ(z.Picture_Ur[0]->imageKey(), viewer().Grafika_W[2].imageKey) << "the picture stays";
}

TEST_F(Viewer, TheTasksWindowsPictureOpensWithItsOwnMargin) {
    config.switchValue(4, 1).task(1, 1, 0, 0).task(2, 1, 0, 0);
    // In the sample, picture 10 (task 2's solution) names the file of picture 9 (the term's): a file of its
    // own tells them apart.
    f.create().zorvik_Gra().Grafika_G[10].imageKey = QStringLiteral("images/G11.jpg");
    Zorvik_n &n = open();
    n.Picture_Un_Click(); // task 1 has no picture
    EXPECT_FALSE(viewer().isVisible());

    n.termList()->select(int(itemsOf(*n.termList()).indexOf(QStringLiteral("алгоритъм на Евклид"))));
    n.Picture_Un_Click(); // 5535 x 5655
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewerPixels(), pixels(5635, 5805));
    EXPECT_EQ(viewer().display()->imageKey(), viewer().Grafika_G[9].imageKey);

    selectTask(2, {true}); // the flow chart of task 2
    n.Picture_Un_Click();
    EXPECT_EQ(viewer().display()->imageKey(), viewer().Grafika_G[8].imageKey);
    tick(2); // out of time: the author's solution and its picture
    ASSERT_EQ(n.Picture_Kind, 2);
    n.Picture_Un_Click();
    EXPECT_EQ(viewer().display()->imageKey(), QStringLiteral("images/G11.jpg"));
}

// A click opens the picture with the button its tooltip names: the lesson window's speaks of the right one
// (the ordinary left click opens it as well), the tasks window's of the left one.
TEST_F(Viewer, APictureOpensWithTheMouseButtonItsTooltipNames) {
    Zorvik &z = start();
    z.shownPlan()->select(1); // the flow chart
    selectTask(2, {true});    // its flow chart too
    const struct {
        ui::PictureBox *box;
        Qt::MouseButton button;
        bool opens;
    } cases[] = {{z.Picture_Ur[0], Qt::RightButton, true},
                 {z.Picture_Ur[0], Qt::LeftButton, true},
                 {z.Picture_Ur[0], Qt::MiddleButton, false},
                 {tasks().Picture_Un[0], Qt::LeftButton, true},
                 {tasks().Picture_Un[0], Qt::RightButton, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString() + " " + std::to_string(c.button));
        ASSERT_FALSE(c.box->image().isNull());
        viewer().hide();
        QTest::mouseClick(c.box, c.button, {}, QPoint(5, 5));
        EXPECT_EQ(viewer().isVisible(), c.opens);
    }
    EXPECT_TRUE(z.Picture_Ur[0]->toolTip().contains(QStringLiteral("десен бутон")));
    EXPECT_TRUE(tasks().Picture_Un[0]->toolTip().contains(QStringLiteral("левия клавиш")));
}

// Only a picture larger than its box in at least one direction is enlarged.
TEST_F(Viewer, APictureThatFitsItsBoxIsNotEnlarged) {
    config.switchValue(4, 1);
    Zorvik &z = start();
    Zorvik_n &n = f.run().zorvik_n();
    const int term = int(itemsOf(*n.termList()).indexOf(QStringLiteral("палиндром"))); // 3015 x 3015
    n.termList()->select(term);
    ASSERT_EQ(n.Picture_Un[0]->imageKey(), viewer().Grafika_G[13].imageKey);
    n.Picture_Un_Click(); // the box is 3300 x 2580: taller than it
    EXPECT_TRUE(viewer().isVisible());
    viewer().close();
    z.client()->resize(ui::toPixels(2 * 11880), ui::toPixels(2 * 8190));
    z.Form_Resize(); // the box is now 6600 x 5160
    n.Picture_Un_Click();
    EXPECT_FALSE(viewer().isVisible());
}

} // namespace
