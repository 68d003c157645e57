// "Изход": the question, the record of the answers for the teacher, and the end of the run.
#include "lesson/answers_record.h"
#include "tasks_fixture.h"
#include "ui/cp1251.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace {

TEST(AnswersRecord, HoldsEveryAnswerLongerThanFiveCharacters) {
    ui::ItemList answers({QStringLiteral(" "), QStringLiteral("12345"), QStringLiteral("123456"),
                          QStringLiteral("ред 1\r\nред 2"), QStringLiteral(" "), QStringLiteral("извън")});
    answers.setItem(7, QStringLiteral("задача седем"));
    const QByteArray expected = ui::toCp1251(QStringLiteral("Има въведен текст по следните задачи:\r\n"
                                                            "Задача  2\r\n123456\r\n"
                                                            "Задача  3\r\nред 1\r\nред 2\r\n"));
    EXPECT_EQ(lesson::answersRecordText(answers, 6), expected)
        << "5 characters are not enough; task 7 is past 6";
    EXPECT_EQ(lesson::answersRecordText(ui::ItemList(), 25),
              ui::toCp1251(QStringLiteral("Има въведен текст по следните задачи:\r\n")));
}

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
    static QString record() { return lesson::answersRecordName(false); }
};

TEST_F(Leaving, YesWritesTheRecordAndEndsTheRun) {
    f.writeFile(record(), "the record of an earlier run");
    answerTwoTasks();
    leave({true});
    EXPECT_EQ(f.asker.shown.back().text, QStringLiteral("Желаете ли изход от урока?"));
    EXPECT_TRUE(f.run().ended());
    EXPECT_EQ(file(record()),
              ui::toCp1251(QStringLiteral("Има въведен текст по следните задачи:\r\n"
                                          "Задача  1\r\nпърви отговор\r\n"
                                          "Задача  3\r\nint i = 0;\r\nwhile (i < 3) i++;\r\n")));
}

TEST_F(Leaving, NoKeepsTheLessonOpenAndWritesNothing) {
    answerTwoTasks();
    leave({false});
    EXPECT_FALSE(f.run().ended());
    EXPECT_FALSE(QFile::exists(f.path(record())));
    leave({}); // Enter on the default button answers No
    EXPECT_FALSE(f.run().ended());
}

TEST_F(Leaving, TheRecordsNameFollowsSwitch31) {
    const struct {
        int16_t value;
        const char *name;
    } cases[] = {{1, "kod.otgovori@zorvik.urok"}, {0, "otgovori@zorvik.urok"}, {-1, "otgovori@zorvik.urok"}};
    for (const auto &c : cases) {
        RunFixture fresh;
        ConfigBuilder b;
        b.switchValue(31, c.value);
        fresh.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        fresh.start();
        fresh.asker.answers = {true};
        fresh.run().zorvik().Izhod_Click();
        EXPECT_TRUE(QFile::exists(fresh.path(QLatin1String(c.name)))) << "switch 31 = " << c.value;
        EXPECT_EQ(QDir(fresh.path(QString())).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(Leaving, NoRecordWithoutSwitch12OrOnADriveThatKeepsNothing) {
    for (const auto &[twelve, drive] : {std::pair<int16_t, uint8_t>{0, ui::kDriveFixed},
                                        {1, ui::kDriveOptical},
                                        {1, ui::kDriveNetwork},
                                        {1, ui::kDriveRam},
                                        {1, ui::kDriveUnknown}}) {
        RunFixture fresh(drive);
        ConfigBuilder b;
        b.switchValue(12, twelve).switchValue(31, 0);
        fresh.writeFile(QStringLiteral("TARVO.UFG"), b.bytes());
        fresh.start();
        fresh.asker.answers = {true};
        fresh.run().zorvik().Izhod_Click();
        EXPECT_TRUE(fresh.run().ended());
        EXPECT_EQ(QDir(fresh.path(QString())).entryList(QDir::Files),
                  QStringList{QStringLiteral("TARVO.UFG")})
            << "switch 12 = " << twelve << ", drive " << int(drive);
    }
}

// A record that cannot be written is never lost in silence: the student is told and decides.
TEST_F(Leaving, ARecordThatCannotBeWrittenAsksBeforeTheAnswersAreLost) {
    QDir(f.path(QString())).mkdir(record());
    answerTwoTasks();
    leave({true, false}); // leave, then "Не": stay
    ASSERT_EQ(f.asker.shown.size(), 3u);
    const ui::Message &why = f.asker.shown.back();
    EXPECT_TRUE(why.text.contains(record())) << why.text.toStdString();
    EXPECT_TRUE(why.text.contains(QStringLiteral("папка"))) << why.text.toStdString();
    EXPECT_TRUE(why.style & ui::kYesNo);
    EXPECT_TRUE(why.style & ui::kDefaultSecond) << "Enter keeps the lesson open";
    EXPECT_FALSE(f.run().ended());
    EXPECT_EQ(f.run().zorvik_n().List_Un[3]->item(1), QStringLiteral("първи отговор"));

    QDir(f.path(QString())).rmdir(record()); // the teacher makes room: the next try writes it
    leave({true});
    EXPECT_TRUE(f.run().ended());
    EXPECT_TRUE(file(record()).contains(ui::toCp1251(QStringLiteral("първи отговор"))));
}

TEST_F(Leaving, LeavingAnywayEndsTheRun) {
    QDir(f.path(QString())).mkdir(record());
    answerTwoTasks();
    leave({true, true});
    EXPECT_TRUE(f.run().ended());
}

} // namespace
