#pragma once
// The frame shared by the working windows: a menu bar over a client area in which controls are placed in
// twips. The windows' inner size is the client area's.
#include "ui/controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// A caption shown exactly as it stands: Qt reads "&" in menu captions as a shortcut marker.
QString literalCaption(const QString &caption);
// A menu entry (of a menu bar or a menu) with a caption shown as it stands.
QAction *addEntry(QWidget *menu, const QString &caption);
QMenu *addSubmenu(QMenuBar *bar, const QString &caption);
void setCaption(QAction *entry, const QString &caption);
// The last entry of a working window's menu bar, "Помощ", with the shortcut F1.
QAction *addHelpEntry(QMenuBar *bar);

// Shows a secondary window (not modal) in front. The first time it stands in the middle of the window it is
// opened from, so that it covers neither that window's menu bar nor its corner; afterwards it keeps the
// place the user gave it.
void showInFront(QWidget *window, const QWidget *openedFrom);

// Escape in the window (whatever control has the focus) runs `close`.
void closeOnEscape(QWidget *window, const std::function<void()> &close);

class Window : public QWidget {
    Q_OBJECT
public:
    // closable: whether the frame has a close box (the two working windows have none, nor min/max boxes).
    Window(const QString &objectName, const QString &caption, bool closable);
    ClientArea *client() const { return m_client; }
    QMenuBar *menus() const { return m_menus; }
    // Sets the client area's size in twips (the window grows by its frame and menu bar).
    void setInnerSize(double width, double height);
    QSizeF innerSize() const;
    // Shows this window in the other's place: its position, size and state (maximized or not).
    void showInPlaceOf(const QWidget &other);
    // The control that takes the keyboard focus whenever the window is shown with none of its controls
    // having it (at first, and after the menu bar had it when the window was hidden).
    void setHomeControl(QWidget *control);
    // Gives the focus back to the control that last had it (or the home control) when the active window has
    // it nowhere: on no control, or on the menu bar once the keyboard has left it (a dialog opened from a
    // menu takes the focus while the menu bar still holds it, and nothing gives it back).
    void keepFocusSomewhere();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ClientArea *m_client;
    QMenuBar *m_menus;
    QWidget *m_home = nullptr;
    QPointer<QWidget> m_lastControl; // of the client area, the last to have the focus
    bool m_closable;
};

} // namespace ui
