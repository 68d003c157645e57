#include "setup/settings.h"

#include "ui/cp1251.h"

#include <QList>
#include <QStringDecoder>
#include <cstdio>
#include <limits>

namespace config {

namespace {

// ---- the file -------------------------------------------------------------------------------------------

QByteArray identifierBytes(const Config_Record &record) {
    const int n = qMin(int(record.Record_Text[0]), kTextCapacity);
    QByteArray bytes;
    for (int j = 1; j <= n; ++j)
        bytes += char(record.Record_Text[size_t(j)] ^ keyByte(j));
    return bytes;
}

void setIdentifierBytes(const QByteArray &bytes, Config_Record &record) {
    record.Record_Text.fill(0);
    record.Record_Text[0] = uint8_t(bytes.size());
    for (int j = 1; j <= bytes.size(); ++j)
        record.Record_Text[size_t(j)] = uint8_t(bytes[j - 1]) ^ keyByte(j);
}

bool allZero(const QByteArray &file, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (file[i] != 0)
            return false;
    return true;
}

// ---- reading the text -----------------------------------------------------------------------------------

struct Token {
    QStringView text;
    bool quoted = false; // text holds the quoted form with its quotes and escapes
};

// Splits a line into blank-separated tokens up to a '#' outside quotes. A quoted token keeps its quotes.
bool tokenize(QStringView line, std::vector<Token> *tokens, QString *error) {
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
                *error = QStringLiteral("a quoted text has no closing quote");
                return false;
            }
            tokens->push_back({line.mid(i, j + 1 - i), true});
            i = j + 1;
            if (i < n && !line[i].isSpace() && line[i] != u'#') {
                *error = QStringLiteral("a blank must follow the closing quote");
                return false;
            }
            continue;
        }
        qsizetype j = i;
        while (j < n && !line[j].isSpace() && line[j] != u'#') {
            if (line[j] == u'"') {
                *error = QStringLiteral("a quote inside a word (quote the whole text)");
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
    return allDigits(*digits);
}

// A whole number in [low, high]; `what` names the range in the error ("16 bits").
bool readInteger(const Token &token, qint64 low, qint64 high, const char *what, qint64 *value,
                 QString *error) {
    bool negative = false;
    QStringView digits;
    if (token.quoted || !splitSign(token.text, &negative, &digits)) {
        *error = QStringLiteral("'%1' is not a whole number").arg(token.text);
        return false;
    }
    const qint64 v = negative ? -digitsValue(digits) : digitsValue(digits);
    if (v < low || v > high) {
        *error = QStringLiteral("%1 is outside %2 (%3..%4)")
                     .arg(token.text, QLatin1String(what))
                     .arg(low)
                     .arg(high);
        return false;
    }
    *value = v;
    return true;
}

bool readInt16(const Token &token, int16_t *value, QString *error) {
    qint64 v = 0;
    if (!readInteger(token, -32768, 32767, "16 bits", &v, error))
        return false;
    *value = int16_t(v);
    return true;
}

bool readInt32(const Token &token, int32_t *value, QString *error) {
    qint64 v = 0;
    if (!readInteger(token, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                     "32 bits", &v, error))
        return false;
    *value = int32_t(v);
    return true;
}

// The version as written, such as 0.96, 1.2 or 3: times 100 it must fit in 32 bits.
bool readVersion(const Token &token, int32_t *value, QString *error) {
    const qsizetype dot = token.text.indexOf(u'.');
    const QStringView whole = dot < 0 ? token.text : token.text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : token.text.mid(dot + 1);
    bool negative = false;
    QStringView digits;
    if (token.quoted || !splitSign(whole, &negative, &digits) ||
        (dot >= 0 && (fraction.size() > 2 || !allDigits(fraction)))) {
        *error = QStringLiteral("'%1' is not a version number with at most two decimals, such as 0.96")
                     .arg(token.text);
        return false;
    }
    const qint64 hundredths =
        digitsValue(digits) * 100 +
        (fraction.isEmpty() ? 0 : digitsValue(fraction) * (fraction.size() == 1 ? 10 : 1));
    const qint64 v = negative ? -hundredths : hundredths;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        *error =
            QStringLiteral("version %1 is outside 32 bits once multiplied by 100 (-21474836.48..21474836.47)")
                .arg(token.text);
        return false;
    }
    *value = int32_t(v);
    return true;
}

// Appends the Windows-1251 bytes of plain characters; false (with the character named) when one has none.
bool appendCp1251(QStringView plain, QByteArray *bytes, QString *error) {
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const qsizetype width = plain[i].isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        const QString one = plain.mid(i, width).toString();
        bool lossless = false;
        const QByteArray b = ui::toCp1251(one, &lossless);
        if (!lossless || b.size() != 1) {
            *error = QStringLiteral("the character '%1' (U+%2) is not in Windows-1251")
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
                    QStringLiteral("unknown escape in the identifier (use \\\", \\\\ or \\x with two hex "
                                   "digits)");
                return false;
            }
            plainFrom = i + 1;
        }
        if (!appendCp1251(body.mid(plainFrom), &out, error))
            return false;
    }
    if (out.size() > kTextCapacity) {
        *error = QStringLiteral("the lesson identifier has %1 characters; at most %2 fit")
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
    const qint64 v = splitSign(token.text, &negative, &digits) && !negative ? digitsValue(digits) : 0;
    if (token.quoted || v < 1 || v > kValues) {
        *error = QStringLiteral("%1 number '%2' is not in 1..%3")
                     .arg(QLatin1String(what))
                     .arg(token.text)
                     .arg(kValues);
        return false;
    }
    *index = int(v);
    return true;
}

// The fields a line can give: five single ones, then forty of each kind.
enum Field : int {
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
        if (m_lines[size_t(field)] != 0) {
            *error = QStringLiteral("%1 is already given on line %2")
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
    std::array<int, kFieldCount> m_lines{};
    std::array<bool, kFieldCount> m_mentioned{};
};

const char *const kKeys = "lesson, version, date, tasks-kept, tasks-offered, switch, task, entry";

// Reads one line's tokens into the settings.
bool readLine(const std::vector<Token> &t, int line, Settings &s, Given &given, QString *error) {
    const QStringView key = t[0].text;
    const auto expect = [&](size_t count, const char *form) {
        if (t.size() == count)
            return true;
        *error = QStringLiteral("expected '%1'").arg(QLatin1String(form));
        return false;
    };
    if (t[0].quoted) {
        *error = QStringLiteral("a line starts with a key (%1), not a quoted text").arg(QLatin1String(kKeys));
        return false;
    }
    if (key == u"lesson")
        return expect(2, "lesson IDENTIFIER") && readIdentifier(t[1], &s.lesson, error) &&
               given.take(kLesson, line, error);
    if (key == u"version")
        return expect(2, "version NUMBER") && readVersion(t[1], &s.version, error) &&
               given.take(kVersion, line, error);
    if (key == u"date")
        return expect(2, "date NUMBER") && readInt32(t[1], &s.date, error) && given.take(kDate, line, error);
    if (key == u"tasks-kept")
        return expect(2, "tasks-kept NUMBER") && readInt32(t[1], &s.tasksKept, error) &&
               given.take(kKept, line, error);
    if (key == u"tasks-offered")
        return expect(2, "tasks-offered NUMBER") && readInt32(t[1], &s.tasksOffered, error) &&
               given.take(kOffered, line, error);
    if (key == u"switch") {
        int k = 0;
        return expect(3, "switch NUMBER VALUE") && readIndex(t[1], "switch", &k, error) &&
               readInt16(t[2], &s.switches[size_t(k - 1)], error) && given.take(kSwitch + k - 1, line, error);
    }
    if (key == u"task") {
        int n = 0;
        if (t.size() < 4 || t.size() % 2 != 0) {
            *error = QStringLiteral(
                "expected 'task NUMBER level VALUE hint VALUE limit VALUE' (any of the three)");
            return false;
        }
        if (!readIndex(t[1], "task", &n, error))
            return false;
        for (size_t i = 2; i < t.size(); i += 2) {
            const QStringView field = t[i].text;
            const int first = t[i].quoted         ? -1
                              : field == u"level" ? kLevel
                              : field == u"hint"  ? kHint
                              : field == u"limit" ? kLimit
                                                  : -1;
            if (first < 0) {
                *error = QStringLiteral("unknown task field '%1' (level, hint, limit)").arg(field);
                return false;
            }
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
        if (!expect(4, "entry NUMBER factor VALUE") || !readIndex(t[1], "plan entry", &n, error))
            return false;
        if (t[2].quoted || t[2].text != u"factor") {
            *error = QStringLiteral("unknown plan entry field '%1' (factor)").arg(t[2].text);
            return false;
        }
        return readInt16(t[3], &s.factors[size_t(n - 1)], error) && given.take(kFactor + n - 1, line, error);
    }
    *error = QStringLiteral("unknown key '%1' (%2)").arg(key, QLatin1String(kKeys));
    return false;
}

// A line's text: plain ASCII as it stands, anything else through a UTF-8 decoder; nothing when not UTF-8.
// The decoder keeps no state between lines, so a character cut short at the end of a line is an error, not
// a character waiting for its next bytes.
std::optional<QString> decodeLine(QByteArrayView raw) {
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
    QString plain;
    QString quoted = QStringLiteral("\"");
    bool word = !bytes.isEmpty();
    for (const char b : bytes) {
        const QChar c = ui::cp1251Char(uchar(b));
        bool lossless = false;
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
    std::snprintf(digits, sizeof digits, "%*lld", width, static_cast<long long>(value));
    out += QLatin1String(digits);
}

int lastNonZero(const std::array<int16_t, kValues> &values) {
    for (int i = kValues; i >= 1; --i)
        if (values[size_t(i - 1)] != 0)
            return i;
    return 0;
}

// The problems of `problems`, each with the field at fault.
std::vector<std::pair<int, QString>> fieldProblems(const Settings &s) {
    std::vector<std::pair<int, QString>> found;
    // A lesson names itself with printable characters (its identifier is also the stem of file names), so
    // an identifier that is empty or holds anything else can only give a file that the player refuses.
    if (s.lesson.isEmpty())
        found.emplace_back(kLesson, QStringLiteral("the lesson identifier is empty"));
    for (const char b : s.lesson) {
        const QChar c = ui::cp1251Char(uchar(b));
        if (!c.isPrint() || c == QChar::ReplacementCharacter) {
            const QString hex = QString::number(uchar(b), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            found.emplace_back(
                kLesson,
                QStringLiteral("the lesson identifier holds \\x%1, which is not a printable character")
                    .arg(hex));
            break;
        }
    }
    if (s.tasksKept < 0)
        found.emplace_back(kKept, QStringLiteral("tasks-kept %1 is negative").arg(s.tasksKept));
    if (s.tasksOffered < 0)
        found.emplace_back(kOffered, QStringLiteral("tasks-offered %1 is negative").arg(s.tasksOffered));
    else if (s.tasksOffered > qMax(0, s.tasksKept))
        found.emplace_back(kOffered, QStringLiteral("tasks-offered %1 is more than tasks-kept %2")
                                         .arg(s.tasksOffered)
                                         .arg(s.tasksKept));
    return found;
}

} // namespace

bool Settings::operator==(const Settings &o) const {
    return lesson == o.lesson && version == o.version && date == o.date && tasksKept == o.tasksKept &&
           tasksOffered == o.tasksOffered && switches == o.switches && levels == o.levels &&
           hints == o.hints && limits == o.limits && factors == o.factors;
}

QByteArray toFile(const Settings &s) {
    std::array<Config_Record, kRecordCount> records{};
    records[0].Task_Values = s.switches;
    records[0].Record_Number = s.tasksKept;
    records[1].Task_Values = s.levels;
    records[1].Record_Number = s.tasksOffered;
    records[2].Task_Values = s.hints;
    records[2].Record_Number = s.version;
    records[3].Task_Values = s.limits;
    records[3].Record_Number = s.date;
    setIdentifierBytes(s.lesson.left(kTextCapacity), records[3]);
    records[4].Task_Values = s.factors;
    QByteArray file(kFileSize, '\0');
    for (int k = 0; k < kRecordCount; ++k)
        writeRecord(records[size_t(k)], file.data() + k * kRecordSize);
    return file;
}

Settings fromFile(const QByteArray &file) {
    Settings s;
    const Config_Record r1 = readRecord(file, 1), r2 = readRecord(file, 2), r3 = readRecord(file, 3),
                        r4 = readRecord(file, 4), r5 = readRecord(file, 5);
    s.switches = r1.Task_Values;
    s.tasksKept = r1.Record_Number;
    s.levels = r2.Task_Values;
    s.tasksOffered = r2.Record_Number;
    s.hints = r3.Task_Values;
    s.version = r3.Record_Number;
    s.limits = r4.Task_Values;
    s.date = r4.Record_Number;
    s.lesson = identifierBytes(r4);
    s.factors = r5.Task_Values;
    return s;
}

std::vector<QString> unreadFields(const QByteArray &file) {
    std::vector<QString> fields;
    if (file.size() != kFileSize)
        return fields;
    for (int k = 1; k <= kRecordCount; ++k) {
        const int base = (k - 1) * kRecordSize;
        if (k == 6) {
            if (!allZero(file, base, kRecordSize))
                fields.push_back(QStringLiteral("record 6"));
            continue;
        }
        if (k == 5 && !allZero(file, base + 80, 4))
            fields.push_back(QStringLiteral("the number of record 5"));
        if (k != 4) {
            if (!allZero(file, base + 84, 16))
                fields.push_back(QStringLiteral("the text of record %1").arg(k));
            continue;
        }
        const int length = uchar(file[base + 84]);
        if (length > kTextCapacity)
            fields.push_back(QStringLiteral("the identifier's length byte %1 (read as %2)")
                                 .arg(length)
                                 .arg(kTextCapacity));
        const int used = 1 + qMin(length, kTextCapacity);
        if (!allZero(file, base + 84 + used, 16 - used))
            fields.push_back(QStringLiteral("the bytes after the identifier"));
    }
    return fields;
}

std::vector<QString> problems(const Settings &s) {
    std::vector<QString> found;
    for (const auto &[field, problem] : fieldProblems(s))
        found.push_back(problem);
    return found;
}

std::optional<Settings> parseSettings(const QByteArray &text, std::vector<SettingsError> *errors,
                                      int *unlisted) {
    std::vector<SettingsError> ignored;
    if (!errors)
        errors = &ignored;
    int listed = 0, more = 0;
    const auto report = [&](int line, const QString &reason) {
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
        if (!decoded)
            report(line, QStringLiteral("the line is not UTF-8 text"));
        else if (!tokenize(*decoded, &tokens, &error) ||
                 (!tokens.empty() && !readLine(tokens, line, s, given, &error)))
            report(line, error);
        if (end >= text.size())
            break;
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
        {kLesson, "the lesson the file is for, such as TARVO"},
        {kVersion, "the version shown in the caption, such as 0.96"},
        {kDate, "the date shown in the caption, such as 20091028"},
        {kKept, "how many task labels are kept"},
        {kOffered, "how many tasks the task list offers at the start"},
    };
    for (const auto &r : required)
        if (!given.mentioned(r.field))
            report(0, QStringLiteral("no '%1' line (%2)").arg(fieldName(r.field), QLatin1String(r.what)));
    if (unlisted)
        *unlisted = more;
    if (listed != 0)
        return std::nullopt;
    return s;
}

QString switchMeaning(int k) {
    switch (k) {
    case 1:
        return QStringLiteral("task list: the student may choose tasks");
    case 3:
        return QStringLiteral("task clock shown in the tasks window");
    case 4:
        return QStringLiteral("dictionary: the term list and the definitions");
    case 5:
        return QStringLiteral("hint shown when a task's hint time is reached");
    case 6:
        return QStringLiteral("author's solution shown when a task's time runs out (task 1: always)");
    case 7:
        return QStringLiteral("colour and font menu \"Цвят/шрифт\"");
    case 8:
        return QStringLiteral("level list of the level and type overview");
    case 9:
        return QStringLiteral("information entry 1 \"Допълнителен материал\"");
    case 10:
        return QStringLiteral("lesson material: the plan and the texts of its entries");
    case 11:
        return QStringLiteral("save entry \"Запис само решение\" (the solution only)");
    case 12:
        return QStringLiteral("the answers typed are written to a file when the lesson is left");
    case 13:
        return QStringLiteral("time bar of the plan entry being viewed");
    case 14:
        return QStringLiteral("\"Допълнително\" enabled even when every kept task is offered");
    case 15:
        return QStringLiteral("save entry \"Запис условие+решение\" (condition and solution) shown");
    case 16:
        return QStringLiteral("\"Задачи/Речник\" open at once (0: once every entry's time has run out)");
    case 17:
        return QStringLiteral("plan list stays usable while an entry's time runs");
    case 18:
        return QStringLiteral("an entry chosen again resumes its time left (0: restarts it)");
    case 19:
        return QStringLiteral("information entries 3 and 5; the plan band");
    case 20:
        return QStringLiteral("information entries 4 and 6");
    case 21:
        return QStringLiteral("information entries 5 and 7");
    case 22:
        return QStringLiteral("information entries 6 and 8");
    case 23:
        return QStringLiteral("information entries 7 and 9");
    case 24:
        return QStringLiteral("\"Фокус\" menus (the enlarged view) of both windows");
    case 25:
        return QStringLiteral("asks before a task above level 1 is shown");
    case 26:
        return QStringLiteral("type list of the level and type overview");
    case 31:
        return QStringLiteral("task texts are stored scrambled (0 for plain task texts)");
    default:
        return QStringLiteral("no effect");
    }
}

QString printSettings(const QByteArray &file) {
    const Settings s = fromFile(file);
    QString out;
    out.reserve(8192);
    const auto line = [&out](const QString &text = QString()) {
        out += text;
        out += u'\n';
    };

    line(QStringLiteral("# Zorvik lesson configuration. Turn it into the configuration file with"));
    line(QStringLiteral("#   zorvik-setup write THIS-FILE -o TARVO.UFG"));
    line(QStringLiteral("# '#' starts a comment; a switch, task or entry value not given is written as 0."));
    line(QStringLiteral("# zorvik-setup --help explains every line."));
    const std::vector<QString> unread = unreadFields(file);
    const std::vector<QString> found = problems(s);
    if (!unread.empty() || !found.empty())
        line(QStringLiteral("#"));
    for (const QString &field : unread)
        line(QStringLiteral(
                 "# Note: the file holds data in %1, which these settings do not carry; writing them "
                 "gives 0 there.")
                 .arg(field));
    for (const QString &problem : found)
        line(QStringLiteral("# Note: %1; zorvik-setup will not write these settings until it is corrected.")
                 .arg(problem));
    line();
    line(QStringLiteral("# The lesson this file is for, letter case included (at most 15 characters)."));
    line(QStringLiteral("lesson %1").arg(identifierText(s.lesson)));
    line(QStringLiteral("# The version and its date, shown in the lesson window's caption."));
    line(QStringLiteral("version %1").arg(versionText(s.version)));
    line(QStringLiteral("date %1").arg(s.date));
    line();
    line(QStringLiteral(
        "# Task labels kept (the later ones are dropped), and how many of them the task list"));
    line(QStringLiteral("# offers at the start (the rest come with \"Допълнително\")."));
    line(QStringLiteral("tasks-kept %1").arg(s.tasksKept));
    line(QStringLiteral("tasks-offered %1").arg(s.tasksOffered));
    line();
    line(QStringLiteral(
        "# Switches: 1 allows the feature, 0 withholds it (an odd number above 0 counts as 1)."));
    for (int k = 1; k <= kValues; ++k) {
        out += u"switch ";
        appendNumber(out, k, 2);
        out += u' ';
        appendNumber(out, s.switches[size_t(k - 1)], -4);
        out += u" # ";
        line(switchMeaning(k));
    }

    const int tasks = qMax(qBound(0, s.tasksKept, kValues),
                           qMax(lastNonZero(s.levels), qMax(lastNonZero(s.hints), lastNonZero(s.limits))));
    line();
    line(QStringLiteral(
        "# Per task: its level (1, 2 or 3; the last digit counts), the hint time and the time limit"));
    line(QStringLiteral(
        "# in seconds. The task clock multiplies both times by 10 for a level-2 task and by 1000"));
    line(QStringLiteral("# for a level-3 task; with a limit of 0 the task's time is over at once."));
    for (int n = 1; n <= tasks; ++n) {
        out += u"task ";
        appendNumber(out, n, 2);
        out += u" level ";
        appendNumber(out, s.levels[size_t(n - 1)], -2);
        out += u" hint ";
        appendNumber(out, s.hints[size_t(n - 1)], -5);
        out += u" limit ";
        appendNumber(out, s.limits[size_t(n - 1)], 0);
        line();
    }

    line();
    line(QStringLiteral(
        "# Per plan entry: seconds of viewing per 100 characters of its text; the entry's time is"));
    line(QStringLiteral("# characters x factor / 100 + 2 seconds."));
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
    QString switches;
    for (int k = 1; k <= kValues; ++k)
        switches += QStringLiteral("    %1  %2\n").arg(k, 2).arg(switchMeaning(k));
    return QStringLiteral(
               "Settings file: plain UTF-8 text, one setting per line (a line ends in LF, CR LF or CR). '#' "
               "starts\n"
               "a comment (outside quotes); blank lines are ignored. Numbers are whole decimal numbers.\n"
               "lesson, version, date, tasks-kept and tasks-offered must be given; a switch, task or entry "
               "value not\n"
               "given is written as 0. Each setting may be given once.\n"
               "\n"
               "  lesson IDENTIFIER      the lesson the file is for, exactly as the lesson names itself, "
               "letter\n"
               "                         case included (TARVO for the sample lesson); at most 15 printable\n"
               "                         characters of Windows-1251 (Latin and Cyrillic letters, digits,\n"
               "                         punctuation). Quote it (\"...\") when it holds blanks or '#';\n"
               "                         inside quotes \\\" is a quote, \\\\ a backslash and \\xHH the "
               "character of\n"
               "                         code HH.\n"
               "  version V              the version shown in the caption, with at most two decimals: 0.96\n"
               "  date D                 a whole number shown in the caption after the version: 20091028\n"
               "  tasks-kept N           task labels kept; the later ones are dropped (0 or more)\n"
               "  tasks-offered N        tasks offered in the task list at the start, at most tasks-kept and "
               "at\n"
               "                         most the number of tasks the lesson has; the others are added with\n"
               "                         \"Допълнително\"\n"
               "  switch K V             switch K (1..40): 1 allows the feature, 0 withholds it; any odd "
               "number\n"
               "                         above 0 counts as 1\n"
               "  task N level L hint H limit T\n"
               "                         task N (1..40): its level (the last decimal digit counts: 1, 2 or "
               "3),\n"
               "                         the time after which its hint is shown and its time limit, in "
               "seconds.\n"
               "                         The clock multiplies both times by 10 for a level-2 task and by "
               "1000\n"
               "                         for a level-3 task. Any of the three may be left out.\n"
               "  entry N factor F       plan entry N (1..40): seconds of viewing per 100 characters of its\n"
               "                         text; its viewing time is characters x F / 100 + 2 seconds\n"
               "\n"
               "Switch values, levels, times and factors are 16-bit numbers (-32768..32767); the version "
               "times\n"
               "100, the date and the task counts are 32-bit numbers.\n"
               "\n"
               "The switches:\n%1"
               "\n"
               "The information entries (menu \"Информация за урока\"): 1 Допълнителен материал, 2 "
               "Използвана\n"
               "литература & Internet site, 3 Държавни образователни изисквания, 4 Продължителност на "
               "урока,\n"
               "5 Цел на урока, 6 Междупредметни връзки, 7 Вътрешно предметни връзки, 8 Необходими пособия,\n"
               "9 Ход на урока. A switch that names two entries withholds both when off; an entry is open "
               "only\n"
               "when every switch that names it is on and it has a text.\n")
        .arg(switches);
}

} // namespace config
