#pragma once
// The tasks and dictionary window.
#include "ui/clock.h"
#include "ui/controls.h"
#include "ui/items.h"
#include "ui/window.h"

#include <QAction>
#include <QMenu>
#include <array>

class Run;

class Zorvik_n : public ui::Window {
    Q_OBJECT
public:
    explicit Zorvik_n(Run &run);
    void Form_Load();
    // The load's test of switch 15, made once the configuration has been applied.
    void Check_Save_Switch();

    double Config_Switch(int k) const; // switch k of this window's switch list
    QString Greska_Otgowor2(int code); // message of this window's catalogue: "Yes" or "No"
    void List_Un_Click(int index);     // a list's selection changed (0 terms, 1 tasks)
    void Text_Un_GotFocus(int index);  // focus colouring
    void Timer_n_Timer();              // task clock tick, every 100 ms
    void mnu_IzhodN_Click();           // "Връщане към урока"

    // 0 terms, 1 tasks (visible); 2 appearance, 3 answers, 4 switches (hidden working lists)
    std::array<ui::Items *, 5> List_Un{};
    ui::ListBox *termList() const { return m_terms; }
    ui::ListBox *taskList() const { return m_tasks; }
    // 0 answer, 1 definition, 2 condition, 3 solution, 4 hint; 5 hidden working copy for the task sheet
    std::array<ui::TextBox *, 6> Text_Un{};
    std::array<ui::PictureBox *, 1> Picture_Un{}; // illustration
    std::array<ui::Label *, 1> Chasownik_Label{}; // task clock
    ui::Clock *Timer_n;

    QAction *mnu_IzhodN, *mnu_Tip_Wid, *mnu_Pylen_Ekran, *mnu_All_zadachi;
    QMenu *zap_resheshenie;
    std::array<QAction *, 4> mnu_ZapReshen{}; // 1 condition + answer, 2 answer only, 3 author's solution

    int16_t Current_Task = 1; // task whose condition is shown
    uint8_t Current_Term = 0; // glossary index of the term last shown
    uint8_t Focus_Box = 0;    // Text_Un box that last received focus
    int Picture_Kind = 0;     // 0 term, 1 task, 2 author's solution
    double Time_Left = 0;     // seconds left on the task clock
    double Hint_Time = 0;

private:
    Run &m_run;
    ui::ListBox *m_terms;
    ui::ListBox *m_tasks;
    ui::ItemList m_appearance, m_answers, m_switches;
};
