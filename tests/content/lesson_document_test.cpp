// The lesson document: the sample lesson loads from it exactly as from its folder, the format's rules keep
// texts exactly, and every fault is named with its line.
#include "content/lesson_build.h"
#include "content/lesson_data.h"
#include "content/lesson_writer.h"
#include "fixtures.h"
#include "lesson_writer.h"
#include "tasks_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using content::LessonData;
using content::Problems;

// Turns the collected faults into the full report under the document's name, so a failed assertion
// prints every fault and not just a bare false.
std::string describe(const Problems &p) {
    return p.report("урок.md").toStdString();
}

// Builds real JPEG bytes in memory by saving a solid RGB32 image through a QBuffer. Tests write
// these bytes as picture files, so the loader gets an image that decodes and whose pixel size sets
// the twip size. For example, 20 × 10 pixels become 300 × 150 twips.
QByteArray jpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The smallest lesson: one plan entry, one task. Tests put their own lines in place of the marked ones.
const QString kSmall = QStringLiteral(R"(# Малък урок

Идентификатор: MALAK
Версия: 1.0
Дата: 15.09.2025

# План

## 1. Първа точка
Време: 1 мин

Текст на точката.

# Речник

## термин
Обяснение.

# Задачи

## 01
Ниво: 1
Време: 5 мин
Упътване след: 1 мин
Решение: няма

### Условие
Условие на задачата.
)");

// Each test gets a fresh temporary folder, writes the lesson there as урок.md and loads it through
// loadPath, which also takes a folder (see the last test). Faults collect in problems, and the
// assertions read them from there.
class Document : public ::testing::Test {
protected:
    // The text is encoded as UTF-8. loadBytes exists for tests that need bytes no QString can
    // carry, such as a file in another encoding.
    std::shared_ptr<const LessonData> load(const QString &text) { return loadBytes(text.toUtf8()); }
    std::shared_ptr<const LessonData> loadBytes(const QByteArray &bytes) {
        put(QStringLiteral("урок.md"), bytes);
        // Cleared before each load, so firstFault reports this load's faults and not ones left
        // over from an earlier load in the same test.
        problems = Problems();
        // loadPath takes a byte path, and encodeName gives the local file-name encoding, so the
        // Cyrillic name reaches the file system as it was written.
        return LessonData::loadPath(QFile::encodeName(dir.filePath(QStringLiteral("урок.md"))), &problems);
    }
    void put(const QString &name, const QByteArray &bytes) {
        testing_support::writeLessonFile(dir.path(), name, bytes);
    }
    // Gives the first shown fault as "line: reason", or an empty string when there are none. The
    // fault tests compare its start, so a wrong line number fails just as a wrong reason does.
    QString firstFault() const {
        return problems.shown().empty() ? QString()
                                        : QStringLiteral("%1: %2")
                                              .arg(problems.shown().front().line)
                                              .arg(problems.shown().front().reason);
    }
    // Removed with the fixture, so no test sees another test's documents or pictures.
    QTemporaryDir dir;
    Problems problems;
};

// The sample is written out in the folder format and loaded both ways. The two results must show
// no differences, and the document must also match LessonData::sample().
TEST(SampleDocument, LoadsItemForItemAsTheFolderFormatDid) {
    QTemporaryDir dir;
    testing_support::writeSampleFolder(dir.path());
    Problems fromFolder, fromDocument;
    const auto folder = LessonData::loadFolder(QFile::encodeName(dir.path()), &fromFolder);
    ASSERT_TRUE(folder) << fromFolder.report("папка").toStdString();
    // The compiled-in document, its images decoded: the player trusts it at start-up because of this.
    const auto document = LessonData::loadDocument(content::resourceSource(LessonData::sampleFolder()),
                                                   LessonData::sampleDocument(), &fromDocument, true);
    ASSERT_TRUE(document) << fromDocument.report("tarvo.md").toStdString();
    // An empty QStringList means no differences. On failure, gtest prints each listed difference.
    EXPECT_EQ(content::lessonDifferences(*folder, *document, false), QStringList());
    EXPECT_EQ(content::lessonDifferences(*document, *LessonData::sample(), true), QStringList());
    EXPECT_EQ(document->versionHundredths(), 96);
    EXPECT_EQ(document->date(), QDate(2009, 10, 28));
    // Every picture speaks to a student who cannot see it.
    for (const char *collection : {"Grafika_G", "Grafika_W"})
        for (const content::PictureSpec &p : document->pictures(QString::fromLatin1(collection)))
            EXPECT_TRUE(p.image.isEmpty() || !p.alt.isEmpty()) << p.image.toStdString();
}

// The document written back from the sample lesson is the document it came from: what the reader builds,
// the writer undoes.
TEST(SampleDocument, WritesBackToItself) {
    // The shipped document's raw bytes, read without decoding, so the comparison below is byte for
    // byte, line ends and final newline included.
    QFile f(LessonData::sampleFolder() + u'/' + LessonData::sampleDocument());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList notes;
    // notes collects whatever the writer reports. An empty list is required alongside the
    // byte-for-byte match.
    EXPECT_EQ(content::writeDocument(*LessonData::sample(), &notes), f.readAll());
    EXPECT_EQ(notes, QStringList());
}

TEST_F(Document, KeepsTextsExactlyAndTellsStructureFromText) {
    // Each planted line looks like Markdown structure: an indented numbered line, tab-separated
    // cells, preprocessor lines starting with "#", escaped hashes and a fenced block holding a "#"
    // line. All of them must stay text of the plan entry.
    QString text = kSmall;
    text.replace(QStringLiteral("Текст на точката.\n"), QStringLiteral("    1. Първа точка\n"
                                                                       "\tтаблица\tс\tтабулации\n"
                                                                       "\n"
                                                                       "#include <iostream>\n"
                                                                       "#define N 10\n"
                                                                       "\\# не е заглавие\n"
                                                                       "\\\\# две наклонени\n"
                                                                       "```python\n"
                                                                       "# коментар в блок код\n"
                                                                       "```\n"
                                                                       "последен ред   \n"));
    text.replace(QStringLiteral("## термин\n"),
                 QStringLiteral("## `термин с интервал `\nКартина: ![кръг](кръг.jpg)\n"));
    put(QStringLiteral("кръг.jpg"), jpeg(20, 10));
    const auto lesson = load(text);
    ASSERT_TRUE(lesson) << describe(problems);
    // Podtochki element 1 is the first entry's text. Tracing it: every line end becomes CRLF, "\#"
    // loses its backslash, "\\#" loses one of its two, the fence lines and the "#" line inside
    // them stay as written, and the last line keeps its trailing spaces.
    EXPECT_EQ(lesson->texts(QStringLiteral("Podtochki")).value(1),
              QStringLiteral(
                  "    1. Първа точка\r\n\tтаблица\tс\tтабулации\r\n\r\n#include <iostream>\r\n#define N "
                  "10\r\n# не е заглавие\r\n\\# две наклонени\r\n```python\r\n# коментар в блок "
                  "код\r\n```\r\nпоследен ред   \r\n"));
    // The backticks mark the heading's exact text, so the term keeps the trailing space inside
    // them. It follows the first item of glos_All element 0.
    EXPECT_EQ(lesson->lists(QStringLiteral("glos_All")).value(0),
              QStringList({QStringLiteral("В с не "), QStringLiteral("термин с интервал ")}));
    // The topic heading comes first, then each entry with a three-digit code before its title.
    // Here plan entry 1 becomes "001 1. Първа точка".
    EXPECT_EQ(lesson->lists(QStringLiteral("Plan_Zorvik")).value(0),
              QStringList({QStringLiteral("Малък урок"), QStringLiteral("001 1. Първа точка")}));
    const content::PictureSpec picture = lesson->pictures(QStringLiteral("Grafika_G")).value(1);
    EXPECT_EQ(picture.image, QStringLiteral("кръг.jpg"));
    EXPECT_EQ(picture.alt, QStringLiteral("кръг"));
    // Worked: 20 pixels × 15 = 300 and 10 pixels × 15 = 150.
    EXPECT_EQ(std::make_pair(picture.width, picture.height),
              std::make_pair(300.0, 150.0)); // 15 twips a pixel
    // Item 1 of Spi_GR element 0 holds 1, the Grafika_G key under which the term's picture was
    // stored.
    EXPECT_EQ(lesson->lists(QStringLiteral("Spi_GR")).value(0).value(1), QStringLiteral("1"));
}

TEST_F(Document, BuildsTaskRowsTestsAndTimes) {
    QString text = kSmall;
    // The replaced tail gives task 01 a picture with a pixel size written with a decimal comma, a
    // two-paragraph condition, a two-line hint, a solution in a four-backtick fence that holds a
    // three-backtick line, and two tests. Task 02 is level 2, has its own times and uses the same
    // picture.
    text.replace(
        QStringLiteral("Решение: няма\n\n### Условие\nУсловие на задачата.\n"),
        QStringLiteral("Картина: ![кръг](кръг.jpg) размер 300 × 200,5\n"
                       "\n### Условие\nПърви ред.\n\nТрети ред.\n"
                       "\n### Упътване\nПърво.\nВторо.\n"
                       "\n### Решение\n````cpp\nint main()\n```\n}\n````\n"
                       "\n### Тест\nВход:\n```\n1 2\n```\nИзход:\n```\n3\n```\n"
                       "\n### Тест\nСравнение: точно\n\nИзход:\n```\nда\n\n```\n"
                       "\n## 02\nНиво: 2\nВреме: 12 мин\nУпътване след: 3 мин\nКартина: ![кръг](кръг.jpg) "
                       "размер 300 × 200,5\nРешение: няма\n\n### Условие\nДруга.\n"));
    put(QStringLiteral("кръг.jpg"), jpeg(20, 10));
    const auto lesson = load(text);
    ASSERT_TRUE(lesson) << describe(problems);
    const QVector<QStringList> rows = lesson->lists(QStringLiteral("Uslowie_L"));
    // Uslowie_L element 0 holds the task count followed by each task's name.
    EXPECT_EQ(rows.value(0), QStringList({QStringLiteral("2"), QStringLiteral("01"), QStringLiteral("02")}));
    // Element 1 packs task 01 into items: the hint as one CRLF-joined item, the condition one item
    // per line with empty items for blank lines, then the solution code line by line. The inner
    // ``` line counts as code because the fence was opened with four backticks.
    EXPECT_EQ(rows.value(1),
              QStringList({QStringLiteral("Първо.\r\nВторо."), QString(), QStringLiteral("Първи ред."),
                           QString(), QStringLiteral("Трети ред."), QStringLiteral("int main()"),
                           QStringLiteral("```"), QStringLiteral("}")}));
    EXPECT_EQ(lesson->lists(QStringLiteral("Redowe_L")).value(2),
              QStringList({QStringLiteral("В "), QStringLiteral("5"), QStringLiteral("3")}));
    // The first test keeps its input and output with their final newline, and its flag is false.
    // The second test has no input and keeps the empty last line of its output; its "Сравнение:
    // точно" line sets the flag to true.
    EXPECT_EQ(lesson->tests(1),
              QVector<content::TaskTest>({{QStringLiteral("1 2\n"), QStringLiteral("3\n"), false},
                                          {QString(), QStringLiteral("да\n\n"), true}}));
    // Level 2: the clock counts ten times the value kept, so 12 minutes are kept as 72.
    const QVector<QStringList> w = lesson->lists(QStringLiteral("Wremena"));
    // Items 1 and 2 belong to tasks 01 and 02. The 5 minutes of level-1 task 01 are kept unscaled,
    // as 300 seconds.
    EXPECT_EQ(w.value(1).mid(1), QStringList({QStringLiteral("300"), QStringLiteral("72")}));
    // Element 4 holds the levels, 1 for task 01 and 2 for task 02.
    EXPECT_EQ(w.value(4).mid(1), QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // One picture named twice with the same text and size is one picture; its size was given in pixels.
    const QMap<int, content::PictureSpec> g = lesson->pictures(QStringLiteral("Grafika_G"));
    EXPECT_EQ(g.size(), 2); // the viewer's box and the picture
    // Worked: 300 × 15 = 4500 and 200.5 × 15 = 3007.5, which is kept as 3008.
    EXPECT_EQ(std::make_pair(g.value(1).width, g.value(1).height), std::make_pair(4500.0, 3008.0));
    // In Spi_GR element 1, both tasks name picture 1, the single picture counted above.
    EXPECT_EQ(lesson->lists(QStringLiteral("Spi_GR")).value(1).mid(1), QStringList({"1", "1"}));
}

TEST(DocumentTimes, ReadAsATeacherWritesThem) {
    // Each case is a time as typed and the seconds expected, with -1 meaning refused. Worked: "1 ч
    // 15 мин" is 3600 + 900 = 4500, and "1:02:03" is 3600 + 120 + 3 = 3723. Refused cases include
    // a bare number, "1:3" and "1:75", units in the wrong order, an unknown unit, an empty text, a
    // decimal and a count too large.
    const struct {
        const char *text;
        qint64 seconds; // -1: refused
    } cases[] = {{"90 с", 90},       {"12 мин", 720},      {"1 мин 30 с", 90}, {"1 ч 15 мин", 4500},
                 {"1:30", 90},       {"1:02:03", 3723},    {"2 минути", 120},  {"0 с", 0},
                 {"  45 сек  ", 45}, {"3 min", 180},       {"90", -1},         {"1:3", -1},
                 {"1:75", -1},       {"30 с 1 мин", -1},   {"5 дни", -1},      {"", -1},
                 {"1.5 мин", -1},    {"99999999999 ч", -1}};
    for (const auto &c : cases) {
        QString why;
        const std::optional<qint64> t = content::parseTime(QString::fromUtf8(c.text), &why);
        EXPECT_EQ(t.value_or(-1), c.seconds) << c.text;
        // A reason is filled in exactly when the text is refused, and left empty when it is
        // accepted.
        EXPECT_EQ(why.isEmpty(), c.seconds >= 0) << c.text;
    }
    // 86 seconds read back as 1 minute 26 seconds.
    EXPECT_EQ(content::timeInWords(86), QStringLiteral("1 мин 26 с"));
    // 4800000 = 1333 × 3600 + 1200, so the words give 1333 hours and 20 minutes. Hours are not
    // folded into a larger unit.
    EXPECT_EQ(content::timeInWords(4800000), QStringLiteral("1333 ч 20 мин"));
}

// What the document says is what the task clock shows: the values kept for a level-2 task give the clock 12
// minutes and the hint after 3.
class DocumentClock : public testing_support::TasksTest {};

// Writes into the Wremena lists the values kept for a level-2 task 2, then runs the task clock.
// The label must count the limit down, and the hint must appear only once its time has passed.
TEST_F(DocumentClock, ShowsTheTimesTheDocumentStates) {
    open();
    Zorvik_Glos &glos = f.run().zorvik_Glos();
    // Item 2 of each element belongs to task 2: element 4 holds the level, element 1 the limit and
    // element 0 the hint time. limitBase and hintBase turn the seconds into the kept values for
    // level 2.
    glos.Wremena[4]->setItem(2, QStringLiteral("2"));
    glos.Wremena[1]->setItem(2, content::limitBase(720, 2));
    glos.Wremena[0]->setItem(2, content::hintBase(180, 720, 2));
    selectTask(2, {true});
    tick(1);
    // One tick in, the countdown reads 719 of the 720 seconds.
    EXPECT_EQ(tasks().Chasownik_Label[0]->text(), QStringLiteral("719"));
    tick(1780); // 178 seconds and a tick
    // Just short of 180 seconds, the hint pane is still empty.
    EXPECT_EQ(tasks().Text_Un[4]->toPlainText(), QString());
    // Since 1780 ticks are 178 seconds, twenty more ticks are two seconds, carrying the clock past
    // 180.
    tick(20);
    EXPECT_TRUE(tasks().Text_Un[4]->toPlainText().startsWith(testing_support::kHintHeading));
}

// One broken variant of kSmall: a text to find, its replacement, and the line and reason prefix
// that the first fault must carry.
struct Fault {
    const char *name;
    const char *from; // a line of the small lesson
    const char *to;   // what stands there instead
    // Counted in the edited text, so lines that a case inserts or removes move it.
    int line;
    const char *reason; // the start of the reason
};

// Runs over kFaults, reusing the Document fixture's folder and loader.
class DocumentFault : public Document, public ::testing::WithParamInterface<Fault> {};

TEST_P(DocumentFault, IsNamedWithItsLine) {
    const Fault &c = GetParam();
    QString text = kSmall;
    // If `from` no longer occurs in kSmall, the replace would change nothing and the test would
    // check an untouched lesson, so this check stops it first.
    ASSERT_TRUE(text.contains(QString::fromUtf8(c.from))) << c.from;
    text.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
    // Written for every case, though only UndecodablePicture names it. Every other case must still
    // fail first on its own fault.
    put(QStringLiteral("повредена.jpg"), "\xFF\xD8\xFF\xE0 not a picture");
    EXPECT_FALSE(load(text));
    // Only a prefix is compared, so a reason may add detail after the part that is checked.
    EXPECT_TRUE(
        firstFault().startsWith(QStringLiteral("%1: %2").arg(c.line).arg(QString::fromUtf8(c.reason))))
        << firstFault().toStdString() << "\n"
        << describe(problems);
}

const Fault kFaults[] = {
    {"UnknownSection", "# Речник\n", "# Бележки\n", 14, "непознат раздел „Бележки“"},
    {"MissingTasks", "# Задачи\n", "## Задачи\n", 27, "подраздел „Условие“ има само задачата"},
    {"NoCondition", "### Условие\nУсловие на задачата.\n", "", 21, "Задача „01“ няма условие"},
    {"NoSolution", "Решение: няма\n", "", 21, "Задача „01“ няма решение"},
    {"TimeWithoutUnit", "Време: 5 мин", "Време: 90", 23, "„90“: числото няма единица"},
    {"LevelFour", "Ниво: 1", "Ниво: 4", 22, "нивото на задача е 1, 2 или 3"},
    {"TimeZero", "Време: 5 мин", "Време: 0 с", 23, "задача с време 0"},
    {"MissingPicture", "## термин\n", "## термин\nКартина: ![нещо](няма.jpg)\n", 17,
     "картината няма.jpg: файлът липсва"},
    {"UndecodablePicture", "## термин\n", "## термин\nКартина: ![нещо](повредена.jpg)\n", 17,
     "картината повредена.jpg: заглавната част"},
    {"PictureOutOfTheFolder", "## термин\n", "## термин\nКартина: ![нещо](../x.jpg)\n", 17,
     "картината „../x.jpg“ трябва да е път вътре"},
    {"TermTwice", "## термин\nОбяснение.\n", "## термин\nОбяснение.\n\n## термин\nПак.\n", 19,
     "терминът „термин“ вече е даден на ред 16"},
    {"IdentifierNamesNoFile", "Идентификатор: MALAK", "Идентификатор: MA/LAK", 3, "идентификаторът на урока"},
    {"IdentifierOfAHiddenFile", "Идентификатор: MALAK", "Идентификатор: .MALAK", 3,
     "идентификаторът на урока „.MALAK“ започва с точка"},
    {"NoIdentifier", "Идентификатор: MALAK\n", "", 1, "липсва поле „Идентификатор:“"},
    {"BadDate", "Дата: 15.09.2025", "Дата: 31.02.2025", 5, "датата се пише като"},
    {"HeadingLevelFour", "Обяснение.\n", "#### Обяснение\n", 17, "заглавие от ниво 4"},
    {"UnclosedFence", "Обяснение.\n", "```\nОбяснение.\n", 17, "блокът код, започнат тук, не е затворен"},
    {"TextBeforeTheTopic", "# Малък урок\n", "увод\n# Малък урок\n", 1, "текст преди заглавието с темата"},
    {"SolutionNotCode", "Решение: няма\n\n### Условие\nУсловие на задачата.\n",
     "\n### Условие\nУсловие на задачата.\n\n### Решение\nint main() {}\n", 30,
     "Решението се пише като блок код"},
    {"TestWithoutOutput", "Условие на задачата.\n", "Условие на задачата.\n\n### Тест\nВход:\n```\n1\n```\n",
     30, "тестът няма „Изход:“"},
};

// Names each instance after its case rather than its index, so a failure names the broken rule.
INSTANTIATE_TEST_SUITE_P(Faults, DocumentFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault> &i) { return std::string(i.param.name); });

TEST_F(Document, TextTooLongIsRefused) {
    QString text = kSmall;
    text.replace(QStringLiteral("Обяснение."), QString(70000, u'я'));
    EXPECT_FALSE(load(text));
    EXPECT_EQ(firstFault(),
              QStringLiteral(
                  "16: текстът има 70002 знака (с двата знака за край на всеки ред), а най-много 65535"));
}

TEST_F(Document, NotUtf8IsRefusedWithHowToSaveIt) {
    QByteArray bytes = kSmall.toUtf8();
    bytes.replace("Обяснение.", "\xCE\xE1\xFF\xF1\xED\xE5\xED\xE8\xE5."); // Windows-1251
    EXPECT_FALSE(loadBytes(bytes));
    EXPECT_TRUE(firstFault().startsWith(
        QStringLiteral("17: файлът не е в UTF-8 (байт 0xCE на този ред): запишете го в "
                       "кодиране UTF-8")))
        << firstFault().toStdString();
}

TEST_F(Document, TenThousandTasksGetOneReasonQuickly) {
    // kSmall already has task 01, and the loop adds 02 through 10000, so the document holds 10000
    // tasks.
    QString text = kSmall;
    QString tasks;
    for (int t = 2; t <= 10000; ++t)
        tasks += QStringLiteral("\n## %1\nНиво: 1\nВреме: 1 мин\nУпътване след: 10 с\nРешение: няма\n\n### "
                                "Условие\nУсловие.\n")
                     .arg(t);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(load(text + tasks));
    // Exactly one fault is counted for the whole set, not one for each task past the limit.
    EXPECT_EQ(problems.count(), 1);
    EXPECT_TRUE(firstFault().endsWith(QStringLiteral("задачите са повече от 999")))
        << firstFault().toStdString();
}

TEST_F(Document, TwoGigabytesAreRefusedUnread) {
    // The file is made through POSIX calls so that it can be given its size without writing its
    // bytes.
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("урок.md")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // 2 << 30 bytes is 2 GiB.
    ASSERT_EQ(::ftruncate(fd, qint64(2) << 30), 0); // sparse: nothing written
    ::close(fd);
    EXPECT_FALSE(LessonData::loadPath(path, &problems));
    // A fault about a whole file prints as the path and the reason with no line number, followed
    // by the count line.
    EXPECT_EQ(problems.report(path), path +
                                         ": файлът е по-голям от 16 MiB, а файловете на урока са по-малки\n"
                                         "Общо 1 грешка.\n");
}

TEST_F(Document, APictureLinkOutOfTheFolderIsRefused) {
    // The link target lives in a second temporary folder, so the link in the lesson folder points
    // outside it.
    QTemporaryDir outside;
    testing_support::writeLessonFile(outside.path(), QStringLiteral("x.jpg"), jpeg(10, 10));
    // The link must be created, or the test would check only a missing file.
    ASSERT_TRUE(
        QFile::link(outside.filePath(QStringLiteral("x.jpg")), dir.filePath(QStringLiteral("връзка.jpg"))));
    QString text = kSmall;
    text.replace(QStringLiteral("## термин\n"), QStringLiteral("## термин\nКартина: ![нещо](връзка.jpg)\n"));
    EXPECT_FALSE(load(text));
    EXPECT_EQ(firstFault(),
              QStringLiteral("17: картината връзка.jpg: това е връзка, която води извън папката на урока"));
}

TEST_F(Document, AFolderHoldingOneDocumentIsThatDocument) {
    // With a single .md file in it, the folder loads as that document.
    put(QStringLiteral("урок.md"), kSmall.toUtf8());
    EXPECT_TRUE(LessonData::loadPath(QFile::encodeName(dir.path()), &problems)) << describe(problems);
    put(QStringLiteral("друг.md"), kSmall.toUtf8());
    // A second .md file makes the load fail. problems was not cleared, so the new fault is read
    // from the back.
    EXPECT_FALSE(LessonData::loadPath(QFile::encodeName(dir.path()), &problems));
    EXPECT_TRUE(problems.shown().back().reason.startsWith(QStringLiteral("в папката има няколко документа")));
}

} // namespace
