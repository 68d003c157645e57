/*
 * Reads numbers from text and writes them back as text. Val() skips blanks anywhere and gathers a
 * sign, digits, one point and an optional exponent into an ASCII string that strtod converts.
 * Integers of up to 15 digits skip strtod and are returned from an exact running total. toInt16()
 * and toInt32() share one clamping, round-half-to-even conversion. Both formatters start from
 * plainDigits() and then change the decimal point.
 */
#include "ui/numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ui {

namespace {
bool skippable(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
bool digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// NaN gives 0, and results beyond the type are held at its ends: toInt16(40000.0) is 32767. In the
// default mode nearbyint turns 2.5 into 2 and 3.5 into 4.
template <typename T> T roundToEven(double value) {
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (r <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(r);
}

// Up to 15 significant digits, "." as decimal point, exponent as "E+nn".
QString plainDigits(double value) {
    // The 'g' format drops trailing zeros, and large values come out with an exponent: 1e20 gives
    // "1e+20", which becomes "1E+20".
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(u'e');
    if (e >= 0)
        s[e] = u'E';
    return s;
}
} // namespace

double Val(const QString &text) {
    std::string number;
    int i = 0;
    const int n = text.size();
    // Returns a null QChar at the end, which stops both scanning loops. Because blanks are skipped
    // between digits, "1 2" reads as 12.
    auto next = [&]() -> QChar {
        while (i < n && skippable(text[i]))
            ++i;
        return i < n ? text[i] : QChar();
    };
    QChar c = next();
    if (c == u'-' || c == u'+') {
        number += char(c.unicode());
        ++i;
        c = next();
    }
    bool digits = false, point = false;
    // Only the first 15 whole digits are added up. Longer numbers fail the wholeDigits test below
    // and go to strtod instead.
    int64_t whole = 0; // a whole number of up to 15 digits is exact as it stands: no conversion needed
    int wholeDigits = 0;
    while (!c.isNull()) {
        if (digit(c)) {
            digits = true;
            if (!point && ++wholeDigits <= 15)
                whole = whole * 10 + (c.unicode() - u'0');
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        number += char(c.unicode());
        ++i;
        c = next();
    }
    if (!digits)
        return 0;
    // A 'd' or 'D' also marks an exponent; it is written as "e" so that strtod accepts it.
    const bool exponent = c == u'e' || c == u'E' || c == u'd' || c == u'D';
    // The fast path: "-42" gives whole 42 and returns -42.0 without calling strtod.
    if (!point && !exponent && wholeDigits <= 15)
        return number[0] == '-' ? -double(whole) : double(whole);
    if (exponent) {
        std::string exponent = "e";
        // If no exponent digits follow, the exponent is dropped: "12E" reads as 12.
        int save = i++;
        QChar s = next();
        if (s == u'-' || s == u'+') {
            exponent += char(s.unicode());
            ++i;
            s = next();
        }
        bool expDigits = false;
        while (digit(s)) {
            expDigits = true;
            exponent += char(s.unicode());
            ++i;
            s = next();
        }
        if (expDigits)
            number += exponent;
        else
            i = save;
    }
    // "1.5D3" arrives here as "1.5e3" and gives 1500.
    return std::strtod(number.c_str(), nullptr);
}

double Int(double value) {
    return std::floor(value);
}

int16_t toInt16(double value) {
    return roundToEven<int16_t>(value);
}
int32_t toInt32(double value) {
    return roundToEven<int32_t>(value);
}

QString formatGeneral(double value) {
    QString s = plainDigits(value);
    // Drops the zero before the point: "0.96" becomes ".96" and "-0.5" becomes "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return value < 0 || s.startsWith(u'-') ? s : QLatin1Char(' ') + s;
}

NumberLocale NumberLocale::system() {
    const QString point = QLocale::system().decimalPoint();
    // Only the first character of the system decimal point is kept, and an empty one falls back to
    // '.'.
    return NumberLocale{point.isEmpty() ? QLatin1Char('.') : point.at(0)};
}

QString formatRegional(double value, const NumberLocale &locale) {
    QString s = plainDigits(value);
    // 1047.5 gives "1047.5", which becomes "1047,5" with a comma; an exponent such as "E+20" is
    // left as it is.
    const int dot = s.indexOf(u'.');
    if (dot >= 0)
        s[dot] = locale.decimalPoint;
    return s;
}

} // namespace ui
