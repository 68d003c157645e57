/*
 * Writes lesson folders for tests and benchmarks. writeLesson builds each list of the lesson
 * (plan, glossary, times, task conditions, rows, picture numbers) in memory, turns it into a JSON
 * array file under lists/ through listFile, then writes the texts under texts/<collection>/NN.txt
 * and generated JPEGs under images/, with pictures.tsv describing them. writeLessonFile is the one
 * writing path: it makes the parent folders and skips a file it cannot open. writeSampleFolder
 * copies two source trees into the folder through the same function.
 */
#include "lesson_writer.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace testing_support {

namespace {

// Only quotes and backslashes are escaped; every other character, newlines included, is copied as
// it is, e.g. a"b becomes "a\"b".
QString json(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text)
        out += c == u'"' || c == u'\\' ? QStringLiteral("\\") + c : QString(c);
    return out + u'"';
}

// One element to a line, so that element e of a list file stands on line e + 2.
QByteArray listFile(const QVector<QStringList> &elements) {
    // Each element becomes one inner array of quoted items joined by ", ", e.g. {{"a"}, {"b",
    // "c"}} gives "[\n  [\"a\"],\n  [\"b\", \"c\"]\n]\n".
    QStringList lines;
    for (const QStringList &items : elements) {
        QStringList quoted;
        for (const QString &item : items)
            quoted << json(item);
        lines << QStringLiteral("  [") + quoted.join(QStringLiteral(", ")) + u']';
    }
    return (QStringLiteral("[\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n")).toUtf8();
}

// Each n gets its own picture: hue (n * 37) % 360 (n = 10 gives 10), and shapes shifted by n % 50,
// n % 80 and n % 100. If saving fails, the bytes come back empty.
QByteArray jpeg(int n, int width = 320, int height = 240) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 120, 230));
    QPainter p(&image);
    // The drawing stays in 320 x 240 coordinates, so a 4096 x 4096 picture shows the same shapes
    // scaled by 12.8 and about 17.07.
    p.scale(width / 320.0, height / 240.0);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(20 + n % 50, 20, 200, 120 + n % 80);
    p.drawEllipse(QPoint(240, 60 + n % 100), 40, 40);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// 7 gives "07"; wider numbers are not cut, so 123 stays "123".
QString twoDigits(int n) {
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// `path` is relative to `folder`; an existing file is truncated, and a file that cannot be opened
// is skipped without any error.
void writeLessonFile(const QString &folder, const QString &path, const QByteArray &bytes) {
    const QString full = QDir(folder).filePath(path);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Picture numbers cycle from 1: with 100 pictures, item 101 gets picture 1; with no pictures,
// every item gets "0".
void writeLesson(const QString &folder, const LessonShape &s) {
    auto picture = [&](int i) { return QString::number(s.pictures > 0 ? (i - 1) % s.pictures + 1 : 0); };
    // The first item of each list is its heading; the plan's heading takes picture 1.
    QStringList plan{QStringLiteral("Голям урок")}, pictureOfEntry{picture(1)};
    for (int k = 1; k <= s.entries; ++k) {
        // Entry 7 reads "007 Точка 7".
        plan << QStringLiteral("%1 Точка %2").arg(k, 3, 10, QLatin1Char('0')).arg(k);
        pictureOfEntry << picture(k);
    }
    QStringList terms{QStringLiteral("Речник")}, pictureOfTerm{QStringLiteral(" речник")};
    for (int i = 1; i <= s.terms; ++i) {
        terms << QStringLiteral("термин %1").arg(i);
        pictureOfTerm << picture(i);
    }
    // Every task list opens with a heading item; the labels list opens with the task count.
    QStringList labels{QString::number(s.tasks)}, hints{QStringLiteral(" В")}, limits{QStringLiteral(" В")},
        levels{QStringLiteral("0")}, types{QStringLiteral("0")}, hintRows{QStringLiteral("В")},
        firstRows{QStringLiteral("В ")}, solutionRows{QStringLiteral("В ")},
        pictureOfTask{QStringLiteral("задача")}, pictureOfSolution{s.identifier};
    QVector<QStringList> tasks;
    for (int t = 1; t <= s.tasks; ++t) {
        labels << QString::number(t).rightJustified(3, QLatin1Char('0'));
        hints << QStringLiteral("30");
        limits << QStringLiteral("300");
        // Levels run 1, 2, 3, 1, …; task 4 is level 1. Task 7's type is "вид 0".
        levels << QString::number(1 + (t - 1) % 3);
        types << QStringLiteral("вид %1").arg(t % 7);
        hintRows << QStringLiteral("0");
        firstRows << QStringLiteral("2");
        solutionRows << QStringLiteral("4");
        pictureOfTask << picture(t);
        // The solution shows the next picture: with 100 pictures, task 100's solution gets
        // picture(101), which is 1.
        pictureOfSolution << picture(t + 1);
        // Row indexes 0 (hint), 2 (first condition row) and 4 (first solution row) are the values
        // put into hintRows, firstRows and solutionRows.
        tasks << QStringList{QStringLiteral("Упътване към задача %1.").arg(t),
                             QString(),
                             QStringLiteral("Условие на задача %1.").arg(t),
                             QStringLiteral("Второ изречение на условието."),
                             QStringLiteral("int a = %1;").arg(t),
                             QStringLiteral("cout << a;")};
    }
    QStringList viewing{QStringLiteral(" Време за разглеждане на точка от урока")};
    for (int k = 1; k <= s.entries; ++k)
        viewing << QStringLiteral("20");

    writeLessonFile(folder, QStringLiteral("lists/Plan_Zorvik.json"), listFile({plan}));
    writeLessonFile(folder, QStringLiteral("lists/glos_All.json"), listFile({terms}));
    // Element 1 of this file holds the time limits, element 2 the viewing times, one per plan
    // entry.
    writeLessonFile(folder, QStringLiteral("lists/Wremena.json"),
                    listFile({hints,
                              limits,
                              viewing,
                              {QStringLiteral("      Описание ниво сложност на задачи")},
                              levels,
                              {QStringLiteral("    Описание тип решение  на задачи")},
                              types}));
    // Element 0 holds the labels, so task t's rows are element t.
    writeLessonFile(folder, QStringLiteral("lists/Uslowie_L.json"),
                    listFile(QVector<QStringList>{labels} + tasks));
    writeLessonFile(folder, QStringLiteral("lists/Redowe_L.json"),
                    listFile({hintRows, firstRows, solutionRows}));
    writeLessonFile(folder, QStringLiteral("lists/Spi_GR.json"),
                    listFile({pictureOfTerm, pictureOfTask, pictureOfSolution, pictureOfEntry}));

    // Writes texts/<collection>/NN.txt in UTF-8, with NN from twoDigits.
    auto text = [&](const QString &collection, int e, const QString &content) {
        writeLessonFile(folder, QStringLiteral("texts/%1/%2.txt").arg(collection, twoDigits(e)),
                        content.toUtf8());
    };
    // Index 0 of Podtochki holds the author's note; plan entries start at 1.
    text(QStringLiteral("Podtochki"), 0, QStringLiteral("Бележка на автора.\n"));
    for (int k = 1; k <= s.entries; ++k) {
        QString body = QStringLiteral("    %1. Точка %1\n").arg(k);
        // The body grows by whole lines, so it ends at 2000 characters or somewhat more.
        while (body.size() < 2000)
            body +=
                QStringLiteral("Текст на точка %1 от плана, ред след ред, за да е дълъг колкото истински.\n")
                    .arg(k);
        text(QStringLiteral("Podtochki"), k, body);
    }
    // Files 00 to 09 are written; 00 is empty.
    for (int i = 0; i <= 9; ++i)
        text(QStringLiteral("Dopyln_M"), i, i == 0 ? QString() : QStringLiteral("Информация %1.\n").arg(i));
    text(QStringLiteral("Glos"), 0, QString());
    for (int i = 1; i <= s.terms; ++i)
        text(QStringLiteral("Glos"), i, QStringLiteral("термин %1\nОпределение на термин %1.\n").arg(i));
    for (int i = 1; i <= 3; ++i)
        text(QStringLiteral("Reklama_Par"), i, QStringLiteral("Текст %1 на авторите.\n").arg(i));

    // A tab-separated table with a header line; "-" in the image column marks a row without a
    // file.
    QString table = QStringLiteral("# collection\tindex\tbox-width\tbox-height\tbackground\timage\n"
                                   "Grafika_G\t0\t3495\t3495\t-2147483633\t-\n");
    for (int n = 1; n <= s.pictures; ++n) {
        const QString file = QStringLiteral("images/G%1.jpg").arg(n, 3, 10, QLatin1Char('0'));
        const bool large = n <= s.largePictures;
        // Box sizes are 15 times the pixel sizes: 320 gives 4800, 4096 gives 61440.
        const int width = large ? 4096 : 320, height = large ? 4096 : 240;
        table += QStringLiteral("Grafika_G\t%1\t%2\t%3\t-2147483633\t%4\n")
                     .arg(n)
                     .arg(width * 15)
                     .arg(height * 15)
                     .arg(file);
        writeLessonFile(folder, file, jpeg(n, width, height));
    }
    table += QStringLiteral("Grafika_W\t1\t3495\t3495\t32768\t-\n"
                            "Grafika_W\t2\t3495\t3495\t-2147483633\t-\n"
                            "Grafika_W\t3\t3495\t3495\t32768\t-\n");
    writeLessonFile(folder, QStringLiteral("pictures.tsv"), table.toUtf8());
}

// Each file keeps its path relative to its root, with the root and its slash cut off; the second
// root's files land under images/. Files that cannot be read are skipped.
void writeSampleFolder(const QString &folder) {
    const struct {
        QString from, to;
    } roots[] = {{QStringLiteral(ZORVIK_SOURCE_DIR "/tests/content/tarvo-folder"), QString()},
                 {QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/images"), QStringLiteral("images/")}};
    for (const auto &root : roots)
        for (QDirIterator it(root.from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                writeLessonFile(folder, root.to + path.mid(root.from.size() + 1), f.readAll());
        }
}

} // namespace testing_support
