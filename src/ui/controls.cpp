#include "ui/controls.h"

#include "ui/colour.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace ui {

ListBox::ListBox(QWidget *parent, bool sorted) : QListWidget(parent), m_sorted(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt moves the current row and the selection one after the other, in either order (code: selection
    // first; a mouse click: current row first). The handler runs once both stand on the new row, so that a
    // handler which selects another row from inside (nested) leaves both where it put them.
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::report);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::report);
}

void ListBox::report() {
    const int row = currentRow();
    const int chosen = row >= 0 && QListWidget::item(row)->isSelected() ? row : -1;
    const bool changed = chosen != m_chosen;
    m_chosen = chosen;
    if (changed && chosen >= 0 && !m_quiet)
        emit selected(chosen);
}

void ListBox::focusInEvent(QFocusEvent *event) {
    // Qt makes the first row current when a list without a current row gets the focus; that is no choice,
    // so the list goes back to having none (the first arrow key then chooses the first row).
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid()) {
        QScopedValueRollback quiet(m_quiet, true);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index,
                                                              const QEvent *event) const {
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    return flags & QItemSelectionModel::Deselect ? QItemSelectionModel::NoUpdate : flags; // Ctrl+click
}

QString ListBox::item(int k) const {
    const QListWidgetItem *i = k >= 0 && k < count() ? QListWidget::item(k) : nullptr;
    return i ? i->text() : QString();
}

void ListBox::setItem(int k, const QString &s) {
    if (k >= 0 && k < count())
        QListWidget::item(k)->setText(s);
    else if (k == count())
        append(s);
}

void ListBox::append(const QString &s) {
    QScopedValueRollback quiet(m_quiet, true);
    if (!m_sorted) {
        addItem(s);
        return;
    }
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i);
    insertItem(sortedInsertPosition(texts, s), s);
}

void ListBox::removeAt(int k) {
    QScopedValueRollback quiet(m_quiet, true);
    if (k >= 0 && k < count())
        delete takeItem(k);
}

void ListBox::clear() {
    QScopedValueRollback quiet(m_quiet, true);
    QListWidget::clear();
}

void ListBox::select(int position) {
    if (position < 0) {
        QScopedValueRollback quiet(m_quiet, true);
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    if (position < count())
        setCurrentRow(position);
}

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
}

namespace {
// The document's own characters with paragraph and line breaks as "\n". toPlainText() would also turn a
// non-breaking space into a plain one, and the files keep it (byte 0xA0).
QString documentText(const QTextDocument &document) {
    QString s = document.toRawText();
    for (QChar &c : s)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c.unicode() == 0xFDD0 ||
            c.unicode() == 0xFDD1)
            c = QLatin1Char('\n');
    return s;
}
} // namespace

QString TextBox::text() const {
    QString s = documentText(*document());
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

void TextBox::setText(const QString &text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (s != documentText(*document()))
        setPlainText(s);
}

void TextBox::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    emit gotFocus();
}

Label::Label(QWidget *parent, const QString &caption, bool transparent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (transparent)
        setAttribute(Qt::WA_TranslucentBackground);
}

PictureBox::PictureBox(QWidget *parent, int32_t background) : QWidget(parent) {
    setBackColour(this, background);
}

void PictureBox::setImage(const QImage &image, const QString &key) {
    if (key == m_key && image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    m_key = key;
    update();
}

void PictureBox::paintEvent(QPaintEvent *) {
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
}

void PictureBox::mousePressEvent(QMouseEvent *event) {
    event->accept(); // the box's own: a press on it is not one on the window's area
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void ClientArea::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void ClientArea::mousePressEvent(QMouseEvent *event) {
    // A press that a control left unhandled comes here too; only the free area's own presses count.
    if (!childAt(event->position().toPoint()))
        emit pressed(event->button(), event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void ClientArea::contextMenuEvent(QContextMenuEvent *event) {
    if (event->reason() == QContextMenuEvent::Keyboard)
        emit menuKey();
    else
        event->ignore();
}

Shape::Shape(QWidget *parent, int32_t colour) : QWidget(parent) {
    setBackColour(this, colour);
}

} // namespace ui
