// A lesson written as a lesson document: the sections for what a lesson means, the leftovers for what the
// older tables held beyond it, so that the document reads back to the same collections.
#include "content/lesson_writer.h"

#include "content/lesson_build.h"
#include "content/lesson_titles.h"
#include "ui/numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

namespace content {

namespace {

// Background a Grafika_G picture is expected to have. Any other value only produces a note,
// because the document keeps no colours.
constexpr int32_t kButtonFace = -2147483633;
// Default background that pictureW expects for Grafika_W slots other than 2.
constexpr int32_t kGreen = 32768;
// Width and height, in twips, of a picture box with no image. Sizes equal to it are written
// without a "размер" part.
constexpr int kEmptyBox = 3495;

const auto &kInformation = kInformationTitles;
const auto &kAuthors = kAuthorTitles;

// Quotes text for notes and difference messages, cutting it to 40 characters plus an ellipsis.
QString quoted(const QString &text) {
    return QStringLiteral("„%1“").arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
}

// A heading's title or a field's value that reads back exactly.
QString exact(const QString &s) {
    // Backquotes are added when the value is empty, has leading or trailing whitespace, or already
    // looks backquoted: " Тема" becomes "` Тема`" and "`x`" becomes "``x``".
    if (s.isEmpty() || s != s.trimmed() || (s.size() >= 2 && s.startsWith(u'`') && s.endsWith(u'`')))
        return u'`' + s + u'`';
    return s;
}

// A line of a text that the reader would take for structure (or for an escaped line) gets a "\".
QString escaped(const QString &line) {
    int n = 0;
    while (n < line.size() && line[n] == u'\\')
        ++n;
    const QString rest = line.mid(n);
    int hashes = 0;
    while (hashes < rest.size() && rest[hashes] == u'#')
        ++hashes;
    // Gets a backslash: an unescaped heading of 1 to 6 '#' followed by a space, a tab or the
    // line's end; a ``` or ~~~ fence even after backslashes; or an already backslashed '#'. Thus
    // "## Цел" becomes "\## Цел" and "\# x" becomes "\\# x".
    const bool heading = n == 0 && hashes >= 1 && hashes <= 6 &&
                         (hashes == rest.size() || rest[hashes] == u' ' || rest[hashes] == u'\t');
    const bool fence = rest.startsWith(QLatin1String("```")) || rest.startsWith(QLatin1String("~~~"));
    if (heading || fence || (n > 0 && rest.startsWith(u'#')))
        return u'\\' + line;
    return line;
}

// A JSON text literal.
QString json(const QString &s) {
    // A one-item array is serialized compactly and its brackets are cut off, leaving just the
    // quoted, escaped string literal.
    QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}
QString json(const QStringList &items) {
    QStringList parts;
    for (const QString &s : items)
        parts << json(s);
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

// Twips to pixels at 15 per pixel, with up to two decimals, trailing zeros trimmed and a decimal
// comma: 3495 gives "233" and 100 gives "6,67".
QString pixels(double twips) {
    QString s = QString::number(twips / 15.0, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s.replace(u'.', u',');
}

// Builds the document in m_out and reports each lossy conversion to the caller's notes.
class Writer {
public:
    Writer(const LessonData &lesson, QStringList &notes) : m_data(lesson), m_notes(notes) {}

    // The order of calls matters. load fills the members that every later step reads. pictures
    // sets m_alt and m_keepOrder before any section writes a reference. tasks sets m_least, which
    // leftovers then records.
    QByteArray write() {
        load();
        pictures();
        title();
        plan();
        information();
        authors();
        glossary();
        tasks();
        leftovers();
        QString text = m_out.join(u'\n');
        // Trailing blank lines collapse so that the text ends with exactly one newline.
        while (text.endsWith(QLatin1String("\n\n")))
            text.chop(1);
        if (!text.endsWith(u'\n'))
            text += u'\n';
        return text.toUtf8();
    }

private:
    void note(const QString &s) { m_notes << s; }
    void line(const QString &s = QString()) { m_out << s; }

    void load() {
        m_plan = m_data.lists(QStringLiteral("Plan_Zorvik")).value(0);
        m_terms = m_data.lists(QStringLiteral("glos_All")).value(0);
        m_w = m_data.lists(QStringLiteral("Wremena"));
        // Padding to seven elements, like the resizes of m_r and m_spi below, lets later code
        // index these elements directly even when the lesson holds fewer.
        m_w.resize(7);
        m_rows = m_data.lists(QStringLiteral("Uslowie_L"));
        m_r = m_data.lists(QStringLiteral("Redowe_L"));
        m_r.resize(3);
        m_spi = m_data.lists(QStringLiteral("Spi_GR"));
        m_spi.resize(4);
        m_pod = m_data.texts(QStringLiteral("Podtochki"));
        m_glos = m_data.texts(QStringLiteral("Glos"));
        m_dop = m_data.texts(QStringLiteral("Dopyln_M"));
        m_rek = m_data.texts(QStringLiteral("Reklama_Par"));
        m_g = m_data.pictures(QStringLiteral("Grafika_G"));
        m_gw = m_data.pictures(QStringLiteral("Grafika_W"));
        // Plan entries: the items after the topic.
        for (int i = 1; i < m_plan.size(); ++i) {
            const QString &s = m_plan[i];
            // The expected prefix of the n-th entry is its three-digit number and a space, such as
            // "002 ". The first four characters are dropped regardless, and the note records a
            // prefix that does not match the position.
            const QString code =
                QStringLiteral("%1 ").arg(int(m_entries.size()) + 1, 3, 10, QLatin1Char('0'));
            if (s.size() < 7 || !s.startsWith(code))
                note(
                    QStringLiteral("записът на плана %1 става точка с код %2: документът номерира точките по "
                                   "реда им")
                        .arg(quoted(s), code.trimmed()));
            m_entries << (s.size() >= 4 ? s.mid(4) : s);
        }
        // Tasks: up to the last label whose task has rows.
        const QStringList labels = m_rows.value(0);
        for (int t = 1; t < labels.size(); ++t)
            if (!m_rows.value(t).isEmpty())
                m_taskCount = t;
    }

    // ---- Pictures ----------------------------------------------------------------------------------------

    // The picture numbers as the sections name them, in the order a reader meets them.
    QVector<int> uses() const {
        // Follows the order of write(): the title picture (Spi_GR(3)(0)), the plan entries
        // (Spi_GR(3)), the glossary terms (Spi_GR(0)), then each task's picture and solution
        // picture (Spi_GR(1) and Spi_GR(2)).
        QVector<int> out;
        auto at = [&](int e, int i) { return int(ui::Int(ui::Val(m_spi.value(e).value(i)))); };
        out << at(3, 0);
        for (int k = 1; k <= m_entries.size(); ++k)
            out << at(3, k);
        for (int i = 1; i < m_terms.size(); ++i)
            out << at(0, i);
        for (int t = 1; t <= m_taskCount; ++t)
            out << at(1, t) << at(2, t);
        return out;
    }

    void pictures() {
        // Elements that would read back as one (same image, text and box) are told apart by their text.
        QHash<QString, int> copies;
        for (auto it = m_g.begin(); it != m_g.end(); ++it) {
            // Key 0 is the full-size preview box, checked separately below.
            if (it.key() < 1)
                continue;
            if (it->background != kButtonFace)
                note(QStringLiteral("фонът на картина %1 не се пази: документът няма цветове").arg(it.key()));
            if (it->image.isEmpty())
                continue;
            // Pictures match when image, text and size all agree. The second and later copies get
            // "text (n)", or "image (n)" when the text is empty, kept in m_alt for ref to use.
            const QString key = it->image + u'\n' + it->alt + u'\n' + QString::number(it->width) + u'x' +
                                QString::number(it->height);
            if (const int n = ++copies[key]; n > 1) {
                m_alt[it.key()] =
                    QStringLiteral("%1 (%2)").arg(it->alt.isEmpty() ? it->image : it->alt).arg(n);
                note(QStringLiteral(
                         "картина %1 е същата като по-ранна: текстът ѝ става %2, за да остане отделна")
                         .arg(it.key())
                         .arg(quoted(m_alt[it.key()])));
            }
        }
        const PictureSpec g0 = m_g.value(0);
        if (g0.width != kEmptyBox || g0.height != kEmptyBox || !g0.image.isEmpty())
            note(QStringLiteral("полето на прегледа в пълен размер става %1 × %1 туипа").arg(kEmptyBox));
        // Does the order of first use give the numbers as they are? Otherwise the leftovers keep the order.
        int next = 1;
        QSet<int> seen;
        bool inOrder = true;
        // The numbers used, first occurrences only and only pictures that have images, must run 1,
        // 2, 3…; for example, uses 2 then 1 break the order.
        for (const int n : uses()) {
            if (n < 1 || seen.contains(n))
                continue;
            if (!m_g.contains(n) || m_g.value(n).image.isEmpty()) {
                note(QStringLiteral("картина %1, посочена в урока, няма изображение и се пропуска").arg(n));
                continue;
            }
            seen.insert(n);
            inOrder = inOrder && n == next++;
        }
        const int last = m_g.isEmpty() ? 0 : m_g.lastKey();
        // The order is also kept when some Grafika_G keys are never used with an image. For
        // example, pictures 1 to 3 with only 1 and 2 used give seen.size() 2 against last 3.
        m_keepOrder = !inOrder || seen.size() != last;
    }

    QString ref(int number) const {
        const PictureSpec p = m_g.value(number);
        return refOf(p, m_alt.value(number, p.alt));
    }

    // Without an image, the size is added only when it differs from the default box. With an
    // image, brackets in the text are escaped, a path with spaces or parentheses is wrapped in
    // angle brackets, and the size is added unless the loaded image's pixels times 15 equal the
    // stored twips.
    QString refOf(const PictureSpec &p, const QString &alt) const {
        if (p.image.isEmpty()) {
            QString s = QStringLiteral("без изображение");
            if (p.width != kEmptyBox || p.height != kEmptyBox)
                s += QStringLiteral(" размер %1 × %2").arg(pixels(p.width), pixels(p.height));
            return s;
        }
        QString a = alt;
        a.replace(u'[', QLatin1String("\\[")).replace(u']', QLatin1String("\\]"));
        QString path = p.image;
        if (path.contains(u' ') || path.contains(u'(') || path.contains(u')'))
            path = u'<' + path + u'>';
        QString s = QStringLiteral("![%1](%2)").arg(a, path);
        const QImage image = m_data.image(p.image);
        if (image.isNull() || image.width() * 15 != p.width || image.height() * 15 != p.height)
            s += QStringLiteral(" размер %1 × %2").arg(pixels(p.width), pixels(p.height));
        return s;
    }

    void pictureField(const QString &name, int listElement, int item) {
        const int n = int(ui::Int(ui::Val(m_spi.value(listElement).value(item))));
        // Numbers that are out of range or point to a picture without an image produce no line;
        // pictures() has already noted them.
        if (n >= 1 && m_g.contains(n) && !m_g.value(n).image.isEmpty())
            line(QStringLiteral("%1: %2").arg(name, ref(n)));
    }

    // A slot without an image writes no line, so only its default box and background survive. A
    // note records any other values it had.
    void pictureW(const QString &name, int slot) {
        const PictureSpec p = m_gw.value(slot);
        if (!p.image.isEmpty()) {
            line(QStringLiteral("%1: %2").arg(name, refOf(p, p.alt)));
            return;
        }
        const int32_t background = slot == 2 ? kButtonFace : kGreen;
        if (p.width != kEmptyBox || p.height != kEmptyBox || p.background != background)
            note(QStringLiteral(
                     "Grafika_W(%1) без изображение става поле %2 × %2 туипа с фона по подразбиране")
                     .arg(slot)
                     .arg(kEmptyBox));
    }

    // ---- Texts -------------------------------------------------------------------------------------------

    // A text of lines each ended by CR LF, written below its heading and fields.
    void text(const QString &t, const QString &where) {
        // The blank line is always written, but an empty text adds nothing more. Otherwise the
        // final CR LF is removed before splitting, so "a\r\nb\r\n" gives the lines "a" and "b".
        line(); // the empty line after the fields
        if (t.isEmpty())
            return;
        QString body = t;
        if (!body.endsWith(QLatin1String("\r\n"))) {
            note(QStringLiteral("%1: текстът получава край на ред накрая").arg(where));
            body += QLatin1String("\r\n");
        }
        body.chop(2);
        const QStringList lines = body.split(QStringLiteral("\r\n"));
        for (const QString &l : lines) {
            if (l.contains(u'\r') || l.contains(u'\n'))
                note(QStringLiteral("%1: самостоятелен знак за нов ред става край на ред").arg(where));
            line(escaped(l));
        }
        line();
    }

    // Rows are already separate lines, so each one is only escaped. An empty list still produces
    // two blank lines.
    void rowsText(const QStringList &rows, const QString &where) {
        line();
        for (const QString &r : rows) {
            if (r.contains(u'\r') || r.contains(u'\n'))
                note(QStringLiteral("%1: ред с нов ред в себе си се разделя на редове").arg(where));
            line(escaped(r));
        }
        line();
    }

    // ---- Sections
    // ------------------------------------------------------------------------------------------

    void title() {
        line(QStringLiteral("# ") + exact(m_plan.value(0)));
        line();
        line(QStringLiteral("Идентификатор: ") + exact(m_spi.value(2).value(0)));
        const int v = m_data.versionHundredths();
        // The version comes from hundredths with one trailing zero chopped: 150 gives "1.5", 100
        // gives "1.0" and 105 gives "1.05".
        QString version = QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0'));
        if (version.endsWith(u'0'))
            version.chop(1);
        line(QStringLiteral("Версия: ") + version);
        line(QStringLiteral("Дата: ") + m_data.date().toString(QStringLiteral("dd.MM.yyyy")));
        pictureField(QStringLiteral("Картина"), 3, 0);
        pictureW(QStringLiteral("Картина по подразбиране"), 1);
        text(m_pod.value(0), QStringLiteral("бележката към темата"));
    }

    void plan() {
        line(QStringLiteral("# План"));
        line();
        for (int k = 1; k <= m_entries.size(); ++k) {
            line(QStringLiteral("## ") + exact(m_entries[k - 1]));
            const QString time = m_w[2].value(k);
            const double seconds = ui::Val(time);
            // A note is written whenever the kept text differs from the whole number it yields.
            // Negative values are written as 0 seconds.
            if (time != QString::number(qint64(seconds)) || seconds < 0)
                note(QStringLiteral("времето на точка %1 %2 се записва в цели секунди")
                         .arg(k)
                         .arg(quoted(time)));
            line(QStringLiteral("Време: ") + timeInWords(qint64(std::max(0.0, seconds))));
            pictureField(QStringLiteral("Картина"), 3, k);
            text(m_pod.value(k), QStringLiteral("текстът на точка %1").arg(k));
        }
    }

    void information() {
        line(QStringLiteral("# Информация за урока"));
        line();
        pictureW(QStringLiteral("Картина"), 3);
        if (!m_gw.value(3).image.isEmpty())
            line();
        // Texts 1 to 9 map to kInformationTitles[k-1], and empty ones are skipped. Text 0 has no
        // section and goes to the leftovers.
        for (int k = 1; k <= 9; ++k)
            if (!m_dop.value(k).isEmpty()) {
                line(QStringLiteral("## ") + QString::fromUtf8(kInformation[k - 1]));
                text(m_dop.value(k), QString::fromUtf8(kInformation[k - 1]));
            }
    }

    void authors() {
        line(QStringLiteral("# Автори"));
        line();
        for (int k = 1; k <= 3; ++k) {
            // The first author text also gets its heading when only the Grafika_W(2) picture is
            // present.
            if (m_rek.value(k).isEmpty() && (k != 1 || m_gw.value(2).image.isEmpty()))
                continue;
            line(QStringLiteral("## ") + QString::fromUtf8(kAuthors[k - 1]));
            if (k == 1)
                pictureW(QStringLiteral("Картина"), 2);
            text(m_rek.value(k), QString::fromUtf8(kAuthors[k - 1]));
        }
    }

    void glossary() {
        line(QStringLiteral("# Речник"));
        line();
        QSet<QString> seen;
        // A term given twice is still written twice; the duplicate is only noted.
        for (int i = 1; i < m_terms.size(); ++i) {
            if (seen.contains(m_terms[i]))
                note(QStringLiteral("терминът %1 е даден два пъти: check ще го посочи")
                         .arg(quoted(m_terms[i])));
            seen.insert(m_terms[i]);
            line(QStringLiteral("## ") + exact(m_terms[i]));
            pictureField(QStringLiteral("Картина"), 0, i);
            text(m_glos.value(i), QStringLiteral("текстът на термин %1").arg(quoted(m_terms[i])));
        }
    }

    // The rows of task t as the document gives them for a common least number of condition rows `least`, or
    // nothing when they cannot read back the same.
    struct TaskRows {
        QStringList condition, solution;
    };
    // Rows 0 and 1 of a task are its hints, the condition runs from row 2 to Redowe_L(2)(t), and
    // the solution runs from there on. Only Redowe_L(1)(t) equal to 2 is accepted. The rows are
    // then rebuilt with the condition padded to least rows, and must equal the originals.
    std::optional<TaskRows> taskRows(int t, int least) const {
        const QStringList rows = m_rows.value(t);
        const int first = int(ui::Val(m_r[1].value(t))), start = int(ui::Val(m_r[2].value(t)));
        if (first != 2 || start < 2)
            return std::nullopt;
        TaskRows out;
        out.condition = rows.mid(2, std::max(0, std::min(start, int(rows.size())) - 2));
        out.solution = rows.mid(start);
        // Trailing empty condition rows are dropped only when the padding to least restores them:
        // with rows [h1, h2, c1, "", s1], a start of 4 and least 2, the condition [c1, ""] becomes
        // [c1] and padding brings back the "".
        if (!out.solution.isEmpty() && start - 2 == least)
            while (!out.condition.isEmpty() && out.condition.last().isEmpty())
                out.condition.removeLast();
        // Read back: the rows and the solution's first row.
        QStringList back = rows.mid(0, 2);
        while (back.size() < 2)
            back << QString();
        back += out.condition;
        const int conditionRows = std::max(least, int(out.condition.size()));
        if (!out.solution.isEmpty()) {
            while (back.size() < 2 + conditionRows)
                back << QString();
            back += out.solution;
        }
        // A task whose condition has fewer rows than least fails here. For example, a start of 3
        // with least 2 rebuilds a start of 4.
        if (back != rows || 2 + conditionRows != start)
            return std::nullopt;
        return out;
    }

    void tasks() {
        // The least number of condition rows that lets every task read back.
        QHash<int, int> counts;
        // Counts how many tasks have each condition-row count, that is, start minus 2.
        for (int t = 1; t <= m_taskCount; ++t)
            ++counts[int(ui::Val(m_r[2].value(t))) - 2];
        m_least = 0;
        bool all = true;
        for (int t = 1; t <= m_taskCount; ++t)
            all = all && taskRows(t, 0);
        // When least 0 does not suit every task, the most common count is taken, with ties going
        // to the larger count: counts {1: 2, 3: 2} give 3. Tasks that still fail are handled by
        // task() with a note.
        if (!all) {
            int best = 0;
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it.value() > counts.value(best) || (it.value() == counts.value(best) && it.key() > best))
                    best = it.key();
            m_least = best;
        }
        line(QStringLiteral("# Задачи"));
        line();
        for (int t = 1; t <= m_taskCount; ++t)
            task(t);
    }

    void task(int t) {
        const QString label = m_rows.value(0).value(t);
        line(QStringLiteral("## ") + exact(label));
        const QString levelText = m_w[4].value(t);
        int level = int(ui::Val(levelText));
        // Only the exact texts "1", "2" and "3" are accepted as levels; anything else is written
        // as level 1 with a note.
        if (levelText != u"1" && levelText != u"2" && levelText != u"3") {
            note(QStringLiteral("нивото на задача %1 %2 става 1").arg(t).arg(quoted(levelText)));
            level = 1;
        }
        line(QStringLiteral("Ниво: %1").arg(level));
        if (!m_w[6].value(t).isEmpty())
            line(QStringLiteral("Вид: ") + exact(m_w[6].value(t)));
        const double limitKept = ui::Val(m_w[1].value(t)), hintKept = ui::Val(m_w[0].value(t));
        // Wremena(1) and Wremena(0) hold the kept limit and hint bases. The shown seconds are
        // derived from them, rounded, with the hint clamped at 0, and then turned back into bases
        // to see whether the kept text survives. At level 2, "30" and "-21" give 300 and 60, which
        // turn back into "30" and "-21", so no note is written.
        const double limit = shownLimit(limitKept, level), hint = shownHint(hintKept, limitKept, level);
        const qint64 limitSeconds = std::llround(limit),
                     hintSeconds = std::max<qint64>(0, std::llround(hint));
        if (limitBase(limitSeconds, level) != m_w[1].value(t) ||
            hintBase(hintSeconds, limitSeconds, level) != m_w[0].value(t))
            note(QStringLiteral("времената на задача %1 (%2, %3) се записват в цели секунди на часовника")
                     .arg(t)
                     .arg(quoted(m_w[1].value(t)), quoted(m_w[0].value(t))));
        line(QStringLiteral("Време: ") + timeInWords(limitSeconds));
        line(QStringLiteral("Упътване след: ") + timeInWords(hintSeconds));
        pictureField(QStringLiteral("Картина"), 1, t);
        pictureField(QStringLiteral("Картина към решението"), 2, t);
        std::optional<TaskRows> rows = taskRows(t, m_least);
        if (!rows) {
            note(QStringLiteral(
                     "редовете на задача %1 не се запазват точно: условието е от ред 2 до началото на "
                     "решението")
                     .arg(t));
            const QStringList all = m_rows.value(t);
            // Fallback split when the exact one fails: the start is raised to at least 2, the
            // condition is the rows before it and the solution is the rest.
            const int start = std::max(2, int(ui::Val(m_r[2].value(t))));
            rows = TaskRows{all.mid(2, std::max(0, std::min(start, int(all.size())) - 2)), all.mid(start)};
        }
        if (rows->solution.isEmpty())
            line(QStringLiteral("Решение: няма"));
        const QString where = QStringLiteral("задача %1").arg(t);
        line();
        line(QStringLiteral("### Условие"));
        rowsText(rows->condition, where);
        const QStringList r = m_rows.value(t);
        // Row 0 and row 1 are the task's two hints, each split into lines on CR LF.
        for (int h = 0; h < 2; ++h)
            if (!r.value(h).isEmpty()) {
                line(h == 0 ? QStringLiteral("### Упътване") : QStringLiteral("### Второ упътване"));
                rowsText(r.value(h).split(QStringLiteral("\r\n")), where);
            }
        if (!rows->solution.isEmpty()) {
            line(QStringLiteral("### Решение"));
            line();
            code(rows->solution, QStringLiteral("cpp"));
            line();
        }
        for (const TaskTest &test : m_data.tests(t)) {
            line(QStringLiteral("### Тест"));
            if (test.exact)
                line(QStringLiteral("Сравнение: точно"));
            line();
            // An empty input writes no block, while the expected output always gets one.
            if (!test.input.isEmpty()) {
                line(QStringLiteral("Вход:"));
                code(linesOf(test.input, where), QString());
            }
            line(QStringLiteral("Изход:"));
            code(linesOf(test.expected, where), QString());
            line();
        }
    }

    // Test text is newline-terminated. A missing final newline is added with a note, and the last
    // newline is removed before splitting, so "a\nb\n" gives the lines "a" and "b".
    QStringList linesOf(QString s, const QString &where) {
        if (s.isEmpty())
            return {};
        if (!s.endsWith(u'\n')) {
            note(QStringLiteral("%1: тестът получава край на ред накрая").arg(where));
            s += u'\n';
        }
        s.chop(1);
        return s.split(u'\n');
    }

    void code(const QStringList &rows, const QString &info) {
        // The fence is one backquote longer than the longest leading backquote run in any row, and
        // at least three long: a row starting with "````" gets a five-backquote fence.
        int longest = 2;
        for (const QString &r : rows) {
            int n = 0;
            while (n < r.size() && r[n] == u'`')
                ++n;
            longest = std::max(longest, n);
        }
        const QString fence(longest + 1, u'`');
        line(fence + info);
        for (const QString &r : rows)
            line(r);
        line(fence);
    }

    // ---- Leftovers
    // -----------------------------------------------------------------------------------------

    void tail(QStringList &entries, const QString &key, const QStringList &items, int generated) {
        // Only the items beyond those the sections already produced (the generated count) are
        // kept, as a JSON array under key.
        if (items.size() > generated)
            entries << json(key) + QStringLiteral(": ") + json(items.mid(generated));
    }

    void leftovers() {
        // p is the number of plan entries, n the number of glossary terms (item 0 of glos_All is a
        // label), and k the number of tasks.
        const int p = int(m_entries.size()), n = int(m_terms.size()) - 1, k = m_taskCount;
        QStringList entries;
        if (m_least > 0)
            entries << QStringLiteral("\"най-малко редове на условие\": %1").arg(m_least);
        if (m_keepOrder) {
            QStringList refs;
            const int last = m_g.isEmpty() ? 0 : m_g.lastKey();
            for (int i = 1; i <= last; ++i)
                refs << ref(i);
            entries << QStringLiteral("\"Grafika_G\": ") + json(refs);
        }
        // Labels of the program's own that an older lesson wrote otherwise.
        const struct {
            const char *key;
            QString label, is;
        } labels[] = {
            {"glos_All(0)(0)", QStringLiteral("В с не "), m_terms.value(0)},
            {"Wremena(0)(0)", QStringLiteral(" В"), m_w[0].value(0)},
            {"Wremena(1)(0)", QStringLiteral(" В"), m_w[1].value(0)},
            {"Wremena(2)(0)", QStringLiteral(" Време за разглеждане на точка от урока"), m_w[2].value(0)},
            {"Wremena(3)(0)", QStringLiteral("      Описание ниво сложност на задачи"), m_w[3].value(0)},
            {"Wremena(4)(0)", QStringLiteral("0 564"), m_w[4].value(0)},
            {"Wremena(5)(0)", QStringLiteral("    Описание тип решение  на задачи"), m_w[5].value(0)},
            {"Wremena(6)(0)", QStringLiteral("0-р"), m_w[6].value(0)},
            {"Redowe_L(0)(0)", QStringLiteral("В"), m_r[0].value(0)},
            {"Redowe_L(1)(0)", QStringLiteral("В "), m_r[1].value(0)},
            {"Redowe_L(2)(0)", QStringLiteral("В "), m_r[2].value(0)},
            {"Spi_GR(0)(0)", QStringLiteral(" речник"), m_spi[0].value(0)},
            {"Spi_GR(1)(0)", QStringLiteral("задача"), m_spi[1].value(0)},
        };
        for (const auto &l : labels)
            if (l.is != l.label)
                entries << json(QString::fromLatin1(l.key)) + QStringLiteral(": ") + json(l.is);
        // Uslowie_L(0)(0) normally holds the task count as text.
        if (m_rows.value(0).value(0) != QString::number(k))
            entries << QStringLiteral("\"предлагани задачи\": ") + json(m_rows.value(0).value(0));
        // Element 0 of Glos and of Dopyln_M has no section, so it is kept here with CR LF turned
        // into LF.
        if (!m_glos.value(0).isEmpty())
            entries << QStringLiteral("\"Glos(0)\": ") +
                           json(QString(m_glos.value(0)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        if (!m_dop.value(0).isEmpty())
            entries << QStringLiteral("\"Dopyln_M(0)\": ") +
                           json(QString(m_dop.value(0)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        auto textTail = [&](const QString &key, const QVector<QString> &texts, int generated) {
            QStringList items;
            for (int i = generated; i < texts.size(); ++i)
                items << QString(texts[i]).replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (!items.isEmpty())
                entries << json(key) + QStringLiteral(": ") + json(items);
        };
        // Podtochki holds the title note at 0 and entry texts from 1 to p; Glos holds term texts
        // from 1 to n. Everything after those is kept.
        textTail(QStringLiteral("Podtochki"), m_pod, p + 1);
        textTail(QStringLiteral("Glos"), m_glos, n + 1);
        // Number of items of each Wremena element that the sections account for. Element 2 covers
        // the label plus plan entries, elements 3 and 5 only the label, and the rest the label
        // plus tasks.
        const int perTask[7] = {k + 1, k + 1, p + 1, 1, k + 1, 1, k + 1};
        for (int e = 0; e < 7; ++e)
            tail(entries, QStringLiteral("Wremena(%1)").arg(e), m_w[e], perTask[e]);
        for (int e = 0; e < 3; ++e)
            tail(entries, QStringLiteral("Redowe_L(%1)").arg(e), m_r[e], k + 1);
        // Spi_GR(0) serves the glossary, Spi_GR(1) and Spi_GR(2) the tasks, and Spi_GR(3) the
        // title and plan entries.
        const int perPicture[4] = {n + 1, k + 1, k + 1, p + 1};
        for (int e = 0; e < 4; ++e)
            tail(entries, QStringLiteral("Spi_GR(%1)").arg(e), m_spi[e], perPicture[e]);
        tail(entries, QStringLiteral("Uslowie_L(0)"), m_rows.value(0), k + 1);
        // Whole Uslowie_L elements past the last written task are kept as row lists.
        if (m_rows.size() > k + 1) {
            QStringList elements;
            for (int e = k + 1; e < m_rows.size(); ++e)
                elements << json(m_rows[e]);
            entries << QStringLiteral("\"Uslowie_L\": [") + elements.join(QStringLiteral(", ")) + u']';
        }
        // With nothing left over, the section is omitted entirely.
        if (entries.isEmpty())
            return;
        line(QStringLiteral("# Остатъци"));
        line();
        line(QStringLiteral(
            "Стойности, които урокът пази от таблиците на по-стара своя форма и които ученикът не "
            "вижда;"));
        line(QStringLiteral(
            "програмата ги зарежда, за да остане урокът същият до последния запис. Нов урок няма "
            "този раздел."));
        if (m_keepOrder) {
            line(QStringLiteral(
                "„Grafika_G“ дава реда на картините такъв, какъвто е бил: всяка картина стои тук "
                "така, както я"));
            line(QStringLiteral(
                "назовават разделите горе (файл, текст и размер), и промяна на текста ѝ се прави и "
                "на двете места."));
        }
        line();
        line(QStringLiteral("```json"));
        line(QStringLiteral("{"));
        // Entries become the lines of one JSON object, with a comma after each entry except the
        // last.
        for (int i = 0; i < entries.size(); ++i)
            line(QStringLiteral("  ") + entries[i] +
                 (i + 1 < entries.size() ? QStringLiteral(",") : QString()));
        line(QStringLiteral("}"));
        line(QStringLiteral("```"));
    }

    // Held by reference, so a Writer must not outlive the lesson or the notes list it was given.
    const LessonData &m_data;
    QStringList &m_notes;
    QStringList m_out;

    QStringList m_plan, m_terms, m_entries;
    QVector<QStringList> m_w, m_rows, m_r, m_spi;
    QVector<QString> m_pod, m_glos, m_dop, m_rek;
    QMap<int, PictureSpec> m_g, m_gw;
    QHash<int, QString> m_alt;
    bool m_keepOrder = false;
    int m_taskCount = 0, m_least = 0;
};

} // namespace

QByteArray writeDocument(const LessonData &lesson, QStringList *notes) {
    QStringList own;
    // When notes is null, notes are collected into a local list and dropped.
    return Writer(lesson, notes ? *notes : own).write();
}

// Compares the collections of a with those of b, and each message gives b's value first, "instead
// of" a's. Lists are compared by element count, item count and each common item; texts by count
// and each common text; pictures by key set and by each key of a.
QStringList lessonDifferences(const LessonData &a, const LessonData &b, bool everything, int most) {
    QStringList out;
    // Messages past most are dropped, so most of 0 or less yields an empty list.
    auto differ = [&](const QString &s) {
        if (out.size() < most)
            out << s;
    };
    for (const char *name : {"Plan_Zorvik", "glos_All", "Wremena", "Uslowie_L", "Redowe_L", "Spi_GR"}) {
        const QString n = QString::fromLatin1(name);
        const QVector<QStringList> x = a.lists(n), y = b.lists(n);
        if (x.size() != y.size())
            differ(QStringLiteral("%1: %2 елемента вместо %3").arg(n).arg(y.size()).arg(x.size()));
        for (int e = 0; e < std::min(x.size(), y.size()); ++e) {
            if (x[e].size() != y[e].size())
                differ(QStringLiteral("%1(%2): %3 записа вместо %4")
                           .arg(n)
                           .arg(e)
                           .arg(y[e].size())
                           .arg(x[e].size()));
            for (int i = 0; i < std::min(x[e].size(), y[e].size()); ++i)
                if (x[e][i] != y[e][i])
                    differ(QStringLiteral("%1(%2), запис %3: %4 вместо %5")
                               .arg(n)
                               .arg(e)
                               .arg(i)
                               .arg(quoted(y[e][i]), quoted(x[e][i])));
        }
    }
    for (const char *name : {"Podtochki", "Dopyln_M", "Glos", "Reklama_Par"}) {
        const QString n = QString::fromLatin1(name);
        const QVector<QString> x = a.texts(n), y = b.texts(n);
        if (x.size() != y.size())
            differ(QStringLiteral("%1: %2 текста вместо %3").arg(n).arg(y.size()).arg(x.size()));
        for (int e = 0; e < std::min(x.size(), y.size()); ++e)
            if (x[e] != y[e])
                differ(QStringLiteral("%1(%2): %3 вместо %4").arg(n).arg(e).arg(quoted(y[e]), quoted(x[e])));
    }
    for (const char *name : {"Grafika_G", "Grafika_W"}) {
        const QString n = QString::fromLatin1(name);
        const QMap<int, PictureSpec> x = a.pictures(n), y = b.pictures(n);
        if (x.keys() != y.keys())
            differ(QStringLiteral("%1: други елементи").arg(n));
        for (auto it = x.begin(); it != x.end(); ++it) {
            // A key missing from b compares against a default PictureSpec. A picture's text is
            // compared only when everything is set.
            const PictureSpec p = y.value(it.key());
            if (p.width != it->width || p.height != it->height || p.background != it->background ||
                p.image != it->image || (everything && p.alt != it->alt))
                differ(QStringLiteral("%1(%2): %3 %4 × %5 вместо %6 %7 × %8")
                           .arg(n)
                           .arg(it.key())
                           .arg(p.image)
                           .arg(p.width)
                           .arg(p.height)
                           .arg(it->image)
                           .arg(it->width)
                           .arg(it->height));
        }
    }
    // Tests for tasks 1 to 999, the version and the date are compared only when everything is set.
    if (everything) {
        for (int t = 1; t <= 999; ++t)
            if (a.tests(t) != b.tests(t))
                differ(QStringLiteral("тестовете на задача %1 се различават").arg(t));
        if (a.versionHundredths() != b.versionHundredths() || a.date() != b.date())
            differ(QStringLiteral("версията или датата се различават"));
    }
    return out;
}

} // namespace content
