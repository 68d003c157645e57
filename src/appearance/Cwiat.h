#pragma once
// The colour and font dialog: four colours mixed from red, green and blue, a font and a size. It edits the
// appearance list of the tasks window in place, previews every change on its own controls, and applies the
// list to the working windows on "Запис".
#include "ui/controls.h"
#include "ui/window.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <array>
#include <cstdint>

class Run;

class Cwiat : public ui::Window {
    Q_OBJECT
public:
    explicit Cwiat(Run &run);

    void Form_Load();                 // builds the dialog's state from the appearance list
    void Fill_Font_List();            // the screen's fonts, sorted; selects the dialog's own font
    void Opredeli_cwqt();             // determine colours: previews the four colours, writes their components
    void cwetowe_RGB(int32_t colour); // colours: splits a colour into Red_Part, Green_Part, Blue_Part
    void Otdelni_Update();            // separate update: value labels, preview, swatch and read-out
    void Option1_Click(int index);    // the element whose colour the sliders edit (0..3)
    void Slider1_Scroll(int index);   // the user moved slider 0 red, 1 green, 2 blue
    void List_font_Click(int index);  // a selection in list 0 fonts, 1 sizes
    void mnu_zapis_Click();           // "Запис": applies the appearance to the windows and closes
    void mnu_Otkaz_Click();           // "Отказ": closes without applying, the list as it was at opening
    void mnu_Danni_Click();           // "Danni": hidden, does nothing

    // Whether the dialog has been closed; a closed dialog is discarded and the next opening makes a new one.
    bool isClosed() const { return m_closed; }

    // Controls.
    ui::PictureBox *picColor;              // swatch of the mixed colour
    std::array<ui::Label *, 9> Label_Cv{}; // 0..2 "Ч", "З", "С"; 3 read-out; 4 size; 5..8 element captions
    std::array<QSlider *, 3> Slider1{};    // red, green, blue, 0..255
    std::array<ui::Label *, 3> Label_ST{}; // value of each slider
    std::array<QRadioButton *, 4> Option1{};  // element 0 window, 1 text background, 2 text, 3 headings
    std::array<ui::ListBox *, 2> List_font{}; // 0 screen fonts (sorted), 1 sizes
    std::array<QLineEdit *, 1> Text_Cv{};     // the sample
    QAction *mnu_zapis, *mnu_Otkaz, *mnu_Danni;

    // Variables.
    uint8_t Current_Element = 0; // element being edited
    int32_t Current_Colour = 0;  // colour of the three slider positions
    uint8_t Red_Part = 0, Green_Part = 0, Blue_Part = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ui::Items &appearance();
    void positionSlider(int index, int value); // from the program: no Slider1_Scroll
    int32_t sliderColour() const;

    Run &m_run;
    QStringList m_opened; // the appearance list as it stood at opening, for "Отказ"
    bool m_saved = false;
    bool m_closed = false;
};
