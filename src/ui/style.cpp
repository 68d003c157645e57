#include "ui/style.h"

#include <QMenuBar>
#include <QStyleOptionMenuItem>

namespace ui {

int KeyboardMenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const {
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void KeyboardMenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const {
    // The menu bar has the focus only while the keyboard works it (after Alt); its selected entry is then
    // drawn as when its menu is open. Without the focus a selected entry is one the mouse is over.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) &&
        !(item->state & State_Sunken) && qobject_cast<const QMenuBar *>(widget) && widget->hasFocus()) {
        QStyleOptionMenuItem selected = *item;
        selected.state |= State_Sunken;
        QProxyStyle::drawControl(element, &selected, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace ui
