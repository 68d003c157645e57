/*
 * Checks the built-in sample lesson's content and the small lookup helpers. Every test reads
 * through lesson(), so all of them use the same LessonData::sample() object. The texts and list
 * items must convert to Windows-1251 without loss. Pictures from two collections must decode, and
 * a file named twice must give the same cached image. Task 1's solution rows are checked by g++,
 * and term, task-row and picture-number lookups are checked on small item lists.
 */
#include "content/lesson_data.h"
#include "content/lookup.h"
#include "ui/cp1251.h"
#include "ui/items.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Dereferences sample() unchecked, so every test here needs it to return a lesson.
const content::LessonData &lesson() {
    return *content::LessonData::sample();
}
// QVector::value gives an empty list for an element number out of range.
QStringList list(const char *collection, int element) {
    return lesson().lists(QString::fromLatin1(collection)).value(element);
}

// Texts meet files in Windows-1251: every text and item must have a byte of its own for each character.
TEST(SampleLesson, EveryTextEncodesToWindows1251WithoutLoss) {
    for (const char *c : {"Podtochki", "Dopyln_M", "Glos", "Reklama_Par"}) {
        const QVector<QString> texts = lesson().texts(QString::fromLatin1(c));
        for (int i = 0; i < texts.size(); ++i) {
            bool lossless = false;
            // Only the lossless flag matters here; the converted bytes are thrown away.
            ui::toCp1251(texts[i], &lossless);
            EXPECT_TRUE(lossless) << c << "(" << i << ")";
        }
    }
    for (const char *c : {"Plan_Zorvik", "glos_All", "Wremena", "Uslowie_L", "Redowe_L", "Spi_GR"}) {
        const QVector<QStringList> elements = lesson().lists(QString::fromLatin1(c));
        for (int e = 0; e < elements.size(); ++e)
            for (const QString &item : elements[e]) {
                bool lossless = false;
                ui::toCp1251(item, &lossless);
                EXPECT_TRUE(lossless) << c << "(" << e << "): " << item.toStdString();
            }
    }
}

// Every picture the lesson names decodes, and a file that two pictures name is decoded once.
TEST(SampleLesson, EveryPictureDecodesAndAFileNamedTwiceIsDecodedOnce) {
    // The key is rewritten on each sighting, so each later sighting is compared with the one just
    // before it.
    QHash<QString, qint64> decoded; // file, the cache key of its image
    int shared = 0;
    for (const char *collection : {"Grafika_G", "Grafika_W"})
        for (const content::PictureSpec &p : lesson().pictures(QString::fromLatin1(collection))) {
            if (p.image.isEmpty())
                continue;
            const QImage image = lesson().image(p.image);
            ASSERT_FALSE(image.isNull()) << collection << ": " << p.image.toStdString();
            // An equal cacheKey means the same image data came back, not a second decode.
            if (decoded.contains(p.image)) {
                ++shared;
                EXPECT_EQ(image.cacheKey(), decoded[p.image]) << p.image.toStdString();
            }
            decoded[p.image] = image.cacheKey();
        }
    EXPECT_GT(decoded.size(), 10);
    EXPECT_GT(shared, 0) << "the lesson names one file twice";
}

TEST(SampleLesson, TaskOnesSolutionCompiles) {
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "no g++ on this machine: the author's solution of task 1 is not compiled";
    const QStringList rows = list("Uslowie_L", 1);
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("task1.cpp")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    // Only the rows from index 11 on go into the source file.
    source.write(rows.mid(11).join(QLatin1Char('\n')).toUtf8());
    source.close();
    QProcess gpp;
    // -fsyntax-only produces no object file; warnings from -Wall do not change the exit code,
    // errors do.
    gpp.start(compiler, {QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"), source.fileName()});
    ASSERT_TRUE(gpp.waitForFinished(60000));
    EXPECT_EQ(gpp.exitCode(), 0) << gpp.readAllStandardError().toStdString();
}

TEST(Lookup, TermsAndTaskRows) {
    const ui::ItemList terms({"В с не ", "цикъл", "брояч", "цикъл"});
    // "цикъл" stands at 1 and 3 and the expected answer is 3; with a capital letter it is -1, so
    // the match is case-sensitive.
    EXPECT_EQ(content::termIndexFor(terms, QStringLiteral("цикъл")), 3);
    EXPECT_EQ(content::termIndexFor(terms, QStringLiteral("Цикъл")), -1);
    const ui::ItemList first({"В ", "2", "4"}), solution({"В ", "11", "4"});
    // Task 1 reads item 1 of each list: "2" and "11".
    EXPECT_EQ(content::taskRows(first, solution, 1).conditionFirst, 2);
    EXPECT_EQ(content::taskRows(first, solution, 1).solutionFirst, 11);
    const content::TaskRows empty = content::taskRows(first, solution, 2); // equal: an empty condition
    EXPECT_EQ(empty.conditionFirst, empty.solutionFirst);
    const ui::ItemList index({" речник", "0", "", "задача", "12abc", "-3"});
    // " речник", "0", "", "задача" and "-3" all give less than 1, while "12abc" gives 12 from its
    // leading digits.
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_LT(content::pictureNumber(index, i), 1) << i;
    EXPECT_EQ(content::pictureNumber(index, 4), 12);
}

} // namespace
