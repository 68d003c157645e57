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

// Kept answers that cannot become a record are set aside under the first free numbered name, byte for byte,
// and the student is told where; the new run keeps its own answers under the usual name and never touches
// them. A link is never read (keeping replaces it, not its target). A pipe or a folder in the usual name's
// place holds no answers: this run keeps under a numbered name and says so.
TEST_F(StartingAfterAnEarlierRun, KeptAnswersThatCannotBeUsedAreSetAsideNeverReplaced) {
    const QString aside2 = QStringLiteral("TARVO.pazeni-otgovori.2");
    const QString aside3 = QStringLiteral("TARVO.pazeni-otgovori.3");
    const QByteArray whole = keptFile(recordHeading() + recordTaskLine(1) + "15\r\n");
    const QByteArray record = recordHeading() + recordTaskLine(1) + "x=3\r\n";
    const auto plantFile = [](const QByteArray &bytes) {
        return [bytes](const QString &p) {
            QFile k(p);
            k.open(QIODevice::WriteOnly);
            k.write(bytes);
        };
    };
    const struct {
        const char *name;
        QByteArray earlierAside; // already set aside at ".2" by an earlier start, when not empty
        std::function<void(const QString &path)> plant;
        const char *said;      // the start's first message contains this
        const char *movedTo;   // where the planted file stands afterwards
        const char *keptUnder; // where this run keeps what is typed
    } cases[] = {
        {"empty",
         {},
         plantFile({}),
         "не са използвани: файлът е празен.\r\nТе са преместени във файла "
         "TARVO.pazeni-otgovori.2, където учителят ще ги намери.",
         ".2",
         ""},
        {"cut short, with answers set aside before", "earlier", plantFile(whole.left(whole.size() - 3)),
         "непълен.\r\nТе са преместени във файла TARVO.pazeni-otgovori.3", ".3", ""},
        {"another lesson's", {}, plantFile(keptFile("x", "CIKAL")), "друг урок", ".2", ""},
        {"a pipe",
         {},
         [](const QString &p) { ::mkfifo(QFile::encodeName(p), 0666); },
         "Отговорите не могат да се пазят във файла TARVO.pazeni-otgovori (това е канал (pipe), а не файл)."
         "\r\nДокато урокът тече, те се пазят във файла TARVO.pazeni-otgovori.2.",
         "",
         ".2"},
        {"a folder", "earlier", [](const QString &p) { QDir().mkdir(p); },
         "(това е папка, а не файл).\r\nДокато урокът тече, те се пазят във файла TARVO.pazeni-otgovori.3.",
         "", ".3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture fresh;
        fresh.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
        if (!c.earlierAside.isEmpty())
            fresh.writeFile(aside2, c.earlierAside);
        c.plant(fresh.path(kKept));
        QByteArray plantedBytes; // a pipe is never opened here either
        if (QFileInfo(fresh.path(kKept)).isFile()) {
            QFile planted(fresh.path(kKept));
            ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
            plantedBytes = planted.readAll();
        }
        fresh.start().zorvik().mnu_Wyprosi_Click();
        ASSERT_EQ(fresh.asker.shown.size(), 1u);
        const QString said = fresh.asker.shown[0].text;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        Zorvik_n &n = fresh.run().zorvik_n();
        ASSERT_TRUE(n.isVisible());
        QTest::keyClicks(n.Text_Un[0], QStringLiteral("x=3"));
        fresh.run().zorvik().answerKeeper->clock->tick();
        fresh.run().zorvik().answerKeeper->finishWriting();
        const auto bytesAt = [&](const QString &name) {
            QFile file(fresh.path(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
        };
        if (*c.movedTo)
            EXPECT_EQ(bytesAt(kKept + QLatin1String(c.movedTo)), plantedBytes);
        else
            EXPECT_FALSE(QFileInfo(fresh.path(kKept)).isFile()) << "the pipe or folder stays as it was";
        if (!c.earlierAside.isEmpty())
            EXPECT_EQ(bytesAt(aside2), c.earlierAside);
        const QByteArray keptNow = bytesAt(kKept + QLatin1String(c.keptUnder));
        EXPECT_EQ(keptNow, keptFile2(record, keptCompanion(keptNow)));

        // "Изход" writes the record and removes only what this run kept.
        fresh.asker.answers = {true, true};
        n.mnu_IzhodN->trigger();
        fresh.run().zorvik().Izhod->trigger();
        EXPECT_EQ(bytesAt(kRecord), record);
        EXPECT_FALSE(QFileInfo::exists(fresh.path(kKept + QLatin1String(c.keptUnder))));
        if (*c.movedTo)
            EXPECT_EQ(bytesAt(kKept + QLatin1String(c.movedTo)), plantedBytes);
    }
}

// A link in the kept answers' place is never read: the start says so and keeping replaces the link itself.
TEST_F(StartingAfterAnEarlierRun, ALinkInTheKeptAnswersPlaceIsNotRead) {
    const PlantedLink link(f.path(kKept));
    ASSERT_TRUE(link.planted());
    open();
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_EQ(f.asker.shown[0].text, QStringLiteral("Запазените отговори от предишен урок (във файла "
                                                    "TARVO.pazeni-otgovori) не са използвани: това е "
                                                    "символна връзка, а не файл."));
    EXPECT_TRUE(link.targetUntouched());
}

// A disk too full for the record: the earlier run's answers are set aside whole, so that this run's keeping
// cannot replace them, and the student is told.
TEST_F(StartingAfterAnEarlierRun, ARecordThatCannotBeWrittenLeavesTheAnswersAside) {
    const QByteArray earlier = recordHeading() + recordTaskLine(1) + QByteArray(3000, 'z') + "\r\n";
    f.writeFile(kKept, keptFile(earlier));
    f.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
    {
        FileSizeLimit full(1000);
        ASSERT_TRUE(full.set());
        f.start();
    }
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_EQ(
        f.asker.shown[0].text,
        QStringLiteral("Отговорите от предишния урок (във файла TARVO.pazeni-otgovori) не могат да бъдат "
                       "записани във файла otgovori@zorvik.urok (файлът е по-голям, отколкото дискът "
                       "позволява).\r\nТе са преместени във файла TARVO.pazeni-otgovori.2, където "
                       "учителят ще ги намери."));
    f.run().zorvik().mnu_Wyprosi_Click();
    QTest::keyClicks(tasks().Text_Un[0], QStringLiteral("x=3"));
    keepTick();
    EXPECT_EQ(file(kKept + QStringLiteral(".2")), keptFile(earlier));
    EXPECT_EQ(file(kKept),
              keptFile2(recordHeading() + recordTaskLine(1) + "x=3\r\n", keptCompanion(file(kKept))));
    EXPECT_FALSE(QFileInfo::exists(f.path(kRecord)));
}

// A kept file this user cannot read (another user's, or one without permissions) is set aside unread.
TEST(KeptAnswersOfAnotherUser, AreSetAsideUnread) {
    const std::string failed = asUserNotRoot([]() -> std::string {
        RunFixture f;
        f.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().bytes());
        f.writeFile(QStringLiteral("TARVO.pazeni-otgovori"), keptFile(recordHeading()));
        QFile::setPermissions(f.path(QStringLiteral("TARVO.pazeni-otgovori")), {});
        f.start();
        const QString expected = QStringLiteral(
            "Запазените отговори от предишен урок (във файла TARVO.pazeni-otgovori) не са използвани: нямате "
            "право да го четете.\r\nТе са преместени във файла TARVO.pazeni-otgovori.2, където учителят ще "
            "ги намери.");
        if (f.asker.shown.size() != 1 || f.asker.shown[0].text != expected)
            return "not told: " + (f.asker.shown.empty() ? std::string("(nothing)")
                                                         : f.asker.shown.back().text.toStdString());
        if (QFileInfo::exists(f.path(QStringLiteral("TARVO.pazeni-otgovori"))))
            return "not set aside";
        return QFileInfo(f.path(QStringLiteral("TARVO.pazeni-otgovori.2"))).size() ==
                       keptFile(recordHeading()).size()
                   ? ""
                   : "set aside, but not whole";
    });
    EXPECT_EQ(failed, "");
}

// Temporary files that killed writes left beside the player's own files (they carry a mark of their own) go
// at the next start; anything else, however alike, stays: a teacher's hidden backup included.
TEST_F(StartingAfterAnEarlierRun, OnlyTemporariesOfKilledWritesAreRemoved) {
    const QStringList ours = {QStringLiteral(".TARVO_02.TXT.zorvik-tmp-a1B2c3"),
                              QStringLiteral(".otgovori@zorvik.urok.zorvik-tmp-XyZ123"),
                              QStringLiteral(".kod.otgovori.2@zorvik.urok.zorvik-tmp-000000"),
                              QStringLiteral(".TARVO.pazeni-otgovori.zorvik-tmp-qwerty"),
                              QStringLiteral(".TARVO.pazeni-otgovori.3.zorvik-tmp-qwerty"),
                              QStringLiteral(".TARVO_112.TXT.zorvik-tmp-Q1w2E3"),
                              QStringLiteral(".otgovori@zorvik.urok.json.zorvik-tmp-AbC123"),
                              QStringLiteral(".kod.otgovori@zorvik.urok.json.zorvik-tmp-a1b2c3")};
    const QStringList others = {QStringLiteral(".otgovori@zorvik.urok.backup"),
                                QStringLiteral(".TARVO_01.TXT.copy01"),
                                QStringLiteral(".TARVO.UFG.zorvik-tmp-abcdef"),
                                QStringLiteral(".notes.txt.zorvik-tmp-abcdef"),
                                QStringLiteral("TARVO_02.TXT.zorvik-tmp-abcdef"),
                                QStringLiteral(".TARVO_02.TXT.zorvik-tmp-abc"),
                                QStringLiteral(".TARVO_02.TXT.zorvik-tmp-abcde-"),
                                QStringLiteral(".TARVO_02.TXT.zorvik-tmp-abcdefg"),
                                QStringLiteral(".CIKAL_01.TXT.zorvik-tmp-abcdef"),
                                QStringLiteral(".CIKAL.pazeni-otgovori.zorvik-tmp-abcdef"),
                                QStringLiteral(".TARVO_2.TXT.zorvik-tmp-abcdef")};
    for (const QString &name : ours + others)
        f.writeFile(name, QByteArray(1000, 'x'));
    QDir(f.path(QString())).mkdir(QStringLiteral(".TARVO_03.TXT.zorvik-tmp-abcdef"));
    start();
    QStringList expected = others;
    expected << QStringLiteral(".TARVO_03.TXT.zorvik-tmp-abcdef") << QStringLiteral("TARVO.UFG");
    expected.sort();
    EXPECT_EQ(
        QDir(f.path(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

} // namespace
