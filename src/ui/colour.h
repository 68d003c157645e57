#pragma once
// Colour values: red + 256 * green + 65536 * blue; a negative value (top bit set) names a system colour by
// its low byte (8 the window text, 15 the button face, ...), which is taken from the platform's palette.
#include <QColor>
#include <cstdint>

class QWidget;

namespace ui {

class Items;

constexpr int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
constexpr int32_t systemColour(int index) {
    return int32_t(0x80000000u | uint32_t(index));
}

QColor toQColor(int32_t value);

// A colour item of a list (the appearance list keeps its colours as decimal text).
int32_t colourItem(const Items &list, int k);

// Background and text colour of a control (through its palette). A transparent control keeps the value
// but goes on showing what lies under it.
void setBackColour(QWidget *control, int32_t value);
// Background of a window's area only: the controls on it keep their own backgrounds.
void setAreaColour(QWidget *area, int32_t value);
void setForeColour(QWidget *control, int32_t value);
int32_t backColour(const QWidget *control);
int32_t foreColour(const QWidget *control);

} // namespace ui
