/*
 * Keeps each control's exact twips rectangle in a dynamic property, while the widget itself gets
 * the rounded pixel geometry. geometry() reads the property back, or converts pixels for controls
 * never placed with move().
 */
#include "ui/twips.h"

#include <QVariant>
#include <QWidget>

namespace ui {

namespace {
const char *const kTwips = "zorvik_twips";
}

void move(QWidget *control, double left, double top, double width, double height) {
    control->setProperty(kTwips, QRectF(left, top, width, height));
    // Sizes are rounded to the nearest pixel and a negative size is held at 0: a width of 22 twips
    // gives 22/15 + 0.5 = 1.97, so 1 pixel.
    control->setGeometry(toPixels(left), toPixels(top), qMax(0, toPixels(width)), qMax(0, toPixels(height)));
}

QRectF geometry(const QWidget *control) {
    const QVariant v = control->property(kTwips);
    if (v.isValid())
        return v.toRectF();
    const QRect g = control->geometry();
    // Without the property, each pixel counts as 15 twips, so a 100-pixel width reads back as
    // 1500.
    return QRectF(toTwips(g.x()), toTwips(g.y()), toTwips(g.width()), toTwips(g.height()));
}

QSizeF innerSize(const QWidget *client) {
    return QSizeF(toTwips(client->width()), toTwips(client->height()));
}

} // namespace ui
