#include "tasks/Zorvik_Zad.h"

#include "lesson/Zorvik.h"
#include "startup/Run.h"
#include "tasks/Zorvik_n.h"
#include "ui/colour.h"
#include "ui/numbers.h"
#include "ui/twips.h"
#include "ui/window.h"

#include <QScrollBar>
#include <cmath>

Zorvik_Zad::Zorvik_Zad(Run &run)
    : QWidget(nullptr, Qt::Window), Uslowie_L(run.state().Uslowie_L), Redowe_L(run.state().Redowe_L),
      m_run(run) {
    setObjectName(QStringLiteral("Zorvik_Zad"));
    setWindowTitle(QStringLiteral("Изберете желана стойност за размер на шрифта"));

    List_font = new ui::ListBox(this);
    List_font->setObjectName(QStringLiteral("List_font"));
    List_font->setToolTip(QStringLiteral(" Изберете желан размер на шрифта"));
    for (int size = 10; size <= 40; size += 2)
        List_font->append(QString::number(size));
    // The sizes side by side in one row, every one in sight (a one-row list scrolled its sizes past while
    // the text kept its size); the arrow keys choose.
    List_font->setFlow(QListView::LeftToRight);
    List_font->setWrapping(false);
    List_font->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < List_font->count(); ++i)
        List_font->QListWidget::item(i)->setTextAlignment(Qt::AlignCenter);
    ui::move(List_font, 120, 120, 1815, 330);
    connect(List_font, &ui::ListBox::selected, this, [this] { List_font_Click(); });
    Obsho_Pole = new ui::TextBox(this);
    Obsho_Pole->setObjectName(QStringLiteral("Obsho_Pole"));
    Obsho_Pole->setToolTip(QStringLiteral("Настройте размерите на цялата форма чрез мишката"));
    ui::move(Obsho_Pole, 120, 600, 11500, 6315);
    resize(ui::toPixels(12000), ui::toPixels(7500));
    ui::closeOnEscape(this, [this] { close(); });
    ui::describeControls(this, {{"List_font", "Размер на шрифта"}, {"Obsho_Pole", "Увеличен текст"}});
}

void Zorvik_Zad::Form_Load() {
    const int entry = qMax(0, List_font->selectedPosition());
    QFont font = Obsho_Pole->font();
    font.setPointSizeF(ui::Val(List_font->item(entry)));
    Obsho_Pole->setFont(font);
    const ui::Items &appearance = m_run.state().appearance;
    ui::setBackColour(Obsho_Pole, ui::colourItem(appearance, 7));
    ui::setForeColour(Obsho_Pole, ui::colourItem(appearance, 11));
    ui::setAreaColour(this, ui::colourItem(appearance, 3));
    // The sheet, hidden until "Фокус", is laid out by the size change of its first showing.
}

void Zorvik_Zad::sizeTheSizeRow() {
    // Measuring the row loads its font, which nothing else on the screen uses: done when the sheet is
    // first laid out rather than when the lesson starts.
    if (List_font->gridSize().isValid())
        return; // measured already
    List_font->setFont(QFont(QStringLiteral("Arial"), 12));
    const QFontMetrics metrics(List_font->font());
    List_font->setGridSize(
        QSize(metrics.horizontalAdvance(QStringLiteral("40")) * 3 / 2, List_font->sizeHintForRow(0)));
}

void Zorvik_Zad::List_font_Click() {
    const int p = List_font->selectedPosition();
    QFont font = Obsho_Pole->font();
    font.setPointSizeF(ui::Val(List_font->item(p)));
    Obsho_Pole->setFont(font);
    if (!m_remember)
        return;
    ui::Items &state = m_run.state().lessonState;
    state.setItem(4, List_font->item(p));
    state.setItem(5, QString::number(p));
}

void Zorvik_Zad::showText(const QString &text, bool readOnly, const QWidget *openedFrom, double shownPoints) {
    Obsho_Pole->setReadOnly(readOnly);
    Obsho_Pole->setText(text);
    const int remembered = ui::toInt32(ui::Val(m_run.state().lessonState.item(5)));
    int p = remembered;
    while (p + 1 < List_font->count() && ui::Val(List_font->item(p)) < shownPoints)
        ++p;
    m_remember = p == remembered;
    List_font->select(p);
    m_remember = true;
    ui::showInFront(this, openedFrom);
}

const ui::ItemList &Zorvik_Zad::rowsOf(int task) const {
    static const ui::ItemList none;
    return task >= 1 && task < int(Uslowie_L.size()) ? Uslowie_L[size_t(task)] : none;
}

void Zorvik_Zad::Layout_Sheet() {
    // The size row as wide as the sheet and high enough for its sizes (and a scroll bar, in a narrow
    // window); the sheet starts below it.
    sizeTheSizeRow();
    const QRectF sizes = ui::geometry(List_font);
    const QSize cell = List_font->gridSize();
    const int row = cell.height() + 2 * List_font->frameWidth();
    const double rowWidth = std::floor(0.95 * ui::toTwips(width()));
    const bool scrolls =
        ui::toPixels(rowWidth) < cell.width() * List_font->count() + 2 * List_font->frameWidth();
    const double rowHeight =
        qMax(330.0, ui::toTwips(row + (scrolls ? List_font->horizontalScrollBar()->sizeHint().height() : 0)));
    ui::move(List_font, sizes.x(), sizes.y(), rowWidth, rowHeight);
    const QRectF below = ui::geometry(Obsho_Pole);
    ui::move(Obsho_Pole, below.x(), sizes.y() + rowHeight + 150, below.width(), below.height());
    const double b = ui::toInt16(4 * ui::geometry(List_font).height());
    const double outerWidth = ui::toTwips(width()), outerHeight = ui::toTwips(height());
    const QRectF sheet = ui::geometry(Obsho_Pole);
    const double h = outerHeight > b ? std::floor(outerHeight - b) : sheet.height();
    ui::move(Obsho_Pole, sheet.x(), sheet.y(), std::floor(0.95 * outerWidth), h);
}

void Zorvik_Zad::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Layout_Sheet();
}
