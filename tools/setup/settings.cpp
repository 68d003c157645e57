/*
 * Turns the readable settings text into a Settings value and back. parseSettings cuts the bytes
 * into lines, decodes each as UTF-8, tokenizes it and has readLine store each key's value, while
 * Given records which line gave each field, so that a repeated field is refused and a missing
 * required line is reported. After the last line, fieldProblems checks values that are wrong
 * together, and the lines that gave fields go back in SettingsLines so that findings can point its
 * warnings and refusals at the right line. printSettings goes the other way from a configuration
 * file, writing every field in a form parseSettings reads back, with comments from switchMeaning
 * and clockInWords; settingsHelp describes the same format.
 */
#include "setup/settings.h"

#include "content/lesson_build.h"

#include "ui/cp1251.h"

#include <QList>
#include <QStringDecoder>
#include <cstdio>
#include <limits>

namespace config {

namespace {

// ---- reading the text -----------------------------------------------------------------------------------

struct Token {
    // A view into the decoded line, so that QString must outlive the tokens; parseSettings keeps
    // both within one pass of its loop.
    QStringView text;
    bool quoted = false; // text holds the quoted form with its quotes and escapes
};

// Splits a line into blank-separated tokens up to a '#' outside quotes. A quoted token keeps its quotes.
bool tokenize(QStringView line, std::vector<Token> *tokens, QString *error) {
    // A token ends at a blank or '#'. A quoted token instead ends at the next quote not taken by a
    // backslash, and must be followed by a blank, a '#' or the line's end, so `"a"b` is refused. A
    // quote inside a plain word is refused too. Every token therefore has only one reading.
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'#')
            break;
        if (c == u'"') {
            qsizetype j = i + 1;
            while (j < n && line[j] != u'"')
                j += line[j] == u'\\' ? 2 : 1;
            if (j >= n) {
                *error = QStringLiteral("текстът в кавички няма затваряща кавичка");
                return false;
            }
            tokens->push_back({line.mid(i, j + 1 - i), true});
            i = j + 1;
            if (i < n && !line[i].isSpace() && line[i] != u'#') {
                *error = QStringLiteral("след затварящата кавичка трябва да има интервал");
                return false;
            }
            continue;
        }
        qsizetype j = i;
        while (j < n && !line[j].isSpace() && line[j] != u'#') {
            if (line[j] == u'"') {
                *error = QStringLiteral("кавичка в средата на дума (оградете в кавички целия текст)");
                return false;
            }
            ++j;
        }
        tokens->push_back({line.mid(i, j - i), false});
        i = j;
    }
    return true;
}

bool allDigits(QStringView text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// The value of decimal digits, held far above 32 bits when there are more.
qint64 digitsValue(QStringView digits) {
    // 2^40 is far above any 32-bit value, so a capped result always fails the range checks in
    // readInteger and readVersion, and never overflows qint64, even times 100. For example,
    // "99999999999999999999" becomes 2^40 and is reported as out of range.
    constexpr qint64 kHuge = qint64(1) << 40;
    qint64 v = 0;
    for (const QChar c : digits)
        if ((v = v * 10 + (c.unicode() - u'0')) > kHuge)
            return kHuge;
    return v;
}

// An optional sign and digits; *negative tells the sign.
bool splitSign(QStringView text, bool *negative, QStringView *digits) {
    *negative = text.startsWith(u'-');
    *digits = *negative || text.startsWith(u'+') ? text.mid(1) : text;
    // allDigits refuses an empty text, so "-" or "+" alone is not a number. "+7" and "-7" pass,
    // while "--7" fails.
    return allDigits(*digits);
}

// A whole number in [low, high]; `what` names the range in the error ("16 бита").
bool readInteger(const Token &token, qint64 low, qint64 high, const char *what, qint64 *value,
                 QString *error) {
    bool negative = false;
    QStringView digits;
    // A quoted token is refused even when it holds digits, so "12" written in quotes is not a
    // number.
    if (token.quoted || !splitSign(token.text, &negative, &digits)) {
        *error = QStringLiteral("„%1“ не е цяло число").arg(token.text);
        return false;
    }
    // A capped value, negated, is still below every low bound that is used, so huge negative
    // numbers fail as well.
    const qint64 v = negative ? -digitsValue(digits) : digitsValue(digits);
    if (v < low || v > high) {
        *error = QStringLiteral("%1 е извън %2 (%3..%4)")
                     .arg(token.text, QString::fromUtf8(what))
                     .arg(low)
                     .arg(high);
        return false;
    }
    *value = v;
    return true;
}

bool readInt16(const Token &token, int16_t *value, QString *error) {
    qint64 v = 0;
    if (!readInteger(token, -32768, 32767, "16 бита", &v, error))
        return false;
    *value = int16_t(v);
    return true;
}

bool readInt32(const Token &token, int32_t *value, QString *error) {
    qint64 v = 0;
    if (!readInteger(token, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     "32 бита", &v, error))
        return false;
    *value = int32_t(v);
    return true;
}

// The version as written, such as 0.96, 1.2 or 3: times 100 it must fit in 32 bits.
bool readVersion(const Token &token, int32_t *value, QString *error) {
    // Examples: "0.96" gives 96; "1.2" has one fraction digit, which counts as tenths, so 100 + 2
    // × 10 = 120; "3" gives 300; "-1.05" gives -105. The sign is read from the whole part only.
    // ".5" and "1." fail because an empty part is not digits.
    const qsizetype dot = token.text.indexOf(u'.');
    const QStringView whole = dot < 0 ? token.text : token.text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : token.text.mid(dot + 1);
    bool negative = false;
    QStringView digits;
    if (token.quoted || !splitSign(whole, &negative, &digits) ||
        (dot >= 0 && (fraction.size() > 2 || !allDigits(fraction)))) {
        *error = QStringLiteral("„%1“ не е номер на версия с най-много два знака след точката, например 0.96")
                     .arg(token.text);
        return false;
    }
    const qint64 hundredths =
        digitsValue(digits) * 100 +
        (fraction.isEmpty() ? 0 : digitsValue(fraction) * (fraction.size() == 1 ? 10 : 1));
    const qint64 v = negative ? -hundredths : hundredths;
    // With the cap from digitsValue the product stays within qint64, so this check is exact. The
    // largest version accepted is 21474836.47.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        *error = QStringLiteral("версия %1, умножена по 100, е извън 32 бита (-21474836.48..21474836.47)")
                     .arg(token.text);
        return false;
    }
    *value = int32_t(v);
    return true;
}

// Appends the Windows-1251 bytes of plain characters; false (with the character named) when one has none.
bool appendCp1251(QStringView plain, QByteArray *bytes, QString *error) {
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A surrogate pair is taken as one character, so a character outside the Basic
        // Multilingual Plane is named whole in the error, with its code point in at least four hex
        // digits.
        const qsizetype width = plain[i].isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        const QString one = plain.mid(i, width).toString();
        bool lossless = false;
        const QByteArray b = ui::toCp1251(one, &lossless);
        // Each character must map to exactly one byte without loss; any other result stops the
        // whole identifier.
        if (!lossless || b.size() != 1) {
            *error = QStringLiteral("знакът „%1“ (U+%2) го няма в Windows-1251")
                         .arg(one)
                         .arg(one.toUcs4().value(0), 4, 16, QLatin1Char('0'));
            return false;
        }
        *bytes += b;
        i += width - 1;
    }
    return true;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The identifier's bytes: a plain word, or a quoted text with \" \\ and \xHH (a byte given by its code).
bool readIdentifier(const Token &token, QByteArray *bytes, QString *error) {
    QByteArray out;
    if (!token.quoted) {
        if (!appendCp1251(token.text, &out, error))
            return false;
    } else {
        const QStringView body = token.text.mid(1, token.text.size() - 2);
        qsizetype plainFrom = 0;
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] != u'\\')
                continue;
            if (!appendCp1251(body.mid(plainFrom, i - plainFrom), &out, error))
                return false;
            const QChar next = i + 1 < body.size() ? body[i + 1] : QChar();
            if (next == u'"' || next == u'\\') {
                out += char(next.unicode());
                i += 1;
            } else if (next == u'x' && i + 3 < body.size() && hexValue(body[i + 2]) >= 0 &&
                       hexValue(body[i + 3]) >= 0) {
                out += char(hexValue(body[i + 2]) * 16 + hexValue(body[i + 3]));
                i += 3;
            } else {
                *error =
                    QStringLiteral("непознат знак след \\ в идентификатора (пишете \\\", \\\\ или \\x с две "
                                   "шестнадесетични цифри)");
                return false;
            }
            plainFrom = i + 1;
        }
        if (!appendCp1251(body.mid(plainFrom), &out, error))
            return false;
    }
    // The limit counts bytes after the escapes are resolved, so each escape counts as one byte.
    if (out.size() > kTextCapacity) {
        *error = QStringLiteral("идентификаторът на урока има %1 знака, а се побират най-много %2")
                     .arg(out.size())
                     .arg(kTextCapacity);
        return false;
    }
    *bytes = out;
    return true;
}

// A number 1..40 naming a switch, a task or a plan entry.
bool readIndex(const Token &token, const char *what, int *index, QString *error) {
    bool negative = false;
    QStringView digits;
    // A negative or non-numeric token gives 0 here, so it fails with the same range message as 0
    // or a number above kValues.
    const qint64 v = splitSign(token.text, &negative, &digits) && !negative ? digitsValue(digits) : 0;
    if (token.quoted || v < 1 || v > kValues) {
        *error = QStringLiteral("номерът на %1 „%2“ не е между 1 и %3")
                     .arg(QString::fromUtf8(what))
                     .arg(token.text)
                     .arg(kValues);
        return false;
    }
    *index = int(v);
    return true;
}

// The fields a line can give: five single ones, then forty of each kind.
enum Field : int {
    // Each per-number kind takes kValues fields in a row, so the kind's first field + (number - 1)
    // names one field; fieldName reverses this by dividing the offset from kSwitch by kValues. For
    // example, kHint + 2 is "task 3 hint".
    kLesson,
    kVersion,
    kDate,
    kKept,
    kOffered,
    kSwitch,
    kLevel = kSwitch + kValues,
    kHint = kLevel + kValues,
    kLimit = kHint + kValues,
    kFactor = kLimit + kValues,
    kFieldCount = kFactor + kValues
};

QString fieldName(int field) {
    // These names must match the keys that readLine accepts: parseSettings compares a line's raw
    // first word with them to mark a field as mentioned.
    static const char *const single[] = {"lesson", "version", "date", "tasks-kept", "tasks-offered"};
    if (field < kSwitch)
        return QLatin1String(single[field]);
    const int n = (field - kSwitch) % kValues + 1;
    switch ((field - kSwitch) / kValues) {
    case 0:
        return QStringLiteral("switch %1").arg(n);
    case 1:
        return QStringLiteral("task %1 level").arg(n);
    case 2:
        return QStringLiteral("task %1 hint").arg(n);
    case 3:
        return QStringLiteral("task %1 limit").arg(n);
    default:
        return QStringLiteral("entry %1 factor").arg(n);
    }
}

// Remembers which line gave each field, so that a second line for the same field is refused.
class Given {
public:
    // True when the field is new; otherwise *error names the earlier line.
    bool take(int field, int line, QString *error) {
        // 0 means the field is not set, since line numbers start at 1; the first line keeps the
        // field, and each later one is refused with its number.
        if (m_lines[size_t(field)] != 0) {
            *error = QStringLiteral("„%1“ вече е зададено на ред %2")
                         .arg(fieldName(field))
                         .arg(m_lines[size_t(field)]);
            return false;
        }
        m_lines[size_t(field)] = line;
        return true;
    }
    int lineOf(int field) const { return m_lines[size_t(field)]; }
    // A line named the field's key, rightly or not: a field with a bad line is not reported missing too.
    void mention(int field) { m_mentioned[size_t(field)] = true; }
    bool mentioned(int field) const { return m_mentioned[size_t(field)]; }

private:
    // Both arrays start at zero and are indexed by Field values.
    std::array<int, kFieldCount> m_lines{};
    std::array<bool, kFieldCount> m_mentioned{};
};

// Quoted in the error for an unknown key and for a line that starts with a quoted text.
const char *const kKeys = "lesson, version, date, tasks-kept, tasks-offered, switch, task, entry";

// Reads one line's tokens into the settings.
bool readLine(const std::vector<Token> &t, int line, Settings &s, Given &given, QString *error) {
    // parseSettings calls this only with at least one token. Each branch checks the token count,
    // parses the value into s and then registers the field. A repeated line therefore still
    // overwrites the value, but the error it reports makes parseSettings return nothing.
    const QStringView key = t[0].text;
    const auto expect = [&](size_t count, const char *form) {
        if (t.size() == count)
            return true;
        *error = QStringLiteral("очаква се „%1“").arg(QString::fromUtf8(form));
        return false;
    };
    if (t[0].quoted) {
        *error = QStringLiteral("редът започва с име на настройка (%1), а не с текст в кавички")
                     .arg(QLatin1String(kKeys));
        return false;
    }
    if (key == u"lesson")
        return expect(2, "lesson ИДЕНТИФИКАТОР") && readIdentifier(t[1], &s.lesson, error) &&
               given.take(kLesson, line, error);
    if (key == u"version")
        return expect(2, "version ЧИСЛО") && readVersion(t[1], &s.version, error) &&
               given.take(kVersion, line, error);
    if (key == u"date")
        return expect(2, "date ЧИСЛО") && readInt32(t[1], &s.date, error) && given.take(kDate, line, error);
    if (key == u"tasks-kept")
        return expect(2, "tasks-kept ЧИСЛО") && readInt32(t[1], &s.tasksKept, error) &&
               given.take(kKept, line, error);
    if (key == u"tasks-offered")
        return expect(2, "tasks-offered ЧИСЛО") && readInt32(t[1], &s.tasksOffered, error) &&
               given.take(kOffered, line, error);
    if (key == u"switch") {
        int k = 0;
        return expect(3, "switch НОМЕР СТОЙНОСТ") && readIndex(t[1], "превключвател", &k, error) &&
               readInt16(t[2], &s.switches[size_t(k - 1)], error) && given.take(kSwitch + k - 1, line, error);
    }
    if (key == u"task") {
        int n = 0;
        // A task line is the key, the number, and one to three name and value pairs, so 4, 6 or 8
        // tokens. "task 2 limit 300" has 4 tokens; "task 2 level 1 hint" has 5 and is refused. A
        // longer even line repeats a name, which given.take refuses.
        if (t.size() < 4 || t.size() % 2 != 0) {
            *error = QStringLiteral(
                "очаква се „task НОМЕР level СТОЙНОСТ hint СТОЙНОСТ limit СТОЙНОСТ“ (кои да е от трите)");
            return false;
        }
        if (!readIndex(t[1], "задача", &n, error))
            return false;
        for (size_t i = 2; i < t.size(); i += 2) {
            const QStringView field = t[i].text;
            const int first = t[i].quoted         ? -1
                              : field == u"level" ? kLevel
                              : field == u"hint"  ? kHint
                              : field == u"limit" ? kLimit
                                                  : -1;
            if (first < 0) {
                *error = QStringLiteral("непознато поле на задача „%1“ (level, hint, limit)").arg(field);
                return false;
            }
            // first is always one of the three kinds' first fields here, so it also picks which
            // array receives the value.
            std::array<int16_t, kValues> &values = first == kLevel  ? s.levels
                                                   : first == kHint ? s.hints
                                                                    : s.limits;
            if (!readInt16(t[i + 1], &values[size_t(n - 1)], error) ||
                !given.take(first + n - 1, line, error))
                return false;
        }
        return true;
    }
    if (key == u"entry") {
        int n = 0;
        if (!expect(4, "entry НОМЕР factor СТОЙНОСТ") || !readIndex(t[1], "точка от плана", &n, error))
            return false;
        // factor is the only field an entry line can give.
        if (t[2].quoted || t[2].text != u"factor") {
            *error = QStringLiteral("непознато поле на точка от плана „%1“ (factor)").arg(t[2].text);
            return false;
        }
        return readInt16(t[3], &s.factors[size_t(n - 1)], error) && given.take(kFactor + n - 1, line, error);
    }
    *error = QStringLiteral("непозната настройка „%1“ (%2)").arg(key, QLatin1String(kKeys));
    return false;
}

// A line's text: plain ASCII as it stands, anything else through a UTF-8 decoder; nothing when not UTF-8.
// The decoder keeps no state between lines, so a character cut short at the end of a line is an error, not
// a character waiting for its next bytes.
std::optional<QString> decodeLine(QByteArrayView raw) {
    // The bytes come without their line end. For bytes below 0x80, Latin-1 and UTF-8 decode alike,
    // so the short path gives the same text.
    bool ascii = true;
    for (const char c : raw)
        ascii = ascii && uchar(c) < 0x80;
    if (ascii)
        return QString::fromLatin1(raw);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(raw);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

// ---- writing the text -----------------------------------------------------------------------------------

// The identifier as the settings write it: a plain word when that reads back the same, else quoted.
QString identifierText(const QByteArray &bytes) {
    // The plain word is used only when there is at least one byte, every byte is printable and
    // maps back to itself, and none is a blank, '#', a quote or a backslash. Otherwise the quoted
    // form is used, which escapes quotes and backslashes and writes every other unprintable byte
    // as \xHH in capitals. For example, TARVO stays TARVO, and a name with a space is written in
    // quotes. An empty identifier gives two quotes, which readIdentifier reads back as empty.
    QString plain;
    QString quoted = QStringLiteral("\"");
    bool word = !bytes.isEmpty();
    for (const char b : bytes) {
        const QChar c = ui::cp1251Char(uchar(b));
        bool lossless = false;
        // The round trip matters because readIdentifier turns a plain character back into bytes
        // through toCp1251. A byte whose character would come back as another byte is written as
        // \xHH so that it is kept.
        const bool printable = c.isPrint() && (!c.isSpace() || c == QLatin1Char(' ')) &&
                               ui::toCp1251(QString(c), &lossless) == QByteArray(1, b) && lossless;
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\') + c;
            word = false;
        } else if (printable) {
            quoted += c;
            plain += c;
            if (c == QLatin1Char(' ') || c == QLatin1Char('#'))
                word = false;
        } else {
            quoted += QStringLiteral("\\x") +
                      QString::number(uchar(b), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            word = false;
        }
    }
    return word ? plain : quoted + QLatin1Char('"');
}

QString versionText(int32_t version) {
    // Done in 64 bits so that the smallest 32-bit version can be negated. Examples: 96 gives 0.96,
    // 120 gives 1.20 and -105 gives -1.05, and readVersion reads each back to the same number.
    const qint64 v = version;
    const qint64 magnitude = v < 0 ? -v : v;
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Appends a number padded with blanks to `width` characters: on the left when width > 0, else on the right.
void appendNumber(QString &out, qint64 value, int width) {
    char digits[32];
    // A negative width in %*lld left-justifies the number, which pads it on the right, and width 0
    // adds no padding. For example, (7, 2) appends " 7", and (7, -4) appends "7" followed by three
    // blanks.
    std::snprintf(digits, sizeof digits, "%*lld", width, static_cast<long long>(value));
    out += QLatin1String(digits);
}

// Returns the 1-based number of the last nonzero value, or 0 when all are zero, so a loop from 1
// to the result prints up to it.
int lastNonZero(const std::array<int16_t, kValues> &values) {
    for (int i = kValues; i >= 1; --i)
        if (values[size_t(i - 1)] != 0)
            return i;
    return 0;
}

// The problems of `problems`, each with the field at fault.
std::vector<std::pair<int, QString>> fieldProblems(const Settings &s) {
    // Each problem is paired with its field so that parseSettings can report it on the line that
    // gave that field.
    std::vector<std::pair<int, QString>> found;
    // A lesson names itself with printable characters (its identifier is also the stem of file names), so
    // an identifier that is empty or holds anything else can only give a file that the player refuses.
    if (s.lesson.isEmpty())
        found.emplace_back(kLesson, QStringLiteral("идентификаторът на урока е празен"));
    for (const char b : s.lesson) {
        const QChar c = ui::cp1251Char(uchar(b));
        // A byte that cp1251Char gives as the replacement character also counts as unprintable.
        // Only the first such byte is reported, because of the break.
        if (!c.isPrint() || c == QChar::ReplacementCharacter) {
            const QString hex = QString::number(uchar(b), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            found.emplace_back(
                kLesson,
                QStringLiteral("идентификаторът на урока съдържа \\x%1, а това не е печатим знак").arg(hex));
            break;
        }
    }
    // A negative tasks-offered reports only that, because of the else. The comparison uses qMax(0,
    // tasks-kept), so with tasks-kept -2 any positive tasks-offered is also reported as more than
    // tasks-kept. For example, kept 12 with offered 10 passes, and offered 13 is reported.
    if (s.tasksKept < 0)
        found.emplace_back(kKept, QStringLiteral("tasks-kept %1 е отрицателно число").arg(s.tasksKept));
    if (s.tasksOffered < 0)
        found.emplace_back(kOffered,
                           QStringLiteral("tasks-offered %1 е отрицателно число").arg(s.tasksOffered));
    else if (s.tasksOffered > qMax(0, s.tasksKept))
        found.emplace_back(kOffered, QStringLiteral("tasks-offered %1 е повече от tasks-kept %2")
                                         .arg(s.tasksOffered)
                                         .arg(s.tasksKept));
    return found;
}

} // namespace

std::vector<QString> problems(const Settings &s) {
    // The same problems without their fields, as printSettings shows them in its notes.
    std::vector<QString> found;
    for (const auto &[field, problem] : fieldProblems(s))
        found.push_back(problem);
    return found;
}

std::optional<Settings> parseSettings(const QByteArray &text, std::vector<SettingsError> *errors,
                                      int *unlisted, SettingsLines *lines) {
    // With no errors vector given, reasons are gathered in a local one and dropped. *unlisted
    // receives how many errors were counted but not listed.
    std::vector<SettingsError> ignored;
    if (!errors)
        errors = &ignored;
    int listed = 0, more = 0;
    const auto report = [&](int line, const QString &reason) {
        // Only the first kListedErrors errors are listed; the rest are counted, and main prints
        // them as "and N more".
        if (listed < kListedErrors) {
            errors->push_back({line, reason});
            ++listed;
        } else {
            ++more;
        }
    };
    Settings s;
    Given given;
    // A line ends at LF, CR LF or CR; a byte order mark, as some editors write one, is no part of line 1.
    int line = 0;
    // Every stretch between line ends counts as a line, including the empty one after a final line
    // end, which has no tokens and reads as nothing.
    for (qsizetype from = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;;) {
        qsizetype end = from;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArrayView raw(text.constData() + from, end - from);
        ++line;
        // The key, read from the bytes, so that a line whose text is at fault still counts as given.
        const QByteArray key = raw.toByteArray().simplified().split(' ').value(0);
        for (const int single : {kLesson, kVersion, kDate, kKept, kOffered})
            if (key == fieldName(single).toLatin1())
                given.mention(single);
        const std::optional<QString> decoded = decodeLine(raw);
        std::vector<Token> tokens;
        QString error;
        // Blank lines and lines holding only a comment give no tokens and are skipped without
        // error.
        if (!decoded)
            report(line, QStringLiteral("редът не е текст в UTF-8"));
        else if (!tokenize(*decoded, &tokens, &error) ||
                 (!tokens.empty() && !readLine(tokens, line, s, given, &error)))
            report(line, error);
        if (end >= text.size())
            break;
        // CR LF takes two bytes, and a lone CR or LF one, so "a", CR, LF, "b" and "a", CR, "b"
        // both give two lines.
        from = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    // Values that are wrong together or as a whole, on the line that gives the one at fault.
    for (const auto &[field, problem] : fieldProblems(s))
        if (given.lineOf(field) != 0)
            report(given.lineOf(field), problem);
    // The fields the player reads as a whole must be there; the per-switch, per-task and per-entry values
    // are 0 when not given.
    static const struct {
        int field;
        const char *what;
    } required[] = {
        {kLesson, "урокът, за който е файлът, например TARVO"},
        {kVersion, "версията в заглавието на прозореца, например 0.96"},
        {kDate, "датата в заглавието на прозореца, например 20091028"},
        {kKept, "колко от задачите на урока се запазват"},
        {kOffered, "колко задачи предлага списъкът в началото"},
    };
    for (const auto &r : required)
        if (!given.mentioned(r.field))
            report(0,
                   QStringLiteral("липсва ред „%1“ (%2)").arg(fieldName(r.field), QString::fromUtf8(r.what)));
    if (unlisted)
        *unlisted = more;
    // tasks[n] gets the earliest line among the level, hint and limit lines of task n + 1;
    // findings uses it to point at that task. These lines are filled in even when parsing failed.
    if (lines) {
        lines->lesson = given.lineOf(kLesson);
        lines->tasksKept = given.lineOf(kKept);
        for (int n = 0; n < kValues; ++n)
            for (const int first : {kLevel, kHint, kLimit})
                if (const int l = given.lineOf(first + n);
                    l != 0 && (lines->tasks[size_t(n)] == 0 || l < lines->tasks[size_t(n)]))
                    lines->tasks[size_t(n)] = l;
    }
    // Any reported error makes listed nonzero, so settings with an error are never returned.
    if (listed != 0)
        return std::nullopt;
    return s;
}

// Any number without a case of its own, such as 2 or 27 to 30, is printed as having no effect.
QString switchMeaning(int k) {
    switch (k) {
    case 1:
        return QStringLiteral("списък със задачи: ученикът избира задачи");
    case 3:
        return QStringLiteral("часовникът на задачата се вижда в прозореца със задачите");
    case 4:
        return QStringLiteral("речник: списъкът с термини и определенията");
    case 5:
        return QStringLiteral("подсказката се показва, когато дойде времето ѝ");
    case 6:
        return QStringLiteral("решението на автора се показва, когато времето изтече (задача 1: винаги)");
    case 7:
        return QStringLiteral("менюто „Цвят/шрифт“");
    case 8:
        return QStringLiteral("списъкът с нивата в прегледа по ниво и вид");
    case 9:
        return QStringLiteral("информация 1 „Допълнителен материал“");
    case 10:
        return QStringLiteral("материалът на урока: планът и текстовете на точките му");
    case 11:
        return QStringLiteral("записът „Запис само решение“ (само отговорът на ученика)");
    case 12:
        return QStringLiteral("написаните отговори се записват във файл при изход от урока");
    case 13:
        return QStringLiteral("лентата на времето на разглежданата точка от плана");
    case 14:
        return QStringLiteral("„Допълнително“ е разрешено, дори когато всички задачи са предложени");
    case 15:
        return QStringLiteral("записът „Запис условие+решение“ (условието и отговорът) се вижда");
    case 16:
        return QStringLiteral("„Задачи/Речник“ е разрешено веднага (0: след времето на всички точки)");
    case 17:
        return QStringLiteral("планът може да се ползва, докато тече времето на точка");
    case 18:
        return QStringLiteral("точка, избрана отново, продължава с оставащото време (0: отначало)");
    case 19:
        return QStringLiteral("информация 3 и 5; лентата на плана");
    case 20:
        return QStringLiteral("информация 4 и 6");
    case 21:
        return QStringLiteral("информация 5 и 7");
    case 22:
        return QStringLiteral("информация 6 и 8");
    case 23:
        return QStringLiteral("информация 7 и 9");
    case 24:
        return QStringLiteral("менютата „Фокус“ (увеличен изглед) на двата прозореца");
    case 25:
        return QStringLiteral("пита, преди да покаже задача над ниво 1");
    case 26:
        return QStringLiteral("списъкът с видовете в прегледа по ниво и вид");
    case 31:
        return QStringLiteral("текстовете на задачите са записани кодирани (0: некодирани)");
    default:
        return QStringLiteral("няма действие");
    }
}

TaskClock taskClock(int16_t level, int16_t hint, int16_t limit) {
    TaskClock c;
    // % 10 keeps the last decimal digit: level 12 gives 2, and 10 gives 0. A negative level gives
    // a negative digit, so -3 stays -3.
    c.level = level % 10;
    // clockLevel is held in 1..3 for the content helpers, while c.level keeps the real digit. A
    // task at level 0 or 7 thus still gets a clock, which findings quotes when it refuses that
    // level.
    const int clockLevel = c.level > 2 ? 3 : c.level > 1 ? 2 : 1;
    c.limit = content::shownLimit(limit, clockLevel);
    c.hint = content::shownHint(hint, limit, clockLevel);
    return c;
}

QString clockInWords(const TaskClock &c) {
    // The time is clamped at 0 so that timeInWords never gets a negative value. The checks then go
    // in order: no time at all, hint from the start, hint after the end, and otherwise the hint
    // time.
    const QString limit = content::timeInWords(qint64(std::max(0.0, c.limit)));
    if (c.limit <= 0)
        return QStringLiteral("няма време: изтекла от самото начало");
    if (c.hint <= 0)
        return QStringLiteral("часовник %1, упътване от началото").arg(limit);
    if (c.hint >= c.limit)
        return QStringLiteral("часовник %1, упътването идва чак след края").arg(limit);
    return QStringLiteral("часовник %1, упътване след %2").arg(limit, content::timeInWords(qint64(c.hint)));
}

// With lesson null, only the per-task checks run, over tasks-kept held in 0..kValues. A different
// identifier is a warning only, with a note when just the letter case differs. Of the findings
// made here, only a level outside 1..3 refuses the write; the rest are printed by write after the
// file is written.
std::vector<Finding> findings(const Settings &s, const SettingsLines &lines, const LessonFacts *lesson) {
    constexpr double kLessonLength = 45 * 60; // a school hour, with its break
    std::vector<Finding> out;
    const QString id = ui::fromCp1251(s.lesson);
    if (lesson && id != lesson->identifier)
        out.push_back(
            {lines.lesson,
             QStringLiteral("настройките са за урок „%1“, а урокът е „%2“%3%4: програмата ще откаже "
                            "конфигурационния файл (съобщение 1) и ще отвори урока заключен; напишете "
                            "lesson %2")
                 .arg(id, lesson->identifier,
                      lesson->builtIn ? QStringLiteral(" (вграденият в програмата)") : QString(),
                      id.compare(lesson->identifier, Qt::CaseInsensitive) == 0
                          ? QStringLiteral(" (разликата е в главните и малките букви)")
                          : QString()),
             false});
    // For example, tasks-kept 12 with a lesson of 10 tasks adds a warning, and only tasks 1..10
    // are checked. A negative task count in the lesson skips both steps.
    int kept = qBound(0, s.tasksKept, kValues);
    if (lesson && lesson->tasks >= 0) {
        if (s.tasksKept > lesson->tasks)
            out.push_back(
                {0,
                 QStringLiteral("tasks-kept %1, а урокът има %2 задачи: програмата ще пази само тях")
                     .arg(s.tasksKept)
                     .arg(lesson->tasks),
                 false});
        kept = std::min(kept, lesson->tasks);
    }
    for (int n = 1; n <= kept; ++n) {
        const size_t i = size_t(n - 1);
        const int line = lines.tasks[i];
        const TaskClock c = taskClock(s.levels[i], s.hints[i], s.limits[i]);
        // The raw limit is tested before any other check, and continue means a task without time
        // gets no level check.
        if (s.limits[i] <= 0) {
            // A task that has no line of its own is kept by tasks-kept: that line is named.
            out.push_back({line != 0 ? line : lines.tasksKept,
                           QStringLiteral("задача %1 няма време (%2): ще се отвори като „Времето изтече“, с "
                                          "решението; дайте ѝ ред „task %1 level 1 hint 60 limit 300“")
                               .arg(n)
                               .arg(line == 0 ? QStringLiteral("tasks-kept %1 я пази, но няма ред task %2")
                                                    .arg(s.tasksKept)
                                                    .arg(n)
                                              : QStringLiteral("limit %1").arg(s.limits[i])),
                           false});
            continue;
        }
        // The third member is true, which makes write refuse these settings.
        if (c.level < 1 || c.level > 3) {
            out.push_back({line,
                           QStringLiteral("задача %1: ниво %2; нивата са 1, 2 и 3 (с това ниво часовникът би "
                                          "показал %3)")
                               .arg(n)
                               .arg(s.levels[i])
                               .arg(content::timeInWords(qint64(c.limit))),
                           true});
            continue;
        }
        // kLessonLength is 2700 seconds. The warning names the factor that the level multiplies
        // the limit by.
        if (c.limit > kLessonLength)
            out.push_back(
                {line,
                 QStringLiteral("задача %1: %2, повече от учебен час: ниво %3 умножава limit %4 по %5")
                     .arg(n)
                     .arg(clockInWords(c))
                     .arg(c.level)
                     .arg(s.limits[i])
                     .arg(content::levelFactor(c.level)),
                 false});
    }
    return out;
}

QString printSettings(const QByteArray &file) {
    // main's show calls this only with a file of exactly kFileSize bytes.
    const Settings s = fromFile(file);
    QString out;
    out.reserve(8192);
    const auto line = [&out](const QString &text = QString()) {
        out += text;
        out += u'\n';
    };

    line(QStringLiteral("# Настройки на урок за Zorvik. Конфигурационният файл се прави от тях с"));
    line(QStringLiteral("#   zorvik-setup write ТОЗИ-ФАЙЛ -o TARVO.UFG"));
    line(QStringLiteral("# „#“ започва коментар; превключвател, задача или точка, която не е дадена, е 0."));
    line(QStringLiteral("# zorvik-setup --help обяснява всеки ред."));
    // Notes come before the settings: data in the file that the settings cannot carry (written
    // back as 0), and the fieldProblems that write would refuse.
    const std::vector<QString> unread = unreadFields(file);
    const std::vector<QString> found = problems(s);
    if (!unread.empty() || !found.empty())
        line(QStringLiteral("#"));
    for (const QString &field : unread)
        line(QStringLiteral("# Бележка: файлът има данни в %1, които тези настройки не носят; при запис там "
                            "ще има 0.")
                 .arg(field));
    for (const QString &problem : found)
        line(QStringLiteral("# Бележка: %1; zorvik-setup няма да запише тези настройки, докато това не се "
                            "поправи.")
                 .arg(problem));
    line();
    line(QStringLiteral("# Урокът, за който е файлът, с главните и малките букви (до 15 знака)."));
    line(QStringLiteral("lesson %1").arg(identifierText(s.lesson)));
    line(QStringLiteral("# Версията и датата ѝ, показани в заглавието на прозореца на урока."));
    line(QStringLiteral("version %1").arg(versionText(s.version)));
    line(QStringLiteral("date %1").arg(s.date));
    line();
    line(QStringLiteral("# Колко от задачите на урока остават (следващите отпадат) и колко от тях"));
    line(QStringLiteral("# предлага списъкът в началото (останалите идват с „Допълнително“)."));
    line(QStringLiteral("tasks-kept %1").arg(s.tasksKept));
    line(QStringLiteral("tasks-offered %1").arg(s.tasksOffered));
    line();
    line(QStringLiteral("# Превключватели: 1 разрешава, 0 забранява (нечетно число над 0 се брои за 1)."));
    // Every switch is printed, zero or not, with aligned number and value and its meaning as a
    // trailing comment, so the whole list is in view.
    for (int k = 1; k <= kValues; ++k) {
        out += u"switch ";
        appendNumber(out, k, 2);
        out += u' ';
        appendNumber(out, s.switches[size_t(k - 1)], -4);
        out += u" # ";
        line(switchMeaning(k));
    }

    // For example, tasks-kept 3 with a nonzero limit for task 6 prints six task lines, so no value
    // in the file is lost when the text is written back.
    const int tasks = qMax(qBound(0, s.tasksKept, kValues),
                           qMax(lastNonZero(s.levels), qMax(lastNonZero(s.hints), lastNonZero(s.limits))));
    line();
    line(QStringLiteral("# За всяка задача: нивото ѝ (1, 2 или 3; важи последната цифра), времето до"));
    line(QStringLiteral("# подсказката и времето за решаване в секунди. Часовникът умножава двете"));
    line(QStringLiteral("# времена по 10 за задача от ниво 2 и по 1000 за задача от ниво 3; при"));
    line(QStringLiteral("# limit 0 времето на задачата свършва веднага. Коментарът след всяка задача"));
    line(QStringLiteral("# казва какво показва часовникът на ученика."));
    for (int n = 1; n <= tasks; ++n) {
        out += u"task ";
        appendNumber(out, n, 2);
        out += u" level ";
        appendNumber(out, s.levels[size_t(n - 1)], -2);
        out += u" hint ";
        appendNumber(out, s.hints[size_t(n - 1)], -5);
        out += u" limit ";
        appendNumber(out, s.limits[size_t(n - 1)], -5);
        const TaskClock c =
            taskClock(s.levels[size_t(n - 1)], s.hints[size_t(n - 1)], s.limits[size_t(n - 1)]);
        // A level outside 1..3 gets no clock text, since findings would refuse it.
        line(c.level >= 1 && c.level <= 3 ? QStringLiteral(" # ") + clockInWords(c)
                                          : QStringLiteral(" # ниво извън 1..3"));
    }

    line();
    line(QStringLiteral("# За всяка точка от плана: секунди за разглеждане на 100 знака от текста ѝ;"));
    line(QStringLiteral("# времето на точката е знаци x factor / 100 + 2 секунди."));
    // Entries are printed only up to the last nonzero factor, since a missing entry reads back as
    // 0. Width 0 adds no padding.
    for (int n = 1; n <= lastNonZero(s.factors); ++n) {
        out += u"entry ";
        appendNumber(out, n, 2);
        out += u" factor ";
        appendNumber(out, s.factors[size_t(n - 1)], 0);
        line();
    }
    return out;
}

QString settingsHelp() {
    // The list of switches is built from switchMeaning with the numbers right-aligned to two
    // places, and is put in at %1.
    QString switches;
    for (int k = 1; k <= kValues; ++k)
        switches += QStringLiteral("    %1  %2\n").arg(k, 2).arg(switchMeaning(k));
    return QStringLiteral(
               "Файлът с настройки е обикновен текст в UTF-8, по една настройка на ред (редът свършва с LF,\n"
               "CR LF или CR). „#“ започва коментар (извън кавички); празните редове не се четат. Числата "
               "са\n"
               "цели десетични числа. lesson, version, date, tasks-kept и tasks-offered са задължителни;\n"
               "превключвател, задача или точка, която не е дадена, се записва като 0. Всяка настройка се\n"
               "дава само веднъж.\n"
               "\n"
               "  lesson ИДЕНТИФИКАТОР   урокът, за който е файлът, точно както урокът се нарича, със\n"
               "                         същите главни и малки букви (TARVO за урока в програмата); до 15\n"
               "                         печатими знака от Windows-1251 (латински и кирилски букви, цифри,\n"
               "                         препинателни знаци). Оградете го в кавички (\"...\"), ако има\n"
               "                         интервал или „#“; в кавичките \\\" е кавичка, \\\\ е обратна\n"
               "                         наклонена черта, а \\xHH е знакът с шестнадесетичен код HH.\n"
               "  version ЧИСЛО          версията в заглавието на прозореца, до два знака след точката: "
               "0.96\n"
               "  date ЧИСЛО             цяло число, показано в заглавието след версията: 20091028\n"
               "  tasks-kept ЧИСЛО       колко от задачите на урока остават в урока, като се брои от "
               "първата;\n"
               "                         следващите отпадат изцяло (0 или повече)\n"
               "  tasks-offered ЧИСЛО    колко от оставените задачи предлага списъкът със задачи в\n"
               "                         началото (най-много tasks-kept); останалите ученикът добавя с\n"
               "                         менюто „Допълнително“\n"
               "  switch НОМЕР СТОЙНОСТ  превключвател НОМЕР (1..40): 1 разрешава възможността, 0 я\n"
               "                         забранява; всяко нечетно число над 0 се брои за 1\n"
               "  task НОМЕР level СТОЙНОСТ hint СТОЙНОСТ limit СТОЙНОСТ\n"
               "                         задача НОМЕР (1..40): нивото ѝ (важи последната цифра: 1, 2 или\n"
               "                         3), времето до подсказката и времето за решаване в секунди.\n"
               "                         Часовникът умножава двете времена по 10 за задача от ниво 2 и по\n"
               "                         1000 за задача от ниво 3. Всяко от трите може да липсва.\n"
               "  entry НОМЕР factor СТОЙНОСТ\n"
               "                         точка НОМЕР от плана (1..40): секунди за разглеждане на 100 знака\n"
               "                         от текста ѝ; времето ѝ е знаци x СТОЙНОСТ / 100 + 2 секунди\n"
               "\n"
               "Пример за tasks-kept и tasks-offered. Нека урокът има 25 задачи. С\n"
               "    tasks-kept 12\n"
               "    tasks-offered 10\n"
               "в урока остават задачи 1..12, а 13..25 не се виждат в този час. Списъкът със задачи\n"
               "предлага задачи 1..10; менюто „Допълнително“ е надписано „+ 2 задачи“ и добавя другите две,\n"
               "11 и 12. С tasks-offered 12 списъкът предлага и дванадесетте от началото.\n"
               "\n"
               "Стойностите на превключвателите, нивата, времената и коефициентите са 16-битови числа\n"
               "(-32768..32767); версията по 100, датата и броят на задачите са 32-битови числа.\n"
               "\n"
               "Превключвателите:\n%1"
               "\n"
               "Информацията за урока (меню „Информация за урока“): 1 Допълнителен материал, 2 Използвана\n"
               "литература & Internet site, 3 Държавни образователни изисквания, 4 Продължителност на "
               "урока,\n"
               "5 Цел на урока, 6 Междупредметни връзки, 7 Вътрешно предметни връзки, 8 Необходими пособия,\n"
               "9 Ход на урока. Превключвател, който назовава две точки, ги забранява и двете, когато е 0;\n"
               "една точка е достъпна само когато всеки превключвател, който я назовава, е 1 и тя има "
               "текст.\n")
        .arg(switches);
}

} // namespace config
