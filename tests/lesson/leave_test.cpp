// "Изход": the question, the record of the answers for the teacher, and the end of the run.
#include "as_user.h"
#include "record_bytes.h"
#include "records/answers_record.h"
#include "tasks_fixture.h"
#include "ui/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace testing_support;

namespace {

class Leaving : public TasksTest {
protected:
    QByteArray file(const QString &name) {
        QFile f_(f.path(name));
        return f_.open(QIODevice::ReadOnly) ? f_.readAll() : QByteArray("(missing)");
    }
    // Answers typed for tasks 1 and 3 in the tasks window, then back in the lesson.
    void answerTwoTasks() {
        Zorvik_n &n = open();
        n.Text_Un[0]->setText(QStringLiteral("първи отговор"));
        selectTask(3, {true});
        n.Text_Un[0]->setText(QStringLiteral("int i = 0;\r\nwhile (i < 3) i++;"));
        n.mnu_IzhodN_Click(); // no other task chosen: the answer is kept on the way back
    }
    void leave(std::deque<bool> answers) {
        f.asker.answers = std::move(answers);
        f.run().zorvik().Izhod->trigger();
    }
    static QString record() { return records::answersRecordName(false); }
    // The companion as a JSON reader sees it.
    static QJsonObject companion(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return json.object();
    }
};

// The first record of a folder takes the first name; a later run's takes the next number, and the earlier
// record stays as it was.
TEST_F(Leaving, YesWritesTheRecordAndEndsTheRun) {
    answerTwoTasks();
    leave({true});
    EXPECT_EQ(f.asker.shown.back().text, QStringLiteral("Желаете ли изход от урока?"));
    EXPECT_TRUE(f.run().ended());
    const QByteArray written = recordHeading() + recordTaskLine(1) +
                               "\xEF\xFA\xF0\xE2\xE8 \xEE\xF2\xE3\xEE\xE2\xEE\xF0\r\n" + recordTaskLine(3) +
                               "int i = 0;\r\nwhile (i < 3) i++;\r\n";
    EXPECT_EQ(file(record()), written);

    RunFixture later;
    later.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
    later.writeFile(record(), written);
    later.start().zorvik().mnu_Wyprosi_Click();
    later.run().zorvik_n().Text_Un[0]->setText(QStringLiteral("15"));
    later.run().zorvik_n().mnu_IzhodN_Click();
    later.asker.answers = {true};
    later.run().zorvik().Izhod->trigger();
    EXPECT_TRUE(later.run().ended());
    QFile first(later.path(record())), second(later.path(QStringLiteral("otgovori.2@zorvik.urok")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), written);
    EXPECT_EQ(second.readAll(), recordHeading() + recordTaskLine(1) + "15\r\n");
    EXPECT_EQ(later.run().zorvik().recordWritten(), QStringLiteral("otgovori.2@zorvik.urok"));
    EXPECT_EQ(companion(later.path(QStringLiteral("otgovori.2@zorvik.urok.json")))[QStringLiteral("record")],
              QStringLiteral("otgovori.2@zorvik.urok"));
}

TEST_F(Leaving, NoKeepsTheLessonOpenAndWritesNothing) {
    answerTwoTasks();
    leave({false});
    EXPECT_FALSE(f.run().ended());
    EXPECT_FALSE(QFile::exists(f.path(record())));
    leave({}); // Enter on the default button answers No
    EXPECT_FALSE(f.run().ended());
}

// The record and its companion (the record's name and ".json"). A student who never opened the tasks
// window still leaves a companion, every task in it never opened.
TEST_F(Leaving, TheRecordsNameFollowsSwitch31) {
    const struct {
        int16_t value;
        const char *name;
    } cases[] = {{1, "kod.otgovori@zorvik.urok"}, {0, "otgovori@zorvik.urok"}, {-1, "otgovori@zorvik.urok"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "switch 31 = " << c.value);
        RunFixture fresh;
        ConfigBuilder b;
        b.switchValue(31, c.value);
        fresh.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        fresh.start();
        fresh.asker.answers = {true};
        fresh.run().zorvik().Izhod_Click();
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(QDir(fresh.path(QString())).entryList(QDir::Files, QDir::Name),
                  QStringList({QStringLiteral("TARVO.UFG"), name, name + QStringLiteral(".json")}));
        const QJsonObject run = companion(fresh.path(name + QStringLiteral(".json")));
        EXPECT_EQ(run[QStringLiteral("record")].toString(), name);
        const QJsonArray tasks = run[QStringLiteral("tasks")].toArray();
        ASSERT_FALSE(tasks.isEmpty());
        for (const QJsonValue &t : tasks)
            EXPECT_FALSE(t[QStringLiteral("opened")].toBool()) << t[QStringLiteral("task")].toInt();
    }
}

// Beside the record, its companion tells the run in UTF-8 JSON: each answer as typed (a line such as
// "Задача  9" inside it stays part of it), the tasks never opened, and the run's start and end.
TEST_F(Leaving, TheCompanionTellsTheRunBesideTheRecord) {
    Zorvik_n &n = open();
    n.Text_Un[0]->setText(QStringLiteral("първи отговор\r\nЗадача  9\r\nоще"));
    selectTask(3, {true});
    n.Text_Un[0]->setText(QStringLiteral("007"));
    n.mnu_IzhodN_Click();
    leave({true});
    ASSERT_TRUE(f.run().ended());
    const QJsonObject run = companion(f.path(record() + QStringLiteral(".json")));
    EXPECT_EQ(run[QStringLiteral("format")].toString(), QStringLiteral("zorvik-run"));
    EXPECT_EQ(run[QStringLiteral("version")].toInt(), 1);
    EXPECT_EQ(run[QStringLiteral("record")].toString(), record());
    EXPECT_FALSE(run[QStringLiteral("recovered")].toBool());
    const QDateTime started = QDateTime::fromString(run[QStringLiteral("started")].toString(), Qt::ISODate);
    const QDateTime ended = QDateTime::fromString(run[QStringLiteral("ended")].toString(), Qt::ISODate);
    ASSERT_TRUE(started.isValid() && ended.isValid());
    EXPECT_LE(started, ended);
    EXPECT_LE(ended.secsTo(QDateTime::currentDateTime()), 60);
    const QJsonArray tasks = run[QStringLiteral("tasks")].toArray();
    ASSERT_GE(tasks.size(), 3);
    EXPECT_EQ(tasks[0][QStringLiteral("answer")].toString(), QStringLiteral("първи отговор\nЗадача  9\nоще"));
    EXPECT_FALSE(tasks[1][QStringLiteral("opened")].toBool());
    EXPECT_TRUE(tasks[1][QStringLiteral("answer")].isUndefined());
    EXPECT_EQ(tasks[2][QStringLiteral("answer")].toString(), QStringLiteral("007"));
    EXPECT_EQ(file(record()), ui::toCp1251(QStringLiteral("Има въведен текст по следните задачи:\r\n"
                                                          "Задача  1\r\nпърви отговор\r\nЗадача  9\r\nоще\r\n"
                                                          "Задача  3\r\n007\r\n")))
        << "the record keeps its own form";
}

// The record is written wherever the folder can be written (whatever kind of drive holds it); a folder that
// cannot be written (here: without the permission, as a student who is not its owner meets it) is told on
// leaving, and asked about. Switch 12 off keeps no record at all.
TEST_F(Leaving, TheRecordIsWrittenWhereverTheFolderCanBeWritten) {
    const struct {
        int16_t twelve;
        bool readOnly, written;
    } cases[] = {{0, false, false}, {1, false, true}, {1, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "switch 12 = " << c.twelve << (c.readOnly ? ", read-only" : ""));
        const std::function<std::string()> work = [&c]() -> std::string {
            RunFixture fresh;
            ConfigBuilder b;
            b.switchValue(12, c.twelve).switchValue(31, 0);
            fresh.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
            if (c.readOnly)
                QFile::setPermissions(fresh.path(QString()), QFile::ReadOwner | QFile::ExeOwner);
            fresh.start();
            fresh.asker.answers = {true, true};
            fresh.run().zorvik().Izhod_Click();
            QFile::setPermissions(fresh.path(QString()),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            std::string failed;
            if (!fresh.run().ended())
                failed += "the lesson did not end; ";
            QFile written(fresh.path(record()));
            const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : "(missing)";
            if (bytes != (c.written ? recordHeading() : QByteArray("(missing)")))
                failed += "the record holds " + bytes.toStdString() + "; ";
            const bool told = c.readOnly;
            if (fresh.asker.shown.size() != (told ? 2u : 1u))
                failed += std::to_string(fresh.asker.shown.size()) + " messages; ";
            else if (told && !fresh.asker.shown.back().text.contains(QStringLiteral("нямате право")))
                failed += "told: " + fresh.asker.shown.back().text.toStdString();
            return failed;
        };
        EXPECT_EQ(c.readOnly ? asUserNotRoot(work) : work(), "");
    }
}

// A link that another user planted in the record's place is neither followed nor replaced: the record takes
// the next name, and the link's target, a file outside the folder, stays as it was.
TEST_F(Leaving, ALinkInTheRecordsPlaceIsNeitherFollowedNorReplaced) {
    const PlantedLink link(f.path(record()));
    ASSERT_TRUE(link.planted());
    answerTwoTasks();
    leave({true});
    EXPECT_TRUE(f.run().ended());
    EXPECT_TRUE(link.targetUntouched());
    EXPECT_TRUE(QFileInfo(f.path(record())).isSymLink());
    EXPECT_TRUE(
        file(QStringLiteral("otgovori.2@zorvik.urok")).startsWith(recordHeading() + recordTaskLine(1)));
}

// A record, or its companion, that cannot be written (a full disk) is never lost in silence: the student is
// told and decides. A record already written stays this run's own: the next try replaces it, and takes no
// second name.
TEST_F(Leaving, ARecordThatCannotBeWrittenAsksBeforeTheAnswersAreLost) {
    const struct {
        unsigned long room; // bytes a file may have: the record fits in 200, its companion does not
        QString failed;
    } cases[] = {{20, record()}, {200, record() + QStringLiteral(".json")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failed.toStdString());
        RunFixture fresh;
        fresh.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
        const auto leaveFresh = [&](std::deque<bool> answers) {
            fresh.asker.answers = std::move(answers);
            fresh.run().zorvik().Izhod->trigger();
        };
        fresh.start().zorvik().mnu_Wyprosi_Click();
        fresh.run().zorvik_n().Text_Un[0]->setText(QStringLiteral("първи отговор"));
        fresh.run().zorvik_n().mnu_IzhodN_Click();
        {
            FileSizeLimit full(c.room);
            ASSERT_TRUE(full.set());
            leaveFresh({true, false}); // leave, then "Не": stay
        }
        ASSERT_EQ(fresh.asker.shown.size(), 2u);
        const ui::Message &why = fresh.asker.shown.back();
        EXPECT_TRUE(why.text.contains(QStringLiteral("във файла ") + c.failed + QStringLiteral(" (")))
            << why.text.toStdString();
        EXPECT_TRUE(why.text.contains(QStringLiteral("дискът"))) << why.text.toStdString();
        EXPECT_TRUE(why.style & ui::kYesNo);
        EXPECT_TRUE(why.style & ui::kDefaultSecond) << "Enter keeps the lesson open";
        EXPECT_FALSE(fresh.run().ended());
        EXPECT_FALSE(QFileInfo::exists(fresh.path(c.failed))) << "no part of it left";
        EXPECT_EQ(fresh.run().zorvik_n().List_Un[3]->item(1), QStringLiteral("първи отговор"));

        leaveFresh({true}); // room again: the next try writes it
        EXPECT_TRUE(fresh.run().ended());
        QFile written(fresh.path(record()));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains(ui::toCp1251(QStringLiteral("първи отговор"))));
        EXPECT_EQ(
            companion(fresh.path(
                record() + QStringLiteral(".json")))[QStringLiteral("tasks")][0][QStringLiteral("answer")]
                .toString(),
            QStringLiteral("първи отговор"));
        EXPECT_FALSE(QFileInfo::exists(fresh.path(QStringLiteral("otgovori.2@zorvik.urok"))));
    }
}

TEST_F(Leaving, LeavingAnywayEndsTheRun) {
    answerTwoTasks();
    FileSizeLimit full(20);
    ASSERT_TRUE(full.set());
    leave({true, true});
    EXPECT_TRUE(f.run().ended());
}

} // namespace
