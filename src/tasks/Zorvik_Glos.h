#pragma once
// The task level and type window. The glossary and the per-task and per-entry values it names are the run
// state's; closing it only hides it.
#include "ui/controls.h"
#include "ui/items.h"

#include <QWidget>
#include <array>
#include <vector>

class Run;

class Zorvik_Glos : public QWidget {
    Q_OBJECT
public:
    explicit Zorvik_Glos(Run &run);

    std::array<ui::ItemList, 1> &glos_All; // item 0 a label, items 1.. the glossary terms
    std::vector<QString> &Glos;            // text of each term (29 elements, more for a longer glossary)
    // Per-task and per-entry values: 0 hint time bases, 1 time limit bases, 2 viewing times of plan entries,
    // 3 the shown level overview, 4 task levels, 5 the shown type overview, 6 task types.
    std::array<ui::Items *, 7> Wremena{};
    ui::ListBox *levelOverview() const { return m_levels; }
    ui::ListBox *typeOverview() const { return m_types; }
    // Each overview list shows whole rows: its height within its place is its frame and the rows that fit.
    void fitRows();

private:
    ui::ListBox *m_levels;
    ui::ListBox *m_types;
};
