#pragma once
// The task sheet window: one text enlarged at a chosen font size. The tasks' rows it names are the run
// state's; closing the sheet only hides it.
#include "ui/controls.h"
#include "ui/items.h"

#include <QWidget>
#include <array>
#include <vector>

class Run;

class Zorvik_Zad : public QWidget {
    Q_OBJECT
public:
    explicit Zorvik_Zad(Run &run);
    void Form_Load();
    void Layout_Sheet();
    void List_font_Click(); // a size chosen: the sheet takes it and the lesson remembers it
    // "Фокус": the sheet takes a copy of the text, at the size the lesson remembers, in front of the window
    // it is opened from; never smaller than `shownPoints`, the size the text has there (the first listed
    // size that large is shown then, and the remembered choice stays the user's).
    void showText(const QString &text, bool readOnly, const QWidget *openedFrom, double shownPoints);

    // 0 task count and labels; t the rows of task t (36 elements, more for a lesson of more tasks)
    std::vector<ui::ItemList> &Uslowie_L;
    std::array<ui::ItemList, 3>
        &Redowe_L; // per task: 0 hint row, 1 first condition row, 2 first solution row
    // The rows of task t (an empty list for a number that names no task).
    const ui::ItemList &rowsOf(int task) const;

    ui::ListBox *List_font;  // font sizes 10, 12, ... 40
    ui::TextBox *Obsho_Pole; // the enlarged text

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sizeTheSizeRow(); // the size row's font and cells, once

    Run &m_run;
    bool m_remember = true; // a size chosen by the user is remembered for the next "Фокус"
};
