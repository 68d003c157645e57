#pragma once
// Reading numbers from text and writing them back, the way the lesson's lists hold them.
#include <QChar>
#include <QString>
#include <cstdint>

namespace ui {

// The number at the start of the text: blanks, tabs and line feeds are skipped wherever they occur, reading
// stops at the first character that cannot continue a number, and no digits give 0.
double Val(const QString &text);

// The integer part, rounded towards minus infinity (Int(-1.5) is -2).
double Int(double value);

// Stores into a 16-bit or 32-bit integer: nearest integer, halves to the even neighbour.
// Values outside the range are held at its ends rather than overflowing.
int16_t toInt16(double value);
int32_t toInt32(double value);

// The short general number format: a leading blank unless negative, "." as decimal point, no leading zero
// before it, no trailing zeros (0.96 -> " .96", 1.5 -> " 1.5", 2 -> " 2", -0.5 -> "-.5").
QString formatGeneral(double value);

// The locale of the regional number format: only its decimal separator matters.
struct NumberLocale {
    QChar decimalPoint = QLatin1Char('.');
    static NumberLocale system();
};

// The regional number format: no leading blank, the locale's decimal separator (1047.5 -> "1047,5" with a
// comma).
QString formatRegional(double value, const NumberLocale &locale);

} // namespace ui
