#pragma once
// The controls the windows are made of: list boxes, text boxes, labels, picture boxes and shapes.
#include "ui/items.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRectF>
#include <QTextDocument>
#include <QWidget>
#include <cstdint>
#include <initializer_list>

namespace ui {

// What a screen reader says of a control: its name, and a description (its tooltip, trimmed, unless one is
// given).
struct ControlText {
    const char *control; // object name
    const char *name;
    const char *description = nullptr;
};
// Names and describes the window's controls by their object names.
void describeControls(QWidget *window, std::initializer_list<ControlText> texts);

// A control as its window builds it: where it stands, its tooltip, and what a screen reader says of it. A
// window keeps one table of these; its constructor makes the controls, then applies the table.
struct ControlSpec {
    const char *control;               // object name: the name and index, "Text_Un(3)"
    QRectF place;                      // twips; an empty one leaves the control where it is
    const char *tooltip;               // nullptr: none
    const char *name;                  // accessible name
    const char *description = nullptr; // accessible description: the tooltip, trimmed, when not given
};
void applyControlSpecs(QWidget *window, const ControlSpec *specs, size_t count);
template <size_t N> void applyControlSpecs(QWidget *window, const ControlSpec (&specs)[N]) {
    applyControlSpecs(window, specs, N);
}
// The place of a control in a table; an empty rectangle for a name the table does not hold.
QRectF placeIn(const ControlSpec *specs, size_t count, const char *control);
template <size_t N> QRectF placeIn(const ControlSpec (&specs)[N], const char *control) {
    return placeIn(specs, N, control);
}

// A visible list. Its selection handler (the selected signal) runs at once, inside the call, whenever the
// selected position changes to an entry, by the user (mouse or keyboard) or by code; selecting the position
// that is already selected runs nothing. Receiving the keyboard focus chooses nothing, and a selection once
// made is never taken back by the user (only code clears it).
class ListBox : public QListWidget, public Items {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent, bool sorted = false);
    int count() const override { return QListWidget::count(); }
    QString item(int k) const override;
    void setItem(int k, const QString &s) override;
    void append(const QString &s) override;
    void removeAt(int k) override;
    void clear() override;
    int selectedPosition() const;      // -1 when nothing is selected
    void select(int position);         // -1 clears the selection
    int heightForRows(int rows) const; // the height (pixels) at which the list shows `rows` whole rows
    // A list browsed from the keyboard: the arrow keys (and the other moving keys, and typing) move only the
    // current entry, framed; Enter or Space chooses it. A click chooses as in any list.
    void setBrowsing(bool browsing) { m_browsing = browsing; }
    bool browsing() const { return m_browsing; }

signals:
    void selected(int position);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
    // In a list laid out in one row, Up and Down go left and right.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int selectedRow() const; // the highlighted row; -1 for none
    int chosenRow() const;   // the row both current and selected (the highlighted one while browsing)
    void report();
    void keepChoice(); // after a key or a click: current and highlighted on the chosen row again

    bool m_sorted;
    bool m_browsing = false;
    bool m_searching = false; // typed letters move the current entry
    bool m_quiet = false;     // item operations move the current row without being a selection
    int m_chosen = -1;        // the row both current and selected, as last seen
    int m_kept = -1;          // the row last chosen, as the handler left it
};

// A multi-line text box. Its text has CR LF line breaks at this edge, whatever the widget keeps inside.
// Tab and Shift+Tab move to the next and the previous control (indentation is typed with spaces); a
// read-only box is read from the keyboard too (the arrows move, Shift selects, Ctrl+C copies).
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent);
    QString text() const;
    void setText(const QString &text);
    bool isEmpty() const { return document()->isEmpty() && !m_hiddenBreak; } // without making the text
    // A text that starts with a line break (as a task's rows are joined) shows from its second line: the
    // empty first line takes no room in view, and text() gives it back.
    void setLeadingBreakHidden(bool hidden) { m_hideLeadingBreak = hidden; }
    // A box in which the user types: made read-only, it looks locked (hatched, with a word saying so).
    void setLockShown(bool shown);
    bool looksLocked() const { return m_lockShown && isReadOnly(); }
    // A note shown in the box while it holds no text, in the text's colour: the text stays empty for the
    // code that reads it, and the reader sees why the box is empty. An empty note shows nothing.
    void setNote(const QString &note);
    QString note() const { return m_note; }
    // The height (pixels) at which the box, `width` pixels wide, shows its whole text without scrolling.
    int heightForText(int width) const;
    // The height (pixels) of the box showing `lines` lines of its font.
    int heightForLines(int lines) const;
    // The most characters the user can bring into the box (a line break counts one; 0: no limit). What is
    // pasted, dropped or typed beyond it is not taken, and `tooLong` says so.
    void setMaximumLength(int characters) { m_maxLength = characters; }
    int maximumLength() const { return m_maxLength; }

signals:
    void gotFocus();
    void lostFocus(); // the focus went on to another control (not to a menu or another window)
    void tooLong();   // a paste, a drop or a key brought more than the box takes

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int room() const; // characters that can still come in, in place of the selection
    int m_maxLength = 0;
    bool m_lockShown = false;
    bool m_everShown = false;
    bool m_fontWaiting = false; // a font set before the first showing, not yet given to the text
    bool m_hideLeadingBreak = false;
    bool m_hiddenBreak = false; // the text starts with a line break that is not shown
    QString m_openName;         // the accessible name while not locked
    QString m_note;             // shown while the box is empty
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent, const QString &caption = {}, bool transparent = false);
    // Shows a whole number as its caption; written out only when it differs from the caption shown.
    void setNumber(qint64 number);
    bool showsNumber(qint64 number) const; // the caption is that number, as setNumber wrote it

private:
    qint64 m_number = 0;
    QString m_numberText; // the caption setNumber gave last; shared with the label's while it stands
};

// Shows an image at its own size from the top-left corner, clipped by the box, over a background colour.
// A box showing an image takes the keyboard focus, and is "clicked" with Enter or Space as well; an empty one
// is passed over.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent, int32_t background);
    // `text`: what the image shows, in words, for a student who cannot see it.
    void setImage(const QImage &image, const QString &key, const QString &text = {});
    const QImage &image() const { return m_image; }
    QString imageKey() const { return m_key; } // which picture it shows; empty for none
    QString text() const { return m_text; }
    // The mouse buttons whose click opens the picture (the left one unless set).
    void setClickButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }
    void activate() { emit clicked(); } // as a click
    // Whether a click does anything (the window listens to it): a box that opens its picture at full size.
    bool opensPictures() const;

signals:
    void clicked(); // a click with one of the click buttons, Enter or Space

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_image;
    QString m_key;
    QString m_text;
    Qt::MouseButtons m_buttons = Qt::LeftButton;
};

// A window's client area: the controls stand on it; it reports its size changes, mouse presses on its own
// free area (never those on a control), and context menu requests from the keyboard.
class ClientArea : public QWidget {
    Q_OBJECT
public:
    explicit ClientArea(QWidget *parent) : QWidget(parent) {}

signals:
    void resized();
    void pressed(Qt::MouseButton button, QPoint globalPosition);
    void menuKey();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A solid rectangle.
class Shape : public QWidget {
    Q_OBJECT
public:
    Shape(QWidget *parent, int32_t colour);
};

} // namespace ui
