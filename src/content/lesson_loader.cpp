// The lesson loader: reads every file of a lesson, checks what the player relies on, and reports each fault
// with its file and line. Nothing of a lesson with a fault is kept.
#include "content/lesson_build.h"
#include "content/lesson_data.h"
#include "content/list_file.h"
#include "ui/cp1251.h"
#include "ui/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace content {

namespace {

// One list file that readLists reads from lists/NAME.json. A positive element count is both the
// parser's upper bound and an exact count checked after parsing. Zero lets the list have up to
// limits::kItems elements.
struct ListSpec {
    const char *name;
    int elements; // 0: as many as the lesson needs
};
// Each later check looks its list up by name and indexes fixed elements. That is only in range
// because a list read from files is kept only with exactly this many elements: Wremena up to [6],
// Redowe_L [1] and [2], Spi_GR [0] to [3]. The open list Uslowie_L is kept only when it has at
// least element 0.
const ListSpec kLists[] = {{"Plan_Zorvik", 1}, {"glos_All", 1}, {"Wremena", 7},
                           {"Uslowie_L", 0},   {"Redowe_L", 3}, {"Spi_GR", 4}};

// One folder texts/NAME whose files 00.txt, 01.txt and so on hold one text per element; readTexts
// walks these in order.
struct TextSpec {
    const char *name;
    int first; // the first element that has a file
    int count; // 0: as many as the lesson needs
};
// Podtochki and Glos take their size from the plan and the glossary. Dopyln_M always has the ten
// slots 00..09, all required. Reklama_Par has four slots, and only 01..03 are required, so slot 0
// stays an empty string.
const TextSpec kTexts[] = {{"Podtochki", 0, 0}, {"Dopyln_M", 0, 10}, {"Glos", 0, 0}, {"Reklama_Par", 1, 4}};

// This path is used both to read the list and as the file named in every fault about it, e.g.
// "Wremena" gives "lists/Wremena.json".
QString listFile(const QString &name) {
    return QStringLiteral("lists/%1.json").arg(name);
}

// CR LF pairs are first collapsed to LF so they are not doubled, then every LF is widened. For
// example "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc". A lone CR is left as it is.
QString withCrLf(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// A whole number written plainly: blanks around it, an optional minus, at most nine digits.
std::optional<int> wholeNumber(const QString &text) {
    // The nine-digit cap keeps the value within int range (at most 999999999), so toInt cannot
    // overflow. A plus sign fails the match; " -12 " gives -12.
    static const QRegularExpression form(QStringLiteral("^[ \\t]*(-?[0-9]{1,9})[ \\t]*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// A number of seconds written plainly: digits with an optional decimal point (and, where `signed_`, a
// minus), blanks around.
std::optional<double> seconds(const QString &text, bool signed_ = false) {
    // The whole and fractional parts are each capped at nine digits. "12.5" matches, while "12."
    // and ".5" do not.
    static const QRegularExpression form(QStringLiteral("^[ \\t]*(-?[0-9]{1,9}(\\.[0-9]{1,9})?)[ \\t]*$"));
    // The pattern itself allows a minus, so unsigned callers reject any minus before matching;
    // "-3" fails unless signed_ is set.
    if (!signed_ && text.contains(u'-'))
        return std::nullopt;
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

// Long entries are cut to 40 characters plus an ellipsis, so that one huge item cannot flood a
// message.
QString quoted(const QString &text) {
    return QStringLiteral("„%1“").arg(text.size() > 40 ? text.left(40) + QStringLiteral("…") : text);
}

// Pads to at least two digits: 7 gives "07" and 123 gives "123". readTexts compares file names
// against this to accept only that spelling.
QString twoDigits(int index) {
    return QString::number(index).rightJustified(2, QLatin1Char('0'));
}

// A colour value: red + 256 × green + 65536 × blue, or a system colour (the top bit and an index 0..24).
bool isColour(qint64 value) {
    // The first range is 0..16777215. The second is INT32_MIN..INT32_MIN+24, which is why the
    // caller parses into qint64 and narrows to int32_t only after this check. For example
    // -2147483648 passes and -1 fails.
    return (value >= 0 && value <= 0xFFFFFF) || (value >= INT32_MIN && value <= INT32_MIN + 24);
}

} // namespace

// Returns an empty string for an acceptable identifier, otherwise the message for the first rule
// broken, checked in this order. So an empty identifier reports only that it is empty, and an
// over-long one is not also checked for its characters. checkPictureIndex applies it to item 0 of
// Spi_GR(2).
QString identifierFault(const QString &id) {
    if (id.isEmpty())
        return QStringLiteral("идентификаторът на урока е празен; той дава името на "
                              "конфигурационния файл (ИДЕНТИФИКАТОР.UFG) и на записаните задачи");
    if (id.size() > limits::kIdentifierCharacters)
        return QStringLiteral(
                   "идентификаторът на урока %1 има %2 знака, а конфигурационният файл побира най-много "
                   "%3")
            .arg(quoted(id))
            .arg(id.size())
            .arg(limits::kIdentifierCharacters);
    // Control characters are caught here, so the later space checks only need to look at the plain
    // space character.
    for (const QChar c : id) {
        if (!c.isPrint())
            return QStringLiteral("идентификаторът на урока съдържа управляващ знак");
        if (QStringLiteral("/\\:*?\"<>|").contains(c))
            return QStringLiteral(
                       "идентификаторът на урока %1 съдържа „%2“, а този знак не може да стои в име на "
                       "файл")
                .arg(quoted(id), c);
    }
    // The converted bytes are thrown away; only the lossless flag matters, and it is false when
    // some character has no Windows-1251 form.
    bool lossless = false;
    ui::toCp1251(id, &lossless);
    if (!lossless)
        return QStringLiteral("идентификаторът на урока %1 съдържа знак извън кодовата таблица Windows-1251")
            .arg(quoted(id));
    if (id.startsWith(u' ') || id.endsWith(u' '))
        return QStringLiteral("идентификаторът на урока %1 започва или завършва с интервал").arg(quoted(id));
    if (id.startsWith(u'.'))
        return QStringLiteral("идентификаторът на урока %1 започва с точка").arg(quoted(id));
    return QString();
}

// Loader checks one lesson and, only when no fault was added, copies it into a LessonData. run
// reads lists, pictures and texts from the source; runBuilt takes collections already built from a
// document. Both apply the same checks in the same order. Counters such as m_entries only grow, so
// a Loader is meant for one run.
class Loader {
public:
    // All four are held by reference and must outlive the Loader. data is written only through
    // keep and, for documents, runBuilt.
    Loader(const LessonSource &source, Problems &problems, bool checkImages, LessonData &data)
        : m_source(source), m_problems(problems), m_checkImages(checkImages), m_data(data) {}

    // A lesson document, already built into collections: the same checks, every fault at its document line.
    bool runBuilt(BuiltLesson &built) {
        // Set before any check, so that add drops the file name from every fault in this run.
        m_document = true;
        const int before = m_problems.count();
        // The built lists go straight into m_lists without the element-count checks of readLists;
        // the checks below index them as if those counts held.
        for (auto it = built.lists.constBegin(); it != built.lists.constEnd(); ++it)
            m_lists.insert(it.key(), *it);
        m_texts = built.texts;
        m_pictures = built.pictures;
        m_imageLines = built.imageLines;
        m_pictureRows = built.pictureRows;
        // There is no readPictures step here, so the flag is set by hand. This lets
        // checkPictureIndex test picture numbers against built.pictureRows.
        m_picturesRead = true;
        checkPlan();
        checkTerms();
        checkTasks();
        checkValues();
        checkPictureIndex();
        checkImages();
        // Only faults added during this run decide success; problems already in the collection
        // before the run do not.
        if (m_problems.count() != before)
            return false;
        // keep stores the lists, texts, pictures and summary; tests, solutions, version and date
        // exist only for a document.
        keep();
        m_data.m_tests = built.tests;
        m_data.m_solutions = built.solutions;
        m_data.m_version = built.version;
        m_data.m_date = built.date;
        return true;
    }

    bool run() {
        if (const QString why = m_source.unusable(); !why.isEmpty()) {
            add(QString(), 0, why);
            return false;
        }
        const int before = m_problems.count();
        // The order is needed. checkPlan, checkTerms and checkTasks set m_planItems, m_terms and
        // m_tasks, which checkValues and readTexts size their needs from. readPictures fills
        // m_pictureRows and m_imageLines before checkPictureIndex and checkImages use them.
        readLists();
        checkPlan();
        checkTerms();
        checkTasks();
        checkValues();
        readPictures();
        checkPictureIndex();
        readTexts();
        checkImages();
        if (m_problems.count() != before)
            return false;
        keep();
        return true;
    }

private:
    // A document's faults are all its own: their place is the line alone.
    void add(const QString &file, int line, const QString &reason) {
        m_problems.add(m_document ? QString() : file, line, reason);
    }

    // ---- Lists -----------------------------------------------------------------------------------------

    void readLists() {
        for (const ListSpec &spec : kLists) {
            const QString name = QLatin1String(spec.name);
            const QString path = listFile(name);
            // The read is capped at limits::kListFileBytes. On any failure bytes is empty and
            // reason holds the message.
            const FileBytes file = m_source.read(path, limits::kListFileBytes);
            if (!file.bytes) {
                add(path, 0, file.reason);
                continue;
            }
            ListFile parsed;
            int line = 0;
            QString error;
            // A fixed-count list lets the parser stop at its count; an open list takes up to
            // limits::kItems. limits::kItems also caps the items in each element.
            const int maxElements = spec.elements > 0 ? spec.elements : limits::kItems;
            if (!parseListFile(*file.bytes, maxElements, limits::kItems, &parsed, &line, &error)) {
                add(path, line, error);
                continue;
            }
            if (spec.elements > 0 && parsed.elements.size() != spec.elements) {
                add(path, 1,
                    QStringLiteral("%1 има %2 елемента, а трябва да са точно %3")
                        .arg(name)
                        .arg(parsed.elements.size())
                        .arg(spec.elements));
                continue;
            }
            // This can only be reached by an open list, because a fixed list that passed the
            // exact-count check has at least one element.
            if (parsed.elements.isEmpty()) {
                add(path, 1, QStringLiteral("%1 няма нито един елемент").arg(name));
                continue;
            }
            // An over-long item is reported at its own line, but the list is still kept. The added
            // fault alone makes the run fail.
            for (int e = 0; e < parsed.elements.size(); ++e)
                for (int i = 0; i < parsed.elements[e].size(); ++i)
                    if (parsed.elements[e][i].size() > limits::kTextCharacters)
                        add(path, parsed.itemLines[size_t(e)][size_t(i)],
                            QStringLiteral("%1(%2), запис %3 има %4 знака, а най-много %5")
                                .arg(name)
                                .arg(e)
                                .arg(i)
                                .arg(parsed.elements[e][i].size())
                                .arg(limits::kTextCharacters));
            // Only lists that passed the shape checks are stored, which is what lets the checks
            // index fixed elements without bounds tests.
            m_lists.insert(name, parsed);
        }
    }

    // Returns nullptr when the list was not read or failed its shape; every check returns early in
    // that case.
    const ListFile *list(const char *name) const {
        const auto it = m_lists.constFind(QLatin1String(name));
        return it == m_lists.constEnd() ? nullptr : &*it;
    }
    static int lineOf(const ListFile &f, int element, int item = -1) {
        if (element < 0 || size_t(element) >= f.elementLines.size())
            return 1;
        const std::vector<int> &lines = f.itemLines[size_t(element)];
        return item >= 0 && size_t(item) < lines.size() ? lines[size_t(item)]
                                                        : f.elementLines[size_t(element)];
    }

    // Checks Plan_Zorvik element 0: item 0 is the topic, and later items are entries of the form
    // "NNN title". m_planItems counts all items, topic included, and later sizes Wremena(2) and
    // the Podtochki texts.
    void checkPlan() {
        const ListFile *f = list("Plan_Zorvik");
        if (!f)
            return;
        const QString path = listFile(QStringLiteral("Plan_Zorvik"));
        const QStringList &items = f->elements[0];
        m_planItems = int(items.size());
        if (items.isEmpty()) {
            add(path, lineOf(*f, 0),
                QStringLiteral("планът е празен: запис 0 е темата на урока, а следващите записи са точките"));
            return;
        }
        // The limit counts only the items after the topic.
        if (m_planItems - 1 > limits::kPlanEntries)
            add(path, lineOf(*f, 0),
                QStringLiteral("планът има %1 записа след темата, а най-много %2")
                    .arg(m_planItems - 1)
                    .arg(limits::kPlanEntries));
        // The pattern is three digits and a space, e.g. "001 1. Въведение" gives code "001".
        static const QRegularExpression coded(QStringLiteral("^[0-9]{3} "));
        QString previous;
        for (int i = 1; i < items.size(); ++i) {
            const QString &s = items[i];
            // So "001 ab", at six characters, is neither counted nor checked.
            if (s.size() < 7)
                continue; // not a plan entry: the player skips it
            if (!coded.match(s).hasMatch()) {
                add(path, lineOf(*f, 0, i),
                    QStringLiteral("запис %1 %2 не започва с код от три цифри и интервал (например „001 1. "
                                   "Въведение“)")
                        .arg(i)
                        .arg(quoted(s)));
                continue;
            }
            const QString code = s.left(3);
            // The codes are compared as strings, which matches numeric order for exactly three
            // digits. An equal code is reported too, e.g. "002" after "002".
            if (!previous.isEmpty() && code <= previous)
                add(path, lineOf(*f, 0, i),
                    QStringLiteral("запис %1: кодът %2 не е след кода %3 на предходната точка; точките стоят "
                                   "във възходящ ред на кодовете")
                        .arg(i)
                        .arg(code, previous));
            // Updated even after a fault, so the next entry is compared with this one and not with
            // an older code.
            previous = code;
            // Counts every entry with a valid code, in order or not; the total is kept as
            // summary.entries.
            ++m_entries;
        }
        if (m_entries == 0)
            add(path, lineOf(*f, 0),
                QStringLiteral(
                    "планът няма нито една точка: точка е запис от поне 7 знака (код от три цифри, "
                    "интервал и заглавие)"));
    }

    // In glos_All element 0, item 0 is a caption and the remaining items are terms. The term count
    // later makes readTexts require Glos files 00..m_terms.
    void checkTerms() {
        const ListFile *f = list("glos_All");
        if (!f)
            return;
        const QStringList &items = f->elements[0];
        if (items.isEmpty()) {
            add(listFile(QStringLiteral("glos_All")), lineOf(*f, 0),
                QStringLiteral("речникът е празен: запис 0 е надпис, а следващите записи са термините"));
            return;
        }
        m_terms = int(items.size()) - 1;
        if (m_terms > limits::kTerms)
            add(listFile(QStringLiteral("glos_All")), lineOf(*f, 0),
                QStringLiteral("речникът има %1 термина, а най-много %2").arg(m_terms).arg(limits::kTerms));
    }

    // Uslowie_L element 0 holds the offered count in item 0 and one label per task after it;
    // element t holds task t's rows. Redowe_L elements 1 and 2 give, per task, the first row of
    // its condition and of its solution.
    void checkTasks() {
        const ListFile *f = list("Uslowie_L");
        if (!f)
            return;
        const QString path = listFile(QStringLiteral("Uslowie_L"));
        const QStringList &labels = f->elements[0];
        if (labels.isEmpty()) {
            add(path, lineOf(*f, 0),
                QStringLiteral("Uslowie_L(0) е празен: запис 0 е броят на предлаганите задачи, а следващите "
                               "записи са етикетите на задачите"));
            return;
        }
        // m_tasks also sets how many items checkValues needs in several Wremena elements.
        m_tasks = int(labels.size()) - 1;
        if (m_tasks > limits::kTasks)
            add(path, lineOf(*f, 0),
                QStringLiteral("задачите са %1, а най-много %2").arg(m_tasks).arg(limits::kTasks));
        const std::optional<int> offered = wholeNumber(labels[0]);
        // With 5 labels, "7" is reported, while " 3 " and "0" are accepted.
        if (!offered || *offered < 0 || *offered > m_tasks)
            add(path, lineOf(*f, 0, 0),
                QStringLiteral(
                    "Uslowie_L(0), запис 0: броят на предлаганите задачи %1 трябва да е цяло число от "
                    "0 до %2")
                    .arg(quoted(labels[0]))
                    .arg(m_tasks));
        for (int t = 1; t <= m_tasks; ++t)
            if (labels[t].trimmed().isEmpty())
                add(path, lineOf(*f, 0, t), QStringLiteral("етикетът на задача %1 е празен").arg(t));
        // Element 0 plus one element per task is needed. For example, 4 tasks but only 3 elements
        // reports that the rows reach only task 2.
        if (f->elements.size() < m_tasks + 1)
            add(path, 1,
                QStringLiteral("задачите са %1, а редовете им (елементи 1..%1) стигат само до задача %2")
                    .arg(m_tasks)
                    .arg(f->elements.size() - 1));

        const ListFile *rows = list("Redowe_L");
        if (!rows)
            return;
        const QString rowsPath = listFile(QStringLiteral("Redowe_L"));
        // A kept Redowe_L has exactly three elements, so elements 1 and 2 exist.
        for (int e : {1, 2})
            if (rows->elements[e].size() < m_tasks + 1)
                add(rowsPath, lineOf(*rows, e),
                    QStringLiteral("Redowe_L(%1) има %2 записа, а за %3 задачи са нужни поне %4")
                        .arg(e)
                        .arg(rows->elements[e].size())
                        .arg(m_tasks)
                        .arg(m_tasks + 1));
        const QStringList &first = rows->elements[1], &solution = rows->elements[2];
        for (int e : {1, 2}) {
            const QStringList &items = rows->elements[e];
            for (int t = 1; t < items.size(); ++t) {
                const std::optional<int> row = wholeNumber(items[t]);
                // Rows 0 and 1 are kept for the hints, so a start row must be at least 2. The
                // upper bound is limits::kItems - 1, the largest item index.
                if (!row || *row < 2 || *row >= limits::kItems)
                    add(rowsPath, lineOf(*rows, e, t),
                        QStringLiteral(
                            "Redowe_L(%1), запис %2: %3 не е номер на ред от 2 до %4 (редове 0 и 1 "
                            "са упътванията)")
                            .arg(e)
                            .arg(t)
                            .arg(quoted(items[t]))
                            .arg(limits::kItems - 1));
            }
        }
        // The bounds skip tasks whose Redowe_L items are missing, since the length check above
        // already reported them.
        for (int t = 1; t <= m_tasks && t < first.size() && t < solution.size(); ++t) {
            const std::optional<int> a = wholeNumber(first[t]), b = wholeNumber(solution[t]);
            if (!a || !b || *a < 2 || *b < 2)
                continue; // told above
            // A solution may start on the same row as its condition; only an earlier start is a
            // fault.
            if (*b < *a)
                add(rowsPath, lineOf(*rows, 2, t),
                    QStringLiteral("задача %1: решението започва от ред %2, преди условието (ред %3)")
                        .arg(t)
                        .arg(*b)
                        .arg(*a));
            // Element t is task t's list of rows. For example, with 5 rows (0..4) a condition
            // starting at row 5 is reported at Uslowie_L. An empty element is not checked here.
            if (t < f->elements.size()) {
                const int count = int(f->elements[t].size());
                if (count > 0 && *a >= count)
                    add(path, lineOf(*f, t),
                        QStringLiteral("задача %1: условието започва от ред %2 (Redowe_L(1)), а задачата има "
                                       "само редове 0..%3")
                            .arg(t)
                            .arg(*a)
                            .arg(count - 1));
            }
        }
    }

    // Checks Wremena: elements 0, 1, 4 and 6 need item 0 plus one item per task, and element 2
    // needs one item per plan item. Elements 3 and 5 are not checked here.
    void checkValues() {
        const ListFile *f = list("Wremena");
        if (!f)
            return;
        const QString path = listFile(QStringLiteral("Wremena"));
        struct Need {
            int element;
            int items;
            const char *what;
        };
        // m_planItems includes the topic, so the message shows n.items - 1 plan entries against
        // n.items items needed.
        const Need needs[] = {{0, m_tasks + 1, "задачи"},
                              {1, m_tasks + 1, "задачи"},
                              {2, m_planItems, "записа в плана"},
                              {4, m_tasks + 1, "задачи"},
                              {6, m_tasks + 1, "задачи"}};
        for (const Need &n : needs)
            if (f->elements[n.element].size() < n.items)
                add(path, lineOf(*f, n.element),
                    QStringLiteral("Wremena(%1) има %2 записа, а за %3 %4 са нужни поне %5")
                        .arg(n.element)
                        .arg(f->elements[n.element].size())
                        .arg(n.items - 1)
                        .arg(QString::fromUtf8(n.what))
                        .arg(n.items));
        // Items from 1 in elements 0, 1 and 2 are seconds within the 16-bit signed range; "40000"
        // is rejected. Only element 0 may be negative, so the lower bound matters only there.
        for (int e : {0, 1, 2}) {
            const QStringList &items = f->elements[e];
            for (int i = 1; i < items.size(); ++i) {
                // A hint time may be below 0: the clock of a task above level 1 shows it earlier.
                const std::optional<double> s = seconds(items[i], e == 0);
                if (!s || *s > 32767 || *s < -32768)
                    add(path, lineOf(*f, e, i),
                        QStringLiteral("Wremena(%1), запис %2: %3 трябва да е число секунди до 32767")
                            .arg(e)
                            .arg(i)
                            .arg(quoted(items[i])));
            }
        }
        // Levels must be exactly "1", "2" or "3" after trimming; "01" and "1.0" are rejected.
        const QStringList &levels = f->elements[4];
        for (int i = 1; i < levels.size(); ++i) {
            const QString level = levels[i].trimmed();
            if (level != u"1" && level != u"2" && level != u"3")
                add(path, lineOf(*f, 4, i),
                    QStringLiteral("Wremena(4), запис %1: нивото на задача %1 е %2, а трябва да е 1, 2 или 3")
                        .arg(i)
                        .arg(quoted(levels[i])));
        }
    }

    // ---- Pictures ----------------------------------------------------------------------------------------

    void readPictures() {
        // Each non-blank, non-comment line of pictures.tsv describes one picture row: collection,
        // index, width, height, background, image.
        const QString path = QStringLiteral("pictures.tsv");
        const FileBytes file = m_source.read(path, limits::kTableBytes);
        if (!file.bytes) {
            add(path, 0, file.reason);
            return;
        }
        const QByteArray &bytes = *file.bytes;
        // On a bad byte the whole table is dropped and m_picturesRead stays false, so
        // checkPictureIndex does not report every picture number against an empty table.
        if (const qsizetype bad = invalidUtf8At(bytes.constData(), bytes.size()); bad >= 0) {
            add(path, lineAt(bytes, bad),
                QStringLiteral("текстът не е в UTF-8 (байт 0x%1); запишете файла в кодиране UTF-8")
                    .arg(hexByte(uchar(bytes[bad]))));
            return;
        }
        m_picturesRead = true;
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        QHash<QString, QHash<int, int>> lines; // collection -> index -> line
        const QStringList rows = QString::fromUtf8(bytes).split(u'\n');
        for (int n = 0; n < rows.size(); ++n) {
            const int line = n + 1;
            QString row = rows[n].trimmed();
            // A byte-order mark is stripped only from the first line.
            if (n == 0 && row.startsWith(QChar(0xFEFF)))
                row = row.mid(1).trimmed();
            // Skipped lines still count, because line is taken from the position of the row in the
            // file.
            if (row.isEmpty() || row.startsWith(u'#'))
                continue;
            // Columns are split on runs of blanks so they can be aligned. An image path containing
            // a space therefore makes seven columns.
            const QStringList f = row.split(blanks);
            if (f.size() != 6) {
                add(path, line,
                    QStringLiteral(
                        "редът има %1 колони, а трябва да са 6: колекция, номер, ширина, височина, фон, "
                        "изображение")
                        .arg(f.size()));
                continue;
            }
            const QString &collection = f[0];
            const bool g = collection == u"Grafika_G";
            if (!g && collection != u"Grafika_W") {
                add(path, line,
                    QStringLiteral("непозната колекция %1: редовете са за Grafika_G или Grafika_W")
                        .arg(quoted(collection)));
                continue;
            }
            bool ok = true;
            const std::optional<int> index = wholeNumber(f[1]);
            // Grafika_G takes indices 0..limits::kPictures; Grafika_W takes only 1..3.
            const int lowest = g ? 0 : 1, highest = g ? limits::kPictures : 3;
            if (!index || *index < lowest || *index > highest) {
                add(path, line,
                    QStringLiteral("номерът %1 на %2 трябва да е цяло число от %3 до %4")
                        .arg(quoted(f[1]), collection)
                        .arg(lowest)
                        .arg(highest));
                continue;
            }
            // value() gives 0 for an unseen index, and lines start at 1, so 0 means not yet given.
            if (const int earlier = lines[collection].value(*index); earlier > 0) {
                add(path, line,
                    QStringLiteral("%1 %2 вече е даден на ред %3").arg(collection).arg(*index).arg(earlier));
                continue;
            }
            // The row is recorded before its other fields are checked. A row with a bad width
            // still counts for duplicates, required rows and m_pictureRows, but it does not reach
            // m_pictures.
            lines[collection].insert(*index, line);
            PictureSpec spec;
            const char *const sides[2] = {"ширината", "височината"};
            for (int k = 0; k < 2; ++k) {
                const std::optional<int> side = wholeNumber(f[2 + k]);
                if (!side || *side < 1 || *side > 65535) {
                    add(path, line,
                        QStringLiteral("%1 на полето %2 трябва да е цяло число туипове от 1 до 65535")
                            .arg(QString::fromUtf8(sides[k]), quoted(f[2 + k])));
                    ok = false;
                } else {
                    (k == 0 ? spec.width : spec.height) = *side;
                }
            }
            bool isNumber = false;
            // Parsing into 64 bits lets values outside the 32-bit range be rejected by isColour
            // instead of wrapping.
            const qint64 background = f[4].toLongLong(&isNumber);
            if (!isNumber || !isColour(background)) {
                add(path, line,
                    QStringLiteral(
                        "фонът %1 не е цвят: червено + 256 × зелено + 65536 × синьо (от 0 до 16777215) "
                        "или системен цвят (от -2147483648 до -2147483624)")
                        .arg(quoted(f[4])));
                ok = false;
            } else {
                spec.background = int32_t(background);
            }
            // A "-" means the row has no image.
            if (f[5] != u"-") {
                // cleanPath resolves "." and ".." segments, e.g. "images/../a.jpg" becomes
                // "a.jpg". A cleaned path that still starts with ".." points outside the lesson
                // folder. Backslashes are tested on the raw text.
                const QString image = QDir::cleanPath(f[5]);
                if (f[5].contains(u'\\') || QDir::isAbsolutePath(image) || image == u".." ||
                    image.startsWith(QLatin1String("../"))) {
                    add(path, line,
                        QStringLiteral(
                            "изображението %1 трябва да е път вътре в папката на урока, с „/“ между "
                            "папките (например images/G01.jpg)")
                            .arg(quoted(f[5])));
                    ok = false;
                } else {
                    spec.image = image;
                    // Only the first line naming an image is kept, and checkImages reports that
                    // image's faults there.
                    if (!m_imageLines.contains(image))
                        m_imageLines.insert(image, line);
                }
            }
            if (ok)
                m_pictures[collection].insert(*index, spec);
        }
        // These are the four rows that must exist. They are checked against lines, so a row that
        // is present but has bad fields is not also reported as missing.
        const struct {
            const char *collection;
            int index;
            const char *role;
        } required[] = {{"Grafika_G", 0, "полето на прегледа в пълен размер"},
                        {"Grafika_W", 1, "картината по подразбиране"},
                        {"Grafika_W", 2, "картината на спонсора"},
                        {"Grafika_W", 3, "картината на информацията за урока"}};
        for (const auto &r : required)
            if (!lines.value(QLatin1String(r.collection)).contains(r.index))
                add(path, 0,
                    QStringLiteral("няма ред за %1 %2 (%3)")
                        .arg(QLatin1String(r.collection))
                        .arg(r.index)
                        .arg(QString::fromUtf8(r.role)));
        // Only Grafika_G rows are kept here, including rows whose other fields failed.
        m_pictureRows = lines.value(QStringLiteral("Grafika_G"));
    }

    // Every picture number of the index lists names a Grafika_G row; item 0 of Spi_GR(2) is the lesson's
    // identifier.
    void checkPictureIndex() {
        // Spi_GR has four elements. Item 0 of element 2 is the identifier; the other items of
        // elements 0..2, and every item of element 3, are picture numbers.
        const ListFile *f = list("Spi_GR");
        if (!f)
            return;
        const QString path = listFile(QStringLiteral("Spi_GR"));
        const QStringList &own = f->elements[2];
        if (own.isEmpty())
            add(path, lineOf(*f, 2),
                QStringLiteral("Spi_GR(2) е празен: запис 0 е идентификаторът на урока"));
        else if (const QString fault = identifierFault(own[0]); !fault.isEmpty())
            add(path, lineOf(*f, 2, 0), fault);
        for (int k = 0; k < 4; ++k) {
            const QStringList &items = f->elements[k];
            // Element 3 is checked from item 0. In the others item 0 is skipped, which keeps the
            // identifier in element 2 out of the number check.
            for (int i = k == 3 ? 0 : 1; i < items.size(); ++i) {
                if (items[i].trimmed().isEmpty())
                    continue;
                const std::optional<int> n = wholeNumber(items[i]);
                if (!n) {
                    add(path, lineOf(*f, k, i),
                        QStringLiteral("Spi_GR(%1), запис %2: %3 не е номер на картина (цяло число; 0 за без "
                                       "картина)")
                            .arg(k)
                            .arg(i)
                            .arg(quoted(items[i])));
                } else if (*n >= 1 && m_picturesRead && !m_pictureRows.contains(*n)) {
                    add(path, lineOf(*f, k, i),
                        QStringLiteral(
                            "Spi_GR(%1), запис %2: картина %3 няма ред Grafika_G %3 в pictures.tsv")
                            .arg(k)
                            .arg(i)
                            .arg(*n));
                }
            }
        }
    }

    // Runs only when image checking was asked for. Each image named in pictures.tsv is read and
    // decoded, and a read or decode error is reported at the first table line naming it.
    void checkImages() {
        if (!m_checkImages)
            return;
        for (auto it = m_imageLines.constBegin(); it != m_imageLines.constEnd(); ++it) {
            const FileBytes file = m_source.read(it.key(), limits::kImageBytes);
            QString error = file.reason;
            if (file.bytes)
                decodeImage(*file.bytes, &error, true);
            if (!error.isEmpty())
                add(QStringLiteral("pictures.tsv"), it.value(),
                    QStringLiteral("%1: %2").arg(it.key(), error));
        }
        if (m_document)
            return; // a document's images may be anywhere in its folder, and not all of them need be named
        // The folder format also needs every file in images/ to be named in pictures.tsv as
        // "images/NAME". A missing images folder is not a fault; listing is capped at 4 ×
        // limits::kItems entries.
        const FolderEntries images = m_source.entries(QStringLiteral("images"), 4 * limits::kItems);
        if (!images.missing && !images.reason.isEmpty())
            add(QStringLiteral("images"), 0, images.reason);
        for (const QString &name : images.files) {
            const QString path = QStringLiteral("images/") + name;
            if (!m_imageLines.contains(path))
                add(path, 0,
                    QStringLiteral(
                        "изображението не е посочено в pictures.tsv (всяко изображение на урока има "
                        "свой ред там)"));
        }
    }

    // ---- Texts -------------------------------------------------------------------------------------------

    void readTexts() {
        // The pattern accepts 2 to 4 digits, and the twoDigits comparison below rejects padded
        // forms. So "07.txt" and "123.txt" pass, while "7.txt" and "007.txt" fail.
        static const QRegularExpression elementFile(QStringLiteral("^([0-9]{2,4})\\.txt$"));
        for (const TextSpec &spec : kTexts) {
            const QString name = QLatin1String(spec.name);
            const QString folder = QStringLiteral("texts/") + name;
            // Listing is capped at one entry more than the number of element slots.
            const FolderEntries entries = m_source.entries(folder, limits::kItems + 1);
            // Unlike images/, a missing text folder is a fault.
            if (entries.missing) {
                add(folder, 0, QStringLiteral("папката липсва: всеки текст на %1 е файл в нея").arg(name));
                continue;
            }
            if (!entries.reason.isEmpty()) {
                add(folder, 0, entries.reason);
                continue;
            }
            for (const QString &sub : entries.folders)
                add(folder + u'/' + sub, 0,
                    QStringLiteral("тук се очакват само файлове NN.txt, а това е папка"));
            QMap<int, QString> files;
            for (const QString &file : entries.files) {
                const QRegularExpressionMatch m = elementFile.match(file);
                const int index = m.hasMatch() ? m.captured(1).toInt() : -1;
                // Indices at or above limits::kItems are rejected, so the keys of files stay in
                // 0..limits::kItems - 1.
                if (index < 0 || file != twoDigits(index) + QStringLiteral(".txt") ||
                    index >= limits::kItems) {
                    add(folder + u'/' + file, 0,
                        QStringLiteral(
                            "името трябва да е номерът на елемента с поне две цифри и .txt (например "
                            "07.txt), от 00 до %1")
                            .arg(limits::kItems - 1));
                    continue;
                }
                files.insert(index, file);
            }
            // Podtochki needs one text per plan item, with the topic at 00. Glos needs one per
            // term plus the caption at 00. The others need their fixed count.
            int needed = spec.count;
            QString role;
            if (name == u"Podtochki") {
                needed = m_planItems;
                role = QStringLiteral("текстът на запис %1 от плана");
            } else if (name == u"Glos") {
                needed = m_terms + 1;
                role = QStringLiteral("текстът на термин %1");
            } else {
                role = QStringLiteral("текст %1");
            }
            // The count is the larger of the need and the highest file number plus one, so a gap
            // below an extra file becomes a missing file. For example, Glos with 3 terms needs
            // 00..03; a 05.txt makes the count 6, and 04.txt is reported missing.
            const int count = qMax(needed, files.isEmpty() ? 0 : files.lastKey() + 1);
            // Folders with a fixed count reject any file at or past that count.
            if (spec.count > 0)
                for (auto it = files.begin(); it != files.end(); ++it)
                    if (it.key() >= spec.count)
                        add(folder + u'/' + it.value(), 0,
                            QStringLiteral("%1 има елементи само до %2")
                                .arg(name, twoDigits(spec.count - 1)));
            // The vector is capped at the fixed count where there is one. Slots below spec.first
            // stay empty strings.
            QVector<QString> texts(qMin(count, spec.count > 0 ? spec.count : count));
            for (int e = spec.first; e < texts.size(); ++e) {
                const QString path = folder + u'/' + twoDigits(e) + QStringLiteral(".txt");
                if (!files.contains(e)) {
                    add(path, 0,
                        QStringLiteral("файлът липсва: %1 (всеки елемент от %2 до %3 има свой файл)")
                            .arg(role.arg(e), twoDigits(spec.first), twoDigits(texts.size() - 1)));
                    continue;
                }
                // A text that failed its checks is still stored; the added fault already makes the
                // run fail.
                texts[e] = readText(path);
            }
            m_texts.insert(name, texts);
        }
    }

    // After reporting a read or encoding fault, this returns an empty string.
    QString readText(const QString &path) {
        const FileBytes file = m_source.read(path, limits::kTextFileBytes);
        if (!file.bytes) {
            add(path, 0, file.reason);
            return QString();
        }
        QByteArray bytes = *file.bytes;
        if (const qsizetype bad = invalidUtf8At(bytes.constData(), bytes.size()); bad >= 0) {
            add(path, lineAt(bytes, bad),
                QStringLiteral("текстът не е в UTF-8 (байт 0x%1); запишете файла в кодиране UTF-8")
                    .arg(hexByte(uchar(bytes[bad]))));
            return QString();
        }
        // The byte-order mark is removed before decoding, so it neither counts toward the limit
        // nor reaches the player.
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        const QString text = withCrLf(QString::fromUtf8(bytes));
        // The length is measured after CR LF conversion, so each line break counts as two
        // characters. Three lines of 10 characters thus measure 34.
        if (text.size() > limits::kTextCharacters)
            add(path, 0,
                QStringLiteral("текстът има %1 знака (с CR LF в края на всеки ред), а най-много %2")
                    .arg(text.size())
                    .arg(limits::kTextCharacters));
        return text;
    }

    // ---- The lesson kept ---------------------------------------------------------------------------------

    void keep() {
        // Only the elements of each list are kept; the line numbers are needed only while
        // checking.
        m_data.m_lists.clear();
        for (auto it = m_lists.constBegin(); it != m_lists.constEnd(); ++it)
            m_data.m_lists.insert(it.key(), it->elements);
        m_data.m_texts = m_texts;
        m_data.m_pictures = m_pictures;
        LessonSummary &s = m_data.m_summary;
        // The value() chain yields an empty string if Spi_GR, its element 2 or item 0 is absent,
        // instead of indexing out of range.
        s.identifier = m_lists.value(QStringLiteral("Spi_GR")).elements.value(2).value(0);
        s.entries = m_entries;
        s.terms = m_terms;
        s.tasks = m_tasks;
        const QMap<int, PictureSpec> g = m_pictures.value(QStringLiteral("Grafika_G"));
        // Counts Grafika_G rows from index 1 that have an image, so row 0, the full-size preview
        // field, is never counted. The bool adds 0 or 1.
        for (auto it = g.begin(); it != g.end(); ++it)
            s.pictures += it.key() >= 1 && !it->image.isEmpty();
    }

    const LessonSource &m_source;
    Problems &m_problems;
    const bool m_checkImages;
    LessonData &m_data;

    // Lists by name: in the folder format only those that passed the shape checks, in a document
    // the built ones.
    QHash<QString, ListFile> m_lists;
    // Texts by folder name, indexed by element number.
    QHash<QString, QVector<QString>> m_texts;
    // Collection, then index, then spec; in the folder format only rows without any field fault.
    QHash<QString, QMap<int, PictureSpec>> m_pictures;
    QMap<QString, int> m_imageLines; // image file -> the first line of pictures.tsv that names it
    QHash<int, int> m_pictureRows;   // Grafika_G index -> line
    // True once a picture table exists to look picture numbers up in.
    bool m_picturesRead = false;
    // Set only by runBuilt; it drops file names from faults and skips the unnamed-image check.
    bool m_document = false;
    // These are set by the checks and stay 0 when their list is absent.
    int m_planItems = 0, m_entries = 0, m_terms = 0, m_tasks = 0;
};

// When problems is null, faults go into a local collection that is discarded, and only the nullptr
// result tells of failure. source is dereferenced, so it must not be null.
std::shared_ptr<const LessonData> LessonData::load(std::shared_ptr<const LessonSource> source,
                                                   Problems *problems, bool checkImages) {
    Problems own;
    Problems &p = problems ? *problems : own;
    auto data = std::make_shared<LessonData>();
    data->m_source = source;
    if (!Loader(*source, p, checkImages, *data).run())
        return nullptr;
    return data;
}

// The document path: check that the source is usable, read the named file capped at
// limits::kDocumentBytes, build it into collections, then run the same checks through runBuilt.
// Faults before building carry no file name.
std::shared_ptr<const LessonData> LessonData::loadDocument(std::shared_ptr<const LessonSource> source,
                                                           const QString &name, Problems *problems,
                                                           bool checkImages) {
    Problems own;
    Problems &p = problems ? *problems : own;
    if (const QString why = source->unusable(); !why.isEmpty()) {
        p.add(QString(), 0, why);
        return nullptr;
    }
    const FileBytes file = source->read(name, limits::kDocumentBytes);
    if (!file.bytes) {
        p.add(QString(), 0, file.reason);
        return nullptr;
    }
    BuiltLesson built;
    if (!buildDocument(*file.bytes, *source, p, &built))
        return nullptr;
    auto data = std::make_shared<LessonData>();
    data->m_source = source;
    if (!Loader(*source, p, checkImages, *data).runBuilt(built))
        return nullptr;
    return data;
}

namespace {

// How a path names a lesson: a document (its real folder and name), a folder of the older format, or a
// folder holding one document; `why` when it names none.
struct LessonPlace {
    // True when folder and name give a document; false for the older folder format.
    bool document = false;
    QByteArray folder; // the folder to read from
    QString name;      // the document's name in it
    // When non-empty, the path names no lesson and the other fields are not to be used.
    QString why;
};

// stat separates a missing path (ENOENT, with its own message) from other errors. A non-folder is
// taken as a document at its real location. A folder is the older format when it has lists/;
// otherwise it must hold exactly one readable .md file.
LessonPlace placeOf(const QByteArray &path) {
    LessonPlace place;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        place.why = errno == ENOENT ? QStringLiteral("няма такъв файл или папка")
                                    : ui::reason(errno, ui::Doing::Reading);
        return place;
    }
    const QFileInfo info(QFile::decodeName(path));
    if (!info.isDir()) {
        // A link to a document is the document: its pictures are beside the file it leads to.
        const QFileInfo real(info.canonicalFilePath().isEmpty() ? info.absoluteFilePath()
                                                                : info.canonicalFilePath());
        place.document = true;
        place.folder = QFile::encodeName(real.absolutePath());
        place.name = real.fileName();
        return place;
    }
    place.folder = path;
    const QDir dir(info.filePath());
    if (QFileInfo(dir.filePath(QStringLiteral("lists"))).isDir())
        return place; // the older format
    const QStringList documents =
        dir.entryList({QStringLiteral("*.md")}, QDir::Files | QDir::Readable, QDir::Name);
    if (documents.size() == 1) {
        place.document = true;
        place.name = documents.front();
    } else if (documents.isEmpty()) {
        place.why = QStringLiteral("в папката няма документ на урок (файл .md) и тя не е урок във формата с "
                                   "папки (lists/, texts/, pictures.tsv)");
    } else {
        place.why =
            QStringLiteral("в папката има няколко документа (%1): посочете урока с пътя до един от тях")
                .arg(documents.join(QStringLiteral(", ")));
    }
    return place;
}

} // namespace

QByteArray lessonFile(const QByteArray &path) {
    const LessonPlace place = placeOf(path);
    // Maps a folder holding one document to that document's path, e.g. "lessons/a" or "lessons/a/"
    // holding a.md gives "lessons/a/a.md". Any other path, including one naming no lesson, is
    // returned unchanged.
    if (!place.document || !QFileInfo(QFile::decodeName(path)).isDir())
        return path;
    return (path.endsWith('/') ? path : path + '/') + QFile::encodeName(place.name);
}

// Chooses the loader from placeOf. For a document, place.folder is the real folder of the resolved
// file, so the source reads pictures beside that file.
std::shared_ptr<const LessonData> LessonData::loadPath(const QByteArray &path, Problems *problems,
                                                       bool checkImages) {
    Problems own;
    Problems &p = problems ? *problems : own;
    const LessonPlace place = placeOf(path);
    if (!place.why.isEmpty()) {
        p.add(QString(), 0, place.why);
        return nullptr;
    }
    if (!place.document)
        return load(folderSource(place.folder), &p, checkImages);
    return loadDocument(folderSource(place.folder), place.name, &p, checkImages);
}

} // namespace content
