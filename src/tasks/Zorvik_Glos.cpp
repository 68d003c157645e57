#include "tasks/Zorvik_Glos.h"

#include "startup/Run.h"
#include "ui/twips.h"
#include "ui/window.h"

Zorvik_Glos::Zorvik_Glos(Run &run)
    : QWidget(nullptr, Qt::Window), glos_All(run.state().glos_All), Glos(run.state().Glos) {
    setObjectName(QStringLiteral("Zorvik_Glos"));
    setWindowTitle(QStringLiteral("Тип и сложност на задачи"));
    std::array<ui::ItemList, 7> &values = run.state().Wremena;
    m_levels = new ui::ListBox(this, true);
    m_types = new ui::ListBox(this, true);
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
    for (const auto &[list, place] : lists) {
        const int row = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().lineSpacing() + 2;
        const int frame = 2 * list->frameWidth();
        const int rows = qMax(1, (ui::toPixels(place.height()) - frame) / qMax(1, row));
        ui::move(list, place.x(), place.y(), place.width(), ui::toTwips(rows * row + frame));
    }
}
