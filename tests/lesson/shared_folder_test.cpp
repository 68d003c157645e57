// A class folder shared by every user of a computer (ZORVIK_FOLDER=/srv/klas for all): two students, each a
// user of their own, take the lesson there in turn, each in a process of that user.
#include "as_user.h"
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "record_bytes.h"
#include "startup/Run.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr unsigned kFirst = 65534, kSecond = 65533; // two users who are not root

// One student's lesson in `folder`: task 1 answered with real keys and saved ("Запис само решение"), then
// "Изход". What the message boxes said, one a line, and whether the run ended.
std::string takeLesson(const QString &folder, const QString &answer) {
    ScriptedAsker asker;
    asker.answers = {true, true, true};
    Run run(RunEnvironment{QDir(folder), &asker, ui::NumberLocale{QLatin1Char('.')}, nullptr});
    run.zorvik().mnu_Wyprosi_Click();
    Zorvik_n &n = run.zorvik_n();
    QApplication::setActiveWindow(&n);
    n.Text_Un[0]->setFocus();
    QTest::keyClicks(n.Text_Un[0], answer);
    n.mnu_ZapReshen[2]->trigger();
    n.mnu_IzhodN->trigger();
    run.zorvik().Izhod->trigger();
    std::string said;
    for (const ui::Message &m : asker.shown)
        said += m.text.toStdString() + "\n";
    return said + (run.ended() ? "(ended)" : "(still open)");
}

struct FileSeen {
    QByteArray bytes;
    unsigned owner = 0;
};
FileSeen seen(const QString &path) {
    QFile f(path);
    struct stat st {};
    if (!f.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {"(missing)", 0};
    return {f.readAll(), unsigned(st.st_uid)};
}

// The second student's "Изход" writes a record of its own and replaces nobody's; no message claims that the
// folder cannot be written. In a folder where only a file's owner may replace it (1777), the second
// student's save of a task the first one saved is refused, and the message says whose file stands there.
TEST(SharedFolder, EveryStudentsRecordIsKeptAndEveryMessageTrue) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users are needed: run as root, the users are " << kFirst << " and " << kSecond;
    const QString askLeave = QStringLiteral("Желаете ли изход от урока?\n");
    const QString askReplace =
        QStringLiteral("Файлът TARVO_01.TXT вече е записан с друг текст.\r\nЖелаете ли да го замените?\n");
    const QString refused = QStringLiteral(
        "Задачата не е записана: файлът TARVO_01.TXT не може да бъде записан (файлът е на друг "
        "потребител, а в тази папка само собственикът на файл може да го замени).\n");
    const struct {
        mode_t mode;
        bool secondSaves; // the second student's task file replaces the first's
    } cases[] = {{0777, true}, {01777, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "folder mode " << std::oct << c.mode);
        QTemporaryDir dir;
        const QString folder = dir.path();
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        {
            QFile config(dir.filePath(QStringLiteral("TARVO.UFG")));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(ConfigBuilder().switchValue(25, 0).switchValue(31, 0).bytes());
        }
        const std::string first = asUser(kFirst, [&] { return takeLesson(folder, QStringLiteral("x = 1")); });
        EXPECT_EQ(first, askLeave.toStdString() + "(ended)");
        const std::string second =
            asUser(kSecond, [&] { return takeLesson(folder, QStringLiteral("y = 2")); });
        EXPECT_EQ(second,
                  (askReplace + (c.secondSaves ? QString() : refused) + askLeave).toStdString() + "(ended)");
        EXPECT_EQ(second.find("нямате право"), std::string::npos);

        const FileSeen record1 = seen(dir.filePath(QStringLiteral("otgovori@zorvik.urok")));
        const FileSeen record2 = seen(dir.filePath(QStringLiteral("otgovori.2@zorvik.urok")));
        EXPECT_EQ(record1.bytes, recordHeading() + recordTaskLine(1) + "x = 1\r\n");
        EXPECT_EQ(record1.owner, kFirst);
        EXPECT_EQ(record2.bytes, recordHeading() + recordTaskLine(1) + "y = 2\r\n");
        EXPECT_EQ(record2.owner, kSecond);
        const FileSeen task = seen(dir.filePath(QStringLiteral("TARVO_01.TXT")));
        EXPECT_EQ(task.owner, c.secondSaves ? kSecond : kFirst);
        EXPECT_EQ(task.bytes, c.secondSaves ? "y = 2" : "x = 1"); // the answer alone, as saved
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("TARVO.pazeni-otgovori"))));
    }
}

} // namespace
