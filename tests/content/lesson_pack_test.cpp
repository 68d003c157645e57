// The packed lesson that the build compiles in and the program starts from without a check: it holds every
// value of the lesson it was made from, and a damaged pack is refused or reads short, never out of bounds.
#include "content/lesson_data.h"
#include "content/lesson_writer.h"
#include "fixtures.h"
#include "lesson_writer.h"

#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using content::LessonData;
using content::Problems;

void expectSameSummary(const LessonData &a, const LessonData &b) {
    EXPECT_EQ(a.summary().identifier, b.summary().identifier);
    EXPECT_EQ(a.summary().entries, b.summary().entries);
    EXPECT_EQ(a.summary().terms, b.summary().terms);
    EXPECT_EQ(a.summary().tasks, b.summary().tasks);
    EXPECT_EQ(a.summary().pictures, b.summary().pictures);
}

TEST(LessonPack, CompiledInPackIsTheCheckedDocument) {
    const QResource resource(QStringLiteral(":/packed/tarvo.pack"));
    ASSERT_TRUE(resource.isValid()) << "the build compiles the packed sample lesson in";
    const QByteArray pack(reinterpret_cast<const char *>(resource.data()), resource.size());
    const auto packed = LessonData::unpack(pack, content::resourceSource(LessonData::sampleFolder()));
    ASSERT_TRUE(packed);
    Problems problems;
    const auto document = LessonData::loadDocument(content::resourceSource(LessonData::sampleFolder()),
                                                   LessonData::sampleDocument(), &problems, false);
    ASSERT_TRUE(document) << problems.report("tarvo.md").toStdString();
    EXPECT_EQ(content::lessonDifferences(*document, *packed, true), QStringList());
    expectSameSummary(*document, *packed);
    for (int t = 1; t <= document->summary().tasks; ++t)
        EXPECT_EQ(packed->solution(t).code, document->solution(t).code) << t;
    EXPECT_FALSE(packed->solution(1).code.isEmpty());
    EXPECT_EQ(packed->versionHundredths(), 96);
    EXPECT_EQ(packed->date(), QDate(2009, 10, 28));
    // Its pictures are the compiled-in images, decoded when first shown.
    const QString first = packed->pictures(QStringLiteral("Grafika_G")).value(1).image;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(packed->decodedImages(), 0);
    EXPECT_FALSE(packed->image(first).isNull());
}

// A pack holds what the lesson holds, whatever it unpacked already: packing an unpacked lesson again, with
// some collections read and others not, gives the same bytes.
TEST(LessonPack, RoundTripsEveryLessonValue) {
    QTemporaryDir dir;
    testing_support::writeLesson(dir.filePath(QStringLiteral("folder")),
                                 {3, 5, 4, 3, 0, QStringLiteral("MALAK")});
    const QByteArray lessons[] = {QByteArray(ZORVIK_SOURCE_DIR "/lessons/broyach"),
                                  QFile::encodeName(dir.filePath(QStringLiteral("folder")))};
    for (const QByteArray &path : lessons) {
        SCOPED_TRACE(path.toStdString());
        Problems problems;
        const auto lesson = LessonData::loadPath(path, &problems);
        ASSERT_TRUE(lesson) << problems.report(path).toStdString();
        const QByteArray pack = lesson->pack();
        const auto packed = LessonData::unpack(pack, content::folderSource(path));
        ASSERT_TRUE(packed);
        (void)packed->lists(QStringLiteral("Uslowie_L"));
        (void)packed->tests(1);
        EXPECT_EQ(packed->pack(), pack);
        EXPECT_EQ(content::lessonDifferences(*lesson, *packed, true), QStringList());
        expectSameSummary(*lesson, *packed);
        for (int t = 1; t <= lesson->summary().tasks; ++t) {
            EXPECT_EQ(packed->solution(t).code, lesson->solution(t).code) << t;
            EXPECT_EQ(packed->solution(t).firstLine, lesson->solution(t).firstLine) << t;
        }
        EXPECT_EQ(packed->versionHundredths(), lesson->versionHundredths());
        EXPECT_EQ(packed->date(), lesson->date());
    }
}

// Every read stays inside the pack: a cut pack is refused whole, and a pack with any word overwritten
// reads (under the sanitizers of the suite) without a read past its end or an allocation beyond its size.
TEST(LessonPack, DamagedPackIsRefusedOrReadsWithinItsBytes) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    testing_support::writeLesson(folder, {2, 3, 2, 1, 0, QStringLiteral("MALAK")});
    Problems problems;
    const auto lesson = LessonData::loadPath(QFile::encodeName(folder), &problems);
    ASSERT_TRUE(lesson);
    const QByteArray pack = lesson->pack();
    const auto images = content::folderSource(QFile::encodeName(folder));
    for (qsizetype cut = 0; cut < pack.size(); ++cut)
        ASSERT_FALSE(LessonData::unpack(pack.left(cut), images)) << cut;
    QByteArray otherFormat = pack;
    otherFormat[4] = 2;
    EXPECT_FALSE(LessonData::unpack(otherFormat, images));

    const QString names[] = {QStringLiteral("Plan_Zorvik"), QStringLiteral("glos_All"),
                             QStringLiteral("Wremena"),     QStringLiteral("Uslowie_L"),
                             QStringLiteral("Redowe_L"),    QStringLiteral("Spi_GR")};
    for (qsizetype at = 4; at + 4 <= pack.size(); at += 2) {
        QByteArray damaged = pack;
        damaged.replace(at, 4, QByteArray(4, '\xFF'));
        const auto read = LessonData::unpack(damaged, images);
        if (!read)
            continue;
        qsizetype items = 0;
        for (const QString &name : names)
            for (const QStringList &element : read->lists(name))
                items += element.size();
        for (const char *name : {"Podtochki", "Dopyln_M", "Glos", "Reklama_Par"})
            items += read->texts(QString::fromLatin1(name)).size();
        items += read->pictures(QStringLiteral("Grafika_G")).size() + read->tests(1).size();
        ASSERT_LE(items, pack.size()) << at;
    }
}

} // namespace
