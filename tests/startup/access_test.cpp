/*
 * Checks how the configuration file's switches and record numbers decide what the lesson and tasks
 * windows allow at start-up. It also checks how a folder that cannot be written greys saving out.
 * StartedWith writes a TARVO.UFG made by ConfigBuilder into its RunFixture's folder, starts the
 * run and processes pending events, so every probe sees the windows after start-up has settled.
 * The access table builds two runs per switch: one from the builder's defaults and one with that
 * switch at 0. The read-only and permission tests build their own fixture, since the folder must
 * change between writing the file and starting.
 */
#include "as_user.h"
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

using testing_support::asUserNotRoot;
using testing_support::ConfigBuilder;
using testing_support::RunFixture;
using testing_support::SmallRamDisk;

namespace {

// The whole start-up of the real windows with a configuration file in the working folder.
struct StartedWith {
    // The file is written before start(), because start-up reads it from the working folder.
    explicit StartedWith(const ConfigBuilder &c) {
        f.writeFile(QStringLiteral("TARVO.UFG"), c.bytes());
        f.start().start();
        QApplication::processEvents();
    }
    Zorvik &lesson() { return f.run().zorvik(); }
    Zorvik_n &tasks() { return f.run().zorvik_n(); }
    RunFixture f;
};

// What each switch withholds when it is off (every other switch on), and allows when on.
TEST(AccessRights, EachSwitchWithholdsItsFeature) {
    using Check = std::function<bool(StartedWith &)>; // true when the feature is available
    // Each case pairs a switch number with a probe that answers whether its feature can be
    // reached, judged by enabled, hidden or visible state.
    const struct {
        int k;
        Check available;
    } cases[] = {
        {1, [](StartedWith &s) { return s.tasks().taskList()->isEnabled(); }},
        {3, [](StartedWith &s) { return !s.tasks().Chasownik_Label[0]->isHidden(); }},
        {4, [](StartedWith &s) { return s.tasks().termList()->isEnabled(); }},
        {7, [](StartedWith &s) { return s.lesson().mnu_Cwqt->isEnabled(); }},
        {8, [](StartedWith &s) { return s.f.run().zorvik_Glos().levelOverview()->isEnabled(); }},
        {26, [](StartedWith &s) { return s.f.run().zorvik_Glos().typeOverview()->isEnabled(); }},
        {10, [](StartedWith &s) { return s.lesson().shownPlan()->isEnabled(); }},
        {11, [](StartedWith &s) { return s.tasks().mnu_ZapReshen[2]->isEnabled(); }},
        {13,
         [](StartedWith &s) {
             // Switch 13 counts as on only when both bars are shown; with it off, a single hidden
             // bar is enough for the check to hold.
             return !s.lesson().Shape_Lenta[0]->isHidden() && !s.lesson().Shape_Lenta[1]->isHidden();
         }},
        {15,
         [](StartedWith &s) {
             // On needs the entry both visible and enabled; off is met when either is missing.
             return s.tasks().mnu_ZapReshen[1]->isVisible() && s.tasks().mnu_ZapReshen[1]->isEnabled();
         }},
        {16, [](StartedWith &s) { return s.lesson().mnu_Wyprosi->isEnabled(); }},
        {24,
         [](StartedWith &s) {
             // Switch 24 governs an entry in each window: on needs both enabled, off is met when
             // either is disabled.
             return s.lesson().mnu_Fokus->isEnabled() && s.tasks().mnu_Pylen_Ekran->isEnabled();
         }},
    };
    // Fresh runs in every iteration keep one switch's change from leaking into the next case.
    for (const auto &c : cases) {
        StartedWith on{ConfigBuilder()};
        EXPECT_TRUE(c.available(on)) << "switch " << c.k << " on";
        // Only switch k differs from the default builder, so a failure points at that switch
        // alone.
        StartedWith off{ConfigBuilder().switchValue(c.k, 0)};
        EXPECT_FALSE(c.available(off)) << "switch " << c.k << " off";
    }
}

TEST(AccessRights, DictionaryAndMaterialShowTheirRefusals) {
    // Switch 4 at 0 and switch 10 at 2 put refusal texts into the dictionary and material boxes in
    // place of their content.
    StartedWith s{ConfigBuilder().switchValue(4, 0).switchValue(10, 2)};
    EXPECT_EQ(s.tasks().Text_Un[1]->text(), QStringLiteral("Достъпът до речника е забранен!"));
    EXPECT_EQ(s.lesson().Text_U[1]->text(), QStringLiteral("Достъпът до учебния материал е забранен!"));
}

TEST(AccessRights, AllowedDictionarySelectsTheTermLastChosen) {
    StartedWith s{ConfigBuilder()};
    EXPECT_EQ(s.tasks().termList()->selectedPosition(), 0);
    // With default switches the term list has one entry fewer than glos_All[0] holds.
    EXPECT_EQ(s.tasks().termList()->count(), s.f.run().zorvik_Glos().glos_All[0].count() - 1);
    EXPECT_EQ(s.lesson().Text_U[1]->text(),
              QStringLiteral("Съдържание на избраната точка/подточка от урока"));
}

TEST(AccessRights, MoreTasksButtonAtStart) {
    const struct {
        int16_t switch14;
        int32_t kept, offered;
        bool enabled;
    } cases[] = {
        {1, 25, 25, true}, {0, 25, 25, false}, {2, 25, 25, false}, {0, 25, 10, true}, {-1, 10, 9, true}};
    for (const auto &c : cases) {
        ConfigBuilder b;
        b.switchValue(14, c.switch14);
        b.record(1).Record_Number = c.kept;
        b.record(2).Record_Number = c.offered;
        StartedWith s{b};
        EXPECT_EQ(s.tasks().mnu_All_zadachi->isEnabled(), c.enabled) << c.switch14 << " " << c.offered;
    }
}

// A read-only mount (a CD or DVD, a disk mounted read-only) greys "Запис" out, whatever kind of drive holds
// the folder, and the student is told why once, on the way into the tasks window.
TEST(AccessRights, AReadOnlyMountGreysSavingOut) {
    RunFixture f;
    // Mounting a RAM disk over the fixture's folder needs root, so without it the test is skipped,
    // not failed.
    SmallRamDisk disk(QFile::encodeName(f.path(QString())), "64k");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a RAM disk needs root";
    f.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().bytes());
    // The file goes in while the disk is writable; the mount turns read-only before start-up, so
    // start-up finds the file but cannot write.
    ASSERT_TRUE(disk.makeReadOnly());
    Zorvik &lesson = f.start().zorvik();
    lesson.mnu_Wyprosi->trigger();
    EXPECT_FALSE(f.run().zorvik_n().zap_resheshenie->isEnabled());
    f.run().zorvik_n().mnu_IzhodN->trigger();
    // Entering, leaving and entering the tasks window again proves the message comes on the first
    // entry only.
    lesson.mnu_Wyprosi->trigger();
    ASSERT_EQ(f.asker.shown.size(), 1u) << "told once";
    EXPECT_EQ(f.asker.shown[0].text, QStringLiteral("Задачите и отговорите не могат да бъдат записани "
                                                    "в папката на урока: дискът е само за четене.\r\n"
                                                    "Менюто „Запис“ е изключено."));
}

// A folder without the permission to write, as a student who is not its owner meets it.
TEST(AccessRights, AFolderWithoutPermissionGreysSavingOut) {
    // The body runs as an ordinary user, because root writes a folder whatever its permissions;
    // failures come back as text, empty when all held, and the outer EXPECT checks it.
    const std::string failed = asUserNotRoot([]() -> std::string {
        RunFixture f;
        f.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().bytes());
        // Owner read and execute only: the file can be read and the folder listed, but nothing
        // written.
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::ExeOwner);
        f.start().zorvik().mnu_Wyprosi_Click();
        const bool greyed = !f.run().zorvik_n().zap_resheshenie->isEnabled();
        // Write permission is restored so the folder's entries can be deleted afterwards; without
        // it a folder's entries cannot be removed.
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        std::string out;
        if (!greyed)
            out += "Запис is not greyed out; ";
        if (f.asker.shown.size() != 1 || !f.asker.shown[0].text.contains(QStringLiteral("нямате право")))
            out += "the student was not told why";
        return out;
    });
    EXPECT_EQ(failed, "");
}

TEST(AccessRights, TheWholeStartUpOfTheRealWindows) {
    ConfigBuilder b;
    b.record(3).Record_Number = 150;
    b.record(1).Record_Number = 15;
    b.record(2).Record_Number = 12;
    // Record 3 at 150 gives version 1.5 in the caption, record 2 lists 12 tasks, and the button
    // offers the 3 kept but not listed (15 - 12).
    StartedWith s{b};
    EXPECT_TRUE(s.f.asker.shown.empty());
    EXPECT_TRUE(s.lesson().isVisible());
    EXPECT_FALSE(s.tasks().isVisible());
    EXPECT_EQ(
        s.lesson().windowTitle(),
        QStringLiteral("Zorvik - урочно съдържание. Цикъл с предусловие while  Версия  1.5 от  20091028"));
    EXPECT_EQ(s.tasks().taskList()->count(), 12);
    EXPECT_EQ(s.tasks().mnu_All_zadachi->text(), QStringLiteral("+ 3 задачи"));
    EXPECT_EQ(s.lesson().List_Ur[1]->item(2), QStringLiteral("0"));
    EXPECT_EQ(s.lesson().Band_Seconds, 10);
    // The real window: found by its object name, with its controls by theirs.
    QWidget *window = nullptr;
    // The lesson window is looked up among top-level widgets by object name, and its controls by
    // names such as Text_U(1).
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Zorvik"))
            window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("Text_U(1)")), nullptr);
    EXPECT_NE(window->findChild<QWidget *>(QStringLiteral("Shape_Lenta(3)")), nullptr);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint); // the maximize box stays (X11)
}

} // namespace
