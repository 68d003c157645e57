/*
 * Tests for how the lesson's plan is loaded and chosen. The topic is taken from the first plan
 * item, and coded items are sorted by their codes and shown without them. Choosing an entry shows
 * its text from Podtochki, may swap the picture, and starts or resumes its seconds. Switches 17
 * and 18 control locking and resuming. The information menu entries (Sydyrv_pla) show texts from
 * Dopyln_M, and whether they are enabled follows the switches and whether their texts are empty.
 */
#include "content/Zorvik_Dis.h"
#include "content/lookup.h"
#include "lesson/Zorvik.h"
#include "lesson_fixture.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Gra.h"

#include <gtest/gtest.h>

using testing_support::RunFixture;
using testing_support::setSwitches;

namespace {

using PlanTest = testing_support::LessonTest;

// Items with a three-digit code are shown in code order with the code and space removed. The first
// item becomes the topic, and an item without a code ("кратък") is left out.
TEST_F(PlanTest, LoadPlanShowsCodedItemsInCodeOrderWithoutShortOnes) {
    ::Run &run = f.create();
    run.zorvik_Dis().Plan_Zorvik[0] =
        ui::ItemList({"Тема", "003 Трета точка", "кратък", "001 Първа точка", "002 Втора"});
    run.zorvik_Gra().Spi_GR[3].setItem(0, "8");
    f.start();
    EXPECT_EQ(testing_support::itemsOf(*lesson().shownPlan()),
              QStringList({"Първа точка", "Втора", "Трета точка"}));
    EXPECT_EQ(lesson().Text_U[0]->text(), QStringLiteral("Тема"));
    // Plan_Points counts the topic and the three coded items, but not the dropped one.
    EXPECT_EQ(lesson().Plan_Points, 4);
    EXPECT_EQ(lesson().Picture_No, 8);
    EXPECT_EQ(lesson().Picture_Source, 1);
    EXPECT_EQ(lesson().Picture_Ur[0]->imageKey(), run.zorvik_Gra().Grafika_G[8].imageKey);
    EXPECT_FALSE(lesson().Picture_Ur[0]->image().isNull());
}

TEST_F(PlanTest, TheSampleStartsWithTheTopicAndNoPicture) {
    f.start();
    EXPECT_EQ(
        testing_support::itemsOf(*lesson().shownPlan()),
        QStringList({"1. Цикли с условия", "2. Оператор за цикъл с предусловие while", "3. Приложение"}));
    EXPECT_EQ(lesson().Text_U[0]->text(), QStringLiteral("Цикъл с предусловие while"));
    EXPECT_TRUE(lesson().Picture_Ur[0]->image().isNull());
    EXPECT_EQ(lesson().Picture_Source, 0);
}

TEST(PlanLookup, TheLastItemEndingWithTheTitleWins) {
    const ui::ItemList plan({"Тема", "001 1. Цикли", "002 2. Оператор", "003 11. Цикли"});
    // "11. Цикли" also ends with "1. Цикли", and as the later match at position 3 it wins over
    // position 1.
    EXPECT_EQ(content::planItemFor(plan, QStringLiteral("1. Цикли")), 3);
    EXPECT_EQ(content::planItemFor(plan, QStringLiteral("2. Оператор")), 2);
    EXPECT_EQ(content::planItemFor(plan, QStringLiteral("Тема")), 0);
    EXPECT_EQ(content::planItemFor(plan, QStringLiteral("няма")), -1);
}

TEST_F(PlanTest, ChoosingAnEntryShowsItsTextAndPictureAndStartsItsTime) {
    startWith({{17, 1}});
    ::Run &run = f.run();
    choose(2);
    EXPECT_EQ(lesson().Text_U[1]->text(), run.zorvik_Dis().Podtochki[2]);
    EXPECT_EQ(lesson().Picture_No, 8);
    EXPECT_EQ(lesson().Picture_Source, 1);
    EXPECT_EQ(lesson().Picture_Ur[0]->imageKey(), run.zorvik_Gra().Grafika_G[8].imageKey);
    // Point_Seconds[0] holds the chosen entry's number (2), and slot 2 holds that entry's 12
    // seconds, which are copied to the bar.
    EXPECT_EQ(lesson().Point_Seconds[0], 2);
    EXPECT_EQ(lesson().Point_Seconds[2], 12);
    EXPECT_EQ(lesson().Band_Seconds, 12);
    EXPECT_TRUE(lesson().shownPlan()->isEnabled());

    choose(1); // no picture of its own: the box is emptied, the source stays
    EXPECT_EQ(lesson().Text_U[1]->text(), run.zorvik_Dis().Podtochki[1]);
    EXPECT_TRUE(lesson().Picture_Ur[0]->image().isNull());
    EXPECT_EQ(lesson().Picture_Source, 1);
}

TEST_F(PlanTest, SwitchSeventeenOffLocksTheListAfterAChoice) {
    startWith({});
    choose(1);
    EXPECT_FALSE(lesson().shownPlan()->isEnabled());
}

// Fifty ticks use up 5 of entry 2's 12 seconds. When the entry is chosen again, switch 18 on
// resumes at 7 and switch 18 off restarts at 12.
TEST_F(PlanTest, SwitchEighteenRestartsOrResumesAnEntrysTime) {
    for (int resume : {0, 1}) {
        RunFixture fresh;
        setSwitches(fresh.create(), {{10, 1}, {17, 1}, {18, resume}});
        Zorvik &z = fresh.start().zorvik();
        z.shownPlan()->select(1);
        for (int i = 0; i < 50; ++i)
            z.Timer1_Timer();
        z.shownPlan()->select(0);
        z.shownPlan()->select(1);
        EXPECT_EQ(z.Point_Seconds[2], resume ? 7 : 12) << "switch 18 = " << resume;
        EXPECT_EQ(z.Band_Seconds, resume ? 7 : 12);
    }
}

TEST_F(PlanTest, AnEntryWhoseTimeHasRunOutShowsItsTextOnly) {
    startWith({{17, 1}});
    ::Run &run = f.run();
    choose(1);
    seconds(10); // entry 1 has 10 seconds
    ASSERT_EQ(lesson().Point_Done[1], 1);
    choose(2);
    const int16_t band = lesson().Band_Seconds;
    choose(1);
    EXPECT_EQ(lesson().Text_U[1]->text(), run.zorvik_Dis().Podtochki[1]);
    // An entry that has run out leaves the bar's seconds as they were and does not start its time
    // again.
    EXPECT_EQ(lesson().Band_Seconds, band);
    EXPECT_EQ(lesson().Point_Seconds[1], 0);
}

// With material withheld, the list is disabled and choose() has no effect: the warning text stays
// and no entry number is recorded.
TEST_F(PlanTest, WithheldMaterialIgnoresAChoice) {
    f.start(); // no configuration: every switch off
    EXPECT_FALSE(lesson().shownPlan()->isEnabled());
    EXPECT_EQ(lesson().Text_U[1]->text(), QStringLiteral("Достъпът до учебния материал е забранен!"));
    choose(2);
    EXPECT_EQ(lesson().Text_U[1]->text(), QStringLiteral("Достъпът до учебния материал е забранен!"));
    EXPECT_EQ(lesson().Point_Seconds[0], 0);
}

TEST_F(PlanTest, InformationEntriesShowTheirTextAndKeepThePicture) {
    startWith({{17, 1}});
    ::Run &run = f.run();
    choose(2);
    const QString picture = lesson().Picture_Ur[0]->imageKey();
    lesson().Sydyrv_pla_Click(9);
    EXPECT_EQ(lesson().Text_U[1]->text(), run.zorvik_Dis().Dopyln_M[9]);
    EXPECT_EQ(lesson().Picture_Ur[0]->imageKey(), picture);
    EXPECT_EQ(lesson().Picture_No, 8);
    EXPECT_EQ(lesson().Point_Seconds[0], 2); // the running entry goes on
    EXPECT_EQ(lesson().shownPlan()->selectedPosition(), 1);
}

// Each case starts with switches 1 to 40 all at 1, then applies its overrides, and may also empty
// one Dopyln_M text. It lists the information entries (1 to 9) that must end up disabled. A value
// of -1 for switch 19 disables the same entries as 0.
TEST(InformationEntries, EnabledAsTheSwitchesAndTextsSay) {
    const struct {
        std::vector<std::pair<int, int>> off;
        int emptyText;
        std::vector<int> disabled;
    } cases[] = {
        {{}, 0, {}},
        {{{9, 0}}, 0, {1}},
        {{{19, 0}}, 0, {3, 5}},
        {{{21, 0}}, 0, {5, 7}},
        {{{20, 0}, {23, 0}}, 0, {4, 6, 7, 9}},
        {{{22, 0}}, 0, {6, 8}},
        {{{19, -1}}, 0, {3, 5}},
        {{}, 2, {2}},
    };
    for (const auto &c : cases) {
        RunFixture f;
        ::Run &run = f.create();
        std::vector<std::pair<int, int>> switches;
        for (int k = 1; k <= 40; ++k)
            switches.push_back({k, 1});
        for (const auto &o : c.off)
            switches[size_t(o.first - 1)].second = o.second;
        setSwitches(run, switches);
        if (c.emptyText)
            run.zorvik_Dis().Dopyln_M[size_t(c.emptyText)].clear();
        f.start();
        for (int i = 1; i <= 9; ++i) {
            const bool disabled = std::count(c.disabled.begin(), c.disabled.end(), i) > 0;
            EXPECT_EQ(run.zorvik().Sydyrv_pla[size_t(i)]->isEnabled(), !disabled)
                << "entry " << i << ", case with " << c.disabled.size() << " disabled";
        }
    }
}

} // namespace
