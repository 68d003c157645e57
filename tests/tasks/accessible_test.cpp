// A screen reader names every control of every window, in Bulgarian.
#include "appearance/Cwiat.h"
#include "help/help_window.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks_fixture.h"

#include <QAccessible>
#include <QMenuBar>
#include <QRegularExpression>

using namespace testing_support;

namespace {

using Accessible = TasksTest;

// The controls of a window: its widgets that the program names (Qt's own parts of a control are named
// "qt_..."), and its menu bar.
std::vector<QWidget *> controlsOf(QWidget &window) {
    // A widget counts as a control when it has a name not starting with "qt_", or when it is a
    // menu bar, which may have no name.
    std::vector<QWidget *> controls;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if ((!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) || qobject_cast<QMenuBar *>(w))
            controls.push_back(w);
    }
    return controls;
}

// The test opens every window of the run, then for each control asks Qt's accessibility layer for
// the name and description a screen reader would get.
TEST_F(Accessible, EveryControlOfEveryWindowHasANameAndADescriptionInBulgarian) {
    config.switchValue(7, 1);
    Zorvik &z = start();
    z.mnu_Cwqt->trigger();
    ::Run &run = f.run();
    const std::pair<const char *, QWidget *> windows[] = {{"lesson", &z},
                                                          {"tasks", &run.zorvik_n()},
                                                          {"sheet", &run.zorvik_Zad()},
                                                          {"overview", &run.zorvik_Glos()},
                                                          {"viewer", &run.zorvik_Gra()},
                                                          {"colour dialog", &run.cwiat()},
                                                          {"help", &run.help()}};
    // Matches any single letter from А to я, so one Cyrillic letter anywhere is enough.
    const QRegularExpression bulgarian(QStringLiteral("[А-Яа-я]"));
    int walked = 0;
    for (const auto &[what, window] : windows) {
        const std::vector<QWidget *> controls = controlsOf(*window);
        // Reported per window, so a window whose controls all went unnamed is named in the
        // failure.
        EXPECT_FALSE(controls.empty()) << what;
        for (QWidget *control : controls) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(control);
            // Without an interface nothing can be read, so the test stops here.
            ASSERT_TRUE(reader);
            const QString name = reader->text(QAccessible::Name),
                          description = reader->text(QAccessible::Description);
            const std::string where = std::string(what) + ": " + control->objectName().toStdString() + " " +
                                      control->metaObject()->className();
            EXPECT_TRUE(name.contains(bulgarian)) << where << " name \"" << name.toStdString() << "\"";
            EXPECT_TRUE(description.contains(bulgarian))
                << where << " description \"" << description.toStdString() << "\"";
            ++walked;
        }
    }
    // A floor on the total, so that a walk which found few controls across the seven windows also
    // fails.
    EXPECT_GT(walked, 50);
}

// The locked answer box says so to a screen reader as well.
TEST_F(Accessible, TheLockedAnswerBoxSaysItIsLocked) {
    // With this configuration, twelve ticks lock task 1's answer box, which the test checks below
    // before reading the new name.
    config.task(1, 1, 0, 1).task(2, 1, 0, 60);
    Zorvik_n &n = open();
    // The same interface is read before and after the lock, so the name must change without a new
    // query.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(n.Text_Un[0]);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Отговор"));
    tick(12);
    ASSERT_TRUE(n.Text_Un[0]->isReadOnly());
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Отговор (заключено)"));
    // Moving to task 2, answering the single question asked with "Да", gives the box back its
    // plain name.
    selectTask(2, {true});
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Отговор"));
}

} // namespace
