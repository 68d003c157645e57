#pragma once
// The frame shared by the working windows: a menu bar over a client area in which controls are placed in
// twips. The windows' inner size is the client area's.
#include "ui/controls.h"

#include <QMenuBar>
#include <QWidget>

namespace ui {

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ClientArea *m_client;
    QMenuBar *m_menus;
    bool m_closable;
};

} // namespace ui
