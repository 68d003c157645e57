#pragma once
// The tasks and dictionary window: the glossary terms with their definitions, the tasks with their
// conditions, hints and the author's solutions, the answer typed for each task and the task clock.
#include "records/run_facts.h"
#include "ui/clock.h"
#include "ui/controls.h"
#include "ui/items.h"
#include "ui/window.h"

#include <QAction>
#include <QMenu>
#include <array>

class Run;
namespace startup {
class RunState;
}
namespace tasks {
class AnswerCheck;
}

class Zorvik_n : public ui::Window {
    Q_OBJECT
public:
    explicit Zorvik_n(Run &run);
    void Form_Load();
    // Where a control (by its object name) stands as the window builds it, in twips; the start-up records
    // the layout from these before the window is built.
    static QRectF builtPlace(const char *control);
    // The load's test of switch 15, made once the configuration has been applied.
    void Check_Save_Switch();

    double Config_Switch(int k) const; // switch k of this window's switch list
    QString Greska_Otgowor2(int code); // message of this window's catalogue: "Yes" or "No"
    QString Fn_Decrypt(const QString &Tekst_za_dekodirane); // a stored task row as it is shown

    // Terms and tasks.
    void List_Un_Click(int index);    // a list's selection changed (0 terms, 1 tasks)
    void Text_Un_GotFocus(int index); // focus colouring
    int16_t Confirm_Task_Change();    // asks before leaving the task on screen; below 1: stay
    void Show_Task();                 // the task selected in the task list

    // The task clock.
    void Timer_n_Timer();       // every 100 ms
    int64_t quietTicks() const; // the coming ticks that change nothing on screen (ui::Clock)
    void Set_Task_Times(uint8_t mode);
    double Level_Factor(int task) const; // 1, 10 or 1000 by the task's level
    void Show_Hint();
    void Show_Solution();
    void Task_Time_Out();
    void Show_Illustration(int16_t i); // the picture of item i of the index list of Picture_Kind

    void Picture_Un_Click(); // the illustration at full size, when it is larger than its box

    // The clock and the hint box grow to their texts, taking room from the solution and answer boxes below
    // them (each keeps a line or two); a text that still does not fit scrolls. At any text size the task
    // stays readable: the condition four lines beside three rows of the task list, the solution four lines
    // once it stands; the terms and the definition give way for that, and where they cannot, they and the
    // picture are put away until there is room again. Run after every change of the texts' size and of the
    // layout.
    void fitToText();

    // The run's facts as they stand now, for the answers record's companion: every task of the lesson with
    // its label, the first line of its condition and, once opened, its answer as on screen.
    records::RunFacts runFactsNow();

    // The answers as going back to the lesson now would keep them: the answer box's text under the task
    // selected (read for the answers record; the working list itself is not changed).
    ui::ItemList answersNow() const;

    // Saving the task on screen.
    void mnu_ZapReshen_Click(int index); // 1 condition + answer, 2 answer, 3 the solution box
    void Task_File_Name();               // Task_File for the selected task
    void Save_Task(int mode);

    // The other menus.
    void mnu_Pylen_Ekran_Click(); // "Фокус": the box that last had focus, enlarged
    void mnu_Tip_Wid_Click();     // the level and type overview
    void mnu_All_zadachi_Click(); // every kept task into the task list, once
    void mnu_IzhodN_Click();      // "Връщане към урока"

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
    QAction *helpEntry;  // "Помощ", also F1
    QAction *checkEntry; // "Провери", also F5: the answer compiled and tested
    tasks::AnswerCheck *answerCheck;
    std::array<QAction *, 4> mnu_ZapReshen{}; // 1 condition + answer, 2 answer only, 3 author's solution

    int16_t Current_Task = 1; // task whose condition is shown
    int16_t Current_Term = 0; // glossary index of the term last shown (16 bits: a glossary of up to 999)
    uint8_t Focus_Box = 0;    // Text_Un box that last received focus
    int Picture_Kind = 0;     // 0 term, 1 task, 2 author's solution
    double Time_Left = 0;     // seconds left on the task clock
    double Hint_Time = 0;     // the hint threshold of the task shown
    QString Task_File;        // name of the file of the task being saved

signals:
    void factsChanged(); // a task's facts changed (shown, hint, time-out, solution, saved)

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    records::TaskFacts &factsOf(int task); // grown to it
    // The time a task is on screen is counted while the window shows it: from its showing (or the
    // window's) to the next task (or the window's hiding).
    void startTiming();
    void stopTiming();
    int m_timedTask = 0;                   // the task whose time is counted now; 0 none
    int64_t m_timedSince = 0;              // the clocks' time source then
    std::vector<QString> m_conditionLines; // each task's first line of its condition, made once

    int selectedTask() const { return m_tasks->selectedPosition() + 1; } // 0 when none
    bool hintsOn() const; // switch 5 of the lesson side, read as the clock reads it
    void setClockCaption(const QString &caption);
    void setClockSeconds(qint64 seconds); // the counting clock's caption
    void showSolutionRows(int task);

    Run &m_run;
    ui::ListBox *m_terms;
    ui::ListBox *m_tasks;
    startup::RunState &m_state; // the hidden working lists: appearance, answers, switches
    bool m_fitWaiting = false;  // a fit asked for while the window was hidden
    bool m_folded = false;      // the terms, the definition and the picture make way for the task
    qint64 m_clockSeconds = -1; // the seconds the clock shows; -1 while it shows none
};
