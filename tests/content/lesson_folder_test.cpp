// The lesson loader on folders: the sample lesson passes, and each fault of a broken folder is named with its
// file, line and reason.
#include "content/lesson_data.h"
#include "content/list_file.h"
#include "fixtures.h"
#include "lesson_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using content::LessonData;
using content::Problems;
using testing_support::writeLessonFile;

// Lists each shown fault as "file:line: reason", one per line, so failures print what the loader
// found.
std::string describe(const Problems &p) {
    std::string out;
    for (const content::Problem &e : p.shown())
        out += (e.file + QLatin1Char(':') + QString::number(e.line) + QStringLiteral(": ") + e.reason + u'\n')
                   .toStdString();
    return out;
}

TEST(LessonFolder, TheSampleLessonInTheFolderFormatPassesEveryCheck) {
    QTemporaryDir dir;
    testing_support::writeSampleFolder(dir.path());
    Problems fromFolder;
    const auto folder = LessonData::loadFolder(QFile::encodeName(dir.path()), &fromFolder);
    ASSERT_TRUE(folder) << describe(fromFolder);
    const content::LessonSummary s = folder->summary();
    EXPECT_EQ(s.identifier, QStringLiteral("TARVO"));
    // All four counts are compared at once, so a failure shows every one of them.
    EXPECT_EQ(std::vector<int>({s.entries, s.terms, s.tasks, s.pictures}), std::vector<int>({3, 25, 25, 15}));
}

// A small complete lesson: two entries, two tasks, two terms, one picture (pictures.tsv: line 3 is Grafika_G
// 1; list files: element e on line e + 2).
class SmallLesson {
public:
    // Writes a whole lesson from a LessonShape. The comma expression only sets four counts in one
    // statement.
    SmallLesson() {
        testing_support::LessonShape shape;
        shape.entries = 2, shape.tasks = 2, shape.terms = 2, shape.pictures = 1;
        shape.identifier = QStringLiteral("MALAK");
        testing_support::writeLesson(m_dir.path(), shape);
    }
    // Names are relative to the lesson folder, as in "lists/Spi_GR.json".
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The byte path that loadFolder takes.
    QByteArray folder() const { return QFile::encodeName(m_dir.path()); }
    void put(const QString &name, const QByteArray &bytes) { writeLessonFile(m_dir.path(), name, bytes); }
    // Each SmallLesson owns its folders, and both are removed together with it.
    QTemporaryDir m_dir;
    // A folder outside the lesson, used as the target of links that must be refused.
    QTemporaryDir m_outside;
};

class BrokenFolder : public ::testing::Test, public SmallLesson {};

// A folder named relative to the current folder stays the lesson's folder when the current folder changes
// (as it does for a start from the desktop menu): its pictures are read from it when first shown.
TEST_F(BrokenFolder, TheUntouchedLessonLoadsAndKeepsItsFolder) {
    Problems p;
    std::shared_ptr<const LessonData> lesson;
    {
        // The lesson is loaded through the relative path "." from inside its folder. The image
        // read below runs after this block, so it shows the folder was fixed at load time.
        testing_support::InFolder in(QFile::encodeName(m_dir.path()));
        ASSERT_TRUE(in.entered());
        lesson = LessonData::loadFolder(".", &p);
    }
    ASSERT_TRUE(lesson) << describe(p);
    EXPECT_EQ(lesson->summary().identifier, QStringLiteral("MALAK"));
    EXPECT_EQ(lesson->decodedImages(), 0); // proven whole, then dropped until shown
    // G001.jpg is decoded on first request, at the 320 × 240 that writeLesson gave it.
    EXPECT_EQ(lesson->image(QStringLiteral("images/G001.jpg")).size(), QSize(320, 240));
}

TEST_F(BrokenFolder, EachFaultIsNamedWithItsFileLineAndReason) {
    // One way to break the lesson and where its fault must be named: a file relative to the
    // lesson, a line (0 for a fault about a whole file or folder) and part of the reason.
    struct Case {
        const char *name;
        std::function<void(SmallLesson &)> breakIt;
        const char *file;
        int line;
        const char *reason; // a part of the reason
        int count;          // faults in all; 0: not counted (a fault that others follow from)
    };
    const Case cases[] = {
        {"a missing list file", [](SmallLesson &b) { QFile::remove(b.path("lists/Redowe_L.json")); },
         "lists/Redowe_L.json", 0, "файлът липсва", 1},
        {"a JSON syntax error",
         [](SmallLesson &b) { b.put("lists/Spi_GR.json", "[\n  [\"a\"],\n  [\"b\" \"c\"]\n]\n"); },
         "lists/Spi_GR.json", 3, "след запис се очаква „,“ или „]“", 1},
        {"an item that is not a text",
         [](SmallLesson &b) { b.put("lists/glos_All.json", "[\n  [\"Речник\", \"термин 1\",\n   2]\n]\n"); },
         "lists/glos_All.json", 3, "записът трябва да е текст в кавички", 1},
        {"a list nested deeper",
         [](SmallLesson &b) { b.put("lists/Plan_Zorvik.json", "[[\"Тема\", [\"001 Точка 1\"]]]"); },
         "lists/Plan_Zorvik.json", 1, "а тук стои списък", 1},
        {"a text in Windows-1251",
         [](SmallLesson &b) {
             b.put("texts/Glos/01.txt", "термин 1\n\xce\xef\xf0\xe5\xe4\xe5\xeb\xe5\xed\xe8\xe5\n");
         },
         "texts/Glos/01.txt", 2, "текстът не е в UTF-8 (байт 0xCE)", 1},
        {"a 2 GB file",
         [](SmallLesson &b) { QFile(b.path("texts/Podtochki/01.txt")).resize(qint64(2) << 30); },
         "texts/Podtochki/01.txt", 0, "файлът е по-голям от 256 KiB", 1},
        {"an image whose header does not decode",
         [](SmallLesson &b) {
             b.put("images/G001.jpg", QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(200, 'x'));
         },
         "pictures.tsv", 3, "images/G001.jpg: заглавната част на изображението JPEG е повредена", 1},
        {"a JPEG cut to a third of its bytes",
         [](SmallLesson &b) {
             // The cut copy keeps a header that decodes, so the fault reported is that the image
             // is incomplete.
             QFile image(b.path("images/G001.jpg"));
             ASSERT_TRUE(image.open(QIODevice::ReadOnly));
             const QByteArray whole = image.readAll();
             image.close();
             b.put("images/G001.jpg", whole.left(whole.size() / 3));
         },
         "pictures.tsv", 3, "images/G001.jpg: изображението е непълно", 1},
        {"a socket in place of a text",
         [](SmallLesson &b) {
             QFile::remove(b.path("texts/Glos/02.txt"));
             // Binding a Unix socket at the path leaves a socket file there after close. The path
             // is first checked to fit in sun_path.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const QByteArray at = QFile::encodeName(b.path("texts/Glos/02.txt"));
             ASSERT_LT(size_t(at.size()), sizeof address.sun_path);
             std::memcpy(address.sun_path, at.constData(), size_t(at.size()));
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
             ::close(s);
         },
         "texts/Glos/02.txt", 0, "това е гнездо (socket), а не файл", 1},
        {"an image file named in Windows-1251",
         [](SmallLesson &b) {
             // A name that is not valid UTF-8, created with open() from raw bytes. The expected
             // file name writes each such byte as \x and two hex digits.
             const QByteArray at = QFile::encodeName(b.path("images/")) + "\xD3\xF0\xEE\xEA.jpg";
             const int fd = ::open(at.constData(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ::close(fd);
         },
         "images/\\xD3\\xF0\\xEE\\xEA.jpg", 0, "изображението не е посочено в pictures.tsv", 1},
        {"an image in another format",
         [](SmallLesson &b) {
             // A PNG signature padded with zeros: a real image type, but not JPEG or BMP.
             b.put("images/G001.jpg", QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, '\0'));
         },
         "pictures.tsv", 3, "images/G001.jpg: не е изображение JPEG или BMP", 1},
        {"a link that points outside the folder",
         [](SmallLesson &b) {
             // The list is moved to the outside folder and a link to it is left in its place, so
             // its content is whole and only the link is at fault.
             QFile::copy(b.path("lists/glos_All.json"), b.m_outside.filePath("glos_All.json"));
             QFile::remove(b.path("lists/glos_All.json"));
             QFile::link(b.m_outside.filePath("glos_All.json"), b.path("lists/glos_All.json"));
         },
         "lists/glos_All.json", 0, "това е връзка, която води извън папката на урока", 1},
        {"a pipe in place of a text",
         [](SmallLesson &b) {
             // A FIFO is left at the text's path.
             QFile::remove(b.path("texts/Glos/02.txt"));
             ::mkfifo(QFile::encodeName(b.path("texts/Glos/02.txt")).constData(), 0644);
         },
         "texts/Glos/02.txt", 0, "това е канал (pipe)", 1},
        {"a folder in place of a list file",
         [](SmallLesson &b) {
             // An empty folder in place of the list file.
             QFile::remove(b.path("lists/Wremena.json"));
             QDir().mkdir(b.path("lists/Wremena.json"));
         },
         "lists/Wremena.json", 0, "това е папка, а не файл", 1},
        {"more plan entries than the player keeps",
         [](SmallLesson &b) {
             // The topic plus 256 entries, coded 001 to 256 with three digits. 256 is one more
             // than the 255 allowed. The count is 0 because other faults follow from this one.
             QStringList plan{QStringLiteral("\"Тема\"")};
             for (int k = 1; k <= 256; ++k)
                 plan << QStringLiteral("\"%1 Точка\"").arg(k, 3, 10, QLatin1Char('0'));
             b.put("lists/Plan_Zorvik.json", ("[\n  [" + plan.join(u',') + "]\n]\n").toUtf8());
         },
         "lists/Plan_Zorvik.json", 2, "планът има 256 записа след темата, а най-много 255", 0},
        {"more items than an element holds",
         [](SmallLesson &b) {
             // 1000 repeated items plus a final one make 1001 items in element 0.
             b.put("lists/glos_All.json", "[[" + QByteArray("\"т\",").repeated(1000) + "\"т\"]]");
         },
         "lists/glos_All.json", 1, "елемент 0 има повече от 1000 записа", 1},
        {"a picture number that names no picture",
         [](SmallLesson &b) {
             b.put("lists/Spi_GR.json", "[\n  [\" речник\", \"1\", \"1\"],\n  [\"задача\", \"1\", \"7\"],\n"
                                        "  [\"MALAK\", \"1\", \"1\"],\n  [\"1\", \"1\", \"1\"]\n]\n");
         },
         "lists/Spi_GR.json", 3, "Spi_GR(1), запис 2: картина 7 няма ред Grafika_G 7 в pictures.tsv", 1},
        {"a picture number that is no number",
         [](SmallLesson &b) {
             b.put("lists/Spi_GR.json", "[\n  [\" речник\", \"1\", \"1\"],\n  [\"задача\", \"1\", \"1\"],\n"
                                        "  [\"MALAK\", \"1\", \"1\"],\n  [\"1\", \"една\", \"1\"]\n]\n");
         },
         "lists/Spi_GR.json", 5, "Spi_GR(3), запис 1: „една“ не е номер на картина", 1},
        {"an identifier that is no file stem",
         [](SmallLesson &b) {
             b.put("lists/Spi_GR.json", "[\n  [\" речник\", \"1\", \"1\"],\n  [\"задача\", \"1\", \"1\"],\n"
                                        "  [\"MA/LAK\", \"1\", \"1\"],\n  [\"1\", \"1\", \"1\"]\n]\n");
         },
         "lists/Spi_GR.json", 4, "съдържа „/“, а този знак не може да стои в име на файл", 1},
        {"an identifier too long for the configuration file",
         [](SmallLesson &b) {
             // MALAKIGOLYAMUROK has 16 characters, one more than the configuration file takes.
             b.put("lists/Spi_GR.json",
                   "[\n  [\" речник\", \"1\", \"1\"],\n  [\"задача\", \"1\", \"1\"],\n"
                   "  [\"MALAKIGOLYAMUROK\", \"1\", \"1\"],\n  [\"1\", \"1\", \"1\"]\n]\n");
         },
         "lists/Spi_GR.json", 4, "има 16 знака, а конфигурационният файл побира най-много 15", 1},
        {"an image file that no row names", [](SmallLesson &b) { b.put("images/extra.jpg", "x"); },
         "images/extra.jpg", 0, "изображението не е посочено в pictures.tsv", 1},
        {"a missing text file", [](SmallLesson &b) { QFile::remove(b.path("texts/Glos/02.txt")); },
         "texts/Glos/02.txt", 0, "файлът липсва: текстът на термин 2", 1},
        {"a text file misnamed", [](SmallLesson &b) { b.put("texts/Dopyln_M/7.txt", "x"); },
         "texts/Dopyln_M/7.txt", 0, "името трябва да е номерът на елемента с поне две цифри", 1},
        {"a time missing for a task",
         [](SmallLesson &b) {
             // Element 1 has its label and a single time: two items where two tasks need three.
             b.put("lists/Wremena.json", "[\n  [\" В\", \"30\", \"30\"],\n  [\" В\", \"300\"],\n"
                                         "  [\"\", \"20\", \"20\"],\n  [\"\"],\n  [\"0\", \"1\", \"2\"],\n"
                                         "  [\"\"],\n  [\"0\", \"а\", \"б\"]\n]\n");
         },
         "lists/Wremena.json", 3, "Wremena(1) има 2 записа, а за 2 задачи са нужни поне 3", 1},
        {"a level outside 1..3",
         [](SmallLesson &b) {
             b.put("lists/Wremena.json", "[\n  [\" В\", \"30\", \"30\"],\n  [\" В\", \"300\", \"300\"],\n"
                                         "  [\"\", \"20\", \"20\"],\n  [\"\"],\n  [\"0\", \"1\", \"4\"],\n"
                                         "  [\"\"],\n  [\"0\", \"а\", \"б\"]\n]\n");
         },
         "lists/Wremena.json", 6, "нивото на задача 2 е „4“, а трябва да е 1, 2 или 3", 1},
        {"a solution before its condition",
         [](SmallLesson &b) {
             b.put("lists/Redowe_L.json",
                   "[\n  [\"В\", \"0\", \"0\"],\n  [\"В \", \"2\", \"5\"],\n  [\"В \", \"4\", \"4\"]\n]\n");
         },
         "lists/Redowe_L.json", 4, "задача 2: решението започва от ред 4, преди условието (ред 5)", 1},
        {"plan entries out of code order",
         [](SmallLesson &b) {
             // Plan codes must rise from each entry to the next. The case below shows that an
             // equal code is refused too.
             b.put("lists/Plan_Zorvik.json",
                   "[\n  [\"Тема\",\n   \"002 Точка 1\",\n   \"001 Точка 2\"]\n]\n");
         },
         "lists/Plan_Zorvik.json", 4, "кодът 001 не е след кода 002 на предходната точка", 1},
        {"a plan code given twice",
         [](SmallLesson &b) {
             b.put("lists/Plan_Zorvik.json",
                   "[\n  [\"Тема\",\n   \"001 Точка 1\",\n   \"001 Точка 2\"]\n]\n");
         },
         "lists/Plan_Zorvik.json", 4, "кодът 001 не е след кода 001 на предходната точка", 1},
        {"a time beyond what the configuration holds",
         [](SmallLesson &b) {
             // 32768 is one past 32767, the largest signed 16-bit value.
             b.put("lists/Wremena.json", "[\n  [\" В\", \"30\", \"30\"],\n  [\" В\", \"300\", \"32768\"],\n"
                                         "  [\"\", \"20\", \"20\"],\n  [\"\"],\n  [\"0\", \"1\", \"2\"],\n"
                                         "  [\"\"],\n  [\"0\", \"а\", \"б\"]\n]\n");
         },
         "lists/Wremena.json", 3, "Wremena(1), запис 2: „32768“ трябва да е число секунди до 32767", 1},
        {"a picture row of five columns",
         [](SmallLesson &b) {
             // Deletes one column from the Grafika_W 2 row.
             QFile f(b.path("pictures.tsv"));
             f.open(QIODevice::ReadOnly);
             QByteArray rows = f.readAll();
             f.close();
             b.put("pictures.tsv", rows.replace("Grafika_W\t2\t3495\t", "Grafika_W\t2\t"));
         },
         "pictures.tsv", 5, "редът има 5 колони, а трябва да са 6", 2}, // and Grafika_W 2 is then missing
        {"a folder that is not there", [](SmallLesson &b) { QDir(b.path(QString())).removeRecursively(); },
         "", 0, "няма такава папка", 1},
    };
    // The cases run in turn inside one test, and SCOPED_TRACE tags each failure with the case's
    // name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh lesson each time, so one case's damage never reaches the next.
        SmallLesson b; // a fresh lesson for each case
        c.breakIt(b);
        Problems p;
        EXPECT_FALSE(LessonData::loadFolder(b.folder(), &p));
        const QString file = QString::fromUtf8(c.file), reason = QString::fromUtf8(c.reason);
        bool named = false;
        // A case passes when any shown fault matches its file and line exactly and contains its
        // reason text. Other faults may come with it.
        for (const content::Problem &e : p.shown())
            named = named || (e.file == file && e.line == c.line && e.reason.contains(reason));
        EXPECT_TRUE(named) << "expected " << c.file << ":" << c.line << ": " << c.reason << "\ngot:\n"
                           << describe(p);
        // A count of 0 skips this check for cases whose fault brings others after it.
        if (c.count > 0)
            EXPECT_EQ(p.count(), c.count) << describe(p);
    }
}

// A JPEG of `side` x `side` pixels: a gradient, so that every part of it differs from every other.
QByteArray gradientJpeg(int side) {
    // Each channel follows position: red follows x, green follows y and blue follows (x + y) mod
    // 256. A crop taken from the wrong place, or a scaled copy, would not match. The image is
    // saved at quality 90.
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x * 255 / side, y * 255 / side, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A picture is decoded at the size its box shows (its top left part, pixel for pixel as the whole image
// has it), and what is decoded is kept within a bound: pictures viewed in turn push the oldest out.
TEST_F(BrokenFolder, PicturesAreDecodedAsShownAndKeptWithinABound) {
    const QByteArray large = gradientJpeg(2048); // 16 MiB decoded
    // Six identical copies under different names, so each one is decoded and held separately.
    for (int n = 1; n <= 6; ++n)
        put(QStringLiteral("big/L%1.jpg").arg(n), large);
    Problems p;
    const auto lesson = LessonData::loadFolder(folder(), &p);
    ASSERT_TRUE(lesson) << describe(p);
    const QImage whole = lesson->image(QStringLiteral("big/L1.jpg"));
    ASSERT_EQ(whole.size(), QSize(2048, 2048));
    // Asking for 300 × 200 must give exactly the top-left 300 × 200 pixels of the whole image,
    // compared after converting both to one format.
    const QImage shown = lesson->image(QStringLiteral("big/L1.jpg"), QSize(300, 200));
    EXPECT_EQ(shown.size(), QSize(300, 200));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              whole.copy(0, 0, 300, 200).convertToFormat(QImage::Format_RGB32));
    // A request wider than the image is clamped to it: 4000 becomes 2048, and the height stays
    // 100.
    EXPECT_EQ(lesson->image(QStringLiteral("big/L1.jpg"), QSize(4000, 100)).size(), QSize(2048, 100));

    // All six images are viewed in turn at full size, each 2048 × 2048 × 4 bytes.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(lesson->image(QStringLiteral("big/L%1.jpg").arg(n)).size(), QSize(2048, 2048));
    // What stays decoded, counted as images held times the bytes of one, must fit within
    // kImageCacheBytes.
    EXPECT_LE(lesson->decodedImages() * whole.sizeInBytes(), LessonData::kImageCacheBytes);
    EXPECT_EQ(lesson->image(QStringLiteral("big/L1.jpg")), whole) << "decoded again when viewed again";
}

// A link that stays inside the lesson is only another name for one of its files.
TEST_F(BrokenFolder, ALinkInsideTheFolderIsRead) {
    // The link's target is relative to the link's own folder, so it resolves to texts/Glos/01.txt
    // inside the lesson.
    QFile::remove(path("texts/Reklama_Par/03.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../Glos/01.txt"), path("texts/Reklama_Par/03.txt")));
    Problems p;
    const auto lesson = LessonData::loadFolder(folder(), &p);
    ASSERT_TRUE(lesson) << describe(p);
    // The text comes through the link as Glos 01's content, with CRLF line ends.
    EXPECT_EQ(lesson->texts(QStringLiteral("Reklama_Par")).value(3),
              QStringLiteral("термин 1\r\nОпределение на термин 1.\r\n"));
}

// Every fault is counted; a screenful is shown word for word, then their number.
TEST_F(BrokenFolder, AScreenfulOfFaultsThenTheirCount) {
    // Element 0 gets 30 items that are not picture numbers, and each gives a fault of its own.
    put("lists/Spi_GR.json",
        "[[\" речник\"" + QByteArray(", \"x\"").repeated(30) + "], [\"задача\"], [\"MALAK\"], [\"0\"]]");
    Problems p;
    // The name is taken relative to the current folder, where no such folder exists.
    ASSERT_FALSE(LessonData::loadFolder("folder-that-is-renamed", &p)); // no such folder: one fault
    // One fault about the folder: its name and reason, then the count line.
    EXPECT_EQ(p.report("урок"), QByteArray("урок: няма такава папка\nОбщо 1 грешка.\n"));

    Problems many;
    ASSERT_FALSE(LessonData::loadFolder(folder(), &many));
    EXPECT_EQ(many.count(), 30);
    // Each fault line starts with the given name, a "/" and the file, as in
    // "урок/lists/Spi_GR.json".
    const QList<QByteArray> lines = many.report("урок").split('\n');
    ASSERT_EQ(lines.size(), 22); // 20 faults, the count, and the empty text after the last line end
    EXPECT_EQ(lines[0], QByteArray("урок/lists/Spi_GR.json:1: Spi_GR(0), запис 1: „x“ не е номер на картина "
                                   "(цяло число; 0 за без картина)"));
    // The last line counts those left out: 30 − 20 = 10.
    EXPECT_EQ(lines[20], QByteArray("... и още 10 грешки, които не са показани; общо 30 грешки."));
}

// Parses one list file within limits given by the caller; the second argument caps the number of
// elements. The good input has three bytes before its "[" and CRLF line ends, and it must still
// parse.
TEST(ListFile, ReadsTheShapeAndNothingElse) {
    content::ListFile f;
    int line = 0;
    QString error;
    ASSERT_TRUE(
        content::parseListFile("\xEF\xBB\xBF[\r\n [\"a\\\"b\\\\\", \"\\u0411\\ud83d\\ude00\\t\"],\n []\n]",
                               10, 10, &f, &line, &error))
        << error.toStdString();
    EXPECT_EQ(f.elements, QVector<QStringList>({{QStringLiteral("a\"b\\"), QStringLiteral("Б😀\t")}, {}}));
    EXPECT_EQ(f.itemLines, std::vector<std::vector<int>>({{2, 2}, {}}));
    EXPECT_EQ(f.elementLines, std::vector<int>({2, 3}));

    // Each bad input, with the line and the part of the reason its failure must report.
    const struct {
        QByteArray bytes;
        int line;
        const char *reason;
    } bad[] = {
        {"", 1, "файлът трябва да започва с „[“: списък от елементи (файлът свършва тук)"},
        {"[[\"a\"],]", 1, "очаква се елемент"},
        {"[[\"a\"]] x", 1, "след последното „]“ има още текст"},
        {"[\n[\"a\n\"]]", 2, "текстът няма затваряща кавичка на своя ред"},
        {"[[\"\\ud83d\"]]", 1, "сурогат без втора половина"},
        {"[[\"\\x\"]]", 1, "непознато съчетание „\\x“"},
        {"[[\"\xC0\xAF\"]]", 1, "текстът не е в UTF-8 (байт 0xC0)"},         // an overlong "/"
        {"[[\"\xED\xA0\x80\"]]", 1, "текстът не е в UTF-8 (байт 0xED)"},     // a surrogate, U+D800
        {"[[\"\xF4\x90\x80\x80\"]]", 1, "текстът не е в UTF-8 (байт 0xF4)"}, // U+110000
        {"[[],[],[]]", 1, "повече от 2 елемента"},
    };
    for (const auto &b : bad) {
        // Here the limits are 2 elements and 10 items, so "[[],[],[]]" fails on its element count
        // alone.
        EXPECT_FALSE(content::parseListFile(b.bytes, 2, 10, &f, &line, &error)) << b.bytes.toStdString();
        EXPECT_EQ(line, b.line) << b.bytes.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.reason))) << error.toStdString();
    }
}

} // namespace
