#include "content/lesson_data.h"
#include "content/lookup.h"
#include "ui/cp1251.h"
#include "ui/items.h"
#include "ui/numbers.h"

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const content::LessonData &lesson() {
    return *content::LessonData::sample();
}
QStringList list(const char *collection, int element) {
    return lesson().lists(QString::fromLatin1(collection)).value(element);
}
QString text(const char *collection, int element) {
    return lesson().texts(QString::fromLatin1(collection)).value(element);
}

TEST(SampleLesson, CollectionsHaveTheirShape) {
    const struct {
        const char *collection;
        std::vector<int> counts; // items per element
    } lists[] = {
        {"Plan_Zorvik", {4}},       {"glos_All", {26}},           {"Wremena", {40, 40, 24, 1, 26, 1, 26}},
        {"Redowe_L", {40, 40, 40}}, {"Spi_GR", {36, 36, 36, 36}},
    };
    for (const auto &l : lists) {
        const QVector<QStringList> elements = lesson().lists(QString::fromLatin1(l.collection));
        ASSERT_EQ(elements.size(), int(l.counts.size())) << l.collection;
        for (size_t e = 0; e < l.counts.size(); ++e)
            EXPECT_EQ(elements[int(e)].size(), l.counts[e]) << l.collection << "(" << e << ")";
    }
    const QVector<QStringList> tasks = lesson().lists(QStringLiteral("Uslowie_L"));
    ASSERT_EQ(tasks.size(), 36);
    EXPECT_EQ(tasks[0].size(), 26);
    EXPECT_EQ(tasks[1].size(), 37);
    EXPECT_EQ(tasks[2].size(), 6);
    for (int t = 3; t <= 15; ++t) {
        EXPECT_GE(tasks[t].size(), 6) << "task " << t;
        EXPECT_LE(tasks[t].size(), 8) << "task " << t;
    }
    for (int t = 1; t <= 15; ++t)
        EXPECT_TRUE(tasks[t].value(1).isEmpty() && !tasks[t].value(0).isEmpty()) << "task " << t;
    for (int t = 16; t <= 35; ++t)
        EXPECT_TRUE(tasks[t].isEmpty()) << "task " << t;
    EXPECT_EQ(lesson().texts(QStringLiteral("Podtochki")).size(), 24);
    EXPECT_EQ(lesson().texts(QStringLiteral("Dopyln_M")).size(), 10);
    EXPECT_EQ(lesson().texts(QStringLiteral("Glos")).size(), 29);
}

TEST(SampleLesson, QuotedValues) {
    EXPECT_EQ(list("Plan_Zorvik", 0),
              QStringList({"Цикъл с предусловие while", "001 1. Цикли с условия",
                           "002 2. Оператор за цикъл с предусловие while", "003 3. Приложение"}));
    const QStringList terms = list("glos_All", 0);
    EXPECT_EQ(terms[0], QStringLiteral("В с не "));
    for (const char *quoted :
         {"аритметични операции", "цикъл while", "srand, rand - генератор на случайни числа ",
          "алгоритъм на Евклид", "оператор #define"})
        EXPECT_TRUE(terms.contains(QString::fromUtf8(quoted))) << quoted;
    EXPECT_EQ(terms[24], QStringLiteral("алгоритъм на Евклид"));

    const QStringList labels = list("Uslowie_L", 0);
    EXPECT_EQ(labels.mid(0, 7), QStringList({"15", "01 ", "02 ", "03", "04", "05 ", "06"}));
    EXPECT_EQ(labels[25].trimmed(), QStringLiteral("25"));
    for (int t = 1; t <= 25; ++t)
        EXPECT_EQ(labels[t].trimmed(), QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(
        list("Uslowie_L", 2),
        QStringList(
            {"Използвайте два вложени цикъла while", "",
             "Имате въведени 3 естествени числа от интервала [10..10000], представляващи знаменатели "
             "на 3 дроби. Да се състави програма, която извежда най-малкия общ знаменател на тези дроби.",
             "Входни данни три естествени числа от интервала [10..10000]. ", "Пример:  30, 45, 225  ",
             "Изход: 15. "}));

    const QVector<QStringList> rows = lesson().lists(QStringLiteral("Redowe_L"));
    EXPECT_EQ(rows[0][0], QStringLiteral("В"));
    EXPECT_EQ(rows[1][0], QStringLiteral("В "));
    EXPECT_EQ(rows[2][0], QStringLiteral("В "));
    for (int t = 1; t <= 39; ++t) {
        EXPECT_EQ(rows[0][t], QStringLiteral("0"));
        EXPECT_EQ(rows[1][t], QStringLiteral("2"));
        EXPECT_EQ(rows[2][t], QStringLiteral("11"));
    }

    const QVector<QStringList> values = lesson().lists(QStringLiteral("Wremena"));
    const struct {
        int element;
        QStringList start;
    } firsts[] = {
        {0, {" В", "5", "86", "87"}},
        {1, {" В", "20", "3000", "3100"}},
        {2, {" Време за разглеждане на точка от урока", "10", "12"}},
        {3, {"      Описание ниво сложност на задачи"}},
        {4, {"0 564", "1", "1", "2", "2", "1"}},
        {5, {"    Описание тип решение  на задачи"}},
        {6, {"0-р", "сумиране", "делимост", "бройни системи", "палиндром"}},
    };
    for (const auto &f : firsts)
        EXPECT_EQ(values[f.element].mid(0, f.start.size()), f.start) << "Wremena(" << f.element << ")";
    EXPECT_EQ(values[1][39], QStringLiteral("10200"));
    EXPECT_EQ(values[2][23], QStringLiteral("54"));
    for (int e : {0, 1, 2}) // monotonic sequences
        for (int i = 2; i < values[e].size(); ++i)
            EXPECT_GE(ui::Val(values[e][i]), ui::Val(values[e][i - 1])) << "Wremena(" << e << ") item " << i;
    for (int t = 1; t <= 25; ++t) {
        const double level = ui::Val(values[4][t]);
        EXPECT_TRUE(level >= 1 && level <= 3) << "level of task " << t;
        EXPECT_FALSE(values[6][t].isEmpty()) << "type of task " << t;
    }
}

TEST(SampleLesson, PictureIndexLists) {
    const QStringList labels = {" речник", "задача", "TARVO", "0"};
    const std::map<int, int> pictures[4] = {{{3, 3},
                                             {4, 1},
                                             {6, 6},
                                             {9, 7},
                                             {14, 2},
                                             {15, 8},
                                             {16, 5},
                                             {20, 15},
                                             {21, 13},
                                             {22, 14},
                                             {23, 4},
                                             {24, 9}},
                                            {{2, 8}, {11, 12}, {16, 4}, {22, 5}, {31, 4}},
                                            {{2, 10}, {11, 12}, {22, 10}, {31, 11}},
                                            {{2, 8}}};
    for (int kind = 0; kind < 4; ++kind) {
        const ui::ItemList index(list("Spi_GR", kind));
        EXPECT_EQ(index.item(0), labels[kind]);
        EXPECT_LT(content::pictureNumber(index, 0), 1);
        for (int i = 1; i < 36; ++i) {
            const auto it = pictures[kind].find(i);
            EXPECT_EQ(content::pictureNumber(index, i), it == pictures[kind].end() ? 0 : it->second)
                << "Spi_GR(" << kind << ") item " << i;
        }
    }
}

TEST(SampleLesson, TextsOfTheirRoles) {
    const QStringList titles = {"1. Цикли с условия", "2. Оператор за цикъл с предусловие while",
                                "3. Приложение"};
    for (int i = 1; i <= 3; ++i) {
        const QString point = text("Podtochki", i);
        EXPECT_TRUE(point.startsWith(QStringLiteral("    ") + titles[i - 1] + QStringLiteral("\r\n"))) << i;
        EXPECT_GT(point.size(), 3500) << "point " << i << " is two to three pages";
        EXPECT_FALSE(point.contains(QRegularExpression(QStringLiteral("[^\r]\n"))))
            << "line breaks are CR LF";
    }
    EXPECT_FALSE(text("Podtochki", 0).isEmpty());
    for (int i = 4; i <= 9; ++i)
        EXPECT_EQ(text("Podtochki", i), QStringLiteral("    \r\n")) << i;
    EXPECT_EQ(text("Podtochki", 10), QString());
    for (int i = 11; i <= 23; ++i)
        EXPECT_EQ(text("Podtochki", i), QStringLiteral("Text1")) << i;
    EXPECT_EQ(text("Dopyln_M", 0), QString());
    for (int i = 1; i <= 9; ++i)
        EXPECT_GT(text("Dopyln_M", i).size(), 100) << "information text " << i;
    for (int i : {0, 26, 27, 28})
        EXPECT_EQ(text("Glos", i), QStringLiteral("Text1\r\n")) << i;
    for (int i = 1; i <= 25; ++i)
        EXPECT_GT(text("Glos", i).size(), 100) << "term " << i;
    EXPECT_TRUE(text("Glos", 7).contains(u'\t') || text("Glos", 8).contains(u'\t'))
        << "tables aligned with tabs";
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(text("Reklama_Par", i).isEmpty()) << i;
}

// Texts meet files in Windows-1251: every text and item must have a byte of its own for each character.
TEST(SampleLesson, EveryTextEncodesToWindows1251WithoutLoss) {
    for (const char *c : {"Podtochki", "Dopyln_M", "Glos", "Reklama_Par"}) {
        const QVector<QString> texts = lesson().texts(QString::fromLatin1(c));
        for (int i = 0; i < texts.size(); ++i) {
            bool lossless = false;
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

TEST(SampleLesson, PicturesHaveTheirFormatsSizesAndBoxes) {
    const struct {
        const char *collection;
        int index;
        const char *format; // "" for no image
        int width, height;
        double boxWidth, boxHeight;
    } cases[] = {
        {"Grafika_G", 0, "", 0, 0, 3495, 3495},          {"Grafika_G", 1, "jpeg", 391, 310, 5925, 4695},
        {"Grafika_G", 2, "jpeg", 262, 262, 3975, 3975},  {"Grafika_G", 3, "jpeg", 606, 168, 9100, 2625},
        {"Grafika_G", 4, "jpeg", 282, 328, 4215, 4935},  {"Grafika_G", 5, "jpeg", 229, 217, 3495, 3255},
        {"Grafika_G", 6, "jpeg", 413, 305, 6255, 4620},  {"Grafika_G", 7, "jpeg", 411, 205, 6200, 3195},
        {"Grafika_G", 8, "jpeg", 296, 305, 4575, 4635},  {"Grafika_G", 9, "jpeg", 364, 370, 5535, 5655},
        {"Grafika_G", 10, "jpeg", 364, 370, 5535, 5655}, {"Grafika_G", 11, "jpeg", 220, 365, 3375, 5535},
        {"Grafika_G", 12, "jpeg", 267, 213, 3975, 3255}, {"Grafika_G", 13, "jpeg", 200, 198, 3015, 3015},
        {"Grafika_G", 14, "jpeg", 180, 222, 2775, 3375}, {"Grafika_G", 15, "bmp", 295, 106, 4455, 1695},
        {"Grafika_G", 16, "", 0, 0, 3495, 3495},         {"Grafika_W", 1, "", 0, 0, 3495, 3495},
        {"Grafika_W", 2, "jpeg", 181, 194, 2775, 2976},  {"Grafika_W", 3, "", 0, 0, 3495, 3495},
    };
    for (const auto &c : cases) {
        const QMap<int, content::PictureSpec> pictures = lesson().pictures(QString::fromLatin1(c.collection));
        ASSERT_TRUE(pictures.contains(c.index)) << c.collection << c.index;
        const content::PictureSpec &p = pictures[c.index];
        EXPECT_EQ(p.width, c.boxWidth) << c.collection << "(" << c.index << ")";
        EXPECT_EQ(p.height, c.boxHeight) << c.collection << "(" << c.index << ")";
        if (!*c.format) {
            EXPECT_TRUE(p.image.isEmpty()) << c.collection << "(" << c.index << ")";
            continue;
        }
        QImageReader reader(QDir(content::LessonData::sampleFolder()).filePath(p.image));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.collection << "(" << c.index << ")";
        const QImage image = lesson().image(p.image); // real decoding
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.collection << "(" << c.index << ")";
    }
    const QMap<int, content::PictureSpec> g = lesson().pictures(QStringLiteral("Grafika_G"));
    EXPECT_EQ(g[10].image, g[9].image);
    EXPECT_EQ(lesson().image(g[10].image).cacheKey(), lesson().image(g[9].image).cacheKey()); // decoded once
    const QMap<int, content::PictureSpec> w = lesson().pictures(QStringLiteral("Grafika_W"));
    EXPECT_EQ(w[1].background, 32768);
    EXPECT_EQ(w[3].background, 32768);

    // The BMP holds 4 bits per pixel: its header says so.
    QFile bmp(QDir(content::LessonData::sampleFolder()).filePath(g[15].image));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray header = bmp.read(30);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    EXPECT_EQ(uchar(header[28]) | uchar(header[29]) << 8, 4);
}

TEST(SampleLesson, TaskOnesSolutionCompiles) {
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (compiler.isEmpty())
        GTEST_SKIP() << "no g++ on this machine: the author's solution of task 1 is not compiled";
    const QStringList rows = list("Uslowie_L", 1);
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("task1.cpp")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(rows.mid(11).join(QLatin1Char('\n')).toUtf8());
    source.close();
    QProcess gpp;
    gpp.start(compiler, {QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"), source.fileName()});
    ASSERT_TRUE(gpp.waitForFinished(60000));
    EXPECT_EQ(gpp.exitCode(), 0) << gpp.readAllStandardError().toStdString();
}

TEST(Lookup, TermsAndTaskRows) {
    const ui::ItemList terms({"В с не ", "цикъл", "брояч", "цикъл"});
    EXPECT_EQ(content::termIndexFor(terms, QStringLiteral("цикъл")), 3);
    EXPECT_EQ(content::termIndexFor(terms, QStringLiteral("Цикъл")), -1);
    const ui::ItemList first({"В ", "2", "4"}), solution({"В ", "11", "4"});
    EXPECT_EQ(content::taskRows(first, solution, 1).conditionFirst, 2);
    EXPECT_EQ(content::taskRows(first, solution, 1).solutionFirst, 11);
    const content::TaskRows empty = content::taskRows(first, solution, 2); // equal: an empty condition
    EXPECT_EQ(empty.conditionFirst, empty.solutionFirst);
    const ui::ItemList index({" речник", "0", "", "задача", "12abc", "-3"});
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_LT(content::pictureNumber(index, i), 1) << i;
    EXPECT_EQ(content::pictureNumber(index, 4), 12);
}

} // namespace
