/*
 * Turns the teacher's switches, read through the lesson window's Config_Switch, into disabled,
 * hidden or reworded controls. The windows come from the run, which builds any window not yet
 * built.
 */
#include "startup/access.h"

#include "content/Zorvik_Dis.h"
#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_n.h"
#include "ui/numbers.h"

namespace startup {

void Apply_Access_Rights(Run &run) {
    Zorvik &lesson = run.zorvik();
    // A switch counts as off when its value is below 1, so 0 and any negative value withhold.
    auto off = [&](int k) { return lesson.Config_Switch(k) < 1; };

    if (off(7))
        lesson.mnu_Cwqt->setEnabled(false);
    if (off(9))
        lesson.Sydyrv_pla[1]->setEnabled(false);
    if (off(10)) {
        lesson.shownPlan()->setEnabled(false);
        lesson.Text_U[1]->setText(QStringLiteral("Достъпът до учебния материал е забранен!"));
    }
    if (off(13)) {
        lesson.Shape_Lenta[0]->hide();
        lesson.Shape_Lenta[1]->hide();
    }
    // Switches 19 to 23 each disable two plan entries, j and j + 2: switch 19 disables entries 3
    // and 5, and switch 23 disables entries 7 and 9.
    for (int j = 3; j <= 7; ++j) {
        if (off(16 + j)) {
            lesson.Sydyrv_pla[size_t(j)]->setEnabled(false);
            lesson.Sydyrv_pla[size_t(j + 2)]->setEnabled(false);
        }
    }
    const Zorvik_Dis &dis = run.zorvik_Dis();
    // Whatever the switches say, any of entries 1 to 9 whose Dopyln_M text is empty is disabled.
    for (int i = 1; i <= 9; ++i)
        if (dis.Dopyln_M[size_t(i)].isEmpty())
            lesson.Sydyrv_pla[size_t(i)]->setEnabled(false);
    if (off(24))
        lesson.mnu_Fokus->setEnabled(false);
}

void Apply_Tasks_Access(Run &run) {
    Zorvik &lesson = run.zorvik();
    Zorvik_n &tasks = run.zorvik_n();
    auto off = [&](int k) { return lesson.Config_Switch(k) < 1; };

    if (off(1))
        tasks.taskList()->setEnabled(false);
    if (off(3))
        tasks.Chasownik_Label[0]->hide();
    // The term list is filled before its switch is read, so it holds the terms even when it is
    // disabled.
    Fill_Term_List(run);
    if (off(4)) {
        tasks.termList()->setEnabled(false);
        tasks.Text_Un[1]->setText(QStringLiteral("Достъпът до речника е забранен!"));
    } else {
        tasks.termList()->select(int(ui::Int(ui::Val(lesson.List_Ur[1]->item(1)))));
    }
    if (off(11))
        tasks.mnu_ZapReshen[2]->setEnabled(false);
    // Unlike the other switches, this one sets the item's visibility in both directions.
    tasks.mnu_ZapReshen[1]->setVisible(!off(15));
    if (off(24))
        tasks.mnu_Pylen_Ekran->setEnabled(false);
}

void Apply_Overview_Access(Run &run) {
    Zorvik &lesson = run.zorvik();
    Zorvik_Glos &glos = run.zorvik_Glos();
    if (lesson.Config_Switch(8) < 1)
        glos.levelOverview()->setEnabled(false);
    if (lesson.Config_Switch(26) < 1)
        glos.typeOverview()->setEnabled(false);
}

void Fill_Term_List(Run &run) {
    const ui::ItemList &terms = run.state().glos_All[0];
    ui::Items &list = *run.zorvik_n().List_Un[0];
    // Item 0 of the source list is skipped, so a list of one item or none adds nothing.
    for (int i = 1; i <= terms.count() - 1; ++i)
        list.append(terms.item(i));
}

} // namespace startup
