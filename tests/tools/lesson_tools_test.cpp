// zorvik-setup new-lesson and check, run as an author runs them.
#include "content/lesson_data.h"
#include "content/lesson_writer.h"
#include "lesson_writer.h"
#include "memory_bound.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// zorvik-setup with these arguments; `memory` bounds the child (a reader without bounds then fails at once
// instead of taking the machine's memory): its address space, or under AddressSanitizer, whose shadow
// memory needs more address space than such a bound leaves, its resident memory through the sanitizer's
// own watchdog.
Outcome setupTool(const QStringList &args, rlim_t memory = RLIM_INFINITY) {
    QProcess p;
    if (memory != RLIM_INFINITY && testing_support::kAddressSanitizer) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QByteArray given = env.value(QStringLiteral("ASAN_OPTIONS")).toUtf8();
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   QString::fromUtf8(testing_support::withMemoryBound(given, memory)));
        p.setProcessEnvironment(env);
    } else if (memory != RLIM_INFINITY) {
        p.setChildProcessModifier([memory] {
            const rlimit limit{memory, memory};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"), args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesUnder(const QString &folder) {
    QStringList names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        names << name;
    return names;
}

TEST(NewLesson, WritesTheReadmeExampleWithItsSettingsBesideIt) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("цикли")); // no Latin name: the identifier UROK
    const Outcome made = setupTool({QStringLiteral("new-lesson"), folder});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString document = folder + QStringLiteral("/urok.md");
    EXPECT_TRUE(
        made.out.startsWith(QStringLiteral("Новият урок UROK е в %1: 2 точки от плана, 4 термина, 3 задачи, "
                                           "1 картина.\n")
                                .arg(document)))
        << made.out.toStdString();
    EXPECT_EQ(filesUnder(folder), QStringList({QStringLiteral("images"), QStringLiteral("urok.md"),
                                               QStringLiteral("urok.settings")}));
    // The document is the example that lessons/README.md teaches from, under its own name and date.
    QFile readme(QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const QString fence = QStringLiteral("````markdown\n");
    const qsizetype from = text.indexOf(fence) + fence.size();
    QString example = text.mid(from, text.indexOf(QStringLiteral("````\n"), from) - from);
    example.replace(QStringLiteral("Идентификатор: CIFRI"), QStringLiteral("Идентификатор: UROK"))
        .replace(QStringLiteral("Дата: 15.09.2025"),
                 QStringLiteral("Дата: ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(QString::fromUtf8(fileBytes(document)), example);
    const Outcome checked = setupTool({QStringLiteral("check"), folder, QStringLiteral("--no-programs")});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out,
              QStringLiteral("Урокът UROK е наред: 2 точки от плана, 4 термина, 3 задачи, 1 картина.\n"));
    // Its settings, found beside the lesson, make its configuration file without a warning.
    const Outcome written = setupTool({QStringLiteral("write"), folder + QStringLiteral("/urok.settings"),
                                       QStringLiteral("-o"), dir.filePath(QStringLiteral("UROK.UFG"))});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.endsWith(QStringLiteral("настройките са проверени за урока %1\n").arg(document)))
        << written.out.toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("UROK.UFG"))).size(), 600);
}

// An author's work is never written over: a folder that holds anything, or a file of that name, is refused.
TEST(NewLesson, RefusesAFolderThatIsTaken) {
    QTemporaryDir dir;
    testing_support::writeLessonFile(dir.path(), QStringLiteral("urok/моят.md"), "# Моят урок");
    testing_support::writeLessonFile(dir.path(), QStringLiteral("fail"), "x");
    for (const char *name : {"urok", "fail"}) {
        SCOPED_TRACE(name);
        const Outcome o = setupTool({QStringLiteral("new-lesson"), dir.filePath(QLatin1String(name))});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.err.contains(QStringLiteral("вече съществува и не е празна папка")))
            << o.err.toStdString();
    }
    QFile plan(dir.filePath(QStringLiteral("urok/моят.md")));
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    EXPECT_EQ(plan.readAll(), QByteArray("# Моят урок"));
    EXPECT_EQ(filesUnder(dir.filePath(QStringLiteral("urok"))), QStringList({QStringLiteral("моят.md")}));
    EXPECT_EQ(setupTool({QStringLiteral("new-lesson")}).exitCode, 2);
}

// Files of 2 GB in a lesson are refused by their size, never read: the check runs in a quarter of that.
TEST(CheckLesson, HugeFilesAreRefusedUnread) {
    QTemporaryDir dir;
    testing_support::LessonShape shape;
    shape.entries = 1, shape.tasks = 1, shape.terms = 1, shape.pictures = 1;
    testing_support::writeLesson(dir.path(), shape);
    for (const char *name : {"lists/Uslowie_L.json", "texts/Glos/01.txt", "images/G001.jpg"})
        ASSERT_TRUE(QFile(dir.filePath(QLatin1String(name))).resize(qint64(2) << 30)) << name;
    const Outcome o = setupTool({QStringLiteral("check"), dir.path()}, rlim_t(512) << 20);
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    for (const char *said : {"/lists/Uslowie_L.json: файлът е по-голям от 8 MiB",
                             "/texts/Glos/01.txt: файлът е по-голям от 256 KiB",
                             "/pictures.tsv:3: images/G001.jpg: файлът е по-голям от 16 MiB"})
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(said))) << said << "\n" << o.err.toStdString();
}

int lineOf(const QByteArray &text, const char *what) {
    const qsizetype at = text.indexOf(what);
    return at < 0 ? 0 : int(text.left(at).count('\n')) + 1;
}

// The mistakes a teacher makes are each named by file and line in one run: in the document, a level outside 1
// to 3, a time without its unit and a term given twice; in the settings, a task left without a line (it would
// open timed out) and a level-2 time written as the clock should show it (the level multiplies it tenfold).
TEST(CheckLesson, NamesEveryMistakeByLineInOneRun) {
    QTemporaryDir dir;
    ASSERT_EQ(setupTool({QStringLiteral("new-lesson"), dir.filePath(QStringLiteral("cifri"))}).exitCode, 0);
    const QString lesson = dir.filePath(QStringLiteral("cifri/cifri.md"));
    const QByteArray good = fileBytes(lesson);
    QByteArray text = good;
    text.replace("Ниво: 2", "Ниво: 4").replace("Време: 10 мин", "Време: 10");
    text.replace("## брояч\n", "## цифра\n");
    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.md"), text);
    Outcome o = setupTool({QStringLiteral("check"), lesson});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, QString());
    const struct {
        const char *at;
        const char *reason;
    } faults[] = {{"Ниво: 4", "нивото на задача е 1, 2 или 3"},
                  {"Време: 10\n", "„10“: числото няма единица"},
                  {"## цифра\nПроменлива", "терминът „цифра“ вече е даден на ред"}};
    for (const auto &f : faults)
        EXPECT_TRUE(o.err.contains(
            QStringLiteral("%1:%2: %3").arg(lesson).arg(lineOf(text, f.at)).arg(QString::fromUtf8(f.reason))))
            << f.reason << "\n"
            << o.err.toStdString();

    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.md"), good);
    const QString settings = dir.filePath(QStringLiteral("cifri/cifri.settings"));
    QByteArray lines = fileBytes(settings);
    const qsizetype task3 = lines.indexOf("\ntask  3");
    lines.remove(task3, lines.indexOf('\n', task3 + 1) - task3);
    const qsizetype task2 = lines.indexOf("\ntask  2") + 1;
    lines.replace(task2, lines.indexOf('\n', task2) - task2, "task 2 level 2 hint 180 limit 720");
    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.settings"), lines);
    o = setupTool({QStringLiteral("check"), lesson, QStringLiteral("--settings"), settings});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.out, QString());
    for (const auto &[at, reason] :
         {std::pair{"tasks-kept", "задача 3 няма време (tasks-kept 3 я пази, но няма ред task 3)"},
          std::pair{"task 2 level 2",
                    "задача 2: часовник 2 ч, упътването идва чак след края, повече от учебен час: "
                    "ниво 2 умножава limit 720 по 10"}})
        EXPECT_TRUE(o.err.contains(
            QStringLiteral("%1:%2: %3").arg(settings).arg(lineOf(lines, at)).arg(QString::fromUtf8(reason))))
            << reason << "\n"
            << o.err.toStdString();
}

// Whatever the system refuses, each command says why in Bulgarian words: a loop of links, a name too long.
TEST(SetupToolReasons, AreInBulgarianWhateverTheSystemSays) {
    QTemporaryDir dir;
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString tooLong = dir.filePath(QString(300, QLatin1Char('a')));
    const struct {
        const char *name;
        QStringList args;
        const char *reason;
    } cases[] = {
        {"show a loop", {QStringLiteral("show"), loop}, "водят една към друга в кръг"},
        {"write from a loop",
         {QStringLiteral("write"), loop, QStringLiteral("-o"), dir.filePath("x.UFG")},
         "водят една към друга в кръг"},
        {"check a long name", {QStringLiteral("check"), tooLong}, "твърде дълъг"},
        {"new-lesson a long name", {QStringLiteral("new-lesson"), tooLong}, "твърде дълъг"},
        {"gather into a long name",
         {QStringLiteral("gather"), dir.path(), QStringLiteral("-o"), tooLong + QStringLiteral(".csv")},
         "твърде дълъг"},
    };
    for (const auto &c : cases) {
        const Outcome o = setupTool(c.args);
        EXPECT_NE(o.exitCode, 0) << c.name;
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.reason))) << c.name << ": " << o.err.toStdString();
        // Each line's reason, after the path it names.
        for (const QString &line : o.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            EXPECT_FALSE(line.mid(line.lastIndexOf(QStringLiteral(": ")) + 2)
                             .contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << c.name << ": " << line.toStdString();
    }
}

// convert writes a document that reads back to the lesson it came from: the sample as it stood in the folder
// format (with the leftovers its tables kept), and a folder lesson of the size of a real one.
TEST(Convert, WritesADocumentThatLoadsToTheSameLesson) {
    QTemporaryDir dir;
    testing_support::writeSampleFolder(dir.filePath(QStringLiteral("tarvo")));
    testing_support::LessonShape shape;
    shape.entries = 4, shape.tasks = 7, shape.terms = 5, shape.pictures = 3;
    testing_support::writeLesson(dir.filePath(QStringLiteral("malak")), shape);
    for (const char *name : {"tarvo", "malak"}) {
        SCOPED_TRACE(name);
        const QString folder = dir.filePath(QLatin1String(name));
        const QString document = folder + QStringLiteral("/урок.md");
        const Outcome o = setupTool({QStringLiteral("convert"), folder, QStringLiteral("-o"), document});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("разлика"))) << o.err.toStdString();
        content::Problems a, b;
        const auto old = content::LessonData::loadFolder(QFile::encodeName(folder), &a);
        const auto converted = content::LessonData::loadPath(QFile::encodeName(document), &b);
        ASSERT_TRUE(old && converted) << b.report("урок.md").toStdString();
        EXPECT_EQ(content::lessonDifferences(*old, *converted, false), QStringList());
    }
}

// The settings made from a lesson carry its identifier, version, date, levels and times; where the
// configuration file cannot hold a time the lesson states, the tool says what the clock will show instead.
TEST(LessonSettings, AreMadeFromTheLessonAndSayWhatTheyCannotKeep) {
    QTemporaryDir dir;
    ASSERT_EQ(setupTool({QStringLiteral("new-lesson"), dir.filePath(QStringLiteral("cifri"))}).exitCode, 0);
    const QString lesson = dir.filePath(QStringLiteral("cifri/cifri.md"));
    QByteArray text = fileBytes(lesson);
    text.replace("Време: 1000 с", "Време: 12 мин"); // task 03 is of level 3: kept in thousands of seconds
    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.md"), text);
    const QString settings = dir.filePath(QStringLiteral("cifri.settings"));
    const Outcome o = setupTool({QStringLiteral("settings"), lesson, QStringLiteral("-o"), settings});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(
        o.err.contains(QStringLiteral("задача 3 (ниво 3): урокът казва време 12 мин и упътване след 10 "
                                      "мин, а конфигурационният файл пази времето на ниво 3 в хиляди "
                                      "секунди и дава часовник 16 мин 40 с")))
        << o.err.toStdString();
    const QString written = QString::fromUtf8(fileBytes(settings));
    for (const char *line :
         {"\nlesson CIFRI\n", "\nversion 1.00\n", "\ntasks-kept 3\n", "\nswitch 31 0    #",
          "\ntask  1 level 1  hint 120   limit 600   # часовник 10 мин, упътване след 2 мин\n",
          "\ntask  2 level 2  hint -78   limit 120   # часовник 20 мин, упътване след 5 мин\n"})
        EXPECT_TRUE(written.contains(QString::fromUtf8(line))) << line << "\n" << written.toStdString();
    EXPECT_EQ(setupTool({QStringLiteral("write"), settings, QStringLiteral("-o"),
                         dir.filePath(QStringLiteral("CIFRI.UFG")), QStringLiteral("--lesson"), lesson})
                  .exitCode,
              0);
}

// Settings that would time a task out at once, or give it a level the clock does not know, are told by
// task: write warns of the first and refuses the second, check --settings reports both against the lesson.
TEST(LessonSettings, TasksWithoutTimeOrOutsideTheLevelsAreNamed) {
    QTemporaryDir dir;
    ASSERT_EQ(setupTool({QStringLiteral("new-lesson"), dir.filePath(QStringLiteral("cifri"))}).exitCode, 0);
    const QString lesson = dir.filePath(QStringLiteral("cifri/cifri.md"));
    const QString settings = dir.filePath(QStringLiteral("cifri/cifri.settings"));
    QByteArray text = fileBytes(settings);
    const qsizetype task3 = text.indexOf("\ntask  3");
    text.remove(task3, text.indexOf('\n', task3 + 1) - task3); // no line for task 3
    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.settings"), text);
    const QString config = dir.filePath(QStringLiteral("CIFRI.UFG"));
    Outcome o = setupTool({QStringLiteral("write"), settings, QStringLiteral("-o"), config});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("%1:%2: внимание: задача 3 няма време (tasks-kept 3 я пази, но "
                                              "няма ред task 3): ще се отвори като „Времето изтече“")
                                   .arg(settings)
                                   .arg(lineOf(text, "tasks-kept"))))
        << o.err.toStdString();

    text.replace("task  2 level 2  hint -78", "task  2 level 4  hint -78");
    testing_support::writeLessonFile(dir.path(), QStringLiteral("cifri/cifri.settings"), text);
    QFile::remove(config);
    o = setupTool({QStringLiteral("write"), settings, QStringLiteral("-o"), config});
    EXPECT_EQ(o.exitCode, 2);
    const int line = int(text.left(text.indexOf("task  2 level 4")).count('\n')) + 1;
    EXPECT_TRUE(
        o.err.contains(QStringLiteral("%1:%2: задача 2: ниво 4; нивата са 1, 2 и 3 (с това ниво часовникът "
                                      "би показал 33 ч 20 мин)")
                           .arg(settings)
                           .arg(line)))
        << o.err.toStdString();
    EXPECT_FALSE(QFile::exists(config));
    // show tells the clock of every task as the player will count it.
    const QByteArray open =
        fileBytes(QStringLiteral(ZORVIK_SOURCE_DIR "/lessons/tarvo/settings/open.settings"));
    testing_support::writeLessonFile(dir.path(), QStringLiteral("open.settings"), open);
    ASSERT_EQ(setupTool({QStringLiteral("write"), dir.filePath(QStringLiteral("open.settings")),
                         QStringLiteral("-o"), dir.filePath(QStringLiteral("TARVO.UFG"))})
                  .exitCode,
              0);
    const Outcome shown = setupTool({QStringLiteral("show"), dir.filePath(QStringLiteral("TARVO.UFG"))});
    EXPECT_TRUE(
        shown.out.contains(QStringLiteral("task  3 level 2  hint 0     limit 60    # часовник 10 мин, "
                                          "упътване след 9 мин\n")))
        << shown.out.toStdString();
    EXPECT_TRUE(
        shown.out.contains(QStringLiteral("task 11 level 3  hint 0     limit 1     # часовник 16 мин 40 с, "
                                          "упътване след 16 мин 39 с\n")))
        << shown.out.toStdString();
}

} // namespace
