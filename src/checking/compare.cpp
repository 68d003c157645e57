/*
 * Compares a program's output with the expected text and reports where the two first part. Token
 * mode gives each text its own Words cursor, pulls one blank-separated word from each per round,
 * and stops at the first unequal pair or where one side runs out. Exact mode finds the first
 * differing byte, turns that offset into a line and column, and cuts out the surrounding line for
 * display.
 */
#include "checking/compare.h"

namespace checking {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Walks a text word by word, keeping the line and column of the word's start.
class Words {
public:
    explicit Words(const QByteArray &text) : m_text(text) {}
    // The next word, or false at the end (place then stands at the end).
    bool next(QByteArray *word) {
        while (m_at < m_text.size() && isBlank(m_text[m_at]))
            step();
        m_place = {m_at, m_line, m_column};
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !isBlank(m_text[m_at]))
            step();
        *word = m_text.mid(start, m_at - start);
        // An empty word means only blanks were left, which is how the end is reported.
        return m_at > start;
    }
    TextPlace place() const { return m_place; }

private:
    void step() {
        // Columns count bytes, so a multi-byte UTF-8 character moves the column by more than one.
        if (m_text[m_at] == '\n') {
            ++m_line;
            m_column = 1;
        } else {
            ++m_column;
        }
        ++m_at;
    }
    const QByteArray &m_text;
    qsizetype m_at = 0;
    int m_line = 1, m_column = 1;
    TextPlace m_place;
};

TextPlace placeOf(const QByteArray &text, qsizetype offset) {
    TextPlace p{offset, 1, 1};
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// The line of `text` holding `offset`, without its line end.
QByteArray lineAt(const QByteArray &text, qsizetype offset) {
    // Offset 0 has no byte before it to search. Otherwise lastIndexOf gives -1 when no line end
    // comes before, and start becomes 0.
    const qsizetype start = offset == 0 ? 0 : text.lastIndexOf('\n', offset - 1) + 1;
    qsizetype end = text.indexOf('\n', offset);
    if (end < 0)
        end = text.size();
    return text.mid(start, end - start);
}

} // namespace

Difference compareTokens(const QByteArray &expected, const QByteArray &produced) {
    Words e(expected), p(produced);
    QByteArray a, b;
    for (;;) {
        const bool moreExpected = e.next(&a), moreProduced = p.next(&b);
        if (!moreExpected && !moreProduced)
            return {};
        if (moreExpected && moreProduced && a == b)
            continue;
        Difference d;
        d.same = false;
        d.expectedAt = e.place();
        d.producedAt = p.place();
        d.expected = a;
        d.produced = b;
        // A side that ended left its word empty in next(), so only the other side's word is shown.
        d.expectedEnded = !moreExpected;
        d.producedEnded = !moreProduced;
        return d;
    }
}

Difference compareExact(const QByteArray &expected, const QByteArray &produced) {
    if (expected == produced)
        return {};
    // i stops at the first unequal byte or at the shorter length. For "12\n" against "12", i is 2,
    // the produced text has ended, and the expected line shown is "12".
    qsizetype i = 0;
    while (i < expected.size() && i < produced.size() && expected[i] == produced[i])
        ++i;
    Difference d;
    d.same = false;
    d.expectedAt = placeOf(expected, i);
    d.producedAt = placeOf(produced, i);
    d.expectedEnded = i >= expected.size();
    d.producedEnded = i >= produced.size();
    d.expected = d.expectedEnded ? QByteArray() : lineAt(expected, i);
    d.produced = d.producedEnded ? QByteArray() : lineAt(produced, i);
    return d;
}

} // namespace checking
