// The lesson document reader: a Markdown-shaped text, read line by line into the lesson's collections. Every
// fault is told with its line; the built collections then pass the loader's own checks.
#include "content/lesson_build.h"
#include "content/lesson_titles.h"
#include "content/list_file.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace content {

namespace {

// Used as both width and height of element 0 of Grafika_G, of any element written „без
// изображение“ without a size, and of each Grafika_W slot that has no picture.
constexpr int kViewerBox = 3495;             // twips: the box of a picture element without an image
constexpr int32_t kButtonFace = -2147483633; // system colour of a picture element's background
constexpr int32_t kGreen = 32768;            // RGB 0, 128, 0
// Sizes given in pixels are multiplied by this, so „размер 300 × 200“ becomes a box of 4500 × 3000
// twips, and the largest side allowed is 65535 / 15 = 4369 pixels.
constexpr double kTwipsPerPixel = 15;        // at 96 dots per inch
// buildTasks multiplies this by levelFactor(level) to get the longest Време a task of that level
// may have, and allows twice that for Упътване след.
constexpr qint64 kMaxTaskTime = 32767;       // the configuration holds a task's time in 16 bits
// 24 × 3600 = 86400, the bound buildPlan compares each plan entry's parsed Време against; the
// fault it raises names the bound as 24 hours.
constexpr qint64 kMaxViewingTime = 24 * 3600;

// namedEntry takes the first 9 of the information titles and the first 3 of the authors' titles as
// the subheadings those sections allow, in that order.
const auto &kInformation = kInformationTitles;
const auto &kAuthors = kAuthorTitles;

// The section walk is in. None stands for an unknown or repeated level-1 heading; headings under
// it are skipped without further faults, since the heading itself was already told.
enum class Section { None, Topic, Plan, Information, Authors, Glossary, Tasks, Leftovers };

struct SectionName {
    const char *title;
    Section section;
};
// sectionOf matches level-1 titles exactly against these. Topic and None have no entry: the topic
// is always the document's first heading, whatever its title.
const SectionName kSections[] = {{"План", Section::Plan},      {"Информация за урока", Section::Information},
                                 {"Автори", Section::Authors}, {"Речник", Section::Glossary},
                                 {"Задачи", Section::Tasks},   {"Остатъци", Section::Leftovers}};

// Long texts are cut for messages: a 50-character line shows its first 40 characters followed by
// „…“.
QString quoted(const QString &text) {
    return QStringLiteral("„%1“").arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
}

// 1..6 for a heading line ("## Задачи"), 0 for any other line ("#include").
int headingLevel(const QString &line) {
    // At most 7 '#' are counted: seven or more mean the line is no heading. A bare "##" is a
    // level-2 heading with an empty title, while "#x" is not a heading.
    int n = 0;
    while (n < line.size() && n < 7 && line[n] == u'#')
        ++n;
    if (n == 0 || n > 6)
        return 0;
    return n == line.size() || line[n] == u' ' || line[n] == u'\t' ? n : 0;
}

// The opening line's mark and run length; a block closes only on a line of the same mark that is
// at least as long.
struct Fence {
    QChar mark;
    int length = 0;
};

// A line that opens a code block: three or more ` or ~ from the first column.
std::optional<Fence> fenceOpening(const QString &line) {
    // Only a run from the first column opens a block, so an indented "```" is plain text; "``~"
    // stops at two marks and does not open one.
    if (line.isEmpty() || (line[0] != u'`' && line[0] != u'~'))
        return std::nullopt;
    int n = 0;
    while (n < line.size() && line[n] == line[0])
        ++n;
    if (n < 3)
        return std::nullopt;
    return Fence{line[0], n};
}

bool fenceCloses(const QString &line, const Fence &fence) {
    int n = 0;
    while (n < line.size() && line[n] == fence.mark)
        ++n;
    // A closing line may be longer than the opening run and may end in blanks, but "```json" or
    // "``` x" does not close a block. An empty line never closes one, since length is at least 3.
    return n >= fence.length && line.mid(n).trimmed().isEmpty();
}

// A heading's title or a field's value: blanks around it dropped, or, enclosed in ` on both sides, exactly
// what stands between them.
QString exactValue(const QString &raw) {
    // For example "` a `" gives " a ", keeping the blanks inside, "``" gives an empty value, and a
    // single "`" is kept as it is.
    const QString t = raw.trimmed();
    if (t.size() >= 2 && t.startsWith(u'`') && t.endsWith(u'`'))
        return t.mid(1, t.size() - 2);
    return t;
}

// A line of a text that starts with "\" before "#", "```" or "~~~" loses that "\".
QString unescaped(const QString &line) {
    // All leading backslashes are counted, but only one is removed: "\# x" becomes "# x", "\\# x"
    // becomes "\# x", so a text can still show a backslash before "#"; "\a" is left unchanged.
    if (!line.startsWith(u'\\'))
        return line;
    int n = 0;
    while (n < line.size() && line[n] == u'\\')
        ++n;
    const QString rest = line.mid(n);
    if (rest.startsWith(u'#') || rest.startsWith(QLatin1String("```")) ||
        rest.startsWith(QLatin1String("~~~")))
        return line.mid(1);
    return line;
}

// begin is the index of the line after the heading; end is the index of the next heading of any
// level, or the line count for the last one. Because of this, a task's body ends at its first
// "###".
struct Heading {
    int level = 0;
    QString title;
    int line = 0;           // 1-based
    int begin = 0, end = 0; // body: indices into the document's lines
};

// line is 0 when the field is absent: QHash::value returns a default Field, and the code tests
// .line == 0 for "not given".
struct Field {
    QString value;
    int line = 0;
};
using Fields = QHash<QString, Field>;

// none marks „без изображение“, which has no file. width and height are set only when a size was
// written.
struct PictureRef {
    QString file, alt;
    bool sized = false, none = false;
    double width = 0, height = 0; // pixels when sized
    int line = 0;
};

struct Entry { // a plan entry, an information text, an authors' text, a term
    QString title;
    int line = 0;
    Fields fields;
    QString text;
    int textLine = 0;
};

// The has… flags record that a part was given even when it is empty, so a second "### Упътване" is
// told as repeated even after an empty first one.
struct Task {
    QString label;
    int line = 0;
    Fields fields;
    bool hasCondition = false, hasSolution = false, hasHint = false, hasSecondHint = false;
    QStringList condition, solution;
    int conditionLine = 0, solutionLine = 0;
    int solutionCodeLine = 0; // the solution's first line of code
    QString hint, secondHint;
    QVector<TaskTest> tests;
};

// Keeps elements, elementLines and itemLines the same length. Every item carries the document line
// it came from, which checkSizes uses to place its faults.
struct ListBuilder {
    ListFile file;
    explicit ListBuilder(int elements, int line) {
        file.elements.resize(elements);
        file.elementLines.assign(size_t(elements), line);
        file.itemLines.assign(size_t(elements), {});
    }
    void add(int element, const QString &item, int line) {
        // An item for an element that does not exist yet first appends the missing elements, each
        // recorded with the line of this item; for example, adding to element 3 of a one-element
        // list creates elements 1, 2 and 3.
        while (element >= file.elements.size()) {
            file.elements.append(QStringList());
            file.elementLines.push_back(line);
            file.itemLines.emplace_back();
        }
        file.elements[element] << item;
        file.itemLines[size_t(element)].push_back(line);
    }
};

class DocumentReader {
public:
    DocumentReader(const LessonSource &source, Problems &problems, BuiltLesson &built)
        : m_source(source), m_problems(problems), m_built(built) {}

    // Faults are counted from this point. Building runs only when reading raised no new fault, and
    // the result is true only when building raised none either. A failed split stops at once,
    // since there are no lines to read.
    bool read(const QByteArray &raw) {
        const int before = m_problems.count();
        if (!splitLines(raw))
            return false;
        findHeadings();
        walk();
        if (m_problems.count() != before)
            return false;
        build();
        return m_problems.count() == before;
    }

private:
    void add(int line, const QString &reason) { m_problems.add(QString(), line, reason); }

    // ---- Lines and headings -------------------------------------------------------------------------------

    bool splitLines(QByteArray bytes) {
        // UTF-8 is checked before the byte order mark is removed, so the offset and the line
        // counted from it refer to the bytes as they were given.
        if (const qsizetype bad = invalidUtf8At(bytes.constData(), bytes.size()); bad >= 0) {
            add(lineAt(bytes, bad),
                QStringLiteral("файлът не е в UTF-8 (байт 0x%1 на този ред): запишете го в кодиране UTF-8 (в "
                               "Notepad: „Запиши като“, „Кодиране: UTF-8“; в LibreOffice: „Запиши като“, "
                               "„Текст“, „Набор от знаци: Unicode (UTF-8)“; в gedit и Kate: „Запиши като“ с "
                               "кодиране UTF-8)")
                    .arg(hexByte(uchar(bytes[bad]))));
            return false;
        }
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.contains('\0')) {
            add(lineAt(bytes, bytes.indexOf('\0')),
                QStringLiteral("файлът съдържа нулев байт: това е двоичен файл, а не текст на урок"));
            return false;
        }
        const QString text = QString::fromUtf8(bytes);
        // Splitting on '\n' and then cutting a final '\r' accepts both LF and CRLF endings:
        // "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends as "a", "b". An empty file leaves
        // no lines at all.
        m_lines = text.split(u'\n');
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast(); // the line break that ends the last line
        for (QString &l : m_lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
        return true;
    }

    // Finds every heading outside code blocks, so "# x" inside a ``` block stays text. Each new
    // heading closes the body of the one before it. m_beforeFirst keeps the first non-blank line
    // seen before any heading, for walk to report.
    void findHeadings() {
        std::optional<Fence> fence;
        int fenceLine = 0;
        for (int i = 0; i < m_lines.size(); ++i) {
            const QString &l = m_lines[i];
            if (fence) {
                if (fenceCloses(l, *fence))
                    fence.reset();
                continue;
            }
            if (const int level = headingLevel(l)) {
                if (!m_headings.empty())
                    m_headings.back().end = i;
                // The title is what follows the '#' run; the body starts right after the heading,
                // and its end is provisional until the next heading is found.
                m_headings.push_back({level, exactValue(l.mid(level)), i + 1, i + 1, int(m_lines.size())});
                continue;
            }
            if ((fence = fenceOpening(l)))
                fenceLine = i + 1;
            else if (m_headings.empty() && !l.trimmed().isEmpty() && m_beforeFirst == 0)
                m_beforeFirst = i + 1;
        }
        // An unclosed block swallows every line after its opening, headings included, so the fault
        // is placed at the opening line and names the run to repeat, such as 4 "`".
        if (fence)
            add(fenceLine, QStringLiteral("блокът код, започнат тук, не е затворен: затворете го с ред от %1 "
                                          "знака %2, както е отворен")
                               .arg(fence->length)
                               .arg(fence->mark));
    }

    // The fields right below a heading (lines "Name: value" of the names allowed), from line index `i`; the
    // index after them and after one empty line that separates them from the text.
    int fields(int i, int end, const QStringList &allowed, Fields *out) {
        auto isField = [&](int k) {
            const qsizetype colon = m_lines[k].indexOf(u':');
            return colon > 0 && allowed.contains(m_lines[k].left(colon).trimmed());
        };
        // The empty line right after a heading is skipped only when a field follows it; otherwise
        // the loop stops on it, and the check after the loop skips it anyway.
        if (i + 1 < end && m_lines[i].isEmpty() && isField(i + 1))
            ++i; // an empty line between the heading and its fields
        for (; i < end; ++i) {
            const QString &l = m_lines[i];
            const qsizetype colon = l.indexOf(u':');
            // A line starting with ':' has colon 0 and ends the fields, as does any line without
            // ':'.
            if (colon <= 0)
                break;
            const QString name = l.left(colon).trimmed();
            if (!allowed.contains(name))
                break;
            if (out->contains(name)) {
                add(i + 1, QStringLiteral("полето „%1“ вече е дадено на ред %2")
                               .arg(name)
                               .arg(out->value(name).line));
                continue;
            }
            out->insert(name, {exactValue(l.mid(colon + 1)), i + 1});
        }
        if (i < end && m_lines[i].isEmpty())
            ++i;
        return i;
    }

    // The text of lines [begin, end): one empty line before the next heading is not part of it; escaped
    // lines outside code blocks lose their "\".
    QStringList textLines(int begin, int end) const {
        if (end > begin && m_lines[end - 1].isEmpty())
            --end;
        QStringList out;
        std::optional<Fence> fence;
        for (int i = begin; i < end; ++i) {
            const QString &l = m_lines[i];
            if (fence) {
                if (fenceCloses(l, *fence))
                    fence.reset();
                out << l;
            } else if ((fence = fenceOpening(l))) {
                out << l;
            } else {
                out << unescaped(l);
            }
        }
        return out;
    }

    // Lines are joined with CRLF. For "a" and "b" it gives "a\r\nb\r\n" with finalBreak and
    // "a\r\nb" without; an empty list gives an empty text either way.
    static QString joined(const QStringList &lines, bool finalBreak) {
        QString text;
        for (int i = 0; i < lines.size(); ++i) {
            text += lines[i];
            if (finalBreak || i + 1 < lines.size())
                text += QLatin1String("\r\n");
        }
        return text;
    }

    // Lines of [begin, end) that hold anything but blanks, told as out of place.
    void nothingElse(int begin, int end, const QString &where) {
        for (int i = begin; i < end; ++i)
            if (!m_lines[i].trimmed().isEmpty()) {
                add(i + 1, QStringLiteral("%1 %2 не принадлежи на нищо: текстът стои под заглавие на точка, "
                                          "термин, задача или подраздел")
                               .arg(where, quoted(m_lines[i].trimmed())));
                return;
            }
    }

    // One code block in [begin, end), alone but for empty lines: its lines (without the fence lines) and the
    // index after it; nullopt with a fault when there is none.
    // The lines of the code block opening at the first non-blank line from `begin`; *opened is the document
    // line of its first line of code.
    std::optional<QStringList> codeBlock(int begin, int end, int *after, const QString &what,
                                         int *opened = nullptr) {
        int i = begin;
        while (i < end && m_lines[i].trimmed().isEmpty())
            ++i;
        const std::optional<Fence> fence = i < end ? fenceOpening(m_lines[i]) : std::nullopt;
        if (!fence) {
            add(i < end ? i + 1 : begin,
                QStringLiteral("%1 се пише като блок код: ред ```, редовете и отново ред ```").arg(what));
            return std::nullopt;
        }
        QStringList out;
        int j = i + 1;
        // j is the index of the first line of code, so j + 1 is its document line.
        if (opened)
            *opened = j + 1;
        for (; j < end && !fenceCloses(m_lines[j], *fence); ++j)
            out << m_lines[j];
        *after = j < end ? j + 1 : end;
        return out;
    }

    // ---- The sections
    // --------------------------------------------------------------------------------------

    void walk() {
        // Without a level-1 first heading nothing else is read, so the document gets this one
        // fault about its structure.
        if (m_headings.empty() || m_headings.front().level != 1) {
            add(m_headings.empty() ? 1 : m_headings.front().line,
                QStringLiteral("документът започва със заглавие „# Тема на урока“ (един знак # и интервал)"));
            return;
        }
        if (m_beforeFirst > 0 && m_beforeFirst < m_headings.front().line)
            add(m_beforeFirst,
                QStringLiteral("текст преди заглавието с темата: документът започва с „# Тема“"));
        // seen catches repeated sections. dropping is set when a list goes over its limit, and it
        // skips the remaining subheadings of that section until the next level-1 heading resets
        // it.
        Section section = Section::None;
        QSet<Section> seen;
        Entry *entry = nullptr; // the plan entry, term, information or authors' text being read
        Task *task = nullptr;
        bool dropping = false; // past a limit: headings below it are not read
        for (size_t h = 0; h < m_headings.size(); ++h) {
            const Heading &hd = m_headings[h];
            // The first heading is always the topic, whatever its title; the rest are sections,
            // entries or task parts by level.
            if (h == 0) {
                topic(hd);
                section = Section::Topic;
                continue;
            }
            if (hd.level == 1) {
                entry = nullptr, task = nullptr, dropping = false;
                section = sectionOf(hd);
                if (section == Section::None)
                    continue;
                // A repeated section is told once, and setting None makes its subheadings pass
                // without faults of their own.
                if (seen.contains(section)) {
                    add(hd.line,
                        QStringLiteral("разделът „%1“ вече е даден: всеки раздел е един път").arg(hd.title));
                    section = Section::None;
                    continue;
                }
                seen.insert(section);
                sectionBody(section, hd);
                continue;
            }
            if (dropping)
                continue;
            if (hd.level == 2) {
                task = nullptr, entry = nullptr;
                switch (section) {
                case Section::Plan:
                    // The limit is checked before adding, so the first entry over it is told and
                    // it, together with every later entry of the section, is dropped.
                    if (int(m_plan.size()) >= limits::kPlanEntries) {
                        add(hd.line,
                            QStringLiteral("точките на плана са повече от %1").arg(limits::kPlanEntries));
                        dropping = true;
                        continue;
                    }
                    m_plan.push_back(readEntry(hd, {QStringLiteral("Време"), QStringLiteral("Картина")}));
                    entry = &m_plan.back();
                    break;
                case Section::Information:
                    // namedEntry returns null for unknown or repeated titles; the text below such
                    // a heading is then not read.
                    entry =
                        namedEntry(hd, kInformation, 9, m_information, QStringLiteral("информация за урока"));
                    break;
                case Section::Authors:
                    entry = namedEntry(hd, kAuthors, 3, m_authors, QStringLiteral("автори"));
                    break;
                case Section::Glossary:
                    if (int(m_terms.size()) >= limits::kTerms) {
                        add(hd.line, QStringLiteral("термините са повече от %1").arg(limits::kTerms));
                        dropping = true;
                        continue;
                    }
                    m_terms.push_back(readEntry(hd, {QStringLiteral("Картина")}));
                    entry = &m_terms.back();
                    break;
                case Section::Tasks:
                    if (int(m_tasks.size()) >= limits::kTasks) {
                        add(hd.line, QStringLiteral("задачите са повече от %1").arg(limits::kTasks));
                        dropping = true;
                        continue;
                    }
                    m_tasks.push_back(readTask(hd));
                    task = &m_tasks.back();
                    break;
                case Section::Leftovers:
                    add(hd.line, QStringLiteral("разделът „Остатъци“ няма подраздели"));
                    break;
                case Section::Topic:
                    add(hd.line,
                        QStringLiteral("„%1“ стои под темата, преди първия раздел: точките са под „# План“, "
                                       "термините под „# Речник“, задачите под „# Задачи“")
                            .arg(hd.title));
                    break;
                case Section::None:
                    break;
                }
                continue;
            }
            // Level-3 headings mean something only under a task; under any other heading they are
            // told below, as are levels 4 to 6.
            if (hd.level == 3 && task) {
                taskPart(*task, hd);
                continue;
            }
            if (section == Section::None)
                continue; // under an unknown section: already told
            add(hd.line,
                hd.level == 3
                    ? QStringLiteral("подраздел „%1“ има само задачата (### Условие, ### Упътване, ### "
                                     "Второ упътване, ### Решение, ### Тест)")
                          .arg(hd.title)
                    : QStringLiteral("заглавие от ниво %1 („%2“): документът има заглавия до ниво 3; ако "
                                     "редът е част от текст, напишете \\ в началото му")
                          .arg(hd.level)
                          .arg(hd.title));
            (void)entry;
        }
        if (!seen.contains(Section::Plan))
            add(0, QStringLiteral("липсва раздел „# План“ с поне една точка"));
        else if (m_plan.empty())
            add(m_planLine,
                QStringLiteral(
                    "планът няма нито една точка: всяка точка е заглавие „## Заглавие на точката“"));
        if (!seen.contains(Section::Tasks))
            add(0, QStringLiteral("липсва раздел „# Задачи“"));
    }

    // Titles are compared exactly, after exactValue, so "# план" in small letters is an unknown
    // section, and the fault lists all six titles.
    Section sectionOf(const Heading &hd) {
        for (const SectionName &s : kSections)
            if (hd.title == QString::fromUtf8(s.title))
                return s.section;
        QStringList names;
        for (const SectionName &s : kSections)
            names << QStringLiteral("„%1“").arg(QString::fromUtf8(s.title));
        add(hd.line, QStringLiteral("непознат раздел „%1“: разделите са %2; ако редът е част от текст, "
                                    "напишете \\ пред #")
                         .arg(hd.title, names.join(QStringLiteral(", "))));
        return Section::None;
    }

    // The fields under the topic, then the note below them, joined with a final line break, which
    // buildPlan makes the first Podtochki text.
    void topic(const Heading &hd) {
        m_topic = hd.title;
        m_topicLine = hd.line;
        if (m_topic.isEmpty())
            add(hd.line, QStringLiteral("темата на урока е празна: напишете я след „# “"));
        const int i =
            fields(hd.begin, hd.end,
                   {QStringLiteral("Идентификатор"), QStringLiteral("Версия"), QStringLiteral("Дата"),
                    QStringLiteral("Картина"), QStringLiteral("Картина по подразбиране")},
                   &m_topicFields);
        m_topicNote = joined(textLines(i, hd.end), true);
    }

    // The text right under a section heading: Information may carry a Картина field, Leftovers
    // holds the JSON block, and every other section allows nothing there.
    void sectionBody(Section section, const Heading &hd) {
        switch (section) {
        case Section::Plan:
            m_planLine = hd.line;
            nothingElse(hd.begin, hd.end, QStringLiteral("Текстът"));
            break;
        case Section::Information: {
            const int i = fields(hd.begin, hd.end, {QStringLiteral("Картина")}, &m_informationFields);
            nothingElse(i, hd.end, QStringLiteral("Текстът"));
            break;
        }
        case Section::Leftovers:
            leftovers(hd);
            break;
        default:
            nothingElse(hd.begin, hd.end, QStringLiteral("Текстът"));
        }
    }

    // textLine is the document line where the text starts. The length limit counts the joined
    // text, CRLFs included: lines "ab" and "c" give "ab\r\nc\r\n", 7 characters.
    Entry readEntry(const Heading &hd, const QStringList &allowed) {
        Entry e;
        e.title = hd.title;
        e.line = hd.line;
        const int i = fields(hd.begin, hd.end, allowed, &e.fields);
        e.textLine = i + 1;
        e.text = joined(textLines(i, hd.end), true);
        if (e.text.size() > limits::kTextCharacters)
            add(hd.line,
                QStringLiteral("текстът има %1 знака (с двата знака за край на всеки ред), а най-много %2")
                    .arg(e.text.size())
                    .arg(limits::kTextCharacters));
        return e;
    }

    // Slots 1 to count of `into` are filled by the position of the title among `names`, and slot 0
    // is never filled here. A slot with line > 0 was given already. Only the first authors' title
    // (count 3, k 0) allows a Картина field, which buildTexts reads for Grafika_W slot 2.
    template <size_t N>
    Entry *namedEntry(const Heading &hd, const char *const (&names)[N], int count,
                      std::array<Entry, 10> &into, const QString &where) {
        for (int k = 0; k < count; ++k) {
            if (hd.title != QString::fromUtf8(names[k]))
                continue;
            Entry &slot = into[size_t(k + 1)];
            if (slot.line > 0) {
                add(hd.line, QStringLiteral("„%1“ вече е даден на ред %2").arg(hd.title).arg(slot.line));
                return nullptr;
            }
            slot =
                readEntry(hd, k == 0 && count == 3 ? QStringList{QStringLiteral("Картина")} : QStringList{});
            return &slot;
        }
        QStringList known;
        for (int k = 0; k < count; ++k)
            known << QStringLiteral("„%1“").arg(QString::fromUtf8(names[k]));
        add(hd.line, QStringLiteral("непознат подраздел „%1“ на %2: подразделите са %3")
                         .arg(hd.title, where, known.join(QStringLiteral(", "))));
        return nullptr;
    }

    // Because a task's body ends at its first "###", everything after the fields and before the
    // first subheading must be blank; the first line that is not is told once.
    Task readTask(const Heading &hd) {
        Task t;
        t.label = hd.title;
        t.line = hd.line;
        const int i = fields(hd.begin, hd.end,
                             {QStringLiteral("Ниво"), QStringLiteral("Вид"), QStringLiteral("Време"),
                              QStringLiteral("Упътване след"), QStringLiteral("Картина"),
                              QStringLiteral("Картина към решението"), QStringLiteral("Решение")},
                             &t.fields);
        for (int k = i; k < hd.end; ++k)
            if (!m_lines[k].trimmed().isEmpty()) {
                add(k + 1,
                    QStringLiteral("%1 стои под задачата извън подраздел: условието е под „### Условие“; "
                                   "полетата (Ниво:, Време: ...) са веднага под заглавието")
                        .arg(quoted(m_lines[k].trimmed())));
                break;
            }
        return t;
    }

    // Each part may be given once; a repeat is told and the first kept. The condition stays a list
    // of lines for the rows, hints are joined without a final break, and the solution must be a
    // code block.
    void taskPart(Task &t, const Heading &hd) {
        const QString &part = hd.title;
        auto twice = [&](bool had) {
            if (had)
                add(hd.line, QStringLiteral("„%1“ на задача „%2“ вече е дадено").arg(part, t.label));
            return had;
        };
        if (part == u"Условие") {
            if (twice(t.hasCondition))
                return;
            t.hasCondition = true;
            t.conditionLine = hd.line;
            int i = hd.begin;
            if (i < hd.end && m_lines[i].isEmpty())
                ++i;
            t.condition = textLines(i, hd.end);
        } else if (part == u"Упътване" || part == u"Второ упътване") {
            // Any title reaching here other than "Упътване" is "Второ упътване", so second selects
            // the second hint's flag and text.
            const bool second = part != u"Упътване";
            if (twice(second ? t.hasSecondHint : t.hasHint))
                return;
            (second ? t.hasSecondHint : t.hasHint) = true;
            int i = hd.begin;
            if (i < hd.end && m_lines[i].isEmpty())
                ++i;
            (second ? t.secondHint : t.hint) = joined(textLines(i, hd.end), false);
        } else if (part == u"Решение") {
            if (twice(t.hasSolution))
                return;
            t.hasSolution = true;
            t.solutionLine = hd.line;
            int after = hd.end;
            if (const auto code =
                    codeBlock(hd.begin, hd.end, &after, QStringLiteral("Решението"), &t.solutionCodeLine)) {
                t.solution = *code;
                nothingElse(after, hd.end, QStringLiteral("Текстът след блока код на решението"));
            }
        } else if (part == u"Тест") {
            test(t, hd);
        } else {
            add(hd.line, QStringLiteral("непознат подраздел „%1“ на задача: подразделите са „Условие“, "
                                        "„Упътване“, „Второ упътване“, „Решение“ и „Тест“")
                             .arg(part));
        }
    }

    // Once the limit is reached, each further test is told and dropped. Inside a test, Вход: and
    // Изход: may come in either order, with blank lines between them, each followed by a code
    // block. Any fault in the loop drops the whole test.
    void test(Task &t, const Heading &hd) {
        if (t.tests.size() >= limits::kTestsPerTask) {
            add(hd.line, QStringLiteral("задачата има повече от %1 теста").arg(limits::kTestsPerTask));
            return;
        }
        Fields f;
        int i = fields(hd.begin, hd.end, {QStringLiteral("Сравнение")}, &f);
        TaskTest test;
        test.line = hd.line;
        // "точно" sets exact and "по думи" keeps the test's default; any other value is told.
        if (f.contains(QStringLiteral("Сравнение"))) {
            const QString how = f.value(QStringLiteral("Сравнение")).value;
            if (how == u"точно")
                test.exact = true;
            else if (how != u"по думи")
                add(f.value(QStringLiteral("Сравнение")).line,
                    QStringLiteral("сравнението е „точно“ или „по думи“, а не %1").arg(quoted(how)));
        }
        bool input = false, output = false;
        while (i < hd.end) {
            const QString l = m_lines[i].trimmed();
            if (l.isEmpty()) {
                ++i;
                continue;
            }
            const bool isInput = l == u"Вход:", isOutput = l == u"Изход:";
            if (!isInput && !isOutput) {
                add(i + 1,
                    QStringLiteral("в теста се очаква „Вход:“ или „Изход:“, всеки последван от блок код, а "
                                   "не %1")
                        .arg(quoted(l)));
                return;
            }
            if ((isInput && input) || (isOutput && output)) {
                add(i + 1, QStringLiteral("„%1“ вече е дадено в този тест").arg(l));
                return;
            }
            int after = hd.end;
            const auto code = codeBlock(i + 1, hd.end, &after, QStringLiteral("„%1“").arg(l));
            if (!code)
                return;
            (isInput ? test.input : test.expected) = joinedLf(*code);
            (isInput ? input : output) = true;
            i = after;
        }
        // Only Изход: is required; a test without Вход: keeps the input TaskTest starts with.
        if (!output) {
            add(hd.line, QStringLiteral("тестът няма „Изход:“ с очаквания изход в блок код"));
            return;
        }
        t.tests.append(test);
    }

    // Every line ends with "\n", the last one too: "1" and "2" give "1\n2\n", and an empty block
    // gives an empty text.
    static QString joinedLf(const QStringList &lines) {
        QString s;
        for (const QString &l : lines)
            s += l + u'\n';
        return s;
    }

    // Lines before the first code block are free words about the section; that block must hold a
    // JSON object, and anything after it is not read. m_leftoversLine is the block's opening line,
    // where every later leftovers fault is placed, since JSON keys carry no lines of their own.
    void leftovers(const Heading &hd) {
        int i = hd.begin;
        while (i < hd.end && !fenceOpening(m_lines[i]))
            ++i; // words about the section
        if (i >= hd.end) {
            add(hd.line, QStringLiteral("разделът „Остатъци“ е блок код ```json с обект JSON"));
            return;
        }
        int after = hd.end;
        const std::optional<QStringList> code = codeBlock(i, hd.end, &after, QStringLiteral("Остатъците"));
        if (!code)
            return;
        m_leftoversLine = i + 1;
        QJsonParseError error{};
        const QByteArray json = code->join(u'\n').toUtf8();
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            // i + 2 is the document line of the block's first JSON line; the line of the parse
            // offset within the JSON is added to it, less one. Valid JSON that is not an object is
            // told at the first line.
            add(i + 2 + (error.error != QJsonParseError::NoError ? lineAt(json, error.offset) - 1 : 0),
                QStringLiteral("остатъците не са обект JSON: %1").arg(error.errorString()));
            return;
        }
        m_leftovers = doc.object();
    }

    // ---- Fields of the sections
    // ----------------------------------------------------------------------------

    std::optional<qint64> timeField(const Fields &f, const QString &name, int headingLine,
                                    const QString &whose, bool required = true) {
        if (!f.contains(name)) {
            if (required)
                add(headingLine,
                    QStringLiteral("%1 няма поле „%2:“%3")
                        .arg(whose, name,
                             name == u"Време" ? QStringLiteral(" (например „Време: 12 мин“)")
                                              : QStringLiteral(" (например „%1: 3 мин“)").arg(name)));
            return std::nullopt;
        }
        const Field &field = f.value(name);
        QString why;
        const std::optional<qint64> t = parseTime(field.value, &why);
        if (!t)
            add(field.line, why);
        return t;
    }

    std::optional<PictureRef> pictureField(const Fields &f, const QString &name) {
        if (!f.contains(name))
            return std::nullopt;
        return pictureRef(f.value(name).value, f.value(name).line);
    }

    // Two forms are accepted: „без изображение“, or "![alt](path)", where a path in <> may hold
    // blanks and any other path has no blanks or parentheses. Either form may end with „размер W ×
    // H“, which takes ×, x, X, х or Х between the numbers and a decimal comma or point.
    std::optional<PictureRef> pictureRef(const QString &text, int line) {
        static const QRegularExpression form(QStringLiteral(
            "^!\\[(.*)\\]\\((<[^>]*>|[^ \\t()]*)\\)(?:[ \\t]+размер[ \\t]+([0-9]+(?:[.,][0-9]+)?)"
            "[ \\t]*[×xXхХ][ \\t]*([0-9]+(?:[.,][0-9]+)?))?[ \\t]*$"));
        static const QRegularExpression none(QStringLiteral(
            "^без изображение(?:[ \\t]+размер[ \\t]+([0-9]+(?:[.,][0-9]+)?)[ \\t]*[×xXхХ][ \\t]*"
            "([0-9]+(?:[.,][0-9]+)?))?$"));
        PictureRef ref;
        ref.line = line;
        // An empty width means no size was written. Bounds are in twips: a side under 0.5 twips,
        // such as 0 × 10, is rejected, as is one over 4369 pixels.
        auto size = [&](const QString &w, const QString &h) {
            if (w.isEmpty())
                return true;
            ref.sized = true;
            ref.width = QString(w).replace(u',', u'.').toDouble();
            ref.height = QString(h).replace(u',', u'.').toDouble();
            const double maxPixels = 65535 / kTwipsPerPixel;
            if (ref.width * kTwipsPerPixel < 0.5 || ref.height * kTwipsPerPixel < 0.5 ||
                ref.width > maxPixels || ref.height > maxPixels) {
                add(line, QStringLiteral("размерът на картината е в точки на екрана, от 1 до %1")
                              .arg(int(maxPixels)));
                return false;
            }
            return true;
        };
        // The no-image form is tried first; its ref keeps an empty file.
        if (const QRegularExpressionMatch m = none.match(text.trimmed()); m.hasMatch()) {
            ref.none = true;
            if (!size(m.captured(1), m.captured(2)))
                return std::nullopt;
            return ref;
        }
        const QRegularExpressionMatch m = form.match(text.trimmed());
        if (!m.hasMatch()) {
            add(line,
                QStringLiteral("картината се пише като ![какво има на нея](images/картина.jpg), по желание "
                               "с „размер 300 × 200“ след нея, а не %1")
                    .arg(quoted(text.trimmed())));
            return std::nullopt;
        }
        ref.alt = m.captured(1);
        // "\]" and "\[" in the alt text become "]" and "[".
        ref.alt.replace(QLatin1String("\\]"), QLatin1String("]"))
            .replace(QLatin1String("\\["), QLatin1String("["));
        QString path = m.captured(2);
        if (path.startsWith(u'<'))
            path = path.mid(1, path.size() - 2);
        const QString clean = QDir::cleanPath(path);
        // The path must stay inside the lesson folder: empty paths, backslashes, absolute paths
        // and anything that cleans to ".", ".." or a "../" prefix are rejected. "a/../../b" cleans
        // to "../b" and fails, while "images/./a.jpg" is kept as "images/a.jpg".
        if (path.isEmpty() || path.contains(u'\\') || QDir::isAbsolutePath(path) || clean == u".." ||
            clean.startsWith(QLatin1String("../")) || clean == u".") {
            add(line,
                QStringLiteral("картината %1 трябва да е път вътре в папката на урока, с „/“ между папките "
                               "(например images/G01.jpg)")
                    .arg(quoted(path)));
            return std::nullopt;
        }
        ref.file = clean;
        if (!size(m.captured(3), m.captured(4)))
            return std::nullopt;
        return ref;
    }

    // ---- Building the collections -------------------------------------------------------------------------

    struct PictureUse {
        PictureRef ref;
        QString list; // Spi_GR element name, or "W1".."W3"
        int element = 0, item = 0;
    };

    // The order matters. buildTasks reads the leftovers' minimum row count itself. applyLeftovers
    // runs after the lists are built, so its items follow the document's own and its single-item
    // keys can replace their first items. buildPictures comes after that, placing the leftover
    // Spi_GR tails after the picture numbers, and checkSizes runs last over the finished texts and
    // lists.
    void build() {
        const Fields &top = m_topicFields;
        const QString id = top.value(QStringLiteral("Идентификатор")).value;
        if (!top.contains(QStringLiteral("Идентификатор")))
            add(m_topicLine,
                QStringLiteral("липсва поле „Идентификатор:“ под темата (например „Идентификатор: "
                               "CIFRI“): то дава името на конфигурационния файл и на записаните задачи"));
        else if (const QString fault = identifierFault(id); !fault.isEmpty())
            add(top.value(QStringLiteral("Идентификатор")).line, fault);
        version();
        date();

        buildPlan();
        buildTexts();
        buildGlossary();
        buildTasks();
        applyLeftovers();
        buildPictures();
        m_built.lists.insert(QStringLiteral("Plan_Zorvik"), m_planList.file);
        m_built.lists.insert(QStringLiteral("glos_All"), m_terms_.file);
        m_built.lists.insert(QStringLiteral("Wremena"), m_wremena.file);
        m_built.lists.insert(QStringLiteral("Uslowie_L"), m_rows.file);
        m_built.lists.insert(QStringLiteral("Redowe_L"), m_redowe.file);
        m_built.lists.insert(QStringLiteral("Spi_GR"), m_spi.file);
        checkSizes();
    }

    // The version is kept in hundredths: "1.5" pads "5" to "50", giving 150; "1.05" gives 105; "2"
    // gives 200. The largest accepted is 327.67, which is 32767; "328" gives 32800 and is told.
    void version() {
        const Field f = m_topicFields.value(QStringLiteral("Версия"));
        static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})(?:[.,]([0-9]{1,2}))?$"));
        const QRegularExpressionMatch m = form.match(f.value);
        if (f.line == 0) {
            add(m_topicLine, QStringLiteral("липсва поле „Версия:“ под темата (например „Версия: 1.0“)"));
        } else if (!m.hasMatch() ||
                   m.captured(1).toInt() * 100 + m.captured(2).leftJustified(2, u'0').toInt() > 32767) {
            add(f.line,
                QStringLiteral("версията е число с до два знака след точката, до 327.67 (например 1.0 или "
                               "0.96), а не %1")
                    .arg(quoted(f.value)));
        } else {
            m_built.version = m.captured(1).toInt() * 100 + m.captured(2).leftJustified(2, u'0').toInt();
        }
    }

    // The day-first form is tried, then the ISO form. Years under 1000 are told as well as dates
    // neither form accepts.
    void date() {
        const Field f = m_topicFields.value(QStringLiteral("Дата"));
        QDate d = QDate::fromString(f.value, QStringLiteral("d.M.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(f.value, QStringLiteral("yyyy-MM-dd"));
        if (f.line == 0)
            add(m_topicLine, QStringLiteral("липсва поле „Дата:“ под темата (например „Дата: 15.09.2025“)"));
        else if (!d.isValid() || d.year() < 1000)
            add(f.line, QStringLiteral("датата се пише като 15.09.2025 или 2025-09-15, а не %1")
                            .arg(quoted(f.value)));
        else
            m_built.date = d;
    }

    // Plan_Zorvik element 0 takes the topic, then each entry as a three-digit number and a space
    // before its title: entry 12 „Увод“ becomes „012 Увод“. Wremena element 2 and Podtochki each
    // start with a fixed item, the topic's one, followed by one item per entry in plan order.
    // Spi_GR element 3 takes the topic's picture at item 0 and entry k's at item k + 1.
    void buildPlan() {
        m_planList.add(0, m_topic, m_topicLine);
        m_wremena.add(2, QStringLiteral(" Време за разглеждане на точка от урока"), m_topicLine);
        m_texts[QStringLiteral("Podtochki")] << m_topicNote;
        use(m_topicFields, QStringLiteral("Картина"), QStringLiteral("Spi_GR"), 3, 0);
        for (size_t k = 0; k < m_plan.size(); ++k) {
            const Entry &e = m_plan[k];
            // A title that is too short is told but still listed, so later items keep their
            // positions.
            if (e.title.size() < 3)
                add(e.line, QStringLiteral("заглавието на точка %1 е %2: трябва да е поне 3 знака")
                                .arg(k + 1)
                                .arg(quoted(e.title)));
            m_planList.add(0, QStringLiteral("%1 ").arg(k + 1, 3, 10, QLatin1Char('0')) + e.title, e.line);
            const std::optional<qint64> t = timeField(e.fields, QStringLiteral("Време"), e.line,
                                                      QStringLiteral("Точка %1").arg(quoted(e.title)));
            if (t && *t > kMaxViewingTime)
                add(e.fields.value(QStringLiteral("Време")).line,
                    QStringLiteral("времето за разглеждане е до 24 ч"));
            // A missing or rejected time still adds an empty item, so every entry keeps its place
            // in Wremena element 2.
            m_wremena.add(2, t ? QString::number(*t) : QString(),
                          e.fields.value(QStringLiteral("Време")).line);
            m_texts[QStringLiteral("Podtochki")] << e.text;
            use(e.fields, QStringLiteral("Картина"), QStringLiteral("Spi_GR"), 3, int(k) + 1);
        }
    }

    // Dopyln_M gets 10 texts and Reklama_Par 4, slot 0 left empty and the rest taken by title
    // position; an information or authors' title not given leaves its slot empty. Grafika_W slots:
    // 1 the topic's default picture, 2 the first authors' picture, 3 the information section's
    // picture.
    void buildTexts() {
        QVector<QString> info(10), authors(4);
        for (int k = 1; k <= 9; ++k)
            info[k] = m_information[size_t(k)].text;
        for (int k = 1; k <= 3; ++k)
            authors[k] = m_authors[size_t(k)].text;
        m_texts[QStringLiteral("Dopyln_M")] = info;
        m_texts[QStringLiteral("Reklama_Par")] = authors;
        useW(m_topicFields, QStringLiteral("Картина по подразбиране"), 1);
        useW(m_authors[1].fields, QStringLiteral("Картина"), 2);
        useW(m_informationFields, QStringLiteral("Картина"), 3);
    }

    // Each list starts with a fixed first item, so term i sits at index i + 1 in glos_All element
    // 0, in Glos and as Spi_GR element 0 item i + 1. Empty and repeated terms are told but still
    // listed; seen keeps the latest line, so a third copy names the second one's line.
    void buildGlossary() {
        m_terms_.add(0, QStringLiteral("В с не "), m_topicLine);
        m_texts[QStringLiteral("Glos")] << QString();
        m_spi.add(0, QStringLiteral(" речник"), m_topicLine);
        QHash<QString, int> seen;
        for (size_t i = 0; i < m_terms.size(); ++i) {
            const Entry &e = m_terms[i];
            if (e.title.isEmpty())
                add(e.line, QStringLiteral("терминът е празен: напишете го след „## “"));
            else if (seen.contains(e.title))
                add(e.line, QStringLiteral("терминът %1 вече е даден на ред %2: всеки термин е един път")
                                .arg(quoted(e.title))
                                .arg(seen.value(e.title)));
            seen.insert(e.title, e.line);
            m_terms_.add(0, e.title, e.line);
            m_texts[QStringLiteral("Glos")] << e.text;
            use(e.fields, QStringLiteral("Картина"), QStringLiteral("Spi_GR"), 0, int(i) + 1);
        }
    }

    void buildTasks() {
        // toInt(0) gives 0 when the key is missing or not a number, so std::max below then keeps
        // each condition's own row count.
        const int minimumRows = m_leftovers.value(QStringLiteral("най-малко редове на условие")).toInt(0);
        m_rows.add(0, QString::number(m_tasks.size()), m_planLine);
        m_wremena.add(0, QStringLiteral(" В"), m_planLine);
        m_wremena.add(1, QStringLiteral(" В"), m_planLine);
        m_wremena.add(3, QStringLiteral("      Описание ниво сложност на задачи"), m_planLine);
        m_wremena.add(4, QStringLiteral("0 564"), m_planLine);
        m_wremena.add(5, QStringLiteral("    Описание тип решение  на задачи"), m_planLine);
        m_wremena.add(6, QStringLiteral("0-р"), m_planLine);
        m_redowe.add(0, QStringLiteral("В"), m_planLine);
        m_redowe.add(1, QStringLiteral("В "), m_planLine);
        m_redowe.add(2, QStringLiteral("В "), m_planLine);
        m_spi.add(1, QStringLiteral("задача"), m_planLine);
        m_spi.add(2, m_topicFields.value(QStringLiteral("Идентификатор")).value,
                  m_topicFields.value(QStringLiteral("Идентификатор")).line);
        // Both are sized one past the task count so that task n sits at index n; index 0 stays
        // empty.
        m_built.tests.resize(int(m_tasks.size()) + 1);
        m_built.solutions.resize(int(m_tasks.size()) + 1);
        for (size_t k = 0; k < m_tasks.size(); ++k) {
            const Task &t = m_tasks[k];
            const int n = int(k) + 1;
            const QString whose = QStringLiteral("Задача %1").arg(quoted(t.label));
            if (t.label.isEmpty())
                add(t.line,
                    QStringLiteral("етикетът на задача %1 е празен: напишете го след „## “ (например 01)")
                        .arg(n));
            m_rows.add(0, t.label, t.line);
            // Level and times.
            int level = 1;
            const Field lf = t.fields.value(QStringLiteral("Ниво"));
            if (lf.line == 0)
                add(t.line, QStringLiteral("%1 няма поле „Ниво:“ (1, 2 или 3)").arg(whose));
            else if (lf.value == u"1" || lf.value == u"2" || lf.value == u"3")
                level = lf.value.toInt();
            else
                add(lf.line, QStringLiteral("нивото на задача е 1, 2 или 3, а не %1").arg(quoted(lf.value)));
            const std::optional<qint64> limit = timeField(t.fields, QStringLiteral("Време"), t.line, whose);
            const std::optional<qint64> hint =
                timeField(t.fields, QStringLiteral("Упътване след"), t.line, whose);
            const qint64 most = kMaxTaskTime * levelFactor(level);
            if (limit && *limit == 0)
                add(t.fields.value(QStringLiteral("Време")).line,
                    QStringLiteral("задача с време 0 се отваря като изтекла, с решението: дайте ѝ време"));
            if (limit && *limit > most)
                add(t.fields.value(QStringLiteral("Време")).line,
                    QStringLiteral("времето на задача от ниво %1 е най-много %2")
                        .arg(level)
                        .arg(timeInWords(most)));
            if (hint && *hint > 2 * most)
                add(t.fields.value(QStringLiteral("Упътване след")).line,
                    QStringLiteral("упътването идва най-късно след %1").arg(timeInWords(2 * most)));
            const int lim = t.fields.value(QStringLiteral("Време")).line;
            const int hl = t.fields.value(QStringLiteral("Упътване след")).line;
            // Wremena element 0 gets hintBase only when both times parsed; each item is placed at
            // its field's line, or the task's line when the field is absent.
            m_wremena.add(0, limit && hint ? hintBase(*hint, *limit, level) : QString(), hl ? hl : t.line);
            m_wremena.add(1, limit ? limitBase(*limit, level) : QString(), lim ? lim : t.line);
            m_wremena.add(4, QString::number(level), lf.line ? lf.line : t.line);
            m_wremena.add(6, t.fields.value(QStringLiteral("Вид")).value, t.line);
            // Rows: hint, second hint, condition, solution.
            const bool noSolution = t.fields.contains(QStringLiteral("Решение"));
            if (noSolution && t.fields.value(QStringLiteral("Решение")).value != u"няма")
                add(t.fields.value(QStringLiteral("Решение")).line,
                    QStringLiteral("полето „Решение:“ има само стойност „няма“; решението е подраздел „### "
                                   "Решение“ с блок код"));
            if (!t.hasCondition)
                add(t.line, QStringLiteral("%1 няма условие: напишете го под „### Условие“").arg(whose));
            else if (t.condition.isEmpty())
                add(t.conditionLine, QStringLiteral("условието на задача %1 е празно").arg(quoted(t.label)));
            if (!t.hasSolution && !noSolution)
                add(t.line, QStringLiteral("%1 няма решение: напишете го под „### Решение“ като блок код или "
                                           "напишете под заглавието „Решение: няма“")
                                .arg(whose));
            if (t.hasSolution && noSolution)
                add(t.fields.value(QStringLiteral("Решение")).line,
                    QStringLiteral(
                        "задачата има „Решение: няма“ и подраздел „### Решение“: оставете едното"));
            // Only element 0 exists before the first task, and each task adds one element, so task
            // n gets element n. Its rows are the hint, the second hint, the condition, and then,
            // when there is a solution, empty rows padding the condition to the leftovers' minimum
            // followed by the solution rows.
            const int element = m_rows.file.elements.size();
            m_rows.add(element, t.hint, t.line);
            m_rows.add(element, t.secondHint, t.line);
            for (const QString &row : t.condition)
                m_rows.add(element, row, t.conditionLine);
            // For example, a 4-row condition with a minimum of 6 gains 2 empty rows, and its
            // solution starts at item 8.
            const int conditionRows = std::max(minimumRows, int(t.condition.size()));
            if (!t.solution.isEmpty()) {
                for (int r = int(t.condition.size()); r < conditionRows; ++r)
                    m_rows.add(element, QString(), t.conditionLine);
                for (const QString &row : t.solution)
                    m_rows.add(element, row, t.solutionLine);
            }
            if (m_rows.file.elements[element].size() > limits::kItems)
                add(t.line, QStringLiteral("задачата има %1 реда, а най-много %2")
                                .arg(m_rows.file.elements[element].size())
                                .arg(limits::kItems));
            // The three Redowe_L items match the row layout: item 0 the hint, item 2 the first
            // condition row, and item 2 + conditionRows where the solution rows start when there
            // are any, 8 in the example above.
            m_redowe.add(0, QStringLiteral("0"), t.line);
            m_redowe.add(1, QStringLiteral("2"), t.line);
            m_redowe.add(2, QString::number(2 + conditionRows), t.line);
            // Spi_GR element 1 item n takes the task's picture and element 2 item n the
            // solution's; item 0 of both was set above.
            use(t.fields, QStringLiteral("Картина"), QStringLiteral("Spi_GR"), 1, n);
            use(t.fields, QStringLiteral("Картина към решението"), QStringLiteral("Spi_GR"), 2, n);
            m_built.tests[n] = t.tests;
            // An empty solution block leaves solutions[n] as it was created.
            if (!t.solution.isEmpty())
                m_built.solutions[n] = {joinedLf(t.solution), t.solutionCodeLine};
        }
    }

    // Where a picture field's picture goes: an item of an index list.
    void use(const Fields &f, const QString &name, const QString &list, int element, int item) {
        if (std::optional<PictureRef> ref = pictureField(f, name))
            m_uses.push_back({*ref, list, element, item});
        else
            m_spiPending.push_back({element, item, f.value(name).line});
    }
    // Only a valid picture is kept; otherwise buildPictures gives the slot its default box and
    // colour.
    void useW(const Fields &f, const QString &name, int slot) {
        if (std::optional<PictureRef> ref = pictureField(f, name))
            m_wUses[slot] = *ref;
    }

    // ---- Leftovers ----------------------------------------------------------------------------------------

    void applyLeftovers() {
        const int line = m_leftoversLine;
        static const QRegularExpression element(
            QStringLiteral("^(Wremena|Redowe_L|Spi_GR|Uslowie_L)\\(([0-9])\\)$"));
        for (auto it = m_leftovers.constBegin(); it != m_leftovers.constEnd(); ++it) {
            const QString key = it.key();
            const QJsonValue v = it.value();
            if (key == u"най-малко редове на условие" || key == u"Grafika_G")
                continue; // used where the rows and the pictures are built
            if (key == u"предлагани задачи") {
                if (!v.isString())
                    add(line, QStringLiteral("остатъци, %1: очаква се текст").arg(quoted(key)));
                else
                    m_rows.file.elements[0][0] = v.toString();
                continue;
            }
            static const QRegularExpression label(
                QStringLiteral("^(glos_All|Wremena|Redowe_L|Spi_GR)\\(([0-9])\\)\\(0\\)$"));
            if (const QRegularExpressionMatch m = label.match(key); m.hasMatch()) {
                // A label of the program's own, written otherwise by an older lesson.
                const QString name = m.captured(1);
                const int e = m.captured(2).toInt();
                // Only the element numbers these lists start with are accepted: glos_All 0,
                // Wremena 0 to 6, Redowe_L 0 to 2, Spi_GR 0 and 1.
                ListBuilder *target = name == u"glos_All" && e == 0             ? &m_terms_
                                      : name == u"Wremena" && e <= 6            ? &m_wremena
                                      : name == u"Redowe_L" && e <= 2           ? &m_redowe
                                      : name == u"Spi_GR" && (e == 0 || e == 1) ? &m_spi
                                                                                : nullptr;
                if (!target || !v.isString())
                    add(line, QStringLiteral("остатъци: непознат ключ %1").arg(quoted(key)));
                else
                    target->file.elements[e][0] = v.toString();
                continue;
            }
            if (key == u"Glos(0)" || key == u"Dopyln_M(0)") {
                if (!v.isString()) {
                    add(line, QStringLiteral("остатъци, %1: очаква се текст").arg(quoted(key)));
                    continue;
                }
                // The key's name before '(' is the text list; slot 0 is replaced, converted to
                // CRLF line ends.
                m_texts[key.left(key.indexOf(u'('))][0] = withCrLf(v.toString());
                continue;
            }
            if (key == u"Podtochki" || key == u"Glos") {
                const std::optional<QStringList> items = strings(key, v);
                if (items)
                    for (const QString &s : *items)
                        m_texts[key] << withCrLf(s);
                continue;
            }
            if (key == u"Uslowie_L") {
                if (!v.isArray()) {
                    add(line, QStringLiteral("остатъци, %1: очаква се масив от масиви с текстове")
                                  .arg(quoted(key)));
                    continue;
                }
                const QJsonArray a = v.toArray();
                // The new elements plus those already present may not pass kItems + 1, the limit
                // counting element 0.
                if (a.size() + m_rows.file.elements.size() > limits::kItems + 1) {
                    add(line, QStringLiteral("остатъци, %1: твърде много елементи").arg(quoted(key)));
                    continue;
                }
                for (const QJsonValue &e : a) {
                    const int index = m_rows.file.elements.size();
                    // The add creates the element with its line records and the clear empties it
                    // again, so an inner array that is not text still leaves an empty element in
                    // its place.
                    m_rows.add(index, QString(), line);
                    m_rows.file.elements[index].clear();
                    m_rows.file.itemLines[size_t(index)].clear();
                    if (const std::optional<QStringList> items = strings(key, e))
                        for (const QString &s : *items)
                            m_rows.add(index, s, line);
                }
                continue;
            }
            const QRegularExpressionMatch m = element.match(key);
            ListBuilder *target = nullptr;
            // Only one digit is captured, so e is 0 to 9, or -1 without a match; each name then
            // bounds it to the elements it has.
            const int e = m.hasMatch() ? m.captured(2).toInt() : -1;
            if (m.hasMatch()) {
                const QString name = m.captured(1);
                if (name == u"Wremena" && e <= 6)
                    target = &m_wremena;
                else if (name == u"Redowe_L" && e <= 2)
                    target = &m_redowe;
                else if (name == u"Spi_GR" && e <= 3)
                    target = &m_spi;
                else if (name == u"Uslowie_L" && e == 0)
                    target = &m_rows;
            }
            if (!target) {
                add(line, QStringLiteral("остатъци: непознат ключ %1").arg(quoted(key)));
                continue;
            }
            if (const std::optional<QStringList> items = strings(key, v)) {
                // Spi_GR items are kept aside, since buildPictures adds the picture numbers later
                // and these must follow them.
                if (target == &m_spi) { // after the pictures' own items, which are numbered last
                    m_spiTails[e] = *items;
                    continue;
                }
                // value(e) counts an absent element as empty; the new items and those already
                // there together may not pass kItems.
                if (items->size() + target->file.elements.value(e).size() > limits::kItems) {
                    add(line, QStringLiteral("остатъци, %1: повече от %2 записа")
                                  .arg(quoted(key))
                                  .arg(limits::kItems));
                    continue;
                }
                for (const QString &s : *items)
                    target->add(e, s, line);
            }
        }
    }

    // The whole value is rejected at its first element that is not text, and a list over kItems is
    // rejected whole. Every fault is placed at the leftovers block's line.
    std::optional<QStringList> strings(const QString &key, const QJsonValue &v) {
        if (!v.isArray()) {
            add(m_leftoversLine,
                QStringLiteral("остатъци, %1: очаква се масив от текстове").arg(quoted(key)));
            return std::nullopt;
        }
        QStringList out;
        for (const QJsonValue &s : v.toArray()) {
            if (!s.isString()) {
                add(m_leftoversLine,
                    QStringLiteral("остатъци, %1: очаква се масив от текстове").arg(quoted(key)));
                return std::nullopt;
            }
            out << s.toString();
        }
        if (out.size() > limits::kItems) {
            add(m_leftoversLine,
                QStringLiteral("остатъци, %1: повече от %2 записа").arg(quoted(key)).arg(limits::kItems));
            return std::nullopt;
        }
        return out;
    }

    // Existing CRLFs are first turned into LF so they do not become "\r\r\n": "a\r\nb\nc" gives
    // "a\r\nb\r\nc".
    static QString withCrLf(QString text) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return text;
    }

    // ---- Pictures
    // -------------------------------------------------------------------------------------------

    // The box of a picture in twips: its size as given, or its image's own; nullopt when the image cannot
    // be read (told).
    std::optional<std::pair<int, int>> box(const PictureRef &ref) {
        if (ref.sized)
            return std::make_pair(int(std::lround(ref.width * kTwipsPerPixel)),
                                  int(std::lround(ref.height * kTwipsPerPixel)));
        if (ref.none)
            return std::make_pair(kViewerBox, kViewerBox);
        // Each file is read once. A failure is cached as an invalid size, so an unreadable image
        // is told only at its first reference, and m_badImages keeps it out of imageLines.
        auto known = m_imageSizes.constFind(ref.file);
        if (known == m_imageSizes.constEnd()) {
            QSize size;
            QString why;
            const FileBytes file = m_source.read(ref.file, limits::kImageBytes);
            if (!file.bytes)
                why = file.reason;
            else
                size = imageSize(*file.bytes, &why);
            if (!why.isEmpty()) {
                add(ref.line, QStringLiteral("картината %1: %2").arg(ref.file, why));
                m_badImages.insert(ref.file);
                size = QSize();
            }
            known = m_imageSizes.insert(ref.file, size);
        }
        if (!known->isValid())
            return std::nullopt;
        return std::make_pair(int(known->width() * kTwipsPerPixel), int(known->height() * kTwipsPerPixel));
    }

    // Element 0 of Grafika_G is always the empty viewer box. Pictures are numbered from 1: first
    // those from the leftovers' Grafika_G, in their order, then document pictures by line. An
    // identical file, alt and box reuses a number. Spi_GR items then get those numbers, and the
    // three Grafika_W slots are filled last.
    void buildPictures() {
        QMap<int, PictureSpec> g, w;
        g.insert(0, {kViewerBox, kViewerBox, kButtonFace, QString(), QString()});
        struct Known {
            QString file, alt;
            int width, height;
            int number;
        };
        std::vector<Known> known;
        // A no-image element is stored with number -1, so the search below never matches it and
        // each one takes a number of its own. imageLines keeps the first line naming each readable
        // file.
        auto element = [&](const PictureRef &ref, std::pair<int, int> b) {
            const int number = int(known.size()) + 1;
            known.push_back(
                {ref.none ? QString() : ref.file, ref.alt, b.first, b.second, ref.none ? -1 : number});
            g.insert(number, {double(b.first), double(b.second), kButtonFace, ref.none ? QString() : ref.file,
                              ref.alt});
            m_built.pictureRows.insert(number, ref.line);
            if (!ref.none && !m_built.imageLines.contains(ref.file) && !m_badImages.contains(ref.file))
                m_built.imageLines.insert(ref.file, ref.line);
            return number;
        };
        // The old numbering first, when the lesson keeps one.
        if (m_leftovers.contains(QStringLiteral("Grafika_G"))) {
            // A leftover string that does not parse, or whose image cannot be read, takes no
            // number, and every later picture moves down by one.
            if (const auto items =
                    strings(QStringLiteral("Grafika_G"), m_leftovers.value(QStringLiteral("Grafika_G"))))
                for (const QString &s : *items)
                    if (const std::optional<PictureRef> ref = pictureRef(s, m_leftoversLine))
                        if (const auto b = box(*ref))
                            element(*ref, *b);
        }
        std::sort(m_uses.begin(), m_uses.end(),
                  [](const PictureUse &a, const PictureUse &b) { return a.ref.line < b.ref.line; });
        QHash<std::pair<int, int>, int> numbers; // (element, item) of Spi_GR -> picture number
        for (const PictureUse &u : m_uses) {
            const auto b = box(u.ref);
            if (!b)
                continue;
            int number = 0;
            for (const Known &k : known)
                if (k.number > 0 && k.file == u.ref.file && k.alt == u.ref.alt && k.width == b->first &&
                    k.height == b->second) {
                    number = k.number;
                    break;
                }
            if (number == 0) {
                // The limit counts every numbered element, leftover and no-image ones included.
                if (int(known.size()) >= limits::kPictures) {
                    add(u.ref.line, QStringLiteral("картините са повече от %1").arg(limits::kPictures));
                    continue;
                }
                number = element(u.ref, *b);
            }
            numbers.insert({u.element, u.item}, number);
        }
        // The index lists: a number for every item the document gives, "0" where it gives no picture.
        auto spiItem = [&](int e, int item, int line) {
            while (m_spi.file.elements[e].size() < item)
                m_spi.add(e, QStringLiteral("0"), line);
            m_spi.add(e, QString::number(numbers.value({e, item}, 0)), line);
        };
        std::vector<std::tuple<int, int, int>> items;
        for (const PictureUse &u : m_uses)
            items.emplace_back(u.element, u.item, u.ref.line);
        for (const auto &p : m_spiPending)
            items.emplace_back(p.element, p.item, p.line ? p.line : m_topicLine);
        std::sort(items.begin(), items.end());
        for (const auto &[e, item, line] : items)
            spiItem(e, item, line);
        // Leftover tails of the index lists go after the document's own items.
        for (int e = 0; e < 4; ++e)
            for (const QString &s : m_spiTails.value(e))
                m_spi.add(e, s, m_leftoversLine);
        for (int slot = 1; slot <= 3; ++slot) {
            // Slot 2 defaults to the button face and slots 1 and 3 to green; a slot given a
            // readable picture takes its box and file, with the button face colour.
            PictureSpec spec{kViewerBox, kViewerBox, slot == 2 ? kButtonFace : kGreen, QString(), QString()};
            if (m_wUses.contains(slot)) {
                const PictureRef &ref = m_wUses[slot];
                if (const auto b = box(ref)) {
                    spec = {double(b->first), double(b->second), kButtonFace, ref.file, ref.alt};
                    if (!m_built.imageLines.contains(ref.file) && !m_badImages.contains(ref.file))
                        m_built.imageLines.insert(ref.file, ref.line);
                }
            }
            w.insert(slot, spec);
        }
        m_built.pictures.insert(QStringLiteral("Grafika_G"), g);
        m_built.pictures.insert(QStringLiteral("Grafika_W"), w);
        m_built.texts = m_texts;
    }

    // Text lists are told at the leftovers line, which stays 0 when the document has no leftovers.
    // Each list item too long is told at the line recorded for it.
    void checkSizes() {
        for (auto it = m_built.texts.constBegin(); it != m_built.texts.constEnd(); ++it)
            if (it->size() > limits::kItems + 1)
                add(m_leftoversLine,
                    QStringLiteral("%1 има повече от %2 текста").arg(it.key()).arg(limits::kItems));
        for (auto it = m_built.lists.constBegin(); it != m_built.lists.constEnd(); ++it)
            for (int e = 0; e < it->elements.size(); ++e)
                for (int i = 0; i < it->elements[e].size(); ++i)
                    if (it->elements[e][i].size() > limits::kTextCharacters)
                        add(it->itemLines[size_t(e)][size_t(i)],
                            QStringLiteral("текстът има %1 знака, а най-много %2")
                                .arg(it->elements[e][i].size())
                                .arg(limits::kTextCharacters));
    }

    const LessonSource &m_source;
    Problems &m_problems;
    BuiltLesson &m_built;

    // The document's lines without their line ends; the headings come in document order, code
    // blocks excluded.
    QStringList m_lines;
    std::vector<Heading> m_headings;
    int m_beforeFirst = 0;

    QString m_topic, m_topicNote;
    int m_topicLine = 0, m_planLine = 0, m_leftoversLine = 0;
    Fields m_topicFields, m_informationFields;
    std::vector<Entry> m_plan, m_terms;
    // Ten slots each, filled at the title's position + 1 by namedEntry; a slot whose line is above
    // 0 was given.
    std::array<Entry, 10> m_information, m_authors;
    std::vector<Task> m_tasks;
    QJsonObject m_leftovers;

    ListBuilder m_planList{1, 1}, m_terms_{1, 1}, m_wremena{7, 1}, m_rows{1, 1}, m_redowe{3, 1}, m_spi{4, 1};
    QHash<QString, QVector<QString>> m_texts;
    std::vector<PictureUse> m_uses;
    struct Pending {
        int element, item, line;
    };
    std::vector<Pending> m_spiPending;
    // Spi_GR items from the leftovers by element, added after the picture numbers.
    QHash<int, QStringList> m_spiTails;
    QHash<int, PictureRef> m_wUses;
    // The size of each image file by path, invalid for one that could not be read.
    QHash<QString, QSize> m_imageSizes;
    QSet<QString> m_badImages;
};

} // namespace

// `built` is dereferenced and must not be null. The result is true only when reading and building
// added no problem.
bool buildDocument(const QByteArray &bytes, const LessonSource &source, Problems &problems,
                   BuiltLesson *built) {
    return DocumentReader(source, problems, *built).read(bytes);
}

} // namespace content
