// zorvik-setup new-lesson and check, run as an author runs them.
#include "lesson_writer.h"
#include "memory_bound.h"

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

QStringList filesUnder(const QString &folder) {
    QStringList names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        names << name;
    return names;
}

TEST(NewLesson, WritesALessonThatCheckAcceptsAndNamesItAfterItsFolder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("цикли")); // no Latin name: the identifier UROK
    const Outcome made = setupTool({QStringLiteral("new-lesson"), folder});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(
        made.out.startsWith(QStringLiteral("Новият урок UROK е в папка %1: 2 точки от плана, 2 термина, "
                                           "2 задачи, 1 картина.\n")
                                .arg(folder)))
        << made.out.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("zorvik --lesson %1\n").arg(folder)));
    EXPECT_EQ(filesUnder(folder),
              QStringList({QStringLiteral("images"), QStringLiteral("lists"), QStringLiteral("pictures.tsv"),
                           QStringLiteral("settings"), QStringLiteral("texts")}));
    const Outcome checked = setupTool({QStringLiteral("check"), folder});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out,
              QStringLiteral("Урокът UROK е наред: 2 точки от плана, 2 термина, 2 задачи, 1 картина.\n"));
    // Its settings make its configuration file.
    const Outcome written =
        setupTool({QStringLiteral("write"), folder + QStringLiteral("/settings/open.settings"),
                   QStringLiteral("-o"), dir.filePath(QStringLiteral("UROK.UFG"))});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("UROK.UFG"))).size(), 600);
}

// An author's work is never written over: a folder that holds anything, or a file of that name, is refused.
TEST(NewLesson, RefusesAFolderThatIsTaken) {
    QTemporaryDir dir;
    testing_support::writeLessonFile(dir.path(), QStringLiteral("urok/lists/Plan_Zorvik.json"),
                                     "[[\"моят\"]]");
    testing_support::writeLessonFile(dir.path(), QStringLiteral("fail"), "x");
    for (const char *name : {"urok", "fail"}) {
        SCOPED_TRACE(name);
        const Outcome o = setupTool({QStringLiteral("new-lesson"), dir.filePath(QLatin1String(name))});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.err.contains(QStringLiteral("вече съществува и не е празна папка")))
            << o.err.toStdString();
    }
    QFile plan(dir.filePath(QStringLiteral("urok/lists/Plan_Zorvik.json")));
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    EXPECT_EQ(plan.readAll(), QByteArray("[[\"моят\"]]"));
    EXPECT_EQ(filesUnder(dir.filePath(QStringLiteral("urok"))), QStringList({QStringLiteral("lists")}));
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

} // namespace
