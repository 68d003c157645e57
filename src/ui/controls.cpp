#include "ui/controls.h"

#include "ui/colour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace ui {

ListBox::ListBox(QWidget *parent, bool sorted) : QListWidget(parent), m_sorted(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_quiet && row >= 0)
            emit selected(row);
    });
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

QString TextBox::text() const {
    QString s = toPlainText();
    s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return s;
}

void TextBox::setText(const QString &text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (s != toPlainText())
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

void PictureBox::mouseReleaseEvent(QMouseEvent *event) {
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void ClientArea::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void ClientArea::mousePressEvent(QMouseEvent *event) {
    emit pressed(event->button(), event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

Shape::Shape(QWidget *parent, int32_t colour) : QWidget(parent) {
    setBackColour(this, colour);
}

} // namespace ui
