#include "tasks/Zorvik_Glos.h"

#include "startup/Run.h"
#include "ui/twips.h"
#include "ui/window.h"

Zorvik_Glos::Zorvik_Glos(Run &run) : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Zorvik_Glos"));
    setWindowTitle(QStringLiteral("Тип и сложност на задачи"));
    const content::LessonData &data = run.lesson();
    content::copyElements(glos_All, data.lists(QStringLiteral("glos_All")));
    content::copyElements(Glos, data.texts(QStringLiteral("Glos")), 29);

    const QVector<QStringList> values = data.lists(QStringLiteral("Wremena"));
    m_levels = new ui::ListBox(this, true);
    m_types = new ui::ListBox(this, true);
    m_levels->setObjectName(QStringLiteral("Wremena(3)"));
    m_types->setObjectName(QStringLiteral("Wremena(5)"));
    m_levels->setToolTip(QStringLiteral(" Описва във възходящ ред сложността на задачите "));
    m_types->setToolTip(QStringLiteral("  Описва във във взъходящ ред типа решение  на задачите "));
    ui::move(m_levels, 100, 120, 7260, 915);
    ui::move(m_types, 100, 1080, 7260, 915);
    for (size_t e = 0; e < Wremena.size(); ++e) {
        ui::Items *list = e == 3   ? static_cast<ui::Items *>(m_levels)
                          : e == 5 ? static_cast<ui::Items *>(m_types)
                                   : static_cast<ui::Items *>(&m_values[e]);
        for (const QString &item : values.value(int(e)))
            list->append(item);
        Wremena[e] = list;
    }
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
