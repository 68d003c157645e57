#pragma once
// The lesson window: the topic, the plan, the content of the chosen entry, its picture, the time bar and the
// plan band, and the menus that lead everywhere else.
#include "appearance/layout.h"
#include "lesson/answer_keeper.h"
#include "lesson/band.h"
#include "records/run_facts.h"
#include "ui/clock.h"
#include "ui/controls.h"
#include "ui/files.h"
#include "ui/items.h"
#include "ui/window.h"

#include <QAction>
#include <QMenu>
#include <array>
#include <optional>

class Run;
class Zorvik_n;
class Zorvik_Glos;

class Zorvik : public ui::Window {
    Q_OBJECT
public:
    explicit Zorvik(Run &run);

    // Start-up: everything the run needs before the window is first shown.
    void Form_Load();
    void Init_Progress_Band();
    // What the start-up decided for the tasks window, given to it when it is built: its controls' places
    // and text size and, once the start-up has run, the access switches, the save menus and the keeping of
    // its answers.
    void Prepare_Tasks_Window(Zorvik_n &tasks);
    void Prepare_Overview_Window(Zorvik_Glos &overview); // the access switches, once the start-up has run
    QString Caption() const;                             // the caption the start-up composes

    // Layout.
    void Initial_Layout();
    void Form_Resize();
    // After the texts' sizes or the window's changed: the headings grow to their words (the fields beside
    // them give way), and the tasks window's clock and hint box to their texts.
    void fitToText();

    // Projector zoom of both working windows' texts (Ctrl++, Ctrl+-, Ctrl+0): a step up (+1), down (-1),
    // or back to the program's sizes (0).
    void zoomText(int direction);
    double textZoom() const { return m_zoom; }
    // The inner size the controls were last placed for (a hidden window's own size may have changed since).
    QSizeF laidOutSize() const { return m_laidOut; }

    // Plan navigation.
    void Load_Plan();
    void List_Ur_Click();
    void Sydyrv_pla_Click(int index);

    // Note-taking phase.
    void Timer1_Timer();
    int64_t quietTicks() const; // the coming ticks that change nothing on screen (ui::Clock)
    void Reset_Time_Bar(int row);
    void Advance_Point_Clock();
    void End_Point_Clock();
    void Advance_Plan_Band();

    // Menus.
    void Izhod_Click();
    // Writes the answers record when switch 12 keeps it. True when the lesson may end: written, not kept in
    // this run, or not writable and the student chose to leave all the same.
    // The record takes a name that no file of the folder has (records::writeNewAnswersRecord), so that no
    // earlier run's record is replaced; written again in the same run (after a failure the student stayed
    // for), it replaces only this run's own file.
    bool Write_Answers_Record();
    // The name of the record this run wrote; empty until it has written one.
    const QString &recordWritten() const { return m_ownRecord; }
    void End_Program();
    void mnu_Fokus_Click();
    void mnu_Wyprosi_Click();
    void mnu_Cwqt_Click();     // "Цвят/шрифт"
    void Capture_Appearance(); // the appearance in force into the appearance list; shows the dialog
    void awtori_Click(int index);
    void Form_MouseDown(Qt::MouseButton button, QPoint globalPosition);
    void Picture_Ur_Click(); // the picture at full size, when it is larger than its box

    double Config_Switch(int k) const;             // switch k of the lesson side
    QString Greska_Otgowor1(int code);             // message of this window's catalogue: "Yes" or "No"
    int16_t ReportFileStatus(const QString &path); // 1 when the file exists in the working folder

    // Controls.
    std::array<ui::TextBox *, 3> Text_U{}; // 0 topic, 1 content, 2 hidden transfer field
    std::array<ui::Label *, 4> Label_U{}; // 0 "План", 1 over the plan band, 2 over the time bar, 3 "Тема"
    std::array<ui::PictureBox *, 1> Picture_Ur{};
    std::array<ui::Items *, 4> List_Ur{}; // 0 shown plan; hidden: 1 run state, 2 coded plan, 3 version
    ui::ListBox *shownPlan() const { return m_plan; }
    std::array<ui::Shape *, 4> Shape_Lenta{}; // time bar: 0 left, 1 used; plan band: 2 remaining, 3 covered
    ui::Clock *Timer1;
    lesson::AnswerKeeper *answerKeeper; // the answers kept on disk while the lesson runs

    QAction *Izhod, *mnu_Fokus, *mnu_Cwqt, *mnu_Wyprosi;
    QMenu *mnu_Sydyrv_plan, *awtor0;
    QAction *helpEntry;                     // "Помощ", also F1
    std::array<QAction *, 10> Sydyrv_pla{}; // lesson information entries 1..9
    std::array<QAction *, 4> awtori{};      // 1 sponsor, 2 author, 3 the program

    // Variables of the run.
    int16_t Plan_Points = 0; // number of plan entries
    // Room for the longest plan a lesson may have (content::limits::kPlanEntries).
    std::array<int16_t, 256> Point_Seconds{}; // 0: entry being timed; i: seconds left for entry i
    std::array<uint8_t, 256> Point_Done{};    // 0: entries not completed; i: 1 once entry i is completed
    int16_t Band_Seconds = 0;                 // seconds the time bar stands for
    int32_t Tick_Count = 0;                   // ticks of Timer1
    uint8_t Band_Row = 0;                     // layout row of Shape_Lenta(2) after the start-up
    double Picture_No = 0;                    // number of the picture shown
    uint8_t Picture_Source = 0;               // 1 Grafika_G, 2 Grafika_W
    lesson::BandGeometry Band_Geometry;
    appearance::LayoutTable Layout_Table;

    // The controls of both working windows that the layout keeps in proportion, in row order (the tasks
    // window is built for it). Given no tasks window, its rows are null.
    std::array<QWidget *, 21> recordedControls();
    std::array<QWidget *, 21> recordedControls(Zorvik_n *tasks);
    // Their places as the start-up records them: this window's where they stand, the tasks window's where
    // it builds them.
    std::array<QRectF, 21> recordedPlaces() const;

private:
    void showPlanPicture(int item);
    void applyBarGeometry();
    void applyPlanBandGeometry();
    void tellBars();
    void redrawBands();
    void fitHeadings();
    QByteArray keptRunFacts(Zorvik_n &tasks);

    Run &m_run;
    bool m_started = false; // the start-up has run
    ui::ListBox *m_plan;
    ui::ItemList m_codedPlan;
    bool m_bandsRunning = false;                 // the start-up has set the bars up: a resize redraws them
    std::optional<ui::FileError> m_writeRefusal; // why nothing can be written in the working folder
    bool m_refusalTold = false;                  // the student has been told it
    QString m_ownRecord, m_ownChecks;            // the records this run has written
    double m_zoom = 1;                           // of both working windows' texts
    QSizeF m_laidOut;                            // the inner size of the last placing
    QByteArray m_keptFacts;                      // the companion last given to keep,
    records::RunFacts m_keptFactsTimeless;       // and its facts without their times on screen
};
