#include "tasks/Zorvik_n.h"

#include "content/lookup.h"
#include "lesson/Zorvik.h"
#include "records/answers_record.h"
#include "records/task_file.h"
#include "startup/Run.h"
#include "startup/messages.h"
#include "startup/run_state.h"
#include "startup/switches.h"
#include "tasks/Zorvik_Glos.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/answer_check.h"
#include "tasks/stack_fit.h"
#include "tasks/task_clock.h"
#include "ui/accessible.h"
#include "ui/code_box.h"
#include "ui/colour.h"
#include "ui/cp1251.h"
#include "ui/files.h"
#include "ui/numbers.h"
#include "ui/twips.h"
#include "ui/zoom.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace {

// Each control's place as built (twips), its tooltip and what a screen reader says of it.
const ui::ControlSpec kControls[] = {
    {"List_Un(0)", {3820, 50, 7700, 915}, " Списък с използваната терминология ", "Термини"},
    {"List_Un(1)",
     {480, 2650, 1125, 915},
     " Изберете от списъка желан номер въпрос/задача ",
     "Въпроси и задачи"},
    {"Text_Un(0)",
     {480, 6150, 11050, 1500},
     " В това поле се въвежда от обучавания отговора на поставения въпрос/задача  ",
     "Отговор",
     "Програмата или отговорът на задачата. Tab вмъква отстъп, Shift+Tab го намалява; Ctrl+Tab и "
     "Ctrl+Shift+Tab преминават към следващото и предишното поле"},
    {"Text_Un(1)",
     {3820, 1000, 7700, 1605},
     " Определения, дефиниции за използваната терминология  ",
     "Определение"},
    {"Text_Un(2)", {1680, 2650, 9850, 1035}, " Съдържание на въпроси/условия на задачи  ", "Условие"},
    {"Text_Un(3)", {480, 4245, 11055, 1890}, " Решение на задача/обяснения на въпроса  ", "Решение"},
    {"Text_Un(4)", {1680, 3720, 9850, 450}, " Указания за текущия въпрос/задача  ", "Указание"},
    {"Text_Un(5)", {}, nullptr, "Работно копие за листа", "Служебно поле, което не се показва"},
    {"Picture_Un(0)",
     {480, 50, 3300, 2580},
     "Илюстрация към съдържанието на термините, условието/решението на задача. Щракнете с левия клавиш на "
     "мишката за мащаб.",
     "Илюстрация"},
    {"Chasownik_Label(0)",
     {480, 3750, 1095, 375},
     " Оставащо време ",
     "Оставащо време",
     "Секундите, които остават за задачата"},
};

// The background of the text box that has the focus: a grey on which black, near-black and white text keep
// a contrast of 4.5:1 (a little lighter than the brownish grey of old, which gave black text 4.3:1).
constexpr int32_t kFocusGrey = ui::rgb(130, 114, 109);

// What the clock says once the time of the task on screen has run out (or it has none).
const QString kTimeOut = QStringLiteral("Времето изтече");
// The clock's name for a screen reader; its caption follows.
const QString kClockName = QStringLiteral("Оставащо време");
// What a screen reader says at the clock's turns.
const QString kHintHeading = QStringLiteral("Имате достъп до допълнително упътване за въпроса");
const QString kLastMinute = QStringLiteral("Остава една минута");
const QString kTimeOutSaid = QStringLiteral("Времето изтече. Полето за отговор е заключено.");
// What the solution box says when the time is over and the task has no solution of the author.
const QString kNoSolution = QStringLiteral("Към тази задача няма решение на автора.");

using tasks::shownSeconds;

} // namespace

Zorvik_n::Zorvik_n(Run &run)
    : ui::Window(QStringLiteral("Zorvik_n"), QStringLiteral("Zorvik - задачи + речник"), false), m_run(run),
      m_state(run.state()) {
    QWidget *area = client();
    ui::setAreaColour(client(), ui::rgb(128, 0, 0));
    const QFont font(QStringLiteral("Times New Roman"), 12);

    m_terms = new ui::ListBox(area, true);
    m_terms->setObjectName(QStringLiteral("List_Un(0)"));
    m_terms->setFont(font); // the window's text size, which the zoom enlarges
    m_tasks = new ui::ListBox(area);
    m_tasks->setObjectName(QStringLiteral("List_Un(1)"));
    m_tasks->setFont(font);
    m_tasks->setBrowsing(true); // the keys move through the tasks without the question; Enter chooses
    List_Un = {m_terms, m_tasks, &m_state.appearance, &m_state.answers, &m_state.taskSwitches};
    connect(m_terms, &ui::ListBox::selected, this, [this] { List_Un_Click(0); });
    connect(m_tasks, &ui::ListBox::selected, this, [this] { List_Un_Click(1); });

    for (int i = 0; i < 6; ++i) {
        // The answer and the author's solution are programs.
        auto *box = i == 0 || i == 3 ? new ui::CodeBox(area) : new ui::TextBox(area);
        box->setObjectName(QStringLiteral("Text_Un(%1)").arg(i));
        box->setReadOnly(true);
        if (i < 5) {
            box->setFont(font);
            ui::setBackColour(box, 32768);
            ui::setForeColour(box, ui::systemColour(8));
            connect(box, &ui::TextBox::gotFocus, this, [this, i] { Text_Un_GotFocus(i); });
            // The focus grey stays only on the box that has the focus.
            connect(box, &ui::TextBox::lostFocus, this, [this, i] {
                ui::setBackColour(Text_Un[size_t(i)], ui::colourItem(m_state.appearance, 7));
            });
        } else {
            box->hide();
            ui::keepFromReader(box);
        }
        Text_Un[size_t(i)] = box;
    }
    ui::showFencedCode(Text_Un[2]); // a condition's code blocks
    // A condition and a solution are their rows, each after a line break: the first line is always empty.
    Text_Un[2]->setLeadingBreakHidden(true);
    Text_Un[3]->setLeadingBreakHidden(true);

    Picture_Un[0] = new ui::PictureBox(area, ui::rgb(128, 0, 0));
    Picture_Un[0]->setObjectName(QStringLiteral("Picture_Un(0)"));
    Chasownik_Label[0] = new ui::Label(area);
    Chasownik_Label[0]->setObjectName(QStringLiteral("Chasownik_Label(0)"));
    Chasownik_Label[0]->setFont(QFont(QStringLiteral("Times New Roman"), 12, QFont::Bold));
    Chasownik_Label[0]->setAlignment(Qt::AlignCenter);
    Chasownik_Label[0]->setWordWrap(true); // "Времето изтече" on two lines where one is too narrow
    ui::setBackColour(Chasownik_Label[0], ui::systemColour(15));
    ui::setForeColour(Chasownik_Label[0], ui::systemColour(8));
    ui::applyControlSpecs(this, kControls);
    Timer_n = new ui::Clock(
        this, [this] { Timer_n_Timer(); }, [this] { return quietTicks(); });
    Text_Un[0]->setLockShown(true);
    // An answer is at most as long as one cell of the teacher's table holds; a longer paste is cut there.
    Text_Un[0]->setMaximumLength(records::kMaxAnswerLength);
    connect(Text_Un[0], &ui::TextBox::tooLong, this, [this] {
        m_run.asker().ask(startup::message(
            QStringLiteral("Отговорът може да има най-много %1 знака. Текстът отвъд тях не е въведен.")
                .arg(records::kMaxAnswerLength),
            0));
    });
    // Tab goes as the eye reads: the picture, the terms and the definition, the tasks, the condition, the
    // hint, the solution, the answer; the task list has the focus.
    const std::array<QWidget *, 8> order = {Picture_Un[0], m_terms,    Text_Un[1], m_tasks,
                                            Text_Un[2],    Text_Un[4], Text_Un[3], Text_Un[0]};
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    setHomeControl(m_tasks);
    ui::addZoomKeys(this, [this](int direction) { m_run.zorvik().zoomText(direction); });

    mnu_IzhodN = ui::addEntry(menus(), QStringLiteral("Връщане към урока"));
    mnu_Tip_Wid = ui::addEntry(menus(), QStringLiteral("Ниво/Вид на задачи"));
    mnu_Pylen_Ekran = ui::addEntry(menus(), QStringLiteral("Фокус"));
    mnu_All_zadachi = ui::addEntry(menus(), QStringLiteral("Допълнително"));
    mnu_All_zadachi->setEnabled(false);
    zap_resheshenie = ui::addSubmenu(menus(), QStringLiteral("Запис"));
    mnu_ZapReshen[1] = ui::addEntry(zap_resheshenie, QStringLiteral("Запис условие+решение"));
    mnu_ZapReshen[1]->setVisible(false);
    mnu_ZapReshen[2] = ui::addEntry(zap_resheshenie, QStringLiteral("Запис само решение"));
    mnu_ZapReshen[3] = ui::addEntry(zap_resheshenie, QStringLiteral("Решение на автора"));
    checkEntry = ui::addEntry(menus(), QStringLiteral("Провери"));
    checkEntry->setObjectName(QStringLiteral("Check"));
    checkEntry->setShortcut(QKeySequence(Qt::Key_F5));
    checkEntry->setShortcutContext(Qt::WindowShortcut);
    helpEntry = ui::addHelpEntry(menus());
    connect(helpEntry, &QAction::triggered, this, [this] { m_run.showHelp(this); });
    connect(mnu_IzhodN, &QAction::triggered, this, [this] { mnu_IzhodN_Click(); });
    connect(mnu_Tip_Wid, &QAction::triggered, this, [this] { mnu_Tip_Wid_Click(); });
    connect(mnu_Pylen_Ekran, &QAction::triggered, this, [this] { mnu_Pylen_Ekran_Click(); });
    connect(mnu_All_zadachi, &QAction::triggered, this, [this] { mnu_All_zadachi_Click(); });
    for (int i = 1; i <= 3; ++i)
        connect(mnu_ZapReshen[size_t(i)], &QAction::triggered, this, [this, i] { mnu_ZapReshen_Click(i); });
    connect(Picture_Un[0], &ui::PictureBox::clicked, this, [this] { Picture_Un_Click(); });
    answerCheck = new tasks::AnswerCheck(this, static_cast<ui::CodeBox *>(Text_Un[0]), checkEntry,
                                         [this] { return selectedTask(); });
    answerCheck->testsOf = [this](int task) { return checking::testCases(m_run.lesson().tests(task)); };
    connect(answerCheck, &tasks::AnswerCheck::finished, this,
            [this](const records::CheckEntry &check) { m_state.checks.push_back(check); });

    setInnerSize(11880, 8190);
}

void Zorvik_n::Form_Load() {
    if (m_tasks->selectedPosition() < 1) {
        Current_Task = 1;
        Time_Left = 10;
        Text_Un[0]->setReadOnly(false);
    }
    Text_Un_GotFocus(2);
    m_state.keepAnAnswerForEveryTask();
    m_run.zorvik_Zad(); // the task sheet is loaded with the tasks window
    // The tasks the configuration offered, and the caption it gave the rest.
    if (m_tasks->count() == 0)
        for (int j = 0; j < m_state.offeredTasks.count(); ++j)
            m_tasks->append(m_state.offeredTasks.item(j));
    if (!m_state.allTasksCaption.isEmpty())
        ui::setCaption(mnu_All_zadachi, m_state.allTasksCaption);
    m_run.zorvik_Glos();
}

void Zorvik_n::Check_Save_Switch() {
    if (Config_Switch(15) < 1)
        mnu_ZapReshen[1]->setEnabled(false);
}

QRectF Zorvik_n::builtPlace(const char *control) {
    return ui::placeIn(kControls, control);
}

double Zorvik_n::Config_Switch(int k) const {
    return startup::switchValue(m_state.taskSwitches, k);
}

QString Zorvik_n::Greska_Otgowor2(int code) {
    return startup::ask(m_run.asker(), startup::tasksMessage(code));
}

// ---- Terms and tasks ------------------------------------------------------------------------------------

void Zorvik_n::List_Un_Click(int index) {
    if (index == 0) {
        const Zorvik_Glos &glos = m_run.zorvik_Glos();
        const int position = m_terms->selectedPosition();
        m_run.zorvik().List_Ur[1]->setItem(1, QString::number(position));
        const int i = content::termIndexFor(glos.glos_All[0], m_terms->item(position));
        if (i >= 0 && i <= INT16_MAX) {
            Text_Un[1]->setText(i < int(glos.Glos.size()) ? glos.Glos[size_t(i)] : QString());
            Current_Term = int16_t(i);
        }
        Picture_Kind = 0;
        Show_Illustration(Current_Term);
        return;
    }
    if (index != 1)
        return;
    const int16_t d = selectedTask() == Current_Task ? 1 : Confirm_Task_Change();
    if (d < 1) {
        m_tasks->select(0);
        Current_Task = 1;
        m_run.zorvik().List_Ur[1]->setItem(2, QStringLiteral("1"));
    }
    if (ui::Val(m_run.zorvik_Glos().Wremena[1]->item(selectedTask())) > 0)
        Text_Un[0]->setReadOnly(false);
    Show_Task();
}

int16_t Zorvik_n::Confirm_Task_Change() {
    Timer_n->setEnabled(false); // the clock waits for the answer
    int16_t r = 1;
    if (Greska_Otgowor2(2) == QLatin1String("No")) {
        r = int16_t(Current_Task < 1 ? 0 : Current_Task - 1);
        m_tasks->select(r); // shows the task on screen again
    }
    Timer_n->setEnabled(true);
    return r;
}

void Zorvik_n::Show_Task() {
    const int a = selectedTask();
    Zorvik_Glos &glos = m_run.zorvik_Glos();
    ui::Items &state = *m_run.zorvik().List_Ur[1];
    if (Config_Switch(25) > 0 && ui::Val(glos.Wremena[4]->item(a)) > 1) {
        // The clock waits for the answer, as it does for the change question: the list already stands on
        // the new task, so a time running out behind the question would lock that task unseen.
        const bool running = Timer_n->isEnabled();
        Timer_n->setEnabled(false);
        const bool yes = Greska_Otgowor2(3) == QLatin1String("Yes");
        Timer_n->setEnabled(running);
        if (!yes) {
            m_tasks->select(Current_Task - 1);
            return;
        }
    }
    m_state.answers.setItem(Current_Task, Text_Un[0]->text()); // the answer of the task being left
    if (ui::toInt32(ui::Val(state.item(2))) != a) {
        setClockCaption(QString());
        Set_Task_Times(1);
    }
    Current_Task = int16_t(a);
    state.setItem(2, QString::number(a));
    stopTiming();
    records::TaskFacts &facts = factsOf(a);
    if (!facts.opened) {
        facts.opened = true;
        facts.firstShown = QDateTime::currentDateTime();
        emit factsChanged();
    }
    startTiming();
    for (int i = 2; i <= 4; ++i)
        Text_Un[size_t(i)]->setText(QString());
    Text_Un[3]->setNote(QString());
    fitToText(); // the hint box back to its place
    Picture_Kind = 1;
    Show_Illustration(int16_t(a));

    const Zorvik_Zad &zad = m_run.zorvik_Zad();
    const content::TaskRows rows = content::taskRows(zad.Redowe_L[1], zad.Redowe_L[2], a);
    const ui::ItemList &lines = zad.rowsOf(a);
    QString condition;
    for (int i = rows.conditionFirst; i <= rows.solutionFirst - 1; ++i)
        condition += QStringLiteral("\r\n") + Fn_Decrypt(lines.item(i));
    Text_Un[2]->setText(condition);
    Text_Un[0]->setText(m_state.answers.item(a));
}

void Zorvik_n::Text_Un_GotFocus(int index) {
    const int32_t others = ui::colourItem(m_state.appearance, 7);
    for (int i = 0; i < 5; ++i)
        ui::setBackColour(Text_Un[size_t(i)],
                          i == index && Text_Un[size_t(i)] == focusWidget() ? kFocusGrey : others);
    Focus_Box = uint8_t(index);
}

QString Zorvik_n::Fn_Decrypt(const QString &Tekst_za_dekodirane) {
    constexpr int P = 11, Q = 5; // the key stream: P values from Q + 1, wrapping to Q
    if (Config_Switch(31) < 1 || Tekst_za_dekodirane.isEmpty())
        return Tekst_za_dekodirane;
    QString reversed = Tekst_za_dekodirane;
    std::reverse(reversed.begin(), reversed.end());
    reversed.chop(1); // the stored row's first character
    QByteArray bytes = ui::toCp1251(reversed);
    int k = 0;
    for (char &b : bytes) {
        k = (k + 1) % P;
        b = char(uchar(b) ^ uchar(k + Q));
    }
    return ui::fromCp1251(bytes);
}

// ---- The task clock ------------------------------------------------------------------------------------

void Zorvik_n::Timer_n_Timer() {
    const int n = selectedTask();
    if (n < 1 || !Text_Un[3]->isEmpty())
        return;
    if (Text_Un[0]->isReadOnly()) {
        Time_Left = 0;
        setClockCaption(kTimeOut);
        Show_Hint();
        Show_Solution();
        return;
    }
    if (Time_Left <= 0) {
        Task_Time_Out();
        return;
    }
    Zorvik_Glos &glos = m_run.zorvik_Glos();
    Set_Task_Times(2);
    const tasks::CountingTick next =
        tasks::countDown(Time_Left, ui::Val(glos.Wremena[1]->item(n)), Hint_Time, hintsOn());
    Time_Left = next.timeLeft;
    setClockSeconds(shownSeconds(Time_Left));
    if (next.hintDue) {
        Show_Hint();
        glos.Wremena[0]->setItem(n, QStringLiteral("0"));
    }
}

bool Zorvik_n::hintsOn() const {
    return ui::toInt32(ui::Val(m_run.Otgowori[2].item(5))) > 0;
}

int64_t Zorvik_n::quietTicks() const {
    const int n = selectedTask();
    if (n < 1 || !Text_Un[3]->isEmpty())
        return ui::Clock::kUntilInput; // the tick has nothing to do
    const Zorvik_Glos &glos = m_run.zorvik_Glos();
    if (Text_Un[0]->isReadOnly()) {
        // A locked task: once its hint and its (empty) solution stand, every tick repeats them unchanged.
        const ui::ItemList &lines = m_run.zorvik_Zad().rowsOf(n);
        const bool solutionRows =
            ui::toInt16(ui::Val(m_run.zorvik_Zad().Redowe_L[2].item(n))) <= lines.count() - 1;
        const bool standing = Time_Left == 0 && Chasownik_Label[0]->text() == kTimeOut &&
                              !Text_Un[4]->isEmpty() && Picture_Kind == 2 && !solutionRows &&
                              !(Config_Switch(6) < 1 && n > 1);
        return standing ? ui::Clock::kUntilInput : 0;
    }
    // Counting: the ticks that show the same second, bring no hint and leave time, by the tick's own step.
    if (Time_Left <= 0 || Chasownik_Label[0]->text() != QString::number(shownSeconds(Time_Left)))
        return 0;
    return tasks::quietCountingTicks(Time_Left, ui::Val(glos.Wremena[1]->item(n)),
                                     Level_Factor(n) * ui::Val(glos.Wremena[0]->item(n)),
                                     Text_Un[4]->isEmpty() && hintsOn(), 100);
}

double Zorvik_n::Level_Factor(int task) const {
    const double level = ui::Val(m_run.zorvik_Glos().Wremena[4]->item(task));
    return level > 2 ? 1000 : level > 1 ? 10 : 1;
}

void Zorvik_n::Set_Task_Times(uint8_t mode) {
    const int n = selectedTask();
    const Zorvik_Glos &glos = m_run.zorvik_Glos();
    if (mode == 1)
        Time_Left = Level_Factor(n) * ui::Val(glos.Wremena[1]->item(n));
    else if (mode == 2)
        Hint_Time = Level_Factor(n) * ui::Val(glos.Wremena[0]->item(n));
}

void Zorvik_n::Show_Hint() {
    if (!Text_Un[4]->isEmpty())
        return;
    const ui::ItemList &lines = m_run.zorvik_Zad().rowsOf(selectedTask());
    const QString hint = lines.item(Config_Switch(31) > 0 ? 1 : 0);
    Text_Un[4]->setText(kHintHeading + QStringLiteral("\r\n\r\n") + Fn_Decrypt(hint));
    if (!std::exchange(factsOf(selectedTask()).hint, true))
        emit factsChanged();
    fitToText(); // read whole
    ui::announce(this, kHintHeading);
}

void Zorvik_n::Show_Solution() {
    if (!Text_Un[0]->isReadOnly())
        return;
    const int n = selectedTask();
    // Switch 6 withholds the author's solutions of the tasks after the first on every path, also when a
    // task is shown already locked.
    if (Config_Switch(6) < 1 && n > 1) {
        Text_Un[3]->setText(QStringLiteral("Нямате достъп за раглеждане на решението!"));
        return;
    }
    const ui::ItemList &lines = m_run.zorvik_Zad().rowsOf(n);
    QString solution;
    for (int i = ui::toInt16(ui::Val(m_run.zorvik_Zad().Redowe_L[2].item(n))); i <= lines.count() - 1; ++i)
        solution += QStringLiteral("\r\n") + Fn_Decrypt(lines.item(i));
    Text_Un[3]->setText(solution);
    if (!solution.isEmpty() && !std::exchange(factsOf(n).solutionSeen, true))
        emit factsChanged();
    // An empty box would look like the time still running: it says that the lesson has no solution here (a
    // note, so the box stays empty for the clock and for "Решение на автора").
    Text_Un[3]->setNote(solution.isEmpty() ? kNoSolution : QString());
    Picture_Kind = 2;
    Show_Illustration(int16_t(n));
}

void Zorvik_n::Task_Time_Out() {
    Text_Un[0]->setReadOnly(true); // and it looks locked
    setClockCaption(kTimeOut);
    ui::announce(this, kTimeOutSaid);
    const int n = selectedTask();
    Zorvik_Glos &glos = m_run.zorvik_Glos();
    glos.Wremena[1]->setItem(n, QStringLiteral("0"));
    glos.Wremena[0]->setItem(n, QStringLiteral("0"));
    factsOf(n).timedOut = true;
    emit factsChanged();
    Show_Solution(); // the author's solution, or the refusal where switch 6 withholds it
}

void Zorvik_n::Show_Illustration(int16_t i) {
    const content::PictureCatalogue &pictures = m_run.pictures();
    const double v = ui::Val(pictures.Spi_GR[size_t(qBound(0, Picture_Kind, 3))].item(i));
    const content::Picture *picture = &pictures.Grafika_W[1];
    const int n = ui::toInt16(v);
    if (ui::Int(v) >= 1 && n < int(pictures.Grafika_G.size()))
        picture = &pictures.Grafika_G[size_t(n)];
    Picture_Un[0]->setImage(picture->image(), picture->imageKey, picture->text());
}

void Zorvik_n::Picture_Un_Click() {
    const content::PictureCatalogue &pictures = m_run.pictures();
    if (Picture_Un[0]->imageKey() == pictures.Grafika_W[1].imageKey)
        return; // the default picture
    const int kind = qBound(0, Picture_Kind, 2);
    const QString Picture_Ref = pictures.Spi_GR[size_t(kind)].item(kind == 0 ? Current_Term : selectedTask());
    const int n = ui::toInt16(ui::Val(Picture_Ref));
    if (n < 1 || n >= int(pictures.Grafika_G.size()))
        return;
    const content::Picture &source = pictures.Grafika_G[size_t(n)];
    m_run.zorvik_Gra().showFullSize(source, source.width, source.height, 100, 150, Picture_Un[0]);
}

void Zorvik_n::setClockSeconds(qint64 seconds) {
    ui::Label *clock = Chasownik_Label[0];
    if (clock->showsNumber(seconds))
        return; // most ticks: nothing formatted, nothing compared
    const bool reshaped = QString::number(seconds).size() != clock->text().size();
    const bool lastMinute = m_clockSeconds >= 60 && seconds < 60;
    clock->setNumber(seconds);
    m_clockSeconds = seconds;
    clock->setAccessibleName(
        kClockName + QStringLiteral(": %1 %2").arg(seconds).arg(seconds == 1 ? QStringLiteral("секунда")
                                                                             : QStringLiteral("секунди")));
    if (reshaped)
        fitToText();
    if (lastMinute)
        ui::announce(this, kLastMinute);
}

void Zorvik_n::setClockCaption(const QString &caption) {
    const bool reshaped = caption.size() != Chasownik_Label[0]->text().size();
    Chasownik_Label[0]->setText(caption);
    m_clockSeconds = -1;
    Chasownik_Label[0]->setAccessibleName(caption.isEmpty() ? kClockName
                                                            : kClockName + QStringLiteral(": ") + caption);
    if (reshaped)
        fitToText();
}

void Zorvik_n::fitToText() {
    const Zorvik &z = m_run.zorvik();
    if (z.Layout_Table.recorded == 0)
        return;
    // Measuring loads the clock's bold font: a hidden window is fitted when it is shown.
    m_fitWaiting = !isVisible();
    if (m_fitWaiting)
        return;
    const QSizeF inner = z.laidOutSize();
    const auto placed = [&](int row) { return appearance::placeRow(inner, z.Layout_Table.row(row)); };
    const auto twips = [](int pixels) { return ui::toTwips(pixels); };
    QRectF terms = placed(15), definition = placed(3), picture = placed(13), list = placed(16),
           condition = placed(4), clock = placed(11), hint = placed(6), solution = placed(5),
           answer = placed(2);

    ui::Label *c = Chasownik_Label[0];
    double clockHeight = 0;
    if (!c->isHidden()) {
        int word = 0; // the clock's longest word, never broken
        for (const QString &w : c->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = qMax(word, c->fontMetrics().horizontalAdvance(w));
        const double besideClock = hint.left() - clock.right();
        clock.setWidth(qMax(clock.width(), twips(word + c->fontMetrics().averageCharWidth())));
        clockHeight = qMax(clock.height(), twips(c->heightForWidth(ui::toPixels(clock.width()))));
        if (clock.right() + besideClock > hint.left())
            hint.setLeft(clock.right() + besideClock);
    }
    const double clockBelow = clock.top() - hint.top(); // the clock stands a little lower than the hint
    const bool hinted = !Text_Un[4]->isEmpty();
    const double hintWanted =
        hinted ? qMax(hint.height(), twips(Text_Un[4]->heightForText(ui::toPixels(hint.width()))))
               : hint.height();
    const double hintLeast =
        hinted ? qMax(hint.height(), twips(Text_Un[4]->heightForLines(1))) : hint.height();
    const double clockRow = c->isHidden() ? 0 : clockBelow + clockHeight;

    // The task is read whole on a projector: the condition keeps four lines beside three rows of the task
    // list, the solution four lines once it stands, the answer two.
    const double task = std::max({condition.height(), list.height(), twips(Text_Un[2]->heightForLines(4)),
                                  twips(m_tasks->heightForRows(3))});
    const bool solved = !Text_Un[3]->isEmpty() || !Text_Un[3]->note().isEmpty();
    const double solutionLeast = twips(Text_Un[3]->heightForLines(solved ? 4 : 1));
    const double answerLeast = twips(Text_Un[0]->heightForLines(2));
    const double termsLeast = twips(m_terms->heightForRows(3)),
                 definitionLeast = twips(Text_Un[1]->heightForLines(1));

    // The answer box may go down to the window's edge (less the margin under the hint) before it shrinks.
    const double belowHint = solution.top() - hint.bottom();
    const double room = qMax(answer.bottom(), inner.height() - belowHint);
    enum { Terms, Definition, Task, HintRow, Solution, Answer };
    std::vector<tasks::StackedBox> boxes = {
        {qMax(terms.height(), termsLeast), terms.top()},
        {qMax(definition.height(), definitionLeast), definition.top() - terms.bottom()},
        {task, condition.top() - definition.bottom()},
        {qMax(hintWanted, clockRow), hint.top() - condition.bottom()},
        {qMax(solution.height(), solutionLeast), belowHint},
        {qMax(answer.height(), answerLeast), answer.top() - solution.bottom()}};
    // What is not the task gives way last: the answer, the solution and the hint (which scrolls) first,
    // then the definition; the terms keep three rows.
    const std::vector<tasks::GiveWay> steps = {{Answer, answerLeast},
                                               {Solution, solutionLeast},
                                               {HintRow, qMax(hintLeast, clockRow)},
                                               {Definition, definitionLeast}};
    tasks::StackFit fit = tasks::fitStack(boxes, room, steps);
    // Where even that is too much, the terms, their definition and the picture make way for the task.
    const bool folded = fit.overflow > 0;
    if (folded) {
        boxes[Terms] = {0, 0};
        boxes[Definition] = {0, 0};
        boxes[Task].gapAbove = terms.top();
        fit = tasks::fitStack(boxes, room, steps);
    }
    std::vector<double> tops;
    double y = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        y += boxes[i].gapAbove;
        tops.push_back(y);
        y += fit.heights[i];
    }
    const auto band = [&](QRectF r, int box, double height) {
        return QRectF(r.left(), tops[size_t(box)], r.width(), height);
    };
    const double hintRow = fit.heights[HintRow];
    const std::pair<QWidget *, QRectF> places[] = {
        {m_terms, band(terms, Terms, fit.heights[Terms])},
        {Text_Un[1], band(definition, Definition, fit.heights[Definition])},
        {Picture_Un[0], QRectF(picture.left(), picture.top(), picture.width(),
                               qMax(0.0, tops[Task] - (condition.top() - picture.bottom()) - picture.top()))},
        {Text_Un[2], band(condition, Task, fit.heights[Task])},
        {m_tasks,
         band(list, Task, qMin(fit.heights[Task], qMax(list.height(), twips(m_tasks->heightForRows(3)))))},
        {c, QRectF(clock.left(), tops[HintRow] + clockBelow, clock.width(),
                   qMax(0.0, qMin(clockHeight, hintRow - clockBelow)))},
        {Text_Un[4], band(hint, HintRow, hinted ? hintRow : qMin(hint.height(), hintRow))},
        {Text_Un[3], band(solution, Solution, fit.heights[Solution])},
        {Text_Un[0], band(answer, Answer, fit.heights[Answer])}};
    for (const auto &[control, place] : places)
        if (ui::geometry(control) != place)
            ui::move(control, place);
    if (folded != m_folded) {
        m_folded = folded;
        for (QWidget *w : {static_cast<QWidget *>(m_terms), static_cast<QWidget *>(Text_Un[1]),
                           static_cast<QWidget *>(Picture_Un[0])})
            w->setVisible(!folded);
    }
}

void Zorvik_n::showEvent(QShowEvent *event) {
    ui::Window::showEvent(event);
    if (m_fitWaiting)
        fitToText();
    startTiming();
}

void Zorvik_n::hideEvent(QHideEvent *event) {
    stopTiming();
    ui::Window::hideEvent(event);
}

// ---- The run's facts -----------------------------------------------------------------------------------

records::TaskFacts &Zorvik_n::factsOf(int task) {
    std::vector<records::TaskFacts> &tasks = m_state.facts.tasks;
    while (int(tasks.size()) < qMax(task, 1))
        tasks.push_back({int(tasks.size()) + 1});
    return tasks[size_t(qMax(task, 1) - 1)];
}

void Zorvik_n::startTiming() {
    if (m_timedTask != 0 || !isVisible() || selectedTask() < 1)
        return;
    m_timedTask = selectedTask();
    m_timedSince = ui::Clock::now();
}

void Zorvik_n::stopTiming() {
    if (m_timedTask == 0)
        return;
    factsOf(m_timedTask).seconds += double(ui::Clock::now() - m_timedSince) / 1000;
    m_timedTask = 0;
}

records::RunFacts Zorvik_n::runFactsNow() {
    const Zorvik_Zad &zad = m_run.zorvik_Zad();
    const ui::ItemList &labels = zad.Uslowie_L[0];
    const int tasks = labels.count() - 1;
    if (tasks > 0)
        factsOf(tasks);
    // The first line of each condition, as the window shows it, made once: the rows do not change.
    while (int(m_conditionLines.size()) < tasks) {
        const int t = int(m_conditionLines.size()) + 1;
        const content::TaskRows rows = content::taskRows(zad.Redowe_L[1], zad.Redowe_L[2], t);
        const ui::ItemList &lines = zad.rowsOf(t);
        QString first;
        for (int i = rows.conditionFirst; i < rows.solutionFirst && first.trimmed().isEmpty(); ++i)
            first = Fn_Decrypt(lines.item(i));
        m_conditionLines.push_back(first.trimmed().left(records::kConditionShown));
    }
    records::RunFacts facts = m_state.facts;
    facts.tasks.resize(size_t(qMax(tasks, 0)));
    // The time of the task on screen up to now, without ending its count.
    if (m_timedTask >= 1 && m_timedTask <= tasks)
        facts.tasks[size_t(m_timedTask - 1)].seconds += double(ui::Clock::now() - m_timedSince) / 1000;
    const ui::ItemList answers = answersNow();
    const std::map<int, records::TaskChecks> checks = records::checksByTask(m_state.checks);
    for (records::TaskFacts &t : facts.tasks) {
        t.label = labels.item(t.task).left(records::kConditionShown);
        t.condition = m_conditionLines[size_t(t.task - 1)];
        if (t.opened)
            t.answer = QString(answers.item(t.task)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (const auto c = checks.find(t.task); c != checks.end())
            t.checks = {c->second.count, c->second.last.compiled, c->second.last.passed,
                        c->second.last.total};
    }
    facts.lessonId = m_run.lessonId();
    facts.lessonVersion = QString::number(ui::Val(m_state.version.item(3)) / 100); // 96: "0.96"
    facts.lessonDate = m_state.version.item(10).trimmed();
    facts.recordName = records::answersRecordName(Config_Switch(31) == 1);
    return facts;
}

ui::ItemList Zorvik_n::answersNow() const {
    ui::ItemList answers(m_state.answers.items());
    if (selectedTask() >= 1)
        answers.setItem(selectedTask(), Text_Un[0]->text());
    return answers;
}

// ---- Saving a task -------------------------------------------------------------------------------------

void Zorvik_n::mnu_ZapReshen_Click(int index) {
    Task_File_Name();
    if (!m_tasks->isEnabled())
        m_tasks->setEnabled(true);
    Save_Task(index);
}

void Zorvik_n::Task_File_Name() {
    Task_File = records::Task_File_Name(m_run.lessonId(), selectedTask());
}

void Zorvik_n::Save_Task(int mode) {
    if (mode == 3 && Text_Un[3]->text().isEmpty()) {
        // An empty solution box would leave an empty file, over a saved answer perhaps.
        m_run.asker().ask(startup::message(
            QStringLiteral("Няма решение на автора за записване (полето с решението е празно).\r\n"
                           "Файлът %1 не е записан.")
                .arg(Task_File),
            0));
        return;
    }
    const QByteArray text =
        records::taskFileText(mode, Text_Un[2]->text(), Text_Un[0]->text(), Text_Un[3]->text());
    // A saved file with other content is the student's work: replaced only when the student says so. One
    // byte more than the new text tells a longer file.
    ui::FileError readError;
    const std::optional<QByteArray> saved =
        ui::readOwnFile(m_run.folder(), Task_File, text.size(), &readError);
    if (((saved && *saved != text) || readError.number == EFBIG) &&
        !m_run.asker().ask(startup::message(QStringLiteral("Файлът %1 вече е записан с друг текст.\r\n"
                                                           "Желаете ли да го замените?")
                                                .arg(Task_File),
                                            ui::kYesNo | ui::kDefaultSecond)))
        return;
    ui::FileError error;
    if (ui::replaceFile(m_run.folder(), Task_File, text, &error)) {
        factsOf(selectedTask()).saved = mode;
        emit factsChanged();
        return;
    }
    // The window stays as it is; an earlier file of that name is left whole.
    m_run.asker().ask(
        startup::message(QStringLiteral("Задачата не е записана: файлът %1 не може да бъде записан "
                                        "(%2).")
                             .arg(Task_File, ui::inBulgarian(error)),
                         ui::kCritical));
}

// ---- The other menus -----------------------------------------------------------------------------------

void Zorvik_n::mnu_Pylen_Ekran_Click() {
    Text_Un[5]->setText(Text_Un[size_t(qMin<int>(Focus_Box, 4))]->text());
    // Read-only for every box, the answer box included: the sheet is a copy, and what was typed into it would
    // be thrown away when it closes.
    m_run.zorvik_Zad().showText(Text_Un[5]->text(), true, this,
                                Text_Un[size_t(qMin<int>(Focus_Box, 4))]->font().pointSizeF());
}

void Zorvik_n::mnu_Tip_Wid_Click() {
    Zorvik_Glos &glos = m_run.zorvik_Glos();
    ui::Items &levels = *glos.Wremena[3], &types = *glos.Wremena[5];
    levels.clear();
    types.clear();
    for (int i = 1; i <= m_tasks->count(); ++i) {
        levels.append(QStringLiteral("Сложност ") + glos.Wremena[4]->item(i) + QStringLiteral(" за задача ") +
                      QString::number(i));
        types.append(glos.Wremena[6]->item(i) + QStringLiteral(" за задача ") + QString::number(i));
    }
    glos.levelOverview()->select(-1);
    glos.typeOverview()->select(-1);
    glos.fitRows();
    ui::showInFront(&glos, this);
}

void Zorvik_n::mnu_All_zadachi_Click() {
    const int p = m_tasks->selectedPosition();
    const ui::ItemList &labels = m_run.zorvik_Zad().Uslowie_L[0];
    m_tasks->clear();
    for (int i = 1; i <= labels.count() - 1; ++i)
        m_tasks->append(labels.item(i));
    m_tasks->select(p); // the task on screen again; its clock goes on
    mnu_All_zadachi->setEnabled(false);
    ui::setCaption(mnu_All_zadachi, QStringLiteral("+0 задачи"));
}

// ---- Back to the lesson --------------------------------------------------------------------------------

void Zorvik_n::mnu_IzhodN_Click() {
    const int n = selectedTask();
    m_state.answers.setItem(n, Text_Un[0]->text());
    Zorvik &lesson = m_run.zorvik();
    lesson.List_Ur[1]->setItem(2, QString::number(n));
    Timer_n->setEnabled(false);
    lesson.Timer1->setEnabled(true);
    lesson.show();
    hide();
}
