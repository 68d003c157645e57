#include "tasks/Zorvik_n.h"

#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "startup/messages.h"
#include "startup/switches.h"
#include "ui/colour.h"
#include "ui/numbers.h"
#include "ui/twips.h"

namespace {

// The appearance as compiled in: font, size, and four colours with their components.
QStringList compiledAppearance() {
    return {QStringLiteral("всичко това е за управление на цветове"),
            QStringLiteral("Times New Roman"),
            QStringLiteral("12"),
            QStringLiteral("128"),
            QStringLiteral("128"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("32768"),
            QStringLiteral("0"),
            QStringLiteral("128"),
            QStringLiteral("0"),
            QStringLiteral("8"),
            QStringLiteral("8"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("192"),
            QStringLiteral("192"),
            QStringLiteral("0"),
            QStringLiteral("0")};
}

// The answers kept per task: 98 items, a single blank except items 58 to 93, which are empty.
QStringList compiledAnswers() {
    QStringList items;
    for (int i = 0; i < 98; ++i)
        items << (i >= 58 && i <= 93 ? QString() : QStringLiteral(" "));
    return items;
}

QStringList compiledSwitches() {
    QStringList items;
    for (int i = 0; i <= 40; ++i)
        items << QStringLiteral("0");
    return items;
}

} // namespace

Zorvik_n::Zorvik_n(Run &run)
    : ui::Window(QStringLiteral("Zorvik_n"), QStringLiteral("Zorvik - задачи + речник"), false), m_run(run),
      m_appearance(compiledAppearance()), m_answers(compiledAnswers()), m_switches(compiledSwitches()) {
    QWidget *area = client();
    ui::setAreaColour(client(), ui::rgb(128, 0, 0));
    const QFont font(QStringLiteral("Times New Roman"), 12);

    m_terms = new ui::ListBox(area, true);
    m_terms->setObjectName(QStringLiteral("List_Un(0)"));
    m_terms->setToolTip(QStringLiteral(" Списък с използваната терминология "));
    ui::move(m_terms, 3820, 50, 7700, 915);
    m_tasks = new ui::ListBox(area);
    m_tasks->setObjectName(QStringLiteral("List_Un(1)"));
    m_tasks->setToolTip(QStringLiteral(" Изберете от списъка желан номер въпрос/задача "));
    ui::move(m_tasks, 480, 2650, 1125, 915);
    List_Un = {m_terms, m_tasks, &m_appearance, &m_answers, &m_switches};
    connect(m_terms, &ui::ListBox::selected, this, [this] { List_Un_Click(0); });
    connect(m_tasks, &ui::ListBox::selected, this, [this] { List_Un_Click(1); });

    struct Box {
        double left, top, width, height;
        const char *tooltip;
    };
    const Box boxes[5] = {{480, 6150, 11050, 1500,
                           " В това поле се въвежда от обучавания отговора на поставения въпрос/задача  "},
                          {3820, 1000, 7700, 1605, " Определения, дефиниции за използваната терминология  "},
                          {1680, 2650, 9850, 1035, " Съдържание на въпроси/условия на задачи  "},
                          {480, 4245, 11055, 1890, " Решение на задача/обяснения на въпроса  "},
                          {1680, 3720, 9850, 450, " Указания за текущия въпрос/задача  "}};
    for (int i = 0; i < 6; ++i) {
        auto *box = new ui::TextBox(area);
        box->setObjectName(QStringLiteral("Text_Un(%1)").arg(i));
        box->setReadOnly(true);
        if (i < 5) {
            box->setToolTip(QString::fromUtf8(boxes[i].tooltip));
            ui::move(box, boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height);
            box->setFont(font);
            ui::setBackColour(box, 32768);
            ui::setForeColour(box, ui::systemColour(8));
            connect(box, &ui::TextBox::gotFocus, this, [this, i] { Text_Un_GotFocus(i); });
        } else {
            box->hide();
        }
        Text_Un[size_t(i)] = box;
    }

    Picture_Un[0] = new ui::PictureBox(area, ui::rgb(128, 0, 0));
    Picture_Un[0]->setObjectName(QStringLiteral("Picture_Un(0)"));
    Picture_Un[0]->setToolTip(
        QStringLiteral("Илюстрация към съдържанието на термините, условието/решението на "
                       "задача. Щракнете с левия клавиш на мишката за мащаб."));
    ui::move(Picture_Un[0], 480, 50, 3300, 2580);
    Chasownik_Label[0] = new ui::Label(area);
    Chasownik_Label[0]->setObjectName(QStringLiteral("Chasownik_Label(0)"));
    Chasownik_Label[0]->setToolTip(QStringLiteral(" Оставащо време "));
    ui::move(Chasownik_Label[0], 480, 3750, 1095, 375);
    Timer_n = new ui::Clock(this, [this] { Timer_n_Timer(); });

    mnu_IzhodN = menus()->addAction(QStringLiteral("Връщане към урока"));
    mnu_Tip_Wid = menus()->addAction(QStringLiteral("Ниво/Вид на задачи"));
    mnu_Pylen_Ekran = menus()->addAction(QStringLiteral("Фокус"));
    mnu_All_zadachi = menus()->addAction(QStringLiteral("Допълнително"));
    mnu_All_zadachi->setEnabled(false);
    zap_resheshenie = menus()->addMenu(QStringLiteral("Запис"));
    mnu_ZapReshen[1] = zap_resheshenie->addAction(QStringLiteral("Запис условие+решение"));
    mnu_ZapReshen[1]->setVisible(false);
    mnu_ZapReshen[2] = zap_resheshenie->addAction(QStringLiteral("Запис само решение"));
    mnu_ZapReshen[3] = zap_resheshenie->addAction(QStringLiteral("Решение на автора"));
    connect(mnu_IzhodN, &QAction::triggered, this, [this] { mnu_IzhodN_Click(); });

    setInnerSize(11880, 8190);
}

void Zorvik_n::Form_Load() {
    if (m_tasks->selectedPosition() < 1) {
        Current_Task = 1;
        Time_Left = 10;
        Text_Un[0]->setReadOnly(false);
    }
    Text_Un_GotFocus(2);
    m_run.zorvik_Zad();
    m_run.zorvik_Glos();
}

void Zorvik_n::Check_Save_Switch() {
    if (Config_Switch(15) < 1)
        mnu_ZapReshen[1]->setEnabled(false);
}

double Zorvik_n::Config_Switch(int k) const {
    return startup::switchValue(m_switches, k);
}

QString Zorvik_n::Greska_Otgowor2(int code) {
    return startup::ask(m_run.asker(), startup::tasksMessage(code));
}

void Zorvik_n::List_Un_Click(int) {}

void Zorvik_n::Text_Un_GotFocus(int index) {
    const int32_t others = ui::colourItem(m_appearance, 7);
    for (int i = 0; i < 5; ++i)
        ui::setBackColour(Text_Un[size_t(i)], i == index ? ui::rgb(125, 110, 105) : others);
    Focus_Box = uint8_t(index);
}

void Zorvik_n::Timer_n_Timer() {}

void Zorvik_n::mnu_IzhodN_Click() {
    const int n = m_tasks->selectedPosition() + 1;
    m_answers.setItem(n, Text_Un[0]->text());
    m_run.zorvik().List_Ur[1]->setItem(2, QString::number(n));
    Timer_n->setEnabled(false);
    m_run.zorvik().Timer1->setEnabled(true);
    m_run.zorvik().show();
    hide();
}
