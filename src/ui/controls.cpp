#include "ui/controls.h"

#include "ui/colour.h"
#include "ui/twips.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ui {

void describeControls(QWidget *window, std::initializer_list<ControlText> texts) {
    for (const ControlText &t : texts) {
        auto *control = window->findChild<QWidget *>(QString::fromUtf8(t.control));
        Q_ASSERT(control);
        if (!control)
            continue;
        control->setAccessibleName(QString::fromUtf8(t.name));
        control->setAccessibleDescription(t.description ? QString::fromUtf8(t.description)
                                                        : control->toolTip().trimmed());
    }
}

void applyControlSpecs(QWidget *window, const ControlSpec *specs, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ControlSpec &spec = specs[i];
        auto *control = window->findChild<QWidget *>(QString::fromUtf8(spec.control));
        Q_ASSERT(control);
        if (!control)
            continue;
        if (!spec.place.isEmpty())
            move(control, spec.place);
        if (spec.tooltip)
            control->setToolTip(QString::fromUtf8(spec.tooltip));
        control->setAccessibleName(QString::fromUtf8(spec.name));
        control->setAccessibleDescription(spec.description ? QString::fromUtf8(spec.description)
                                                           : control->toolTip().trimmed());
    }
}

QRectF placeIn(const ControlSpec *specs, size_t count, const char *control) {
    for (size_t i = 0; i < count; ++i)
        if (qstrcmp(specs[i].control, control) == 0)
            return specs[i].place;
    return QRectF();
}

ListBox::ListBox(QWidget *parent, bool sorted) : QListWidget(parent), m_sorted(sorted) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt moves the current row and the selection one after the other, in either order (code: selection
    // first; a mouse click: current row first). The handler runs once both stand on the new row. A handler
    // may select another row from inside (nested); Qt's own handling of the key or click that went on
    // after it would then highlight the row the handler left, so once the event is handled the list is
    // brought back to the row the handler chose (keepChoice). The same keeps a click on the empty part of
    // the list from clearing the choice.
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::report);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::report);
}

int ListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

int ListBox::chosenRow() const {
    if (m_browsing)
        return selectedRow();
    const int row = currentRow();
    return row >= 0 && QListWidget::item(row)->isSelected() ? row : -1;
}

int ListBox::selectedPosition() const {
    return m_browsing ? selectedRow() : currentRow();
}

void ListBox::report() {
    const int chosen = chosenRow();
    const bool changed = chosen != m_chosen;
    m_chosen = chosen;
    if (m_quiet) {
        m_kept = chosen;
        return;
    }
    if (changed && chosen >= 0) {
        emit selected(chosen);
        m_kept = chosenRow(); // where the handler left it, a nested choice included
    }
}

void ListBox::keepChoice() {
    if (m_kept < 0 || m_kept >= count())
        return;
    const QList<QListWidgetItem *> highlighted = selectedItems();
    if (currentRow() == m_kept && highlighted.size() == 1 && highlighted.front() == QListWidget::item(m_kept))
        return;
    QScopedValueRollback quiet(m_quiet, true);
    selectionModel()->setCurrentIndex(model()->index(m_kept, 0), QItemSelectionModel::ClearAndSelect);
}

void ListBox::keyPressEvent(QKeyEvent *event) {
    if (m_browsing) {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (currentRow() >= 0 && currentRow() != selectedRow() && !event->isAutoRepeat())
                select(currentRow());
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event); // moves the current entry only (selectionCommand)
        return;
    }
    QListWidget::keyPressEvent(event);
    keepChoice();
}

void ListBox::keyboardSearch(const QString &search) {
    QScopedValueRollback searching(m_searching, m_browsing);
    QListWidget::keyboardSearch(search);
}

void ListBox::paintEvent(QPaintEvent *event) {
    QListWidget::paintEvent(event);
    // The entry being browsed, when it is not the chosen one, framed as the focus is (black, then yellow).
    if (!m_browsing || !hasFocus() || currentRow() < 0 || currentRow() == selectedRow())
        return;
    QPainter painter(viewport());
    const QRect r = visualItemRect(QListWidget::item(currentRow())).adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(0, 0, 0), 2));
    painter.drawRect(r.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(QColor(255, 215, 0), 2));
    painter.drawRect(r.adjusted(3, 3, -3, -3));
}

bool ListBox::viewportEvent(QEvent *event) {
    const bool handled = QListWidget::viewportEvent(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        keepChoice();
        break;
    case QEvent::MouseMove: // a pointer passing over a list being browsed leaves the entry browsed
        if (!m_browsing || static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)
            keepChoice();
        break;
    default:
        break;
    }
    return handled;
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
    if (m_browsing && (m_searching || (event && event->type() == QEvent::KeyPress)))
        return QItemSelectionModel::NoUpdate; // the keys browse; Enter or Space chooses
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    return flags & QItemSelectionModel::Deselect ? QItemSelectionModel::NoUpdate : flags; // Ctrl+click
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (flow() == QListView::LeftToRight && !isWrapping()) {
        if (action == MoveUp)
            action = MoveLeft;
        else if (action == MoveDown)
            action = MoveRight;
    }
    return QListWidget::moveCursor(action, modifiers);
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
    if (m_browsing)
        keepChoice(); // a choice made inside the handler wins over the row asked for
}

int ListBox::heightForRows(int rows) const {
    // A row as the list lays it out: its text's height with the focus frame's margins (a row's own hint may
    // be taken before the list has laid its rows out for a new font).
    const int row =
        qMax(count() > 0 ? sizeHintForRow(0) : 0,
             fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this));
    // A row wider than the list brings a scroll bar under the rows.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fontMetrics().horizontalAdvance(QListWidget::item(i)->text()));
    const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - 2 * spacing() -
                     2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this);
    const bool wide = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && widest > room;
    // A pixel more, as twips round.
    return rows * qMax(row, 1) + 2 * frameWidth() + (wide ? horizontalScrollBar()->sizeHint().height() : 0) +
           1;
}

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

namespace {
// Qt wraps a line at a word boundary by searching the rest of the line for one; along a run of characters
// without a blank that takes a time growing with the square of the run (a pasted line of 200 000 letters:
// seconds; of 10 MB: more than an hour). A text holding such a run is wrapped anywhere, which Qt lays out
// in linear time; the run is broken at the box's edge either way, only ordinary words may then break
// mid-word too.
constexpr int kLongestWord = 1000;

bool hasLongRun(const QString &text) {
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return true;
    }
    return false;
}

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
    return m_hiddenBreak ? QStringLiteral("\r\n") + s : s;
}

void TextBox::setText(const QString &text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const bool hiddenBreak = m_hideLeadingBreak && s.startsWith(QLatin1Char('\n'));
    if (hiddenBreak)
        s.remove(0, 1);
    if (s == documentText(*document()) && hiddenBreak == m_hiddenBreak)
        return;
    m_hiddenBreak = hiddenBreak;
    // The mode changes while the shorter of the two texts stands, so that neither is laid out the slow way.
    const bool anywhere = hasLongRun(s);
    if (anywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    setPlainText(s);
    if (!anywhere)
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int TextBox::room() const {
    const QTextCursor cursor = textCursor();
    return m_maxLength -
           (document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart()));
}

namespace {
// The text as the box will hold it: a CR LF or a lone CR is one line break.
QString asBoxHoldsIt(const QString &text) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The first `length` characters, a surrogate pair never cut in two.
QString leftWhole(const QString &text, int length) {
    if (length <= 0)
        return QString();
    if (length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
} // namespace

void TextBox::insertFromMimeData(const QMimeData *source) {
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    bool cut = false;
    if (m_maxLength > 0) {
        text = asBoxHoldsIt(text);
        cut = text.size() > room();
        if (cut)
            text = leftWhole(text, room());
    }
    if (hasLongRun(text))
        setWordWrapMode(QTextOption::WrapAnywhere); // before the text: see hasLongRun
    if (m_maxLength > 0) {
        QMimeData taken;
        taken.setText(text);
        QPlainTextEdit::insertFromMimeData(&taken);
    } else {
        QPlainTextEdit::insertFromMimeData(source);
    }
    if (cut)
        emit tooLong();
}

void TextBox::keyPressEvent(QKeyEvent *event) {
    // A key that types (a letter, Enter) where the box is full: not taken. Keys that edit or move are.
    const QString typed = event->text();
    const bool types = !typed.isEmpty() && !isReadOnly() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                       std::all_of(typed.begin(), typed.end(), [](QChar c) {
                           return c.isPrint() || c == QLatin1Char('\r') || c == QLatin1Char('\n');
                       });
    if (m_maxLength > 0 && types && asBoxHoldsIt(typed).size() > room()) {
        event->accept();
        emit tooLong();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event) {
    if (m_maxLength > 0 && !isReadOnly() && event->commitString().size() > room()) {
        QInputMethodEvent taken(event->preeditString(), event->attributes());
        taken.setCommitString(leftWhole(event->commitString(), room()), event->replacementStart(),
                              event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&taken);
        emit tooLong();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TextBox::focusInEvent(QFocusEvent *event) {
    QPlainTextEdit::focusInEvent(event);
    emit gotFocus();
}

void TextBox::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    const Qt::FocusReason r = event->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason)
        emit lostFocus();
}

int TextBox::heightForText(int width) const {
    // As the box lays its text out: lines wrapped at the viewport's width less the document's margins,
    // the margin above and below, the frame round it.
    const qreal margin = document()->documentMargin();
    const int frame = 2 * frameWidth();
    const qreal lineWidth = qMax(1.0, width - frame - verticalScrollBar()->sizeHint().width() - 2 * margin);
    QTextOption option;
    option.setWrapMode(wordWrapMode());
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
        }
        layout.endLayout();
    }
    return int(std::ceil(height + 2 * margin)) + frame + 1;
}

int TextBox::heightForLines(int lines) const {
    const qreal margin = document()->documentMargin();
    return int(std::ceil(lines * QFontMetricsF(font()).lineSpacing() + 2 * margin)) + 2 * frameWidth() + 1;
}

void TextBox::setLockShown(bool shown) {
    m_lockShown = shown;
    viewport()->update();
}

void TextBox::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange && !m_everShown) {
        // Laying the text out again in a font not loaded yet is the costliest part of making a window that
        // starts hidden: the text takes the box's font when the box is first shown.
        m_fontWaiting = true;
        QAbstractScrollArea::changeEvent(event);
        return;
    }
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::ReadOnlyChange)
        return;
    if (isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (m_lockShown) { // the screen reader says it too
        if (m_openName.isEmpty())
            m_openName = accessibleName();
        setAccessibleName(looksLocked() ? m_openName + QStringLiteral(" (заключено)") : m_openName);
    }
    viewport()->update();
}

void TextBox::showEvent(QShowEvent *event) {
    m_everShown = true;
    if (m_fontWaiting) {
        m_fontWaiting = false;
        document()->setDefaultFont(font());
    }
    QPlainTextEdit::showEvent(event);
}

void TextBox::setNote(const QString &note) {
    if (note == m_note)
        return;
    m_note = note;
    viewport()->update();
}

void TextBox::paintEvent(QPaintEvent *event) {
    QPlainTextEdit::paintEvent(event);
    if (!m_note.isEmpty() && document()->isEmpty()) {
        // Where the text would begin, in italics.
        QPainter painter(viewport());
        QFont italic = font();
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(palette().color(QPalette::Text));
        const int margin = int(document()->documentMargin());
        painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_note);
    }
    if (!looksLocked())
        return;
    // Hatched in the text's own colour, faint enough to read the text through, and a word in the corner.
    QPainter painter(viewport());
    QColor ink = palette().color(QPalette::Text);
    ink.setAlpha(70);
    painter.fillRect(viewport()->rect(), QBrush(ink, Qt::BDiagPattern));
    const QString word = QStringLiteral("заключено");
    const QFontMetrics metrics(font());
    QRect tag(0, 0, metrics.horizontalAdvance(word) + metrics.height(), metrics.height() + 4);
    tag.moveBottomRight(viewport()->rect().bottomRight() - QPoint(4, 4));
    painter.fillRect(tag, palette().color(QPalette::Text));
    painter.setPen(palette().color(QPalette::Base));
    painter.drawText(tag, Qt::AlignCenter, word);
}

void TextBox::wheelEvent(QWheelEvent *event) {
    // Qt enlarges a read-only box's text on Ctrl+wheel: the windows' texts keep one size (the zoom keys).
    if (event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

Label::Label(QWidget *parent, const QString &caption, bool transparent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (transparent)
        setAttribute(Qt::WA_TranslucentBackground);
}

bool Label::showsNumber(qint64 number) const {
    return number == m_number && !m_numberText.isNull() && text().isSharedWith(m_numberText);
}

void Label::setNumber(qint64 number) {
    if (showsNumber(number))
        return; // the same number, and no other caption set since
    m_number = number;
    m_numberText = QString::number(number);
    setText(m_numberText);
}

PictureBox::PictureBox(QWidget *parent, int32_t background) : QWidget(parent) {
    setBackColour(this, background);
    // Focusable while the window sets its tab order (which passes over controls that are not); from its first
    // showing, only while it shows an image.
    setFocusPolicy(Qt::StrongFocus);
}

bool PictureBox::opensPictures() const {
    return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::clicked));
}

bool PictureBox::event(QEvent *event) {
    if (event->type() == QEvent::Polish)
        setFocusPolicy(m_image.isNull() ? Qt::NoFocus : Qt::StrongFocus);
    return QWidget::event(event);
}

void PictureBox::setImage(const QImage &image, const QString &key, const QString &text) {
    if (key == m_key && image.cacheKey() == m_image.cacheKey() && text == m_text)
        return;
    m_image = image;
    m_key = key;
    m_text = text;
    // Tab passes over an empty box: there is nothing in it to read or open.
    setFocusPolicy(m_image.isNull() ? Qt::NoFocus : Qt::StrongFocus);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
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
    if ((event->button() & m_buttons) && rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

void PictureBox::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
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
