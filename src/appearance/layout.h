#pragma once
// The proportional layout of the two working windows: per recorded control, how many times its left, top,
// width and height go into the lesson window's inner width or height at start-up.
#include <QRectF>
#include <QSizeF>
#include <array>

namespace appearance {

struct LayoutRow {
    float left = 0, top = 0, width = 0, height = 0; // divisors
};

struct LayoutTable {
    static constexpr int kRows = 71;
    std::array<LayoutRow, kRows> rows{};
    int recorded = 0; // rows filled so far; 0 until the start-up has recorded the controls

    const LayoutRow &row(int r) const { return rows[size_t(qBound(0, r, kRows - 1))]; }
};

// The divisors of a control at the given inner size (twips).
LayoutRow recordRow(const QSizeF &inner, const QRectF &control);
// Where a row's control stands at the given inner size: inner size / divisor, each in single precision.
QRectF placeRow(const QSizeF &inner, const LayoutRow &row);

} // namespace appearance
