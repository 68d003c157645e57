#include "appearance/Cwiat.h"
#include "appearance_fixture.h"
#include "tasks/Zorvik_Zad.h"
#include "ui/code_box.h"
#include "ui/colour.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Apply = testing_support::AppearanceTest;

constexpr int32_t kWhite = 16777215, kBlack = 0;

TEST_F(Apply, SavingPutsTheChosenAppearanceOnEveryTargetAndNowhereElse) {
    Zorvik &z = lesson();
    Zorvik_n &n = tasks();
    const int32_t termsBefore = ui::backColour(n.termList()), tasksBefore = ui::foreColour(n.taskList());
    const QFont sheetFont = f.run().zorvik_Zad().Obsho_Pole->font();
    const QFont headingFont = z.Label_U[0]->font();
    n.Text_Un_GotFocus(2); // the focused field's highlight goes too

    Cwiat &c = open();
    mix(0, 10, 20, 30);
    mix(1, 255, 255, 255);
    mix(2, 0, 0, 0);
    mix(3, 40, 50, 60);
    c.List_font[1]->select(6); // 14
    c.List_font[0]->select(0);
    const QString family = c.List_font[0]->item(0);
    c.mnu_zapis->trigger();
    settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(item(1), family);

    const int32_t window = ui::rgb(10, 20, 30), headings = ui::rgb(40, 50, 60);
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    const struct {
        const char *what;
        QWidget *control;
        int32_t colour;
    } backgrounds[] = {
        {"Zorvik", z.client(), window},
        {"Zorvik_n", n.client(), window},
        {"Zorvik_Zad", &sheet, window},
        {"Label_U(1)", z.Label_U[1], window},
        {"Label_U(2)", z.Label_U[2], window},
        {"Picture_Ur(0)", z.Picture_Ur[0], window},
        {"Picture_Un(0)", n.Picture_Un[0], window},
        {"Label_U(0)", z.Label_U[0], headings},
        {"Label_U(3)", z.Label_U[3], headings},
        {"Text_U(0)", z.Text_U[0], kWhite},
        {"Text_U(1)", z.Text_U[1], kWhite},
        {"List_Ur(0)", z.shownPlan(), kWhite},
        {"Obsho_Pole", sheet.Obsho_Pole, kWhite},
    };
    for (const auto &b : backgrounds)
        EXPECT_EQ(ui::backColour(b.control), b.colour) << b.what;
    for (QWidget *fore : {static_cast<QWidget *>(z.Text_U[0]), static_cast<QWidget *>(z.Text_U[1]),
                          static_cast<QWidget *>(z.shownPlan()), static_cast<QWidget *>(sheet.Obsho_Pole)})
        EXPECT_EQ(ui::foreColour(fore), kBlack) << fore->objectName().toStdString();
    for (QWidget *field : {static_cast<QWidget *>(z.Text_U[0]), static_cast<QWidget *>(z.Text_U[1]),
                           static_cast<QWidget *>(z.shownPlan())}) {
        EXPECT_EQ(field->font().family(), family) << field->objectName().toStdString();
        EXPECT_DOUBLE_EQ(field->font().pointSizeF(), 14) << field->objectName().toStdString();
    }
    for (int i = 0; i < 5; ++i) {
        const ui::TextBox *field = n.Text_Un[size_t(i)];
        EXPECT_EQ(ui::backColour(field), kWhite) << i;
        EXPECT_EQ(ui::foreColour(field), kBlack) << i;
        // The answer and the solution are code: the size reaches them, their family stays monospace.
        EXPECT_EQ(field->font().family(), i == 0 || i == 3 ? ui::codeFamilies().first() : family) << i;
        EXPECT_DOUBLE_EQ(field->font().pointSizeF(), 14) << i;
    }

    // The transparent labels keep showing what lies under them.
    EXPECT_FALSE(z.Label_U[1]->autoFillBackground());
    EXPECT_FALSE(z.Label_U[2]->autoFillBackground());
    // Untouched: the term and task lists, the hidden field, the task sheet's and the headings' fonts.
    EXPECT_EQ(ui::backColour(n.termList()), termsBefore);
    EXPECT_EQ(ui::foreColour(n.taskList()), tasksBefore);
    EXPECT_EQ(ui::backColour(n.Text_Un[5]), ui::systemColour(15));
    EXPECT_EQ(sheet.Obsho_Pole->font(), sheetFont);
    EXPECT_EQ(z.Label_U[0]->font(), headingFont);
}

TEST_F(Apply, SavingUntouchedSpreadsTheLessonWindowsAppearanceWithTheSystemTextColourKept) {
    Zorvik &z = lesson();
    open().mnu_zapis->trigger();
    settle();
    // The plan list, made with light grey text, now takes the topic field's platform text colour.
    EXPECT_EQ(ui::foreColour(z.shownPlan()), ui::systemColour(8));
    EXPECT_EQ(z.shownPlan()->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(ui::backColour(z.shownPlan()), 32768);
    EXPECT_EQ(ui::backColour(tasks().client()), 128);
    EXPECT_EQ(ui::foreColour(tasks().Text_Un[3]), ui::systemColour(8));
    EXPECT_DOUBLE_EQ(tasks().Text_Un[3]->font().pointSizeF(), 12);
}

TEST_F(Apply, AClosedTaskSheetStaysHiddenAndTakesTheNewColours) {
    lesson();
    f.run().zorvik_Zad().show();
    f.run().zorvik_Zad().close();
    settle();
    open();
    mix(1, 255, 255, 255);
    dialog->mnu_zapis->trigger();
    settle();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(ui::backColour(sheet.Obsho_Pole), kWhite);
}

// A grab of the lesson window as drawn: the fields are black on white and no trace of the old green is
// left; the plan band under the transparent label still shows its own colour.
TEST_F(Apply, TheLessonWindowIsDrawnBlackOnWhite) {
    Zorvik &z = lesson();
    f.run().start();
    open();
    mix(0, 255, 255, 255);
    mix(1, 255, 255, 255);
    mix(2, 0, 0, 0);
    dialog->mnu_zapis->trigger();
    settle();

    for (QAbstractScrollArea *field :
         std::vector<QAbstractScrollArea *>{z.Text_U[0], z.Text_U[1], z.shownPlan()}) {
        const QImage shot = field->viewport()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const std::string name = field->objectName().toStdString();
        EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white)) << name;
        int darkest = 255, tinted = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor p = shot.pixelColor(x, y);
                darkest = qMin(darkest, qMax(p.red(), qMax(p.green(), p.blue())));
                if (qAbs(p.red() - p.green()) > 8 || qAbs(p.green() - p.blue()) > 8)
                    ++tinted;
            }
        EXPECT_LT(darkest, 64) << name << ": the text is drawn black";
        EXPECT_EQ(tinted, 0) << name << ": only black, white and their blends";
    }

    const QImage area = z.client()->grab().toImage();
    const QRect band = z.Shape_Lenta[2]->geometry();
    ASSERT_TRUE(z.Shape_Lenta[2]->isVisible());
    EXPECT_EQ(area.pixelColor(band.center()), QColor(192, 0, 0));
}

// "Цвят/шрифт" again while the dialog is open writes the font in force into the list; "Запис" then applies
// the font the sample shows, the one the user chose.
TEST_F(Apply, SavingAppliesTheFontTheSampleShows) {
    Zorvik &z = lesson();
    Cwiat &c = open();
    ui::ListBox &fonts = *c.List_font[0];
    c.show();
    QApplication::setActiveWindow(&c);
    const int chosen = fonts.selectedPosition() == 0 ? 1 : 0;
    ASSERT_LT(chosen, fonts.count());
    QListWidgetItem *entry = fonts.QListWidget::item(chosen);
    fonts.scrollToItem(entry);
    QTest::mouseClick(fonts.viewport(), Qt::LeftButton, {}, fonts.visualItemRect(entry).center());
    const QString family = entry->text();
    ASSERT_EQ(c.Text_Cv[0]->font().family(), family);
    open(); // the same dialog, the list recaptured
    ASSERT_EQ(dialog.data(), &c);
    ASSERT_NE(item(1), family);
    c.mnu_zapis->trigger();
    settle();
    EXPECT_EQ(item(1), family);
    EXPECT_EQ(z.Text_U[1]->font().family(), family);
    EXPECT_EQ(tasks().Text_Un[1]->font().family(), family);
}

// The projector example: white fields with coloured text. The fields' scroll bars keep the platform's look
// (drawn as a scroll bar of the same size and position on no window), so that the position in a long text
// stays visible.
TEST_F(Apply, TheFieldsScrollBarsKeepThePlatformsLook) {
    auto drawn = [](QWidget *w) { return w->grab().toImage(); };
    Zorvik &z = lesson();
    Zorvik_n &n = tasks();
    const QString longText = QStringLiteral("ред\r\n").repeated(200);
    z.Text_U[1]->setText(longText);
    n.Text_Un[2]->setText(longText);
    const std::vector<QScrollBar *> bars = {z.Text_U[1]->verticalScrollBar(),
                                            n.Text_Un[2]->verticalScrollBar()};
    auto platformLook = [&](const QScrollBar *bar) {
        QScrollBar plain(bar->orientation());
        plain.resize(bar->size());
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setValue(bar->value());
        return drawn(&plain);
    };
    for (QScrollBar *bar : bars) {
        bar->setValue(bar->maximum() / 3);
        ASSERT_GT(bar->maximum(), 0);
    }
    open();
    mix(1, 255, 255, 255);
    mix(2, 0, 0, 255);
    dialog->mnu_zapis->trigger();
    settle();
    ASSERT_EQ(ui::backColour(z.Text_U[1]), kWhite);
    n.Text_Un_GotFocus(2); // the focus colouring recolours the fields too
    for (QScrollBar *bar : bars) {
        const QImage shown = drawn(bar), platform = platformLook(bar);
        ASSERT_EQ(shown.size(), platform.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixelColor(x, y) != platform.pixelColor(x, y);
        EXPECT_EQ(differing, 0) << bar->parentWidget()->parentWidget()->objectName().toStdString();
    }
}

} // namespace
