#include "ui/colour.h"

#include "ui/items.h"
#include "ui/numbers.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char *const kBack = "zorvik_back";
const char *const kFore = "zorvik_fore";

QPalette::ColorRole roleOf(int index) {
    switch (index) {
    case 1:
    case 12:
        return QPalette::Dark; // desktop, application workspace
    case 2:
    case 13:
        return QPalette::Highlight; // active title bar, selection
    case 3:
    case 16:
        return QPalette::Mid; // inactive title bar, button shadow
    case 5:
        return QPalette::Base; // window background
    case 6:
    case 21:
        return QPalette::Shadow; // window frame, dark 3D shadow
    case 7:
    case 8:
        return QPalette::Text; // menu text, window text
    case 9:
    case 14:
        return QPalette::HighlightedText;
    case 17:
        return QPalette::PlaceholderText; // grey text
    case 18:
    case 19:
        return QPalette::ButtonText;
    case 20:
        return QPalette::Light;
    case 22:
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::Button; // button face, scroll bars, menus, borders
    }
}
} // namespace

QColor toQColor(int32_t value) {
    if (value < 0)
        return QApplication::palette().color(QPalette::Active, roleOf(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t colourItem(const Items &list, int k) {
    return toInt32(Val(list.item(k)));
}

// Keeps the colour value beside the control and paints the given palette roles with it. The scroll bars of
// a field are not the field: they keep the platform's colours for those roles (a white field would otherwise
// get a white scroll handle on a light track).
static void paint(QWidget *control, const char *property, int32_t value,
                  std::initializer_list<QPalette::ColorRole> roles) {
    control->setProperty(property, value);
    QPalette p = control->palette();
    const QColor c = toQColor(value);
    for (QPalette::ColorRole role : roles)
        p.setColor(role, c);
    control->setPalette(p);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            const QPalette platform = QApplication::palette(bar);
            QPalette own = bar->palette();
            for (QPalette::ColorRole role : roles)
                for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                    own.setBrush(group, role, platform.brush(group, role));
            bar->setPalette(own);
        }
    }
}

void setBackColour(QWidget *control, int32_t value) {
    paint(control, kBack, value, {QPalette::Window, QPalette::Base, QPalette::Button});
    control->setAutoFillBackground(!control->testAttribute(Qt::WA_TranslucentBackground));
}

void setAreaColour(QWidget *area, int32_t value) {
    paint(area, kBack, value, {QPalette::Window});
    area->setAutoFillBackground(true);
}

void setForeColour(QWidget *control, int32_t value) {
    paint(control, kFore, value,
          {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText});
}

int32_t backColour(const QWidget *control) {
    const QVariant v = control->property(kBack);
    return v.isValid() ? v.toInt() : systemColour(15);
}

int32_t foreColour(const QWidget *control) {
    const QVariant v = control->property(kFore);
    return v.isValid() ? v.toInt() : systemColour(8);
}

} // namespace ui
