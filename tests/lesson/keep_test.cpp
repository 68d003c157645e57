// The answers kept on disk while the lesson runs, and the next start's record from them when a run ended
// without "Изход".
#include "as_user.h"
#include "record_bytes.h"
#include "tasks_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

const QString kKept = QStringLiteral("TARVO.pazeni-otgovori");
const QString kRecord = QStringLiteral("otgovori@zorvik.urok");

QJsonObject keptRun(const QByteArray &kept) {
    return QJsonDocument::fromJson(keptCompanion(kept)).object();
}

class KeepingAnswers : public TasksTest {
protected:
    QByteArray file(const QString &name) {
        QFile file(f.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    ui::Clock &keepClock() { return *f.run().zorvik().answerKeeper->clock; }
    // A tick of the keeping clock, and the wait for its write (done on a thread of its own) to end.
    void keepTick() {
        keepClock().tick();
        f.run().zorvik().answerKeeper->finishWriting();
    }
};

// Typing in the answer box reaches the disk at the keeping clock's next tick (it runs every second while a
// change waits), as the record "Изход" would write now, in a file the student's user alone can read. A link
// planted in the file's place is replaced, its target untouched. "Изход" writes the same record and removes
// the kept answers.
TEST_F(KeepingAnswers, TypedAnswersReachTheDiskAtTheNextTick) {
    const PlantedLink link(f.path(kKept));
    ASSERT_TRUE(link.planted());
    config.task(1, 1, 0, 600).task(2, 1, 0, 600);
    Zorvik_n &n = open();
    EXPECT_TRUE(keepClock().isEnabled()) << "task 1 shown: the companion has it opened";
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x=3"));
    EXPECT_TRUE(keepClock().isEnabled());
    keepTick();
    const QByteArray first = recordHeading() + recordTaskLine(1) + "x=3\r\n";
    EXPECT_EQ(file(kKept), keptFile2(first, keptCompanion(file(kKept))));
    EXPECT_EQ(keptRun(file(kKept))[QStringLiteral("tasks")][0][QStringLiteral("answer")].toString(),
              QStringLiteral("x=3"));
    EXPECT_TRUE(link.replacedByAFile());
    EXPECT_TRUE(link.targetUntouched());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f.path(kKept)), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The task's time on screen moves on, but alone it is no change to keep.
    ui::Clock::setManualTime(ui::Clock::now() + 3000);
    keepTick();
    EXPECT_FALSE(keepClock().isEnabled()) << "all is on disk";

    // Another task, chosen from the keyboard: both answers are kept.
    f.asker.answers = {true};
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    ASSERT_EQ(n.Current_Task, 2);
    n.Text_Un[0]->selectAll();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("15"));
    keepTick();
    const QByteArray both = first + recordTaskLine(2) + "15\r\n";
    EXPECT_EQ(file(kKept), keptFile2(both, keptCompanion(file(kKept))));
    const QJsonArray tasks = keptRun(file(kKept))[QStringLiteral("tasks")].toArray();
    EXPECT_EQ(tasks[1][QStringLiteral("answer")].toString(), QStringLiteral("15"));
    EXPECT_GE(tasks[0][QStringLiteral("seconds")].toDouble(), 3.0) << "its time, taken with the change";

    n.mnu_IzhodN->trigger();
    f.asker.answers = {true};
    f.run().zorvik().Izhod->trigger();
    EXPECT_TRUE(f.run().ended());
    EXPECT_EQ(file(kRecord), both);
    EXPECT_FALSE(QFileInfo::exists(f.path(kKept)));
}

// Nothing is kept where no record is written: switch 12 off, or a folder the student could not write at the
// start (even once it can be written again).
TEST_F(KeepingAnswers, NothingIsKeptWhereNoRecordIsWritten) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a folder without the permission to write" : "switch 12 off");
        const std::function<std::string()> work = [readOnly]() -> std::string {
            RunFixture fresh;
            const QString folder = fresh.path(QString());
            fresh.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().switchValue(12, readOnly).bytes());
            if (readOnly)
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            fresh.start().zorvik().mnu_Wyprosi_Click();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QTest::keyClicks(fresh.run().zorvik_n().Text_Un[0], QStringLiteral("x=3"));
            ui::Clock &clock = *fresh.run().zorvik().answerKeeper->clock;
            if (clock.isEnabled())
                return "the keeper's clock runs";
            clock.setEnabled(true);
            clock.tick();
            fresh.run().zorvik().answerKeeper->finishWriting();
            const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            return names == QStringList{QStringLiteral("TARVO.UFG")}
                       ? ""
                       : "kept: " + names.join(' ').toStdString();
        };
        // Root writes into a folder without the permission all the same: that case runs as another user.
        EXPECT_EQ(readOnly ? asUserNotRoot(work) : work(), "");
    }
}

// A full disk while keeping: what was kept stays whole, the student hears nothing, and once there is room
// again the next tick catches up.
TEST_F(KeepingAnswers, AFullDiskLosesNothingKeptAndInterruptsNobody) {
    Zorvik_n &n = open();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x=3"));
    keepTick();
    const QByteArray kept = file(kKept);
    ASSERT_EQ(kept, keptFile2(recordHeading() + recordTaskLine(1) + "x=3\r\n", keptCompanion(kept)));
    QApplication::clipboard()->setText(QString(4000, QLatin1Char('y')));
    QTest::keyClick(n.Text_Un[0], Qt::Key_V, Qt::ControlModifier);
    {
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.set());
        keepTick();
        keepTick();
    }
    EXPECT_EQ(file(kKept), kept);
    EXPECT_TRUE(f.asker.shown.empty());
    EXPECT_EQ(QDir(f.path(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList({kKept, QStringLiteral("TARVO.UFG")}))
        << "no temporary file left behind";
    EXPECT_TRUE(keepClock().isEnabled()) << "still waiting to be written";
    keepTick();
    EXPECT_EQ(file(kKept),
              keptFile2(recordHeading() + recordTaskLine(1) + "x=3" + QByteArray(4000, 'y') + "\r\n",
                        keptCompanion(file(kKept))));
}

class StartingAfterAnEarlierRun : public KeepingAnswers {};

// An earlier run ended without "Изход": the start writes its record from the kept answers (the kind of name
// they give, the bytes "Изход" would have written), removes them and says so; the new student sees none of
// them. A record already in the folder stays: the recovered one takes the next name, and this run's own
// "Изход" the one after.
TEST_F(StartingAfterAnEarlierRun, ItsKeptAnswersBecomeItsRecord) {
    const QByteArray earlier =
        recordHeading() + recordTaskLine(2) + "\xF1\xF2\xE0\xF0 \xEE\xF2\xE3\xEE\xE2\xEE\xF0\r\n";
    f.writeFile(QStringLiteral("kod.otgovori@zorvik.urok"), "a record of a still earlier run");
    f.writeFile(kKept, keptFile(earlier, "TARVO", "kod.otgovori@zorvik.urok"));
    Zorvik_n &n = open();
    EXPECT_EQ(file(QStringLiteral("kod.otgovori@zorvik.urok")), "a record of a still earlier run");
    EXPECT_EQ(file(QStringLiteral("kod.otgovori.2@zorvik.urok")), earlier);
    EXPECT_FALSE(QFileInfo::exists(f.path(kKept)));
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_EQ(f.asker.shown[0].text, QStringLiteral("Предишният урок завърши без „Изход“; отговорите му са "
                                                    "записани във файла kod.otgovori.2@zorvik.urok."));
    EXPECT_EQ(f.asker.shown[0].title, QStringLiteral("Електронен урок"));
    EXPECT_EQ(n.Text_Un[0]->text(), QString());
    EXPECT_EQ(n.List_Un[3]->item(2), QString());
}

// A run killed after its answers were kept: the next start writes its record and, beside it, its companion
// as a recovered run (no end; its answers last kept when the kept file was last written).
TEST_F(StartingAfterAnEarlierRun, AKilledRunsCompanionIsWrittenAsRecovered) {
    Zorvik_n &n = open();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x=3"));
    keepTick();
    const QByteArray kept = file(kKept);
    ASSERT_FALSE(keptCompanion(kept).isEmpty());

    RunFixture next; // the same folder after the kill, as far as the files tell
    next.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
    next.writeFile(kKept, kept);
    const time_t lastKept = 1709635320; // 2024-03-05 10:42 UTC
    const timespec times[2] = {{lastKept, 0}, {lastKept, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(next.path(kKept)).constData(), times, 0), 0);
    next.start();
    QFile record(next.path(kRecord));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), recordHeading() + recordTaskLine(1) + "x=3\r\n");
    QFile companion(next.path(kRecord + QStringLiteral(".json")));
    ASSERT_TRUE(companion.open(QIODevice::ReadOnly));
    const QJsonObject run = QJsonDocument::fromJson(companion.readAll()).object();
    EXPECT_TRUE(run[QStringLiteral("recovered")].toBool());
    EXPECT_TRUE(run[QStringLiteral("ended")].isNull());
    EXPECT_EQ(
        QDateTime::fromString(run[QStringLiteral("last_kept")].toString(), Qt::ISODate).toSecsSinceEpoch(),
        lastKept);
    EXPECT_EQ(run[QStringLiteral("record")].toString(), kRecord);
    EXPECT_EQ(run[QStringLiteral("tasks")][0][QStringLiteral("answer")].toString(), QStringLiteral("x=3"));
    EXPECT_FALSE(QFileInfo::exists(next.path(kKept)));
}

// Kept answers that are not whole kept answers of this lesson are left alone, and a message says why; the
// start goes on, and nothing is written from them. A link is never read, a pipe never waited on.
TEST_F(StartingAfterAnEarlierRun, KeptAnswersThatCannotBeUsedAreLeftAlone) {
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("answers"));
    {
        QFile e(elsewhere);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(keptFile(recordHeading()));
    }
    const QByteArray whole = keptFile(recordHeading() + recordTaskLine(1) + "15\r\n");
    const struct {
        const char *name;
        std::function<void(const QString &path)> plant;
        const char *why;
    } cases[] = {
        {"empty", [](const QString &p) { QFile(p).open(QIODevice::WriteOnly); }, "празен"},
        {"cut short",
         [&](const QString &p) {
             QFile k(p);
             k.open(QIODevice::WriteOnly);
             k.write(whole.left(whole.size() - 3));
         },
         "непълен"},
        {"another lesson's",
         [](const QString &p) {
             QFile k(p);
             k.open(QIODevice::WriteOnly);
             k.write(keptFile("x", "CIKAL"));
         },
         "друг урок"},
        {"a link", [&](const QString &p) { QFile::link(elsewhere, p); }, "това е символна връзка, а не файл"},
        {"a pipe", [](const QString &p) { ::mkfifo(QFile::encodeName(p), 0666); },
         "това е канал (pipe), а не файл"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture fresh;
        fresh.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().bytes());
        c.plant(fresh.path(kKept));
        fresh.start().zorvik().mnu_Wyprosi_Click();
        ASSERT_FALSE(fresh.asker.shown.empty());
        const QString said = fresh.asker.shown[0].text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("Запазените отговори от предишен урок (във файла "
                                                   "TARVO.pazeni-otgovori) не са използвани: ")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.why))) << said.toStdString();
        EXPECT_EQ(QDir(fresh.path(QString()))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({kKept, QStringLiteral("TARVO.UFG")}));
        EXPECT_TRUE(fresh.run().zorvik_n().isVisible());
    }
}

// Temporary files that killed writes left beside the player's own files go at the next start; anything
// else, however alike, stays.
TEST_F(StartingAfterAnEarlierRun, TemporariesOfKilledWritesAreRemoved) {
    const QStringList ours = {QStringLiteral(".TARVO_02.TXT.a1B2c3"),
                              QStringLiteral(".otgovori@zorvik.urok.XyZ123"),
                              QStringLiteral(".kod.otgovori@zorvik.urok.000000"),
                              QStringLiteral(".TARVO.pazeni-otgovori.qwerty"),
                              QStringLiteral(".TARVO_112.TXT.Q1w2E3"),
                              QStringLiteral(".otgovori@zorvik.urok.json.AbC123"),
                              QStringLiteral(".kod.otgovori@zorvik.urok.json.a1b2c3")};
    const QStringList others = {
        QStringLiteral(".TARVO.UFG.abcdef"),    QStringLiteral(".notes.txt.abcdef"),
        QStringLiteral("TARVO_02.TXT.abcdef"),  QStringLiteral(".TARVO_02.TXT.abc"),
        QStringLiteral(".TARVO_02.TXT.abcde-"), QStringLiteral(".CIKAL_01.TXT.abcdef"),
        QStringLiteral(".TARVO_2.TXT.abcdef")};
    for (const QString &name : ours + others)
        f.writeFile(name, QByteArray(1000, 'x'));
    QDir(f.path(QString())).mkdir(QStringLiteral(".TARVO_03.TXT.abcdef"));
    start();
    QStringList expected = others;
    expected << QStringLiteral(".TARVO_03.TXT.abcdef") << QStringLiteral("TARVO.UFG");
    expected.sort();
    EXPECT_EQ(
        QDir(f.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

} // namespace
