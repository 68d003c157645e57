#pragma once
// Positions and sizes in twips (1/1440 inch). A control keeps its exact twips geometry beside the pixels it
// is drawn at, so that layout arithmetic never suffers from rounding to whole pixels.
#include <QRectF>
#include <QSize>

class QWidget;

namespace ui {

constexpr double kTwipsPerPixel = 15.0; // at 96 dpi; Qt scales device-independent pixels on high-DPI screens

inline int toPixels(double twips) {
    return int(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5));
}
inline double toTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// Moves a control: left, top, width and height together, in twips.
void move(QWidget *control, double left, double top, double width, double height);
inline void move(QWidget *control, const QRectF &twips) {
    move(control, twips.x(), twips.y(), twips.width(), twips.height());
}
// The control's geometry in twips as last set by move() (or its pixel geometry in twips).
QRectF geometry(const QWidget *control);

// A window's client area in twips.
QSizeF innerSize(const QWidget *client);

} // namespace ui
