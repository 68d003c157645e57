/*
 * Tests the appearance dialog Cwiat through the AppearanceTest fixture, whose open, mix, slide,
 * item and settle helpers drive it while `dialog` tracks the open instance. The captured
 * appearance is a list of 19 items: item 1 holds the font family, item 2 the size, and each of the
 * four elements takes four items (its colour, then red, green and blue). Element 0 uses items 3–6,
 * element 1 items 7–10, element 2 items 11–14 and element 3 items 15–18. The tests check the
 * layout, how a colour splits into bytes and reads out, how slider moves write into the list and
 * preview only inside the dialog, font and size choices, and closing with or without saving.
 */
#include "appearance/Cwiat.h"
#include "appearance_fixture.h"
#include "tasks/Zorvik_Zad.h"
#include "ui/colour.h"
#include "ui/items.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::itemsOf;

namespace {

using Dialog = testing_support::AppearanceTest;

// The read-out caption's prefix. A blank follows it for a non-negative colour and a minus sign for
// a negative one, then the decimal value, "/H" and the hexadecimal value.
const QString kReadOut = QStringLiteral("Цвят в 10/16-тичен код =");

// What the user meets on opening: every control inside the dialog, none covering another (a pixel of
// touching aside), every label's caption whole at its font, and each option and slider saying what it
// sets, an option as its label does.
TEST_F(Dialog, EveryControlShowsWholeAndSaysWhatItSets) {
    Cwiat &c = open();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Формиране на цвят/избор на шрифт"));
    const QRectF inside(QPointF(0, 0), c.innerSize());
    std::vector<QWidget *> controls;
    // Keeps visible widgets named like a control, e.g. "Slider1" or "Option1(2)", that sit two
    // levels below the dialog.
    for (QWidget *w : c.findChildren<QWidget *>())
        if (!w->isHidden() &&
            w->objectName().contains(QRegularExpression(QStringLiteral("^\\w+(\\(\\d+\\))?$"))) &&
            w->parentWidget() && w->parentWidget()->parentWidget() == &c)
            controls.push_back(w);
    ASSERT_GE(controls.size(), 22u);
    // ui::geometry measures in twips; two controls may overlap by at most one pixel's width or
    // height.
    constexpr double kPixel = 15; // twips
    for (size_t i = 0; i < controls.size(); ++i) {
        const QRectF place = ui::geometry(controls[i]);
        const std::string name = controls[i]->objectName().toStdString();
        EXPECT_TRUE(inside.contains(place)) << name;
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRectF both = place.intersected(ui::geometry(controls[j]));
            EXPECT_TRUE(both.width() <= kPixel || both.height() <= kPixel)
                << name << " and " << controls[j]->objectName().toStdString();
        }
        if (auto *label = qobject_cast<QLabel *>(controls[i]))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
    }
    for (int i = 0; i < 4; ++i) {
        const QString option = c.Option1[size_t(i)]->toolTip().trimmed();
        EXPECT_FALSE(option.isEmpty()) << "Option1(" << i << ")";
        // Option1(i) must share its tooltip with Label_Cv(5 + i), e.g. Option1(3) with
        // Label_Cv(8).
        EXPECT_EQ(option, c.Label_Cv[size_t(5 + i)]->toolTip().trimmed()) << "Option1(" << i << ")";
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(c.Slider1[size_t(i)]->toolTip().trimmed().isEmpty()) << "Slider1(" << i << ")";
        EXPECT_EQ(c.Slider1[size_t(i)]->minimum(), 0);
        EXPECT_EQ(c.Slider1[size_t(i)]->maximum(), 255);
    }
    EXPECT_EQ(itemsOf(*c.List_font[1]).last(), QStringLiteral("40")) << "sizes up to 40, for a projector";

    QStringList menus;
    // Only visible menu actions are compared; mnu_Danni is checked separately, as present but
    // disabled.
    for (QAction *a : c.menus()->actions())
        if (a->isVisible())
            menus << a->text();
    EXPECT_EQ(menus, QStringList({"Запис", "Отказ"}));
    EXPECT_FALSE(c.mnu_Danni->isEnabled());
}

TEST_F(Dialog, OpensOnTheStartAppearanceWithTheSystemTextColourSplit) {
    // The list holds something else before the opening: what the dialog shows is what it captured.
    for (int k = 1; k <= 18; ++k)
        appearance().setItem(k, QStringLiteral("1"));
    Cwiat &c = open();
    EXPECT_TRUE(c.isVisible());
    // Red is the lowest byte. 128 is red 128 (element 0), 32768 = 0x8000 is green 128 (element 1),
    // and 192 is red 192 (element 3). Their component items follow each colour.
    EXPECT_EQ(itemsOf(appearance()),
              QStringList({"всичко това е за управление на цветове", "Times New Roman", "12", "128", "128",
                           "0", "0", "32768", "0", "128", "0", QString::number(ui::systemColour(8)), "8", "0",
                           "0", "192", "192", "0", "0"}));
    EXPECT_TRUE(c.Option1[0]->isChecked());
    EXPECT_EQ(c.Current_Element, 0);
    EXPECT_EQ(c.Slider1[0]->value(), 128);
    EXPECT_EQ(c.Slider1[1]->value(), 0);
    EXPECT_EQ(c.Slider1[2]->value(), 0);
    // Positioning the sliders is not a movement: the captions stay as they were made.
    EXPECT_EQ(c.Label_ST[0]->text(), QStringLiteral("R"));
    EXPECT_EQ(c.Label_ST[2]->text(), QStringLiteral("B"));
    EXPECT_EQ(c.Label_Cv[3]->text(), QStringLiteral("Цвят"));

    EXPECT_EQ(ui::backColour(c.picColor), 128);
    // One background per element: Option1(i) previews element i's colour.
    const int32_t options[4] = {128, 32768, ui::systemColour(8), 192};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui::backColour(c.Option1[size_t(i)]), options[i]) << i;
    // Drawn round the indicator, which stays as it is.
    const QImage option = c.Option1[1]->grab().toImage();
    // The top-right corner carries element 1's colour, 32768 = green 128, while the centre, where
    // the indicator is drawn, does not.
    EXPECT_EQ(option.pixelColor(option.width() - 1, 0), QColor(0, 128, 0));
    EXPECT_NE(option.pixelColor(option.width() / 2, option.height() / 2), QColor(0, 128, 0));
    EXPECT_EQ(ui::backColour(c.Text_Cv[0]), 32768);
    EXPECT_EQ(ui::foreColour(c.Text_Cv[0]), ui::systemColour(8));
    // The system colour reaches the palette as the platform's text colour.
    EXPECT_EQ(c.Text_Cv[0]->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Active, QPalette::Text));

    EXPECT_EQ(c.List_font[1]->item(c.List_font[1]->selectedPosition()), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(c.Text_Cv[0]->font().pointSizeF(), 12);
    const int chosen = c.List_font[0]->selectedPosition();
    // The list has no selection (-1) when no family of exactly that name is installed.
    if (chosen >= 0) // only where the screen has a font of that very name
        EXPECT_EQ(c.List_font[0]->item(chosen), QStringLiteral("Times New Roman"));
}

TEST_F(Dialog, SplitsAColourIntoItsLowThreeBytes) {
    Cwiat &c = open();
    const struct {
        int32_t colour;
        uint8_t red, green, blue;
    } cases[] = {
        {int32_t(0x80000008u), 8, 0, 0},   {int32_t(0x8000000Fu), 15, 0, 0}, {0, 0, 0, 0},
        {16777215, 255, 255, 255},         {0x00123456, 0x56, 0x34, 0x12},   {-1, 255, 255, 255},
        {int32_t(0x7F0000FFu), 255, 0, 0},
    };
    for (const auto &k : cases) {
        c.cwetowe_RGB(k.colour);
        EXPECT_EQ(c.Red_Part, k.red) << k.colour;
        EXPECT_EQ(c.Green_Part, k.green) << k.colour;
        EXPECT_EQ(c.Blue_Part, k.blue) << k.colour;
    }
}

TEST_F(Dialog, ASystemColourIsEditedFromItsLowBytesAndReplacedByTheFirstMovement) {
    Cwiat &c = open();
    const QString system = QString::number(ui::systemColour(8));
    c.Option1[2]->click();
    EXPECT_EQ(c.Current_Element, 2);
    EXPECT_EQ(c.Slider1[0]->value(), 8);
    EXPECT_EQ(c.Slider1[1]->value(), 0);
    // The read-out shows the colour rebuilt from the split bytes, 8, not the system value held in
    // item 11.
    EXPECT_EQ(c.Label_Cv[3]->text(), kReadOut + QStringLiteral(" 8 /H8"));
    EXPECT_EQ(item(11), system); // choosing the element writes nothing

    // Red 9 gives rgb(9, 0, 0) = 9, which replaces the system value in item 11. Element 2 previews
    // as the sample's text colour.
    slide(0, 9);
    EXPECT_EQ(item(11), QStringLiteral("9"));
    EXPECT_EQ(item(12), QStringLiteral("9"));
    EXPECT_EQ(ui::foreColour(c.Text_Cv[0]), 9);
    EXPECT_EQ(ui::backColour(c.Option1[2]), 9);
}

TEST_F(Dialog, MovingASliderEditsTheChosenElementAndPreviewsItOnlyInTheDialog) {
    Cwiat &c = open();
    c.Option1[1]->click();
    // Element 1 before the move is 32768, i.e. components 0, 128, 0. Blue 255 makes 255 × 65536 +
    // 32768 = 16744448.
    EXPECT_EQ(itemsOf(appearance()).mid(7, 4), QStringList({"32768", "0", "128", "0"}));
    slide(2, 255);
    const int32_t mixed = ui::rgb(0, 128, 255);
    EXPECT_EQ(itemsOf(appearance()).mid(7, 4), QStringList({QString::number(mixed), "0", "128", "255"}));
    EXPECT_EQ(c.Current_Colour, mixed);
    EXPECT_EQ(ui::backColour(c.Text_Cv[0]), mixed);
    EXPECT_EQ(ui::backColour(c.Option1[1]), mixed);
    EXPECT_EQ(ui::backColour(c.picColor), mixed);
    EXPECT_EQ(c.Label_ST[1]->text(), QStringLiteral("128"));
    EXPECT_EQ(c.Label_ST[2]->text(), QStringLiteral("255"));
    // The other elements and the other windows are untouched.
    EXPECT_EQ(item(3), QStringLiteral("128"));
    // The dialog's own background keeps system colour 15 while element 1 moves; the lesson and
    // tasks fields keep 32768.
    EXPECT_EQ(ui::backColour(c.client()), ui::systemColour(15));
    EXPECT_EQ(ui::backColour(lesson().Text_U[0]), 32768);
    EXPECT_EQ(ui::backColour(tasks().Text_Un[0]), 32768);

    // Element 0 previews on the dialog's own background.
    mix(0, 1, 2, 3);
    EXPECT_EQ(ui::backColour(c.client()), ui::rgb(1, 2, 3));
    EXPECT_EQ(item(3), QString::number(ui::rgb(1, 2, 3)));
    EXPECT_EQ(ui::backColour(lesson().client()), 128);
}

TEST_F(Dialog, ReadOutInDecimalAndCapitalHexadecimal) {
    Cwiat &c = open();
    const struct {
        int red, green, blue;
        const char *shown;
    } cases[] = {
        {0, 0, 0, " 0 /H0"},
        {255, 255, 255, " 16777215 /HFFFFFF"},
        {128, 128, 128, " 8421504 /H808080"},
        {10, 0, 171, " 11206666 /HAB000A"},
    };
    for (const auto &k : cases) {
        mix(3, k.red, k.green, k.blue);
        EXPECT_EQ(c.Label_Cv[3]->text(), kReadOut + QString::fromUtf8(k.shown));
        EXPECT_EQ(c.Label_ST[0]->text(), QString::number(k.red));
    }
    // 0x80000008 read as a signed 32-bit value is -2147483640; the hex shows the same bits
    // unsigned.
    c.Current_Colour = ui::systemColour(8); // a negative value: a minus sign instead of the blank
    c.Otdelni_Update();
    EXPECT_EQ(c.Label_Cv[3]->text(), kReadOut + QStringLiteral("-2147483640 /H80000008"));
}

TEST_F(Dialog, UserInputReachesTheHandlers) {
    Cwiat &c = open();
    // Element 3 is 192, 0, 0. Right arrow raises green to 1, so item 15 becomes 192 + 256 = 448,
    // and End takes green to the slider's maximum, 255.
    QTest::mouseClick(c.Option1[3], Qt::LeftButton);
    EXPECT_EQ(c.Current_Element, 3);
    EXPECT_EQ(c.Slider1[0]->value(), 192);
    QTest::keyClick(c.Slider1[1], Qt::Key_Right);
    EXPECT_EQ(item(17), QStringLiteral("1"));
    EXPECT_EQ(item(15), QString::number(ui::rgb(192, 1, 0)));
    QTest::keyClick(c.Slider1[1], Qt::Key_End);
    EXPECT_EQ(item(17), QStringLiteral("255"));
}

TEST_F(Dialog, FontAndSizeChoicesGoToTheSampleAndTheList) {
    Cwiat &c = open();
    ui::ListBox &sizes = *c.List_font[1];
    // Size entry 6 is "14". Item 2 takes the size and item 1 the family, and each choice keeps the
    // other part of the sample's font.
    sizes.select(6);
    EXPECT_EQ(item(2), QStringLiteral("14"));
    EXPECT_DOUBLE_EQ(c.Text_Cv[0]->font().pointSizeF(), 14);

    ui::ListBox &fonts = *c.List_font[0];
    ASSERT_GT(fonts.count(), 1);
    fonts.select(1);
    EXPECT_EQ(item(1), fonts.item(1));
    EXPECT_EQ(c.Text_Cv[0]->font().family(), fonts.item(1));
    EXPECT_DOUBLE_EQ(c.Text_Cv[0]->font().pointSizeF(), 14); // the size stays
}

TEST_F(Dialog, TheFontListHoldsTheScreensFontsSortedAndSelectsTheCurrentOne) {
    // Each family once, by its plain name: "C059 [urw]" and "C059 [UKWN]" are "C059".
    QStringList screen;
    // Private families are left out and a " [foundry]" suffix is cut off; removeDuplicates then
    // leaves each plain name once.
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            screen << family.section(QStringLiteral(" ["), 0, 0);
    screen.removeDuplicates();
    ASSERT_FALSE(screen.isEmpty());
    // The last family is set on the lesson field with size 15, which is not a listed size. The
    // size list therefore has no selection, while the sample and item 2 still carry 15.
    const QString current = screen.last();
    QFont font = lesson().Text_U[0]->font();
    font.setFamily(current);
    font.setPointSizeF(15); // not one of the listed sizes
    lesson().Text_U[0]->setFont(font);

    Cwiat &c = open();
    const QStringList listed = itemsOf(*c.List_font[0]);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(screen.begin(), screen.end()));
    EXPECT_EQ(listed.size(), screen.size()) << "each once";
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), ui::collatesBefore));
    EXPECT_EQ(c.List_font[0]->item(c.List_font[0]->selectedPosition()), current);
    EXPECT_EQ(c.Text_Cv[0]->font().family(), current);
    EXPECT_EQ(c.List_font[1]->selectedPosition(), -1);
    EXPECT_DOUBLE_EQ(c.Text_Cv[0]->font().pointSizeF(), 15);
    EXPECT_EQ(item(1), current);
    EXPECT_EQ(item(2), QStringLiteral("15"));
}

// Every family name is read whole in the list's width: a long one goes on two lines.
TEST_F(Dialog, TheFontListShowsEveryNameWholeWithoutScrollingSideways) {
    Cwiat &c = open();
    c.show();
    QApplication::processEvents();
    ui::ListBox &fonts = *c.List_font[0];
    const int width = fonts.viewport()->width();
    EXPECT_EQ(fonts.horizontalScrollBar()->maximum(), 0);
    for (int i = 0; i < fonts.count(); ++i) {
        const QListWidgetItem *entry = fonts.QListWidget::item(i);
        const QRect shown = fonts.visualItemRect(entry);
        EXPECT_LE(shown.right(), width) << entry->text().toStdString();
        const QFontMetrics &metrics = fonts.fontMetrics();
        // Counts the lines a name wraps into at the item's width less 6 pixels, rounded from
        // height over line spacing. The item must be at least that many font heights tall.
        const int lines = qRound(
            double(metrics.boundingRect(QRect(0, 0, shown.width() - 6, 1000), Qt::TextWordWrap, entry->text())
                       .height()) /
            metrics.lineSpacing());
        EXPECT_GE(shown.height(), lines * metrics.height()) << entry->text().toStdString();
    }
}

// "Отказ" and the close box discard the dialog and apply nothing; the list goes back to what it held at
// opening, so that the tasks window's focus colouring, which reads it, shows the appearance in force, not
// the abandoned edits.
class ClosingWithoutSaving : public testing_support::AppearanceTest,
                             public ::testing::WithParamInterface<bool> {};

// The parameter chooses the close box (true) or the Отказ menu (false); both must end with the
// list as captured at opening.
TEST_P(ClosingWithoutSaving, AppliesNothingAndRestoresTheList) {
    Cwiat &c = open();
    const QStringList opened = itemsOf(appearance());
    mix(2, 255, 0, 0);
    mix(1, 0, 0, 255);
    c.List_font[1]->select(0);
    // Before closing the list holds the edit: red 255 alone is rgb(255, 0, 0) = 255.
    EXPECT_EQ(item(11), QString::number(ui::rgb(255, 0, 0)));
    if (GetParam())
        EXPECT_TRUE(testing_support::closeFromWindowManager(&c)); // the close box
    else
        c.mnu_Otkaz->trigger();
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(itemsOf(appearance()), opened);

    // A click into the answer field colours the other fields from the list.
    Zorvik_n &n = tasks();
    n.show();
    QApplication::setActiveWindow(&n);
    QTest::mouseClick(n.Text_Un[0]->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(n.Text_Un[0]->hasFocus());
    EXPECT_EQ(n.Focus_Box, 0);
    // 32768 is element 1's colour at opening, not the abandoned blue of mix(1, 0, 0, 255).
    EXPECT_EQ(ui::backColour(n.Text_Un[1]), 32768);
    n.hide();
    // The lesson fields keep their colours and size 12, although size entry 0 was chosen.
    EXPECT_EQ(ui::foreColour(lesson().Text_U[1]), ui::systemColour(8));
    EXPECT_EQ(ui::backColour(lesson().Text_U[1]), 32768);
    EXPECT_DOUBLE_EQ(lesson().Text_U[1]->font().pointSizeF(), 12);
}

// Names the instances Otkaz (false) and CloseBox (true).
INSTANTIATE_TEST_SUITE_P(Dialog, ClosingWithoutSaving, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "CloseBox" : "Otkaz"; });

TEST_F(Dialog, ReopeningStartsAgainFromElementZero) {
    open().Option1[2]->click();
    dialog->mnu_Otkaz->trigger();
    settle();
    ASSERT_TRUE(dialog.isNull());
    Cwiat &second = open();
    // A new dialog after Отказ starts on element 0: its sliders show element 0's 128, 0, 0 and the
    // red caption is the letter R again.
    EXPECT_TRUE(second.Option1[0]->isChecked());
    EXPECT_EQ(second.Current_Element, 0);
    EXPECT_EQ(second.Slider1[0]->value(), 128);
    EXPECT_EQ(second.Label_ST[0]->text(), QStringLiteral("R"));
}

TEST_F(Dialog, OpeningWhileOpenKeepsTheDialogAndRecapturesTheAppearance) {
    Cwiat &c = open();
    mix(0, 1, 2, 3);
    open();
    EXPECT_EQ(dialog.data(), &c);
    EXPECT_EQ(c.Current_Element, 0);
    EXPECT_EQ(item(3), QStringLiteral("128")); // the colour in force again
    EXPECT_EQ(item(4), QStringLiteral("1"));   // components are the dialog's business
    // Slider 0 follows item 4, the component left at 1, not the recaptured colour 128.
    EXPECT_EQ(c.Slider1[0]->value(), 1);
}

} // namespace
