// Times of a lesson document: read as a teacher writes them, and turned into the values the player keeps.
#include "content/lesson_build.h"

namespace content {

namespace {

// parseTime checks only the unit form's total against this bound. A clock form has at most three
// parts of nine digits each, so its total stays far inside qint64.
constexpr qint64 kMaxSeconds = 100000000000LL; // far beyond any lesson, far below overflow

// A decimal text of value / 10^scale, exactly: "3100", "0.72", "-25.92".
QString scaledDecimal(qint64 value, int scale) {
    qint64 unit = 1;
    for (int i = 0; i < scale; ++i)
        unit *= 10;
    // The sign comes off first so that division and remainder work on a positive magnitude: -2592
    // at scale 2 splits into "25" and "92", giving "-25.92".
    const bool negative = value < 0;
    const qint64 magnitude = negative ? -value : value;
    QString text = QString::number(magnitude / unit);
    // Padding keeps the fraction's leading zeros, so 5 at scale 2 gives "0.05". Trailing zeros are
    // then dropped, and at scale 0 the fraction "0" disappears, so 3100 stays "3100".
    QString fraction = QString::number(magnitude % unit).rightJustified(scale, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return negative && text != u"0" ? u'-' + text : text;
}

// Decimal places that match levelFactor: level 3 or more gives 3 (factor 1000), level 2 gives 1
// (factor 10), and any other level gives 0.
int scaleOf(int level) {
    return level >= 3 ? 3 : level == 2 ? 1 : 0;
}

// The unit a word names, in seconds, or 0.
qint64 unitOf(const QString &word) {
    static const QHash<QString, qint64> units = {
        {QStringLiteral("с"), 1},       {QStringLiteral("сек"), 1},     {QStringLiteral("секунда"), 1},
        {QStringLiteral("секунди"), 1}, {QStringLiteral("s"), 1},       {QStringLiteral("мин"), 60},
        {QStringLiteral("минута"), 60}, {QStringLiteral("минути"), 60}, {QStringLiteral("min"), 60},
        {QStringLiteral("ч"), 3600},    {QStringLiteral("час"), 3600},  {QStringLiteral("часа"), 3600},
        {QStringLiteral("h"), 3600},
    };
    // Case and one trailing dot are ignored, so "Мин." finds 60. A word not in the table yields 0,
    // which parseTime reports as an unknown unit.
    QString w = word.toLower();
    if (w.endsWith(u'.'))
        w.chop(1);
    return units.value(w);
}

} // namespace

int levelFactor(int level) {
    return level >= 3 ? 1000 : level == 2 ? 10 : 1;
}

// The kept limit is the shown seconds divided by the level's factor, written exactly: 3100 gives
// "3.1" at level 3 and "310" at level 2. shownLimit multiplies it back.
QString limitBase(qint64 limitSeconds, int level) {
    return scaledDecimal(limitSeconds, scaleOf(level));
}

// Inverse of shownHint with limit base L/f: base = (f·hint − (f−1)·L)/f², hence the doubled scale.
// At level 2 with hint 60 and limit 300, 600 − 2700 = −2100 at scale 2 gives "-21", and
// shownHint(-21, 30, 2) = −210 + 270 = 60.
QString hintBase(qint64 hintSeconds, qint64 limitSeconds, int level) {
    const qint64 f = levelFactor(level);
    return scaledDecimal(f * hintSeconds - (f - 1) * limitSeconds, 2 * scaleOf(level));
}

double shownLimit(double limitBase, int level) {
    return levelFactor(level) * limitBase;
}

double shownHint(double hintBase, double limitBase, int level) {
    const int f = levelFactor(level);
    return f * hintBase + (f - 1) * limitBase;
}

// Returns whole seconds, or nullopt with the reason and the accepted forms written through why,
// which must point to a string whenever the input can fail.
std::optional<qint64> parseTime(const QString &text, QString *why) {
    const QString t = text.trimmed();
    const QString form = QStringLiteral(
        "време се пише като „90 с“, „12 мин“, „1 мин 30 с“, „1 ч 15 мин“ или „1:30“ (минути:секунди)");
    if (t.isEmpty()) {
        *why = QStringLiteral("няма време: ") + form;
        return std::nullopt;
    }
    // Clock form: M:SS or H:MM:SS.
    if (t.contains(u':')) {
        const QStringList parts = t.split(u':');
        if (parts.size() > 3) {
            *why = QStringLiteral("„%1“ не е време: %2").arg(t, form);
            return std::nullopt;
        }
        qint64 total = 0;
        for (int i = 0; i < parts.size(); ++i) {
            const QString &p = parts[i];
            // Each part is 1 to 9 digits, so toLongLong cannot overflow. Parts after the first
            // must be exactly two digits up to 59, while the first part may be larger, as in
            // "90:00".
            bool ok = !p.isEmpty() && p.size() <= 9;
            for (const QChar c : p)
                ok = ok && c >= u'0' && c <= u'9';
            const qint64 v = ok ? p.toLongLong() : 0;
            if (!ok || (i > 0 && (p.size() != 2 || v > 59))) {
                *why = QStringLiteral("„%1“ не е време: %2; след „:“ стоят две цифри до 59").arg(t, form);
                return std::nullopt;
            }
            // Base-60 accumulation with the first part largest: "1:30" gives 90 and "1:02:03"
            // gives 3723.
            total = total * 60 + v;
        }
        return total;
    }
    // Numbers with units, the larger unit first: "1 ч 15 мин", "14 мин 30 с".
    qint64 total = 0, previousUnit = 0;
    int i = 0;
    const int n = t.size();
    bool any = false;
    while (i < n) {
        while (i < n && t[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const int numberStart = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        if (i == numberStart || i - numberStart > 9) {
            *why = QStringLiteral("„%1“ не е време: %2").arg(t, form);
            return std::nullopt;
        }
        const qint64 number = t.mid(numberStart, i - numberStart).toLongLong();
        while (i < n && t[i].isSpace())
            ++i;
        const int wordStart = i;
        // The word runs to the next space or digit, so "1мин30с" splits the same way as "1 мин 30
        // с".
        while (i < n && !t[i].isSpace() && !(t[i] >= u'0' && t[i] <= u'9'))
            ++i;
        const QString word = t.mid(wordStart, i - wordStart);
        if (word.isEmpty()) {
            *why = QStringLiteral("„%1“: числото няма единица; %2").arg(t, form);
            return std::nullopt;
        }
        const qint64 unit = unitOf(word);
        if (unit == 0) {
            *why = QStringLiteral("„%1“: непозната единица „%2“; %3").arg(t, word, form);
            return std::nullopt;
        }
        // Units must strictly decrease, which rejects "30 с 1 мин" as well as a repeated "1 мин 2
        // мин".
        if (previousUnit != 0 && unit >= previousUnit) {
            *why = QStringLiteral(
                       "„%1“: единиците се пишат от по-голямата към по-малката, всяка веднъж (например "
                       "„1 мин 30 с“)")
                       .arg(t);
            return std::nullopt;
        }
        previousUnit = unit;
        total += number * unit;
        any = true;
    }
    if (!any || total > kMaxSeconds) {
        *why = QStringLiteral("„%1“ не е време: %2").arg(t, form);
        return std::nullopt;
    }
    return total;
}

// Under a minute the seconds stand alone, so 0 gives "0 с". Otherwise zero parts are left out
// (3690 gives "1 ч 1 мин 30 с"), and because the units descend, the result parses back with
// parseTime.
QString timeInWords(qint64 seconds) {
    if (seconds < 60)
        return QStringLiteral("%1 с").arg(seconds);
    QStringList parts;
    const qint64 h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    if (h > 0)
        parts << QStringLiteral("%1 ч").arg(h);
    if (m > 0)
        parts << QStringLiteral("%1 мин").arg(m);
    if (s > 0)
        parts << QStringLiteral("%1 с").arg(s);
    return parts.join(u' ');
}

} // namespace content
