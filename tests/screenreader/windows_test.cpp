// The windows as a screen reader meets them: each a frame or a dialog named by its title, holding only what
// is on screen.
#include "reader_fixture.h"

#include "appearance/Cwiat.h"
#include "help/help_window.h"
#include "tasks/Zorvik_Gra.h"

#include <QApplication>

using namespace testing_support;

namespace {

using Windows = ReaderTest;

TEST_F(Windows, EveryWindowIsAFrameOrADialogNamedByItsTitleAndHoldsOnlyWhatIsShown) {
    config.switchValue(7, 1).switchValue(24, 1);
    Zorvik &z = start();
    ::Run &run = f.run();
    z.mnu_Cwqt->trigger();
    z.mnu_Wyprosi_Click();
    Zorvik_n &n = tasks();
    n.mnu_Tip_Wid_Click();
    n.mnu_Pylen_Ekran_Click();
    run.showHelp(&n);
    n.Text_Un[2]->setFocus();
    n.Text_Un[0]->setFocus();
    z.show();

    const QJsonObject tree = reader().tree();
    const struct {
        QWidget *window;
        const char *role;
    } windows[] = {{&z, "frame"},
                   {&n, "frame"},
                   {&run.zorvik_Zad(), "frame"},
                   {&run.zorvik_Glos(), "frame"},
                   {&run.help(), "frame"},
                   {&run.cwiat(), "dialog"}};
    for (const auto &w : windows) {
        const QJsonObject node = find(tree, QLatin1String(w.role), w.window->windowTitle());
        EXPECT_FALSE(node.isEmpty()) << w.window->objectName().toStdString() << " is no " << w.role
                                     << " named \"" << w.window->windowTitle().toStdString() << "\"";
    }
    // Nothing that is not on screen as a control of its own: no working copy, no hidden menu entry, no part
    // of a drawn bar, no focus ring (a box that has had the focus has the children of one that never had it).
    for (const char *name :
         {"Danni", "Поле за пренос на текст", "Работно копие за листа", "Оставащо време за точката",
          "Изминало време за точката", "Непреминатата част от плана", "Преминатата част от плана"})
        EXPECT_TRUE(findAll(tree,
                            [&](const QJsonObject &node) {
                                return node.value(QLatin1String("name")) == QString::fromUtf8(name);
                            })
                        .empty())
            << name;
    const auto children = [&](const char *name) {
        return find(tree, QStringLiteral("text"), QString::fromUtf8(name))
            .value(QLatin1String("children"))
            .toArray()
            .size();
    };
    EXPECT_EQ(children("Условие"), children("Решение")) << "the condition box had the focus";
}

} // namespace
