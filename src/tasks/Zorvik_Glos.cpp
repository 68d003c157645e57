/*
 * Builds the level and type overview window over the run state's glossary and value lists. Wremena
 * points at the run state's lists, except elements 3 and 5, which point at two list boxes filled
 * once from the lesson's items. fitRows sizes those boxes to whole rows, so it runs after they are
 * filled.
 */
#include "tasks/Zorvik_Glos.h"

#include "startup/Run.h"
#include "ui/twips.h"
#include "ui/window.h"

#include <algorithm>

Zorvik_Glos::Zorvik_Glos(Run &run)
    : QWidget(nullptr, Qt::Window), glos_All(run.state().glos_All), Glos(run.state().Glos) {
    setObjectName(QStringLiteral("Zorvik_Glos"));
    setWindowTitle(QStringLiteral("Тип и сложност на задачи"));
    std::array<ui::ItemList, 7> &values = run.state().Wremena;
    m_levels = new ui::ListBox(this, true);
    m_types = new ui::ListBox(this, true);
    for (ui::ListBox *list : {m_levels, m_types}) {
        QFont own = list->font(); // a size of its own, so that the working windows' zoom reaches it
        own.setPointSizeF(own.pointSizeF());
        list->setFont(own);
    }
    m_levels->setObjectName(QStringLiteral("Wremena(3)"));
    m_types->setObjectName(QStringLiteral("Wremena(5)"));
    m_levels->setToolTip(QStringLiteral(" Описва във възходящ ред сложността на задачите "));
    m_types->setToolTip(QStringLiteral("  Описва във във взъходящ ред типа решение  на задачите "));
    ui::move(m_levels, 100, 120, 7260, 915);
    ui::move(m_types, 100, 1080, 7260, 915);
    for (size_t e = 0; e < Wremena.size(); ++e)
        Wremena[e] = &values[e];
    // The overview lists are this window's own, shown from the lesson's items.
    for (const QString &item : values[3].items())
        m_levels->append(item);
    for (const QString &item : values[5].items())
        m_types->append(item);
    // From here, writes through elements 3 and 5 change the boxes, not the run state's lists.
    Wremena[3] = m_levels;
    Wremena[5] = m_types;
    fitRows();
    resize(ui::toPixels(7560), ui::toPixels(2200));
    ui::closeOnEscape(this, [this] { close(); });
    ui::describeControls(this,
                         {{"Wremena(3)", "Сложност на задачите"}, {"Wremena(5)", "Тип решение на задачите"}});
}

void Zorvik_Glos::fitRows() {
    const std::pair<ui::ListBox *, QRectF> lists[] = {{m_levels, {100, 120, 7260, 915}},
                                                      {m_types, {100, 1080, 7260, 915}}};
    // At a larger text size the lists keep three rows (where they have as many), one under the other, and
    // the window grows to hold them.
    double top = lists[0].second.top();
    for (const auto &[list, place] : lists) {
        // An empty list measures a row from its font's line spacing plus two pixels; qMax keeps a
        // zero row height from dividing.
        const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().lineSpacing() + 2;
        const int frame = 2 * list->frameWidth();
        const int fit = (ui::toPixels(place.height()) - frame) / qMax(1, row);
        // At least one row, and three when the list holds that many even if fewer fit: a 61-pixel
        // place with a 2-pixel frame and 20-pixel rows fits 2, but a 5-item list gets 3.
        const int rows = std::max({1, fit, qMin(3, list->count())});
        // The height is computed here only when exactly the fitted rows are used; otherwise the
        // box measures its own.
        const int height = rows == fit ? rows * row + frame : list->heightForRows(rows);
        ui::move(list, place.x(), top, place.width(), ui::toTwips(height));
        // Each list keeps, below the one before, the same gap that separates the two places' twip
        // rectangles.
        top += ui::toTwips(height) + (lists[1].second.top() - lists[0].second.bottom());
    }
    const int bottom = m_types->geometry().bottom() + ui::toPixels(120);
    if (bottom > height())
        resize(width(), bottom);
}
