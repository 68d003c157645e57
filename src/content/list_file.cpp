/*
 * Checks and reads a list collection's file in one pass. parseListFile runs a private Parser whose
 * parse walks the outer array and hands each inner array to element, which hands each quoted text
 * to string; string decodes escapes through hex4 and then checks the gathered bytes with
 * invalidUtf8At. The parser's only state is the read offset m_at, the current line m_line and the
 * first error message. Each step advances m_at past what it accepted, and any fault stops the
 * whole read at once. hexByte and lineAt serve the callers' messages.
 */
#include "content/list_file.h"

#include <algorithm>

namespace content {

// Walks the bytes one sequence at a time. A byte below 0x80 stands alone; a lead byte gives the
// sequence length and its payload bits; each following byte must be 10xxxxxx and adds six bits. A
// continuation byte (0x80–0xBF) or a byte from 0xF8 up in lead position fails at once. Example: C0
// 80 decodes to 0, below the two-byte minimum 0x80, so the offset of C0 is returned. ED A0 80
// decodes to 0xD800, a surrogate, and is refused the same way.
qsizetype invalidUtf8At(const char *bytes, qsizetype size) {
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t min, value;
        if ((c & 0xE0) == 0xC0) {
            length = 2, min = 0x80, value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, min = 0x800, value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, value = c & 0x07;
        } else {
            return i;
        }
        // A sequence cut off by the end of the buffer is reported at its lead byte, never past the
        // end.
        if (size - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return i;
            value = value << 6 | (b[i + k] & 0x3F);
        }
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// Example: 10 gives "a", which is upper-cased to "A" and padded to "0A".
QString hexByte(unsigned char byte) {
    return QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

int lineAt(const QByteArray &bytes, qsizetype offset) {
    return 1 + int(std::count(bytes.constBegin(), bytes.constBegin() + qMin(offset, bytes.size()), '\n'));
}

namespace {

class Parser {
public:
    Parser(const QByteArray &bytes, int maxElements, int maxItems)
        : m_bytes(bytes), m_maxElements(maxElements), m_maxItems(maxItems) {}

    // An empty outer list "[]" is accepted. A comma must be followed by another element, so a
    // trailing comma fails in element. The element limit is tested before each element is read, so
    // with maxElements 2 the third element fails.
    bool parse(ListFile *out) {
        // A UTF-8 byte order mark at the start is stepped over, and reading begins at offset 3.
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipBlanks();
        if (!expect('[', QStringLiteral("файлът трябва да започва с „[“: списък от елементи")))
            return false;
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
        } else {
            for (;;) {
                if (out->elements.size() >= m_maxElements)
                    return fail(QStringLiteral("повече от %1 елемента").arg(m_maxElements));
                if (!element(out))
                    return false;
                skipBlanks();
                if (peek() == ',') {
                    ++m_at;
                    skipBlanks();
                    continue;
                }
                if (!expect(']', QStringLiteral("след елемент се очаква „,“ или „]“")))
                    return false;
                break;
            }
        }
        skipBlanks();
        if (m_at < m_bytes.size())
            return fail(QStringLiteral("след последното „]“ има още текст"));
        return true;
    }

    int line() const { return m_line; }
    QString error() const { return m_error; }

private:
    // The element's line is recorded at its opening bracket, before its items are read. Its items
    // and their lines are added only once the closing bracket is read. This keeps elementLines and
    // itemLines at one entry for each element of out->elements.
    bool element(ListFile *out) {
        if (peek() != '[')
            return fail(peek() == '"' ? QStringLiteral("всеки елемент е списък в „[ ]“, а тук стои текст")
                                      : QStringLiteral("очаква се елемент: списък в „[ ]“"));
        out->elementLines.push_back(m_line);
        ++m_at;
        QStringList items;
        std::vector<int> lines;
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
        } else {
            for (;;) {
                // The count in the message is the number of elements already read, which is this
                // element's index from 0.
                if (items.size() >= m_maxItems)
                    return fail(QStringLiteral("елемент %1 има повече от %2 записа")
                                    .arg(out->elements.size())
                                    .arg(m_maxItems));
                if (peek() != '"')
                    return fail(peek() == '[' ? QStringLiteral("записите на елемента са текстове, а тук "
                                                               "стои списък")
                                              : QStringLiteral("записът трябва да е текст в кавички „\"“"));
                lines.push_back(m_line);
                QString item;
                if (!string(&item))
                    return false;
                items << item;
                skipBlanks();
                if (peek() == ',') {
                    ++m_at;
                    skipBlanks();
                    continue;
                }
                if (!expect(']', QStringLiteral("след запис се очаква „,“ или „]“")))
                    return false;
                break;
            }
        }
        out->elements << items;
        out->itemLines.push_back(std::move(lines));
        return true;
    }

    // Gathers the text's raw bytes in `plain`, with escapes already turned into their UTF-8 bytes.
    // The whole text is validated as UTF-8 only at the closing quote, so a bad byte is caught
    // whether it came in plain or through an escape.
    bool string(QString *out) {
        ++m_at; // the opening quote
        QByteArray plain;
        for (;;) {
            if (m_at >= m_bytes.size())
                return fail(QStringLiteral("текстът няма затваряща кавичка"));
            const char c = m_bytes[m_at];
            if (c == '"') {
                ++m_at;
                break;
            }
            // A raw line break ends the text without a closing quote. Because texts never span
            // lines, m_line, which is counted only in skipBlanks, stays the true line.
            if (c == '\n')
                return fail(QStringLiteral("текстът няма затваряща кавичка на своя ред"));
            // The byte is compared unsigned so that bytes from 0x80 up, which are parts of UTF-8
            // sequences, pass as plain text. A raw tab is refused like every other control byte.
            if (uchar(c) < 0x20)
                return fail(QStringLiteral("управляващ знак в текст (табулацията се пише \\t)"));
            if (c != '\\') {
                plain += c;
                ++m_at;
                continue;
            }
            if (m_at + 1 >= m_bytes.size())
                return fail(QStringLiteral("текстът няма затваряща кавичка"));
            const char e = m_bytes[m_at + 1];
            m_at += 2;
            switch (e) {
            case '"':
            case '\\':
            case '/':
                plain += e;
                break;
            case 'b':
                plain += '\b';
                break;
            case 'f':
                plain += '\f';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            case 't':
                plain += '\t';
                break;
            case 'u': {
                char32_t code;
                if (!hex4(&code))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    char32_t low;
                    if (m_at + 1 >= m_bytes.size() || m_bytes[m_at] != '\\' || m_bytes[m_at + 1] != 'u')
                        return fail(QStringLiteral("половин двойка \\u (сурогат без втора половина)"));
                    m_at += 2;
                    if (!hex4(&low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fail(QStringLiteral("половин двойка \\u (сурогат без втора половина)"));
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return fail(QStringLiteral("половин двойка \\u (сурогат без първа половина)"));
                }
                // The code point is stored as its UTF-8 bytes, so escaped and plain text meet in
                // one byte buffer for the final check.
                plain += QString::fromUcs4(&code, 1).toUtf8();
                break;
            }
            default:
                return fail(QStringLiteral("непознато съчетание „\\%1“ в текст").arg(QChar::fromLatin1(e)));
            }
        }
        const qsizetype bad = invalidUtf8At(plain.constData(), plain.size());
        if (bad >= 0)
            return fail(QStringLiteral("текстът не е в UTF-8 (байт 0x%1)").arg(hexByte(uchar(plain[bad]))));
        *out = QString::fromUtf8(plain);
        return true;
    }

    // Reads exactly four hex digits of either case, advancing past each one. At the end of the
    // data the missing digit reads as '\0' and fails, leaving m_at at the first non-digit.
    bool hex4(char32_t *code) {
        *code = 0;
        for (int k = 0; k < 4; ++k, ++m_at) {
            const char h = m_at < m_bytes.size() ? m_bytes[m_at] : '\0';
            const int v = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (v < 0)
                return fail(QStringLiteral("след \\u се очакват четири шестнадесетични цифри"));
            *code = *code << 4 | char32_t(v);
        }
        return true;
    }

    char peek() const { return m_at < m_bytes.size() ? m_bytes[m_at] : '\0'; }

    // Spaces, tabs, carriage returns and line breaks are skipped. Each line break moves m_line,
    // and this is the only place lines are counted.
    void skipBlanks() {
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                break;
            ++m_at;
        }
    }

    bool expect(char c, const QString &why) {
        if (peek() != c)
            return fail(why);
        ++m_at;
        return true;
    }

    // Keeps the message for the current position and adds a note when that position is the end of
    // the file. It always returns false, so callers can return fail(...) directly.
    bool fail(const QString &why) {
        m_error = m_at >= m_bytes.size() ? why + QStringLiteral(" (файлът свършва тук)") : why;
        return false;
    }

    // Only a reference is held, so the bytes must outlive the parser. parseListFile ensures this
    // by keeping the parser local.
    const QByteArray &m_bytes;
    const int m_maxElements, m_maxItems;
    qsizetype m_at = 0;
    int m_line = 1;
    QString m_error;
};

} // namespace

// out is cleared before reading and again on failure, so a caller never sees a partly read file.
// errorLine and error are written only on failure, with the line where reading stopped.
bool parseListFile(const QByteArray &bytes, int maxElements, int maxItems, ListFile *out, int *errorLine,
                   QString *error) {
    *out = ListFile();
    Parser parser(bytes, maxElements, maxItems);
    if (parser.parse(out))
        return true;
    *errorLine = parser.line();
    *error = parser.error();
    *out = ListFile();
    return false;
}

} // namespace content
