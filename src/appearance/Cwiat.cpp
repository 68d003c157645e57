/*
 * Edits the appearance list held in the run's state in place. Items 1 and 2 hold the font name and
 * size, and each of the four elements e keeps its colour in item 4e+3 and its red, green and blue
 * components in items 4e+4 to 4e+6. Form_Load snapshots the list, fills the font lists and splits
 * the colours into components through Opredeli_cwqt. An option click loads that element's stored
 * components onto the sliders, a slider move writes them back, and Otdelni_Update refreshes the
 * preview each time. "Запис" pushes the colours and the font to the lesson, tasks and task-sheet
 * windows, and any other close restores the snapshot.
 */
#include "appearance/Cwiat.h"

#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks/Zorvik_n.h"
#include "ui/accessible.h"
#include "ui/colour.h"
#include "ui/numbers.h"
#include "ui/twips.h"
#include "ui/zoom.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>

namespace {

// The dialog's inner size, in the same units as every ui::move place below.
constexpr double kInnerWidth = 5535, kInnerHeight = 4710;
// Row i holds slider i (rows 0 to 2) and option i (rows 0 to 3), so each colour slider lines up
// with an option, and the fourth option stands alone below them.
constexpr double kRowTops[4] = {1560, 2040, 2520, 3000}; // the rows of the sliders and option buttons

// Each control is given this font explicitly, so later changes to the client area's font do not
// reach it.
QFont dialogFont() {
    return QFont(QStringLiteral("Times New Roman"), 12);
}

QFont labelFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(9.75);
    return font;
}

void setFontName(QWidget *control, const QString &name) {
    QFont font = control->font();
    font.setFamily(name);
    control->setFont(font);
}

// The size the program gives a control; a working window shows it at its zoom.
void setFontSize(QWidget *control, double points) {
    // A size of 0 or below is ignored rather than applied.
    if (points <= 0)
        return; // no size to show; the control keeps its own
    ui::setOwnPointSize(control, points);
}

} // namespace

// Builds every control with an object name such as "Slider1(1)"; describeControls at the end finds
// the controls by these names, so renaming one also means changing its entry there.
Cwiat::Cwiat(Run &run)
    : ui::Window(QStringLiteral("Cwiat"), QStringLiteral("Формиране на цвят/избор на шрифт"), true),
      m_run(run) {
    // Qt deletes the dialog once it closes, so the snapshot and the saved flag last for one
    // opening only.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::markAsDialog(this);
    QWidget *area = client();
    // The dialog's own font; every control has a font of its own, so a change of the dialog's font (the
    // load sets its name) does not reach them.
    area->setFont(dialogFont());

    // Each label gets its own smaller font, its tooltip and its place in the client area.
    auto label = [&](const QString &name, const QString &caption, const QString &tooltip,
                     const QRectF &place) {
        auto *l = new ui::Label(area, caption);
        l->setObjectName(name);
        l->setFont(labelFont());
        l->setToolTip(tooltip);
        ui::move(l, place);
        return l;
    };

    // Stays grey only until Opredeli_cwqt paints it with the window colour.
    picColor = new ui::PictureBox(area, ui::rgb(224, 224, 224));
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setToolTip(QStringLiteral("Получен изходен цвят"));
    ui::move(picColor, 240, 120, 5055, 915);

    // The read-out is made before the loop fills slots 0 to 2 with the letters.
    Label_Cv[3] =
        label(QStringLiteral("Label_Cv(3)"), QStringLiteral("Цвят"),
              QStringLiteral("Показва цифровата стойност на формирания цвят в 16-ична бройна система "),
              {795, 1150, 4020, 255});

    const char *const letters[3] = {"Ч", "З", "С"};
    const char *const values[3] = {"R", "G", "B"};
    const char *const sliderTips[3] = {"Промяна на стойн остта на червената съставка ",
                                       "Промяна на стойн остта на зелената съставка ",
                                       "Промяна на стойн остта на синята съставка "};
    const char *const valueTips[3] = {"Цифрова стойност на червения цвят в обхвата [0 - 255] ",
                                      "Цифрова стойност на зеления цвят в обхвата [0 - 255] ",
                                      "Цифрова стойност на синия цвят в обхвата [0 - 255] "};
    // The letter and value labels of each row are tinted with their component's colour.
    const int32_t pure[3] = {ui::rgb(192, 0, 0), ui::rgb(0, 192, 0), ui::rgb(0, 0, 192)};
    for (int i = 0; i < 3; ++i) {
        const double top = kRowTops[i];
        Label_Cv[size_t(i)] = label(QStringLiteral("Label_Cv(%1)").arg(i), QString::fromUtf8(letters[i]),
                                    QString(), {120, top, 320, 315});
        ui::setForeColour(Label_Cv[size_t(i)], pure[i]);

        auto *slider = new QSlider(Qt::Horizontal, area);
        slider->setObjectName(QStringLiteral("Slider1(%1)").arg(i));
        slider->setFont(dialogFont());
        slider->setRange(0, 255);
        slider->setToolTip(QString::fromUtf8(sliderTips[i]));
        ui::move(slider, 440, top, 3000, 315);
        // Positions set by the program are made with the signals blocked, so this is the user's movement.
        connect(slider, &QSlider::valueChanged, this, [this, i] { Slider1_Scroll(i); });
        Slider1[size_t(i)] = slider;

        Label_ST[size_t(i)] = label(QStringLiteral("Label_ST(%1)").arg(i), QString::fromUtf8(values[i]),
                                    QString::fromUtf8(valueTips[i]), {3440, top, 315, 315});
        ui::setForeColour(Label_ST[size_t(i)], pure[i]);
    }

    const char *const optionTips[4] = {
        " За настройване цвета на фона на формата ", " За настройване цвета на фона в текстовите полета ",
        " За настройване цвета на текста в текстовите полета ", " За настройване цвета на фона на бутоните "};
    const char *const elementCaptions[4] = {"Цвят форма", "Фон текст", "Цвят текст", "Цвят бутон"};
    const char *const elementTips[4] = {
        "За настройване цвета на фона на формата ", "За настройване цвета на фона в текстовите полета ",
        " За настройване цвета на текста в текстовите полета ", " За настройване цвета на фона на бутоните "};
    // Option i sits on row i, and its caption goes into Label_Cv[5 + i], which fills slots 5 to 8.
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(area);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        option->setFont(dialogFont());
        option->setToolTip(QString::fromUtf8(optionTips[i]));
        option->setBackgroundRole(QPalette::Window); // its colour fills the area round the indicator
        ui::move(option, 3860, kRowTops[i], 345, 285);
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[size_t(i)] = option;
        Label_Cv[size_t(5 + i)] =
            label(QStringLiteral("Label_Cv(%1)").arg(5 + i), QString::fromUtf8(elementCaptions[i]),
                  QString::fromUtf8(elementTips[i]), {4200, kRowTops[i], 1155, 285});
    }
    // Matches Current_Element 0, which Form_Load sets.
    Option1[0]->setChecked(true);

    Label_Cv[4] =
        label(QStringLiteral("Label_Cv(4)"), QStringLiteral("Размер  шрифт"),
              QStringLiteral("Показва размера на буквите във формирания текст "), {3860, 3450, 1490, 285});

    List_font[0] = new ui::ListBox(area, true);
    List_font[0]->setToolTip(QStringLiteral(" Определя избрания шрифт "));
    // A long name goes on two lines rather than out of sight to the side.
    List_font[0]->setWordWrap(true);
    List_font[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::move(List_font[0], 600, 2900, 2655, 1200);
    List_font[1] = new ui::ListBox(area);
    List_font[1]->setToolTip(QStringLiteral(" Определя размера на буквите "));
    // Up to 40 points, for a projector: every point to 14, then in steps of 2 to 28 and of 4 to 40.
    for (int size = 8; size <= 40; size += size < 14 ? 1 : size < 28 ? 2 : 4)
        List_font[1]->append(QString::number(size));
    ui::move(List_font[1], 3840, 3840, 855, 735);
    for (int i = 0; i < 2; ++i) {
        List_font[size_t(i)]->setObjectName(QStringLiteral("List_font(%1)").arg(i));
        List_font[size_t(i)]->setFont(dialogFont());
        // A selection in list i is handled by List_font_Click(i): 0 for the font name, 1 for the
        // size.
        connect(List_font[size_t(i)], &ui::ListBox::selected, this, [this, i] { List_font_Click(i); });
    }

    // The sample keeps dialogFont until a list selection changes it, and "Запис" reads its family
    // back.
    Text_Cv[0] = new QLineEdit(QStringLiteral("Шрифт"), area);
    Text_Cv[0]->setObjectName(QStringLiteral("Text_Cv(0)"));
    Text_Cv[0]->setFont(dialogFont());
    Text_Cv[0]->setToolTip(QStringLiteral("Полето илюстрира шрифт, размер на букви, цвят и фон на букви "));
    ui::move(Text_Cv[0], 600, 4200, 2655, 405);

    mnu_zapis = menus()->addAction(QStringLiteral("Запис"));
    mnu_Otkaz = menus()->addAction(QStringLiteral("Отказ"));
    // Hidden and without effect: kept off the menu bar, where a screen reader would still find it.
    mnu_Danni = new QAction(QStringLiteral("Danni"), this);
    mnu_Danni->setVisible(false);
    mnu_Danni->setEnabled(false);
    connect(mnu_zapis, &QAction::triggered, this, [this] { mnu_zapis_Click(); });
    connect(mnu_Otkaz, &QAction::triggered, this, [this] { mnu_Otkaz_Click(); });
    connect(mnu_Danni, &QAction::triggered, this, [this] { mnu_Danni_Click(); });

    setInnerSize(kInnerWidth, kInnerHeight);
    // Escape behaves as "Отказ", so it closes without applying anything.
    ui::closeOnEscape(this, [this] { mnu_Otkaz_Click(); });
    // Accessible names keyed by the object names set above.
    ui::describeControls(
        this, {{"picColor", "Получен цвят"},
               {"Label_Cv(3)", "Стойност на цвета"},
               {"Label_Cv(0)", "Червена съставка", "Буквата Ч пред плъзгача на червената съставка"},
               {"Label_Cv(1)", "Зелена съставка", "Буквата З пред плъзгача на зелената съставка"},
               {"Label_Cv(2)", "Синя съставка", "Буквата С пред плъзгача на синята съставка"},
               {"Slider1(0)", "Червена съставка"},
               {"Slider1(1)", "Зелена съставка"},
               {"Slider1(2)", "Синя съставка"},
               {"Label_ST(0)", "Стойност на червената съставка"},
               {"Label_ST(1)", "Стойност на зелената съставка"},
               {"Label_ST(2)", "Стойност на синята съставка"},
               {"Option1(0)", "Цвят форма"},
               {"Option1(1)", "Фон текст"},
               {"Option1(2)", "Цвят текст"},
               {"Option1(3)", "Цвят бутон"},
               {"Label_Cv(5)", "Цвят форма"},
               {"Label_Cv(6)", "Фон текст"},
               {"Label_Cv(7)", "Цвят текст"},
               {"Label_Cv(8)", "Цвят бутон"},
               {"Label_Cv(4)", "Размер шрифт"},
               {"List_font(0)", "Шрифт"},
               {"List_font(1)", "Размер на шрифта"},
               {"Text_Cv(0)", "Образец"}});
}

// Returns a reference, so every edit here changes the shared list that other windows read.
ui::Items &Cwiat::appearance() {
    return m_run.state().appearance;
}

void Cwiat::positionSlider(int index, int value) {
    // With signals blocked, setValue does not reach Slider1_Scroll, which would write the position
    // back into the list and change Current_Colour.
    const QSignalBlocker quiet(Slider1[size_t(index)]);
    Slider1[size_t(index)]->setValue(value);
}

int32_t Cwiat::sliderColour() const {
    // Built from the three current slider positions, not from the stored items.
    return ui::rgb(Slider1[0]->value(), Slider1[1]->value(), Slider1[2]->value());
}

// ---- Opening -------------------------------------------------------------------------------------------

void Cwiat::Form_Load() {
    // The whole list is copied before anything is edited; closeEvent restores it from this copy
    // unless the user saved.
    ui::Items &a = appearance();
    m_opened.clear();
    for (int k = 0; k < a.count(); ++k)
        m_opened << a.item(k);

    // Must come before Fill_Font_List, which selects the entry matching the client's family.
    setFontName(client(), a.item(1));
    Fill_Font_List();
    // Then the entry equal to item 1 is selected; if no entry matches, Fill_Font_List's selection
    // stands.
    const QString name = a.item(1);
    for (int j = 0; j < List_font[0]->count(); ++j)
        if (List_font[0]->item(j) == name)
            List_font[0]->select(j);
    // The sample shows item 2's size; the loop that follows selects the matching entry in the size
    // list.
    setFontSize(Text_Cv[0], ui::Val(a.item(2)));
    const QString size = a.item(2);
    for (int j = 0; j < List_font[1]->count(); ++j)
        if (List_font[1]->item(j) == size)
            List_font[1]->select(j);
    // Writes each element's components from its colour; the sliders below read items 4 to 6,
    // element 0's components, so this call must come first.
    Opredeli_cwqt();
    for (int i = 0; i < 3; ++i)
        positionSlider(i, ui::toInt16(ui::Val(a.item(4 + i))));
    // Element 0 is the one being edited, matching the checked first option.
    Current_Element = 0;
}

void Cwiat::Fill_Font_List() {
    ui::ListBox &fonts = *List_font[0];
    fonts.clear();
    // A family that several foundries give comes as "C059 [urw]", "C059 [UKWN]": listed once, by its name,
    // which picks the font as well.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QSet<QString> listed;
    for (const QString &family : QFontDatabase::families()) {
        const QString name = QString(family).remove(foundry);
        // Private families are skipped.
        if (!QFontDatabase::isPrivateFamily(family) && !listed.contains(name)) {
            listed.insert(name);
            fonts.append(name);
        }
    }
    // Selects the entry equal to the client's family, if there is one.
    const QString own = client()->font().family();
    for (int j = 0; j < fonts.count(); ++j)
        if (fonts.item(j) == own)
            fonts.select(j);
}

// ---- Colours -------------------------------------------------------------------------------------------

void Cwiat::Opredeli_cwqt() {
    ui::Items &a = appearance();
    // Element 0 colours the swatch, element 1 the sample's background and element 2 the sample's
    // text; element 3 shows only on its option.
    ui::setBackColour(picColor, ui::colourItem(a, 3));
    ui::setAreaColour(Option1[0], ui::colourItem(a, 3));
    ui::setBackColour(Text_Cv[0], ui::colourItem(a, 7));
    ui::setAreaColour(Option1[1], ui::colourItem(a, 7));
    ui::setForeColour(Text_Cv[0], ui::colourItem(a, 11));
    ui::setAreaColour(Option1[2], ui::colourItem(a, 11));
    ui::setAreaColour(Option1[3], ui::colourItem(a, 15));
    for (int e = 0; e < 4; ++e) {
        // For element e the colour in item 4e+3 is split into items 4e+4 to 4e+6; for e = 2, item
        // 11 goes into items 12, 13 and 14.
        cwetowe_RGB(ui::colourItem(a, 4 * e + 3));
        a.setItem(4 * e + 4, QString::number(Red_Part));
        a.setItem(4 * e + 5, QString::number(Green_Part));
        a.setItem(4 * e + 6, QString::number(Blue_Part));
    }
}

void Cwiat::cwetowe_RGB(int32_t colour) {
    // The low three bytes; the top byte (set in a system colour) is not a component.
    const uint32_t bits = uint32_t(colour);
    // Red is the lowest byte: 0x00C08040 gives red 64, green 128 and blue 192.
    Red_Part = uint8_t(bits & 0xFF);
    Green_Part = uint8_t((bits >> 8) & 0xFF);
    Blue_Part = uint8_t((bits >> 16) & 0xFF);
}

void Cwiat::Otdelni_Update() {
    for (int i = 0; i < 3; ++i)
        Label_ST[size_t(i)]->setText(QString::number(Slider1[size_t(i)]->value()));
    const int32_t c = Current_Colour;
    // Element 3 has no preview of its own beyond its option, so it falls through to default.
    switch (Current_Element) {
    case 0:
        ui::setAreaColour(client(), c);
        break;
    case 1:
        ui::setBackColour(Text_Cv[0], c);
        break;
    case 2:
        ui::setForeColour(Text_Cv[0], c);
        break;
    default:
        break;
    }
    if (Current_Element < Option1.size())
        ui::setAreaColour(Option1[Current_Element], c);
    ui::setBackColour(picColor, c);
    // Decimal, then hex; a space stands where a minus sign would go. The colour 255 reads " 255
    // /HFF", and -1 reads "-1 /HFFFFFFFF" because the hex comes from the unsigned value.
    Label_Cv[3]->setText(QStringLiteral("Цвят в 10/16-тичен код =") +
                         (c < 0 ? QString() : QStringLiteral(" ")) + QString::number(c) +
                         QStringLiteral(" /H") + QString::number(uint32_t(c), 16).toUpper());
}

void Cwiat::Option1_Click(int index) {
    // Indices outside 0 to 3 are ignored.
    if (index < 0 || index > 3)
        return;
    Option1[size_t(index)]->setChecked(true);
    Current_Element = uint8_t(index);
    const ui::Items &a = appearance();
    for (int i = 0; i < 3; ++i)
        positionSlider(i, ui::toInt16(ui::Val(a.item(4 * index + 4 + i))));
    Current_Colour = sliderColour();
    Otdelni_Update();
}

void Cwiat::Slider1_Scroll(int index) {
    if (index < 0 || index > 2)
        return;
    ui::Items &a = appearance();
    // For element 2 the base is 11: moving the green slider (index 1) writes item 13, and the
    // combined colour goes to item 11.
    const int base = 4 * Current_Element + 3;
    a.setItem(base + 1 + index, QString::number(Slider1[size_t(index)]->value()));
    Current_Colour = sliderColour();
    a.setItem(base, QString::number(Current_Colour));
    Otdelni_Update();
}

// ---- Font ----------------------------------------------------------------------------------------------

void Cwiat::List_font_Click(int index) {
    if (index < 0 || index > 1)
        return;
    const ui::ListBox &list = *List_font[size_t(index)];
    // Nothing happens when nothing is selected.
    if (list.selectedPosition() < 0)
        return;
    const QString entry = list.item(list.selectedPosition());
    ui::Items &a = appearance();
    if (index == 0) {
        setFontName(Text_Cv[0], entry);
        a.setItem(1, entry);
    } else {
        setFontSize(Text_Cv[0], ui::Val(entry));
        // Stores the size the sample ended up with, not the entry's text; an entry that is not a
        // positive size leaves the sample unchanged and stores its current size.
        a.setItem(2, QString::number(ui::toInt16(Text_Cv[0]->font().pointSizeF())));
    }
}

// ---- Menus ---------------------------------------------------------------------------------------------

void Cwiat::mnu_zapis_Click() {
    ui::Items &a = appearance();
    // The four colours come from items 3, 7, 11 and 15: window, field background, field text and
    // headings.
    const int32_t window = ui::colourItem(a, 3), fields = ui::colourItem(a, 7), text = ui::colourItem(a, 11),
                  headings = ui::colourItem(a, 15);
    Zorvik &z = m_run.zorvik();
    Zorvik_n &n = m_run.zorvik_n();
    const std::array<QWidget *, 5> tasksFields = {n.Text_Un[0], n.Text_Un[1], n.Text_Un[2], n.Text_Un[3],
                                                  n.Text_Un[4]};

    ui::setAreaColour(z.client(), window);
    ui::setAreaColour(n.client(), window);
    ui::setAreaColour(&m_run.zorvik_Zad(), window); // a closed task sheet is made again here, not shown
    ui::setBackColour(z.Label_U[1], window);
    ui::setBackColour(z.Label_U[2], window);
    ui::setBackColour(z.Picture_Ur[0], window);
    ui::setBackColour(n.Picture_Un[0], window);
    ui::setBackColour(z.Label_U[0], headings);
    ui::setBackColour(z.Label_U[3], headings);
    ui::setBackColour(z.Text_U[0], fields);
    ui::setBackColour(z.Text_U[1], fields);
    ui::setBackColour(z.shownPlan(), fields);
    ui::setBackColour(m_run.zorvik_Zad().Obsho_Pole, fields);
    for (QWidget *field : tasksFields)
        ui::setBackColour(field, fields);
    ui::setForeColour(z.Text_U[0], text);
    ui::setForeColour(z.Text_U[1], text);
    ui::setForeColour(z.shownPlan(), text);
    ui::setForeColour(m_run.zorvik_Zad().Obsho_Pole, text);
    for (QWidget *field : tasksFields)
        ui::setForeColour(field, text);

    // Item 1 is taken from the sample's family.
    a.setItem(1, Text_Cv[0]->font().family());
    const QString name = a.item(1);
    const double size = ui::Val(a.item(2));
    const std::array<QWidget *, 3> lessonFields = {z.Text_U[0], z.Text_U[1], z.shownPlan()};
    for (QWidget *field : lessonFields)
        setFontName(field, name);
    for (QWidget *field : tasksFields)
        setFontName(field, name);
    for (QWidget *field : lessonFields)
        setFontSize(field, size);
    for (QWidget *field : tasksFields)
        setFontSize(field, size);
    z.fitToText(); // the headings, the clock and the hint at the new size

    // Set before close so that closeEvent keeps the edits instead of restoring the snapshot.
    m_saved = true;
    close();
}

void Cwiat::mnu_Otkaz_Click() {
    // closeEvent puts the list back as it was at opening.
    close();
}

void Cwiat::mnu_Danni_Click() {}

void Cwiat::closeEvent(QCloseEvent *event) {
    ui::Window::closeEvent(event);
    // Acts only when the base class accepted the close.
    if (!event->isAccepted())
        return;
    // Closing without "Запис" applies nothing: the list goes back to what it held at opening, so that the
    // windows that read it later (the task sheet, the tasks window's focus colours) do not pick up
    // edits the user abandoned.
    if (!m_saved && !m_opened.isEmpty()) {
        ui::Items &a = appearance();
        for (int k = 0; k < int(m_opened.size()); ++k)
            a.setItem(k, m_opened.at(k));
    }
    // Read through isClosed, so the next opening makes a new dialog.
    m_closed = true;
}
