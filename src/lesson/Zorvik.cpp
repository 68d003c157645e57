/*
 * The lesson's main window: the topic, the plan list, the content field and its picture, a time
 * bar that counts down the chosen plan entry's seconds, and a plan band that grows with the
 * entries completed. The constructor only builds controls; Form_Load must run next to read the
 * configuration, recover kept answers, take each entry's seconds and load the plan. The tasks,
 * overview and help windows are built by the Run when first needed and joined here through the
 * Prepare_ methods and a layout table of 21 rows. Timer1's ticks drive the point clock, and Izhod
 * writes the answer record before ending the run.
 */
#include "lesson/Zorvik.h"

#include "appearance/Cwiat.h"
#include "content/Zorvik_Dis.h"
#include "content/lookup.h"
#include "help/help_window.h"
#include "records/answers_record.h"
#include "records/check_record.h"
#include "records/run_facts.h"
#include "startup/Run.h"
#include "startup/access.h"
#include "startup/config.h"
#include "startup/messages.h"
#include "startup/recovery.h"
#include "startup/switches.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"
#include "tasks/answer_check.h"
#include "ui/accessible.h"
#include "ui/colour.h"
#include "ui/files.h"
#include "ui/numbers.h"
#include "ui/twips.h"
#include "ui/zoom.h"

#include <QApplication>
#include <algorithm>

namespace {

// The client area's design size, in the units of every place below. The layout table records
// positions relative to it.
constexpr double kInnerWidth = 11880, kInnerHeight = 8190;
constexpr uint8_t kTimeBarRow = 17; // the layout row of Shape_Lenta(0), the time bar's remaining part
// These are the indices into recordedControls that belong to the tasks window: its five text
// boxes, its clock label, its picture and its two lists.
constexpr int kTasksRows[] = {2, 3, 4, 5, 6, 11, 13, 15, 16}; // the rows of the tasks window's controls

} // namespace

// m_codedPlan starts with one placeholder item at position 0. The long plan entries that Load_Plan
// appends therefore sit at positions 1, 2 and on, matching the shown plan position plus one.
Zorvik::Zorvik(Run &run)
    : ui::Window(QStringLiteral("Zorvik"), QStringLiteral("Zorvik - урочно съдържание."), false), m_run(run),
      m_codedPlan(
          {QString(21, QLatin1Char(' ')) + QStringLiteral("Оборотен за план на урока - да са подредени")},
          true) {
    QWidget *area = client();
    ui::setAreaColour(client(), ui::rgb(128, 0, 0));
    const QFont font(QStringLiteral("Times New Roman"), 12);

    // The band shapes first, so that the transparent labels over them stand on top.
    const QRectF bands[4] = {
        {11500, 495, 195, 5000}, {11500, 5500, 195, 15}, {360, 7200, 11000, 195}, {360, 7200, 15, 195}};
    const int32_t bandColours[4] = {ui::rgb(192, 192, 0), ui::rgb(224, 224, 224), ui::rgb(192, 0, 0),
                                    ui::rgb(0, 192, 0)};
    for (int i = 0; i < 4; ++i) {
        // Shapes 0 and 1 are the time bar's remaining and used parts, and shapes 2 and 3 the plan
        // band's red and green parts. Once the bands run, their sizes come from Band_Geometry.
        Shape_Lenta[size_t(i)] = new ui::Shape(area, bandColours[i]);
        Shape_Lenta[size_t(i)]->setObjectName(QStringLiteral("Shape_Lenta(%1)").arg(i));
        ui::move(Shape_Lenta[size_t(i)], bands[i]);
        ui::keepFromReader(Shape_Lenta[size_t(i)]); // the labels over the bars read as progress bars
    }

    const QRectF texts[2] = {{1150, 160, 10000, 900}, {1845, 2505, 9360, 4305}};
    // There are three text boxes but only two places. Text_U(2) stays hidden and only carries text
    // to the focus view.
    for (int i = 0; i < 3; ++i) {
        auto *box = new ui::TextBox(area);
        box->setObjectName(QStringLiteral("Text_U(%1)").arg(i));
        Text_U[size_t(i)] = box;
        if (i == 2) {
            box->hide();
            ui::keepFromReader(box);
            continue;
        }
        ui::move(box, texts[i]);
        box->setFont(font);
        box->setReadOnly(true);
        ui::setBackColour(box, 32768);
        ui::setForeColour(box, ui::systemColour(8));
    }
    Text_U[0]->setToolTip(QStringLiteral(" Тема на урока"));
    Text_U[1]->setToolTip(QStringLiteral(" Имате ограничено време да запишете темата и плана на урока! "
                                         "Използвайте бутон \"Фокус\""));
    Text_U[1]->setText(QStringLiteral("Съдържание на избраната точка/подточка от урока"));
    Text_U[2]->setText(QStringLiteral("Обор\r\nотно\r\n"));

    struct LabelDef {
        const char *caption;
        QRectF place;
        bool transparent;
        const char *tooltip;
    };
    // Labels 1 and 2 are transparent overlays on the plan band and the time bar. Only the opaque
    // labels get the font, centring and a back colour.
    const LabelDef labels[4] = {
        {"План", {100, 1200, 735, 420}, false, " Планът на урока, трябва да бъде записан. "},
        {"", {360, 7200, 11000, 355}, true, ""},
        {"",
         {11400, 495, 1195, 5000},
         true,
         "Показва оставащащото време, за което трябва да се напише заглавието и плана на урока"},
        {"Тема",
         {100, 165, 735, 420},
         false,
         " Ако нямате къде или с какво да пишете, моля заповядайте на дъската. Там има и място, и тебешир."}};
    for (int i = 0; i < 4; ++i) {
        auto *label = new ui::Label(area, QString::fromUtf8(labels[i].caption), labels[i].transparent);
        label->setObjectName(QStringLiteral("Label_U(%1)").arg(i));
        label->setToolTip(QString::fromUtf8(labels[i].tooltip));
        ui::move(label, labels[i].place);
        if (!labels[i].transparent) {
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            ui::setBackColour(label, 192);
        }
        Label_U[size_t(i)] = label;
    }
    ui::markAsProgressBar(Label_U[1]); // the plan band: the entries completed
    ui::markAsProgressBar(Label_U[2]); // the time bar: the seconds left of the entry

    Picture_Ur[0] = new ui::PictureBox(area, ui::rgb(128, 0, 0));
    Picture_Ur[0]->setObjectName(QStringLiteral("Picture_Ur(0)"));
    Picture_Ur[0]->setToolTip(
        QStringLiteral(" Щракнете с десен бутон, за да видите изображението в пълен размер "));
    ui::move(Picture_Ur[0], 150, 2520, 1545, 2160);
    // Its tooltip names the right button; the ordinary click opens it too.
    Picture_Ur[0]->setClickButtons(Qt::LeftButton | Qt::RightButton);

    m_plan = new ui::ListBox(area);
    m_plan->setObjectName(QStringLiteral("List_Ur(0)"));
    m_plan->setToolTip(QStringLiteral("План на урока - точка/подточка "));
    m_plan->setFont(font);
    ui::setBackColour(m_plan, 32768);
    ui::setForeColour(m_plan, ui::rgb(224, 224, 224));
    ui::move(m_plan, 1150, 1200, 10000, 1200);
    connect(m_plan, &ui::ListBox::selected, this, [this] { List_Ur_Click(); });
    // List_Ur gathers four lists under one name. They are the plan list, the lesson state (whose
    // item 2 holds the running task's number), the coded plan, and the version list whose items 3
    // and 10 feed the caption.
    List_Ur = {m_plan, &m_run.state().lessonState, &m_codedPlan, &m_run.state().version};
    // Tab goes as the eye reads: the topic, the plan, the picture, the content; the plan list has the focus.
    QWidget::setTabOrder(Text_U[0], m_plan);
    QWidget::setTabOrder(m_plan, Picture_Ur[0]);
    QWidget::setTabOrder(Picture_Ur[0], Text_U[1]);
    setHomeControl(m_plan);

    // The clock calls Timer1_Timer on each tick and asks quietTicks how many coming ticks can pass
    // without any effect.
    Timer1 = new ui::Clock(
        this, [this] { Timer1_Timer(); }, [this] { return quietTicks(); });
    // What "Изход" would write now: the answer box's text under its task, the others as kept.
    answerKeeper = new lesson::AnswerKeeper(
        m_run.folder(), m_run.lessonId(),
        [this] {
            // The record takes the tasks window's live answers when that window exists, otherwise
            // the answers kept in the run state. The checks and run facts are left empty when
            // there are none.
            Zorvik_n *tasks = m_run.builtZorvik_n(); // none: nothing typed yet
            const std::vector<records::CheckEntry> &checks = m_run.state().checks;
            return lesson::AnswerKeeper::Record{
                records::answersRecordName(Config_Switch(31) == 1),
                records::answersRecordText(tasks ? tasks->answersNow() : m_run.state().answers,
                                           m_run.state().Uslowie_L[0].count()),
                checks.empty() ? QByteArray() : records::checkRecordText(checks),
                tasks ? keptRunFacts(*tasks) : QByteArray()};
        },
        this);
    Timer1->setEnabled(true);

    Izhod = ui::addEntry(menus(), QStringLiteral("Изход"));
    mnu_Fokus = ui::addEntry(menus(), QStringLiteral("Фокус"));
    mnu_Cwqt = ui::addEntry(menus(), QStringLiteral("Цвят/шрифт"));
    mnu_Wyprosi = ui::addEntry(menus(), QStringLiteral("Задачи/Речник"));
    mnu_Sydyrv_plan = ui::addSubmenu(menus(), QStringLiteral("Информация за урока"));
    const char *const info[10] = {"",
                                  "Допълнителен материал",
                                  "Използвана литература & Internet site",
                                  "Държавни образователни изисквания",
                                  "Продължителност на урока",
                                  "Цел на урока",
                                  "Междупредметни връзки",
                                  "Вътрешно предметни връзки",
                                  "Необходими пособия",
                                  "Ход на урока"};
    // Item 0 of info is empty, so entry i passes i to Sydyrv_pla_Click and shows Dopyln_M[i] for
    // 1..9.
    for (int i = 1; i <= 9; ++i) {
        Sydyrv_pla[size_t(i)] = ui::addEntry(mnu_Sydyrv_plan, QString::fromUtf8(info[i]));
        connect(Sydyrv_pla[size_t(i)], &QAction::triggered, this, [this, i] { Sydyrv_pla_Click(i); });
    }
    awtor0 = ui::addSubmenu(menus(), QStringLiteral("Автори"));
    const char *const authors[4] = {"", "Спонсор", "Автор на урока", "За програмата"};
    for (int i = 1; i <= 3; ++i) {
        awtori[size_t(i)] = ui::addEntry(awtor0, QString::fromUtf8(authors[i]));
        connect(awtori[size_t(i)], &QAction::triggered, this, [this, i] { awtori_Click(i); });
    }
    helpEntry = ui::addHelpEntry(menus());
    connect(helpEntry, &QAction::triggered, this, [this] { m_run.showHelp(this); });
    connect(Izhod, &QAction::triggered, this, [this] { Izhod_Click(); });
    connect(mnu_Wyprosi, &QAction::triggered, this, [this] { mnu_Wyprosi_Click(); });
    connect(mnu_Cwqt, &QAction::triggered, this, [this] { mnu_Cwqt_Click(); });
    connect(mnu_Fokus, &QAction::triggered, this, [this] { mnu_Fokus_Click(); });
    connect(Picture_Ur[0], &ui::PictureBox::clicked, this, [this] { Picture_Ur_Click(); });
    connect(client(), &ui::ClientArea::resized, this, [this] { Form_Resize(); });
    connect(client(), &ui::ClientArea::pressed, this, &Zorvik::Form_MouseDown);
    connect(client(), &ui::ClientArea::menuKey, this, [this] {
        // From the keyboard the information menu opens at the content field's top left corner.
        mnu_Sydyrv_plan->popup(Text_U[1]->mapToGlobal(QPoint(0, 0)));
    });

    ui::addZoomKeys(this, [this](int direction) { zoomText(direction); });
    ui::describeControls(
        this, {{"Text_U(0)", "Тема на урока"},
               {"Text_U(1)", "Съдържание на избраната точка"},
               {"Text_U(2)", "Поле за пренос на текст", "Служебно поле, което не се показва"},
               {"Label_U(0)", "План"},
               {"Label_U(1)", "Лента на плана", "Колко точки от плана са преминати"},
               {"Label_U(2)", "Лента на времето",
                "Показва оставащото време, за което трябва да се напише заглавието и плана на урока"},
               {"Label_U(3)", "Тема"},
               {"Picture_Ur(0)", "Картина към съдържанието"},
               {"List_Ur(0)", "План на урока"},
               {"Shape_Lenta(0)", "Оставащо време за точката", "Жълтата част на лентата на времето"},
               {"Shape_Lenta(1)", "Изминало време за точката", "Сивата част на лентата на времето"},
               {"Shape_Lenta(2)", "Непреминатата част от плана", "Червената част на лентата на плана"},
               {"Shape_Lenta(3)", "Преминатата част от плана", "Зелената част на лентата на плана"}});

    // This is set last, once every control has its place in design units.
    setInnerSize(kInnerWidth, kInnerHeight);
}

// ---- Start-up ------------------------------------------------------------------------------------------

void Zorvik::Form_Load() {
    // The bar holds one second until it has a real length. Starting Tick_Count from 0 makes the
    // first point-clock second fall on the tenth tick.
    Band_Seconds = 1;
    Tick_Count = 0;
    Zorvik_Dis &dis = m_run.zorvik_Dis();
    // Item 0 of the plan list is the topic, so the entries number count - 1.
    Plan_Points = int16_t(dis.Plan_Zorvik[0].count() - 1);
    // What the tasks window's load kept before the configuration: an answer for every task of the lesson.
    m_run.state().keepAnAnswerForEveryTask();
    // Initial_Layout must run before Init_Progress_Band, which reads the Band_Row and the recorded
    // table it sets.
    Initial_Layout(); // the tasks window's places as it builds them; the window itself is built later
    // An earlier run that ended without "Изход" leaves its record first; this run starts clean.
    startup::Recover_Kept_Answers(m_run);
    startup::Load_Config(m_run);
    // Any folder the student can write keeps the student's files, whatever its drive.
    m_writeRefusal = m_run.whyNotWritable();
    // Answers are kept during the lesson only when switch 12 asks for it and the folder can be
    // written. If the chosen keeping name comes back empty, keeping is turned off again.
    answerKeeper->setActive(Config_Switch(12) >= 1 && !m_writeRefusal);
    if (answerKeeper->active()) {
        const QString keepIn = startup::Choose_Kept_Answers_Name(m_run);
        answerKeeper->keepUnder(keepIn);
        answerKeeper->setActive(!keepIn.isEmpty());
    }
    startup::Apply_Access_Rights(m_run);

    const ui::Items &viewing = m_run.state().Wremena[2];
    Point_Seconds[0] = 0;
    // Entries beyond the size of Point_Seconds are not timed, because the count is bounded to its
    // last index.
    const int entries = qBound(0, int(Plan_Points), int(Point_Seconds.size()) - 1);
    for (int i = 1; i <= entries; ++i) {
        Point_Done[size_t(i)] = 0;
        // Entry i takes its seconds from item i of the third times list.
        Point_Seconds[size_t(i)] = ui::toInt16(ui::Val(viewing.item(i)));
    }
    // Point_Done[0] counts the entries not yet completed. Each entry's own flag stays 0 until its
    // seconds run out.
    Point_Done[0] = uint8_t(entries);
    if (Config_Switch(16) == 0)
        mnu_Wyprosi->setEnabled(false);
    setWindowTitle(Caption());
    Init_Progress_Band();
    Picture_Source = 0;
    Load_Plan();
    // The value "0" means no task's clock is running yet.
    List_Ur[1]->setItem(2, QStringLiteral("0"));
    // From here on, the Prepare_ methods apply access rights and connections, both to windows
    // built already and to windows built later.
    m_started = true;
    // The tasks window is built when it is first used; one built already takes the start-up now.
    if (Zorvik_Glos *overview = m_run.builtZorvik_Glos())
        Prepare_Overview_Window(*overview);
    if (Zorvik_n *tasks = m_run.builtZorvik_n())
        Prepare_Tasks_Window(*tasks);
}

void Zorvik::Prepare_Overview_Window(Zorvik_Glos &) {
    if (m_started)
        startup::Apply_Overview_Access(m_run);
}

void Zorvik::Prepare_Tasks_Window(Zorvik_n &tasks) {
    // Only the tasks window's rows are placed, at the size last laid out. A window built after a
    // resize therefore lands where Form_Resize would have put it.
    if (Layout_Table.recorded > 0) {
        const QSizeF inner = m_laidOut;
        const std::array<QWidget *, 21> controls = recordedControls(&tasks);
        for (int r : kTasksRows)
            ui::move(controls[size_t(r)], appearance::placeRow(inner, Layout_Table.rows[size_t(r)]));
    }
    // A window built after a zoom takes the zoom that is in force.
    if (m_zoom != 1)
        ui::setZoom(&tasks, m_zoom);
    if (m_started) {
        tasks.Check_Save_Switch();
        if (m_writeRefusal)
            tasks.zap_resheshenie->setEnabled(false);
        // UniqueConnection keeps a second call from connecting the answer keeper twice.
        connect(tasks.Text_Un[0], &QPlainTextEdit::textChanged, answerKeeper, &lesson::AnswerKeeper::changed,
                Qt::UniqueConnection);
        connect(tasks.answerCheck, &::tasks::AnswerCheck::finished, answerKeeper,
                &lesson::AnswerKeeper::changed, Qt::UniqueConnection);
        connect(&tasks, &Zorvik_n::factsChanged, answerKeeper, &lesson::AnswerKeeper::changed,
                Qt::UniqueConnection);
        startup::Apply_Tasks_Access(m_run);
        const startup::RunState &state = m_run.state();
        // Every task is offered when switch 14 is 1, or when fewer tasks were offered than
        // Uslowie_L[0].count() - 1.
        if (Config_Switch(14) == 1 || state.offeredTasks.count() < state.Uslowie_L[0].count() - 1)
            tasks.mnu_All_zadachi->setEnabled(true);
    }
    tasks.fitToText();
}

QString Zorvik::Caption() const {
    // The version item is divided by 100, so "125" shows as 1.25, followed by item 10 of the same
    // list.
    return QStringLiteral("Zorvik - урочно съдържание.") + QLatin1Char(' ') +
           m_run.zorvik_Dis().Plan_Zorvik[0].item(0) + QStringLiteral("  Версия ") +
           ui::formatGeneral(ui::Val(List_Ur[3]->item(3)) / 100) + QStringLiteral(" от ") +
           List_Ur[3]->item(10);
}

void Zorvik::Init_Progress_Band() {
    // With switch 13 set, the bar starts as a ten-second bar.
    if (Config_Switch(13) > 0)
        Band_Seconds = 10;
    // Band_Row is still the time bar's row 17 here. Raised by two, it names the plan band's row
    // 19, and the time bar is later reached as Band_Row - 2.
    Reset_Time_Bar(Band_Row);
    Band_Row = uint8_t(Band_Row + 2);
    lesson::resetPlanBand(Band_Geometry, Layout_Table, Band_Row, innerSize().width(), Plan_Points);
    // From now on, redrawBands redraws both bands when the window is resized.
    m_bandsRunning = true;
    tellBars();
}

// ---- Layout ----------------------------------------------------------------------------------------------

std::array<QWidget *, 21> Zorvik::recordedControls() {
    // This goes through zorvik_n(), which returns a window where builtZorvik_n() may give none, so
    // every tasks-window entry is filled.
    return recordedControls(&m_run.zorvik_n());
}

// Returns the 21 rows in layout-table order. Without a tasks window, that window's rows are null
// and callers skip them.
std::array<QWidget *, 21> Zorvik::recordedControls(Zorvik_n *tasks) {
    if (!tasks) {
        return {Text_U[0],      Text_U[1],      nullptr,       nullptr,    nullptr,    nullptr,
                nullptr,        Label_U[0],     Label_U[1],    Label_U[2], Label_U[3], nullptr,
                Picture_Ur[0],  nullptr,        m_plan,        nullptr,    nullptr,    Shape_Lenta[0],
                Shape_Lenta[1], Shape_Lenta[2], Shape_Lenta[3]};
    }
    Zorvik_n &n = *tasks;
    return {Text_U[0],      Text_U[1],       n.Text_Un[0],  n.Text_Un[1], n.Text_Un[2], n.Text_Un[3],
            n.Text_Un[4],   Label_U[0],      Label_U[1],    Label_U[2],   Label_U[3],   n.Chasownik_Label[0],
            Picture_Ur[0],  n.Picture_Un[0], m_plan,        n.termList(), n.taskList(), Shape_Lenta[0],
            Shape_Lenta[1], Shape_Lenta[2],  Shape_Lenta[3]};
}

// Returns the built positions, with the tasks window's taken from Zorvik_n::builtPlace by control
// name. The table can therefore be recorded before that window exists.
std::array<QRectF, 21> Zorvik::recordedPlaces() const {
    const auto tasks = [](const char *control) { return Zorvik_n::builtPlace(control); };
    const auto here = [](const QWidget *control) { return ui::geometry(control); };
    return {here(Text_U[0]),     here(Text_U[1]),        tasks("Text_Un(0)"),  tasks("Text_Un(1)"),
            tasks("Text_Un(2)"), tasks("Text_Un(3)"),    tasks("Text_Un(4)"),  here(Label_U[0]),
            here(Label_U[1]),    here(Label_U[2]),       here(Label_U[3]),     tasks("Chasownik_Label(0)"),
            here(Picture_Ur[0]), tasks("Picture_Un(0)"), here(m_plan),         tasks("List_Un(0)"),
            tasks("List_Un(1)"), here(Shape_Lenta[0]),   here(Shape_Lenta[1]), here(Shape_Lenta[2]),
            here(Shape_Lenta[3])};
}

// Each row is stored relative to the current inner size. A nonzero recorded count is what lets
// Form_Resize, fitHeadings and Prepare_Tasks_Window use the table.
void Zorvik::Initial_Layout() {
    const QSizeF inner = innerSize();
    const std::array<QRectF, 21> places = recordedPlaces();
    for (int r = 0; r < int(places.size()); ++r)
        Layout_Table.rows[size_t(r)] = appearance::recordRow(inner, places[size_t(r)]);
    Band_Row = kTimeBarRow;
    Layout_Table.recorded = int(places.size());
    m_laidOut = inner;
    // Both bands are measured at rows 17 and 19 with the starting Band_Seconds and Plan_Points.
    lesson::resetTimeBar(Band_Geometry, Layout_Table, Band_Row, inner.height(), Band_Seconds);
    lesson::resetPlanBand(Band_Geometry, Layout_Table, Band_Row + 2, inner.width(), Plan_Points);
}

void Zorvik::Form_Resize() {
    if (Layout_Table.recorded == 0)
        return; // a size change before the start-up has recorded the controls
    const QSizeF inner = innerSize();
    // m_laidOut is kept so that a tasks window built later is placed at this size.
    m_laidOut = inner;
    // The tasks window's controls too, while it is hidden; one not built yet is placed when it is.
    const std::array<QWidget *, 21> controls = recordedControls(m_run.builtZorvik_n());
    for (int r = 0; r < int(controls.size()); ++r)
        if (controls[size_t(r)])
            ui::move(controls[size_t(r)], appearance::placeRow(inner, Layout_Table.rows[size_t(r)]));
    // The bands and headings are redone after the moves, since both start from the placed rows.
    redrawBands();
    fitToText();
}

void Zorvik::fitToText() {
    fitHeadings();
    if (Zorvik_n *tasks = m_run.builtZorvik_n())
        tasks->fitToText();
}

// A heading shows its whole word at any text size: it grows from its place, and the field to its right
// starts further right by as much, keeping its right edge.
void Zorvik::fitHeadings() {
    if (Layout_Table.recorded == 0)
        return;
    const QSizeF inner = m_laidOut;
    const struct {
        int headingRow;
        QWidget *heading;
        int fieldRow;
        QWidget *field;
    } pairs[] = {{10, Label_U[3], 0, Text_U[0]}, {7, Label_U[0], 14, m_plan}};
    for (const auto &p : pairs) {
        QRectF heading = appearance::placeRow(inner, Layout_Table.row(p.headingRow));
        QRectF field = appearance::placeRow(inner, Layout_Table.row(p.fieldRow));
        // The gap between heading and field is measured in the placed layout and kept after the
        // heading grows.
        const double gap = field.left() - heading.right();
        const QSize need = p.heading->sizeHint();
        const int room = p.heading->fontMetrics().averageCharWidth(); // on either side of a word that grew
        // A heading too narrow for its word is widened to the word plus one average character on
        // each side. A heading wide enough keeps its width.
        if (ui::toTwips(need.width()) > heading.width())
            heading.setWidth(ui::toTwips(need.width() + 2 * room));
        heading.setHeight(qMax(heading.height(), ui::toTwips(need.height())));
        // Example: a heading with right edge 835 and a gap of 315 place the field at 1150. If the
        // heading grows to a right edge of 1000, the field's left moves to 1315 while its right
        // edge stays.
        if (heading.right() + gap > field.left())
            field.setLeft(heading.right() + gap);
        // A control is moved only when its place changed, so repeated fitting leaves it alone.
        if (ui::geometry(p.heading) != heading)
            ui::move(p.heading, heading);
        if (ui::geometry(p.field) != field)
            ui::move(p.field, field);
    }
    // The plan shows three entries at any text size; the content below it gives way.
    const QRectF placedPlan = appearance::placeRow(inner, Layout_Table.row(14));
    QRectF plan = ui::geometry(m_plan), content = appearance::placeRow(inner, Layout_Table.row(1));
    plan.setHeight(qMax(plan.height(), ui::toTwips(m_plan->heightForRows(3))));
    // The content's top moves down by as much as the plan grew beyond its placed bottom, but never
    // above its placed top nor below its bottom. Example: a placed plan bottom of 2400 grown to
    // 2700 moves the content top from 2505 to 2805.
    content.setTop(
        qMin(content.bottom(), qMax(content.top(), plan.bottom() + content.top() - placedPlan.bottom())));
    if (ui::geometry(m_plan) != plan)
        ui::move(m_plan, plan);
    if (ui::geometry(Text_U[1]) != content)
        ui::move(Text_U[1], content);
}

void Zorvik::zoomText(int direction) {
    // Takes one zoom step in the given direction and applies it to this window and to each related
    // window already built. A tasks window built later takes it in Prepare_Tasks_Window.
    m_zoom = ui::zoomStep(m_zoom, direction);
    ui::setZoom(this, m_zoom);
    if (Zorvik_n *tasks = m_run.builtZorvik_n())
        ui::setZoom(tasks, m_zoom);
    // The windows read beside them follow: the help and the overview.
    if (QWidget *help = m_run.builtHelp())
        ui::setZoom(help, m_zoom);
    if (Zorvik_Glos *overview = m_run.builtZorvik_Glos()) {
        ui::setZoom(overview, m_zoom);
        // The overview's rows are fitted again to the new text size.
        overview->fitRows();
    }
    fitToText();
}

// The time bar and the plan band measured again for the window's new size and drawn at once where the
// note-taking phase stands: the seconds left of the running entry, the entries completed.
void Zorvik::redrawBands() {
    if (!m_bandsRunning)
        return;
    const QSizeF inner = innerSize();
    lesson::BandGeometry &g = Band_Geometry;
    // The time bar is measured again as full, then advanced once for each second already used.
    // Example: a 30-second entry with 12 seconds left is advanced 18 times.
    lesson::resetTimeBar(g, Layout_Table, Band_Row - 2, inner.height(), Band_Seconds);
    const int pos = m_plan->selectedPosition() + 1;
    // The bar is advanced only while an entry is chosen; before that it stays as measured.
    if (Point_Seconds[0] != 0 && pos >= 1 && pos < int(Point_Seconds.size())) {
        for (int s = Point_Seconds[size_t(pos)]; s < Band_Seconds; ++s)
            lesson::advanceTimeBar(g);
        applyBarGeometry();
    }
    // The plan band is measured again as empty, then advanced until it has passed as many entries
    // as before or can advance no further.
    const float passed = g.Points_Passed;
    lesson::resetPlanBand(g, Layout_Table, Band_Row, inner.width(), Plan_Points);
    while (g.Points_Passed < passed && lesson::advancePlanBand(g, Plan_Points)) {
    }
    if (g.Points_Passed > 0)
        applyPlanBandGeometry();
}

// ---- Plan navigation -----------------------------------------------------------------------------------

void Zorvik::Load_Plan() {
    const ui::ItemList &plan = m_run.zorvik_Dis().Plan_Zorvik[0];
    const int n = plan.count();
    int c = n;
    // Entries shorter than seven characters are left out of the coded plan and lower c; the rest
    // are appended after its placeholder item. Example: a topic and four entries, one of them
    // short, give n = 5, c = 4, coded items 1..3 and three shown entries.
    for (int i = 1; i <= n - 1; ++i) {
        const QString s = plan.item(i);
        if (s.size() < 7)
            --c;
        else
            m_codedPlan.append(s);
    }
    for (int j = 1; j <= c - 1; ++j)
        m_plan->append(m_codedPlan.item(j).mid(4));
    Text_U[0]->setText(plan.item(0));
    // Item 0 is the topic's picture.
    showPlanPicture(0);
}

// The picture of a plan item (item 0: the topic's) into the picture box.
void Zorvik::showPlanPicture(int item) {
    const content::PictureCatalogue &pictures = m_run.pictures();
    Picture_No = content::pictureNumber(pictures.Spi_GR[3], item);
    const content::Picture &p = pictures.pictureFor(3, item);
    Picture_Ur[0]->setImage(p.image(), p.imageKey, p.text());
    // Picture_Source 1 tells Picture_Ur_Click to enlarge from Grafika_G. With no picture of its
    // own, the previous source stays, but a Picture_No below 1 leaves clicks without effect.
    if (Picture_No > 0)
        Picture_Source = 1;
}

void Zorvik::List_Ur_Click() {
    // With switch 10 below 1, clicks on the plan list do nothing.
    if (Config_Switch(10) < 1)
        return;
    const int sel = m_plan->selectedPosition() + 1;
    if (sel < 1 || sel >= int(Point_Seconds.size()))
        return;
    // Point_Seconds[0] holds the chosen entry's position. A nonzero value lets the point clock
    // run.
    Point_Seconds[0] = int16_t(sel);
    const Zorvik_Dis &dis = m_run.zorvik_Dis();
    const int found = content::planItemFor(dis.Plan_Zorvik[0], m_plan->item(sel - 1));
    // With no matching plan item, the content is left as it was and the topic's picture is shown.
    const int k = qMax(0, found);
    if (found >= 0 && found < int(dis.Podtochki.size()))
        Text_U[1]->setText(dis.Podtochki[size_t(found)]);
    showPlanPicture(k);

    if (Point_Done[size_t(sel)] == 0) {
        // An entry not yet completed gets its seconds. With switch 18 at 0 it gets the full time
        // again from the times list, otherwise the seconds it had left; the bar is then set to
        // that length.
        const int16_t u = Config_Switch(18) == 0 ? ui::toInt16(ui::Val(m_run.state().Wremena[2].item(sel)))
                                                 : Point_Seconds[size_t(sel)];
        Point_Seconds[size_t(sel)] = u;
        Band_Seconds = u;
        Reset_Time_Bar(Band_Row - 2);
    }
    // With switch 17 below 1, the plan stays locked until End_Point_Clock frees it after the entry
    // runs out.
    if (Config_Switch(17) < 1)
        m_plan->setEnabled(false);
    tellBars();
}

void Zorvik::Sydyrv_pla_Click(int index) {
    if (index < 1 || index > 9)
        return;
    Text_U[1]->setText(QString());
    Text_U[1]->setText(m_run.zorvik_Dis().Dopyln_M[size_t(index)]);
    const content::PictureCatalogue &pictures = m_run.pictures();
    // The information picture replaces the current one only when it is not the same image as the
    // default. Picture_Source 2 with Picture_No 3 makes a click enlarge Grafika_W[3].
    if (!pictures.Grafika_W[3].sameImage(pictures.Grafika_W[1])) {
        Picture_Ur[0]->setImage(pictures.Grafika_W[3].image(), pictures.Grafika_W[3].imageKey,
                                pictures.Grafika_W[3].text());
        Picture_No = 3;
        Picture_Source = 2;
    }
}

// ---- Note-taking phase ---------------------------------------------------------------------------------

// The clock's step: the tick count after a tick, and whether that tick is a second of the point clock.
namespace {
struct LessonTick {
    int32_t tickCount;
    bool second;
};
// Every tenth tick is a second, at counts 10, 20, 30 and so on.
LessonTick lessonTick(int32_t tickCount) {
    const int32_t next = tickCount + 1;
    return {next, next % 10 == 0};
}
} // namespace

void Zorvik::Timer1_Timer() {
    const LessonTick next = lessonTick(Tick_Count);
    Tick_Count = next.tickCount;
    if (next.second)
        Advance_Point_Clock();
}

// Only the point clock's seconds can change the screen, and only once an entry has been chosen.
int64_t Zorvik::quietTicks() const {
    // With no entry chosen, nothing changes until the user acts.
    if (Point_Seconds[0] == 0)
        return ui::Clock::kUntilInput;
    int64_t quiet = 0;
    // Counts the ticks before the next second, at most 10. Example: Tick_Count 13 gives 6, since
    // ticks 14 to 19 pass and tick 20 is a second; Tick_Count 19 gives 0.
    for (LessonTick t = lessonTick(Tick_Count); !t.second && quiet < 10; t = lessonTick(t.tickCount))
        ++quiet;
    return quiet;
}

void Zorvik::Reset_Time_Bar(int row) {
    lesson::resetTimeBar(Band_Geometry, Layout_Table, row, innerSize().height(), Band_Seconds);
}

void Zorvik::Advance_Point_Clock() {
    if (Point_Seconds[0] == 0)
        return;
    const int pos = m_plan->selectedPosition() + 1;
    if (pos < 1 || pos >= int(Point_Seconds.size()))
        return;
    // An entry that has already run out stops the clock: the bar is hidden and the plan list is
    // freed.
    if (Point_Seconds[size_t(pos)] == 0) {
        End_Point_Clock();
        return;
    }
    // With switch 13 set, the bar appears and the tasks menu is closed while an entry counts down.
    if (Config_Switch(13) > 0 && Point_Seconds[size_t(pos)] > 0) {
        Shape_Lenta[0]->show();
        Shape_Lenta[1]->show();
        mnu_Wyprosi->setEnabled(false);
    }
    Point_Seconds[size_t(pos)] = int16_t(Point_Seconds[size_t(pos)] - 1);
    lesson::advanceTimeBar(Band_Geometry);
    applyBarGeometry();
    // The second that reaches 0 completes the entry. It is marked done and the not-done count
    // drops. The tasks menu opens when no entries are left, or after every entry when switch 16 is
    // 1. The plan band then advances one entry.
    if (Point_Seconds[size_t(pos)] == 0) {
        Point_Done[size_t(pos)] = 1;
        Point_Done[0] = uint8_t(Point_Done[0] - 1);
        if (Point_Done[0] == 0)
            mnu_Wyprosi->setEnabled(true);
        if (Config_Switch(16) == 1)
            mnu_Wyprosi->setEnabled(true);
        Advance_Plan_Band();
    }
    tellBars();
}

void Zorvik::applyBarGeometry() {
    const lesson::BandGeometry &g = Band_Geometry;
    const QRectF left = ui::geometry(Shape_Lenta[0]), used = ui::geometry(Shape_Lenta[1]);
    // Only the heights and the used part's top change; left edges and widths stay as placed.
    ui::move(Shape_Lenta[0], left.x(), left.y(), left.width(), g.Time_Left_Height);
    ui::move(Shape_Lenta[1], used.x(), g.Time_Used_Top, used.width(), g.Time_Used_Height);
}

// The bars as a screen reader reads them: the time bar counts the seconds left of the entry being timed, the
// plan band the entries completed.
void Zorvik::tellBars() {
    const int pos = m_plan->selectedPosition() + 1;
    const bool timing =
        Point_Seconds[0] != 0 && pos >= 1 && pos < int(Point_Seconds.size()) && Point_Done[size_t(pos)] == 0;
    // Outside a running entry, the time bar reads 0 of Band_Seconds.
    ui::setProgress(Label_U[2], timing ? Point_Seconds[size_t(pos)] : 0, Band_Seconds);
    ui::setProgress(Label_U[1], int(Band_Geometry.Points_Passed), Plan_Points);
}

void Zorvik::End_Point_Clock() {
    // Hides the time bar and frees the plan list that switch 17 may have locked.
    Shape_Lenta[0]->hide();
    Shape_Lenta[1]->hide();
    m_plan->setEnabled(true);
}

void Zorvik::Advance_Plan_Band() {
    // With switch 19 below 1, the plan band stays hidden and does not advance.
    if (Config_Switch(19) < 1) {
        Shape_Lenta[2]->hide();
        Shape_Lenta[3]->hide();
        return;
    }
    Shape_Lenta[2]->show();
    Shape_Lenta[3]->show();
    Label_U[1]->setToolTip(
        QStringLiteral(" Лявата (зелената) част представя какъв материал от плана е преминат, "
                       "а дясната (червената) оставащият "));
    // Nothing is moved when the band cannot advance further.
    if (!lesson::advancePlanBand(Band_Geometry, Plan_Points))
        return;
    applyPlanBandGeometry();
}

void Zorvik::applyPlanBandGeometry() {
    const lesson::BandGeometry &g = Band_Geometry;
    // A red part of width 0 is hidden rather than shown empty. The red part's left edge and width
    // and the green part's width come from the geometry.
    if (g.Red_Width == 0)
        Shape_Lenta[2]->hide();
    const QRectF red = ui::geometry(Shape_Lenta[2]), green = ui::geometry(Shape_Lenta[3]);
    ui::move(Shape_Lenta[2], g.Red_Left, red.y(), g.Red_Width, red.height());
    ui::move(Shape_Lenta[3], green.x(), green.y(), g.Green_Width, green.height());
}

// ---- Menus -----------------------------------------------------------------------------------------------

void Zorvik::Izhod_Click() {
    // The run ends only when the student confirms and either the record is written or the student
    // chooses to leave anyway.
    if (Greska_Otgowor1(2) == QLatin1String("Yes") && Write_Answers_Record())
        End_Program();
}

bool Zorvik::Write_Answers_Record() {
    // Without switch 12, nothing is recorded and the exit goes ahead.
    if (Config_Switch(12) < 1)
        return true;
    QString name = records::answersRecordName(Config_Switch(31) == 1);
    const QByteArray text =
        records::answersRecordText(m_run.state().answers, m_run.state().Uslowie_L[0].count());
    // The companion tells every task of the lesson, those never opened too: the tasks window is built for it
    // where the student never opened it.
    records::RunFacts facts = m_run.zorvik_n().runFactsNow();
    facts.recordName = name;
    facts.ended = QDateTime::currentDateTime();
    // A folder that cannot be written skips all writing and goes straight to the question, which
    // names the record's intended name.
    std::optional<ui::FileError> error = m_run.whyNotWritable();
    if (!error) {
        ui::FileError failed;
        // The run's first record takes a free name; written again, it replaces only its own file.
        bool written =
            m_ownRecord.isEmpty()
                ? records::writeNewAnswersRecord(m_run.folder(), Config_Switch(31) == 1, text, &name, &failed)
                : ui::replaceFile(m_run.folder(), name = m_ownRecord, text, &failed);
        // name now holds the file that was tried: either the free name chosen or m_ownRecord. A
        // failure message therefore names it, and on success it becomes m_ownRecord.
        if (written) {
            m_ownRecord = name;
            // Its companion, named after it (a name the record's choice left free).
            facts.recordName = m_ownRecord;
            name = records::runFactsName(m_ownRecord);
            // The companion is written only after the record succeeds, and a failure to write it
            // counts as the record's failure.
            written = ui::replaceFile(m_run.folder(), name, records::runFactsText(facts), &failed);
        }
        // The checks of the programs, when there were any, beside them and numbered as the record is.
        const std::vector<records::CheckEntry> &checks = m_run.state().checks;
        if (written && !checks.empty()) {
            const QByteArray checkText = records::checkRecordText(checks);
            // Checks are written only when the record and its companion were. The first time they
            // take a free name numbered like the record; afterwards they replace m_ownChecks.
            written = m_ownChecks.isEmpty()
                          ? records::writeUnderFreeName(m_run.folder(), records::checkRecordName,
                                                        records::answersRecordNumber(m_ownRecord), checkText,
                                                        &name, &failed)
                          : ui::replaceFile(m_run.folder(), name = m_ownChecks, checkText, &failed);
            if (written)
                m_ownChecks = name;
        }
        if (written) {
            // With everything written, the kept answers are no longer needed.
            answerKeeper->discard();
            return true;
        }
        error = failed;
    }
    // The answers would be lost without a word: the student hears why and decides. What is kept on disk
    // stays for the next start.
    answerKeeper->keepNow();
    // Returns the student's answer, so Izhod_Click ends the run only on yes.
    return m_run.asker().ask(
        startup::message(QStringLiteral("Отговорите не могат да бъдат записани във файла %1 (%2).\r\n"
                                        "Ако излезете, въведените отговори ще се загубят.\r\n"
                                        "Желаете ли изход от урока въпреки това?")
                             .arg(name, ui::inBulgarian(*error)),
                         ui::kYesNo | ui::kCritical | ui::kDefaultSecond));
}

// The companion for the kept answers. Its times on screen move on with every tick, and are taken anew only
// with some other change, so that the keeping clock stops once the answers are on disk: the kept times are
// those of the last change, as the kept file's own time is.
QByteArray Zorvik::keptRunFacts(Zorvik_n &tasks) {
    const records::RunFacts facts = tasks.runFactsNow();
    records::RunFacts timeless = facts;
    // With every task's seconds set to 0, the comparison sees only changes other than time.
    for (records::TaskFacts &t : timeless.tasks)
        t.seconds = 0;
    // The text is rebuilt from the current facts, times included, when none is kept yet or
    // anything else changed. Otherwise the same bytes are returned.
    if (m_keptFacts.isEmpty() || !(timeless == m_keptFactsTimeless)) {
        m_keptFactsTimeless = std::move(timeless);
        m_keptFacts = records::runFactsText(facts);
    }
    return m_keptFacts;
}

void Zorvik::End_Program() {
    m_run.end();
}

void Zorvik::mnu_Fokus_Click() {
    // The content passes through the hidden Text_U(2) and is shown in the focus view at the
    // content field's point size.
    Text_U[2]->setText(Text_U[1]->text());
    m_run.zorvik_Zad().showText(Text_U[2]->text(), true, this, Text_U[1]->font().pointSizeF());
}

void Zorvik::Picture_Ur_Click() {
    if (Picture_No < 1)
        return;
    const content::PictureCatalogue &pictures = m_run.pictures();
    const int n = int(Picture_No);
    const content::Picture *source = nullptr;
    // Picture_Source picks the table: 1 for Grafika_G, 2 for Grafika_W. A source of 0, or a number
    // outside the table, shows nothing.
    if (Picture_Source == 1 && n < int(pictures.Grafika_G.size()))
        source = &pictures.Grafika_G[size_t(n)];
    else if (Picture_Source == 2 && n < int(pictures.Grafika_W.size()))
        source = &pictures.Grafika_W[size_t(n)];
    if (!source)
        return;
    m_run.zorvik_Gra().showFullSize(*source, ui::toInt32(source->width), source->height, 100, 100,
                                    Picture_Ur[0]);
}

void Zorvik::mnu_Wyprosi_Click() {
    Zorvik_n &tasks = m_run.zorvik_n();
    if (m_writeRefusal && !m_refusalTold) {
        // Where "Запис" is greyed out, the student learns why, once, before any clock runs.
        m_refusalTold = true;
        const QString what =
            Config_Switch(12) >= 1 ? QStringLiteral("Задачите и отговорите") : QStringLiteral("Задачите");
        m_run.asker().ask(
            startup::message(QStringLiteral("%1 не могат да бъдат записани в папката на урока: %2.\r\n"
                                            "Менюто „Запис“ е изключено.")
                                 .arg(what, ui::inBulgarian(*m_writeRefusal)),
                             0));
    }
    // The lesson clock stops and the tasks window's clock starts while this window is hidden in
    // its place.
    Timer1->setEnabled(false);
    hide();
    tasks.Timer_n->setEnabled(true);
    // With no task chosen yet, task 1 is selected and recorded as the running task.
    if (tasks.taskList()->selectedPosition() < 0) {
        tasks.taskList()->select(0);
        // The task whose clock runs is task 1 (its number, not its position "0", which would make the next
        // showing of task 1 restart its clock).
        List_Ur[1]->setItem(2, QString::number(tasks.taskList()->selectedPosition() + 1));
    }
    tasks.showInPlaceOf(*this);
}

void Zorvik::mnu_Cwqt_Click() {
    Capture_Appearance();
    m_run.cwiat().show(); // already shown: nothing changes
}

void Zorvik::Capture_Appearance() {
    // Writes the current font, size and colours into the appearance list items that the colour and
    // font dialog reads. Items 1 and 2 hold the family and size, 3 the window colour, 11 and 7 the
    // topic's fore and back colours, and 15 the label colour.
    ui::Items &appearance = m_run.state().appearance;
    const QFont topic = Text_U[0]->font();
    appearance.setItem(1, topic.family());
    appearance.setItem(2, QString::number(ui::ownPointSize(Text_U[0]))); // the size before the zoom
    appearance.setItem(3, QString::number(ui::backColour(client())));
    appearance.setItem(11, QString::number(ui::foreColour(Text_U[0])));
    appearance.setItem(7, QString::number(ui::backColour(Text_U[0])));
    appearance.setItem(15, QString::number(ui::backColour(Label_U[3])));
    ui::showInFront(&m_run.cwiat(), this); // a new dialog loads from the list now
}

void Zorvik::awtori_Click(int index) {
    if (index < 1 || index > 3)
        return;
    Text_U[1]->setText(m_run.Reklama_Par[size_t(index)]);
    // Only the sponsor entry changes the picture, to Grafika_W[2], which a click then enlarges.
    if (index == 1) {
        const content::Picture &sponsor = m_run.pictures().Grafika_W[2];
        Picture_No = 2;
        Picture_Source = 2;
        Picture_Ur[0]->setImage(sponsor.image(), sponsor.imageKey, sponsor.text());
    }
}

void Zorvik::Form_MouseDown(Qt::MouseButton button, QPoint globalPosition) {
    // A right click anywhere on the client area opens the information menu at the pointer.
    if (button == Qt::RightButton)
        mnu_Sydyrv_plan->popup(globalPosition);
}

// ---- Shared operations -----------------------------------------------------------------------------------

double Zorvik::Config_Switch(int k) const {
    // Switch k is read from the run's Otgowori[2] list through startup::switchValue.
    return startup::switchValue(m_run.Otgowori[2], k);
}

QString Zorvik::Greska_Otgowor1(int code) {
    // Asks the numbered lesson message and returns the answer as text, such as "Yes".
    return startup::ask(m_run.asker(), startup::lessonMessage(code));
}

int16_t Zorvik::ReportFileStatus(const QString &path) {
    // Gives 1 when the file exists in the lesson folder, and 0 otherwise.
    return ui::fileExists(m_run.folder(), path) ? 1 : 0;
}
