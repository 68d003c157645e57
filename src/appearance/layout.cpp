/*
 * Converts a control's rectangle to divisors of an inner size and back, each quotient rounded to
 * single precision.
 */
#include "appearance/layout.h"

namespace appearance {

LayoutRow recordRow(const QSizeF &inner, const QRectF &control) {
    // Width 9000 with left 300 records 30.
    return {float(inner.width() / control.x()), float(inner.height() / control.y()),
            float(inner.width() / control.width()), float(inner.height() / control.height())};
}

QRectF placeRow(const QSizeF &inner, const LayoutRow &row) {
    return QRectF(float(inner.width() / row.left), float(inner.height() / row.top),
                  float(inner.width() / row.width), float(inner.height() / row.height));
}

} // namespace appearance
