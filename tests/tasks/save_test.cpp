// "Запис": the task on screen into its text file, and what the student sees when the file cannot be written.
#include "as_user.h"
#include "fixtures.h"
#include "record_bytes.h"
#include "records/task_file.h"
#include "tasks_fixture.h"
#include "ui/cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace testing_support;

namespace {

QByteArray cp1251(const QString &text) {
    return ui::toCp1251(text);
}

class SaveTask : public TasksTest {
protected:
    QByteArray saved(const QString &name) {
        QFile file(f.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList filesInFolder() { return QDir(f.path(QString())).entryList(QDir::Files | QDir::Hidden); }
};

// The condition box begins with a line break and ends without one, so the second heading follows the
// condition's last character on the same line.
TEST_F(SaveTask, ConditionAndAnswerUnderTheirHeadings) {
    ::Run &run = f.create();
    run.zorvik_Zad().Uslowie_L[12] = ui::ItemList(
        {QStringLiteral("упътване"), QString(), QStringLiteral("Ред едно"), QStringLiteral("Ред две")});
    run.zorvik_Zad().Redowe_L[2].setItem(12, QStringLiteral("4"));
    config.switchValue(15, 1).task(12, 1, 10, 60);
    Zorvik_n &n = open();
    selectTask(12, {true});
    n.Text_Un[0]->setText(QStringLiteral("Отговор: i = 1"));
    n.mnu_ZapReshen[1]->trigger();
    EXPECT_EQ(saved(QStringLiteral("TARVO_12.TXT")),
              cp1251(QStringLiteral("Условие на задачата:\r\n\r\nРед едно\r\nРед двеПредставено решение:\r\n"
                                    "Отговор: i = 1")));
    EXPECT_TRUE(f.asker.shown.size() == 1) << "only the change question";
}

TEST_F(SaveTask, EachModeWritesTheTasksOneFile) {
    config.task(7, 1, 0, 0);
    Zorvik_n &n = open();
    selectTask(7, {true});
    n.mnu_ZapReshen[2]->trigger(); // never typed in: the empty answer
    EXPECT_TRUE(QFileInfo::exists(f.path(QStringLiteral("TARVO_07.TXT"))));
    EXPECT_EQ(saved(QStringLiteral("TARVO_07.TXT")), QByteArray());
    n.Text_Un[3]->setText(QStringLiteral("\r\nwhile (n > 0)\r\n    n--;"));
    f.asker.answers = {true}; // "Да": the saved answer is replaced
    n.mnu_ZapReshen[3]->trigger();
    EXPECT_EQ(saved(QStringLiteral("TARVO_07.TXT")), QByteArray("\r\nwhile (n > 0)\r\n    n--;"));
    EXPECT_EQ(filesInFolder(), QStringList({QStringLiteral("TARVO.UFG"), QStringLiteral("TARVO_07.TXT")}));
}

// "Решение на автора" while the solution box is empty (its time has not run out, or it has no solution rows)
// writes nothing, and says so: it never leaves an empty file over the student's saved answer.
TEST_F(SaveTask, AnEmptyAuthorsSolutionWritesNothingAndSaysSo) {
    config.task(2, 1, 0, 60);
    Zorvik_n &n = open();
    selectTask(2, {true});
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("i = 1"));
    n.mnu_ZapReshen[2]->trigger();
    f.asker.shown.clear();
    n.mnu_ZapReshen[3]->trigger();
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_EQ(f.asker.shown[0].text,
              QStringLiteral("Няма решение на автора за записване (полето с решението е "
                             "празно).\r\nФайлът TARVO_02.TXT не е записан."));
    EXPECT_EQ(f.asker.shown[0].style & ui::kYesNo, 0);
    EXPECT_EQ(saved(QStringLiteral("TARVO_02.TXT")), QByteArray("i = 1"));
}

// Saving over a file whose bytes differ asks first, naming it; "Не" (the default) keeps the file. The same
// bytes again ask nothing. A saved file longer than the new text differs too, though only its start is read.
TEST_F(SaveTask, ASavedFileWithOtherTextIsReplacedOnlyAfterYes) {
    config.task(1, 1, 0, 60);
    Zorvik_n &n = open();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x = 3"));
    n.mnu_ZapReshen[2]->trigger();
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_TRUE(f.asker.shown.empty()) << "the same bytes: nothing to ask";
    const struct {
        const char *name;
        Qt::Key key;
        const char *before, *after;
    } edits[] = {{"longer", Qt::Key_0, "x = 3", "x = 30"}, {"shorter", Qt::Key_Backspace, "x = 30", "x = 3"}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        QTest::keyClick(n.Text_Un[0], e.key);
        for (const bool yes : {false, true}) {
            f.asker.shown.clear();
            f.asker.answers = {yes};
            n.mnu_ZapReshen[2]->trigger();
            ASSERT_EQ(f.asker.shown.size(), 1u);
            const ui::Message &m = f.asker.shown[0];
            EXPECT_EQ(m.text, QStringLiteral("Файлът TARVO_01.TXT вече е записан с друг текст.\r\n"
                                             "Желаете ли да го замените?"));
            EXPECT_EQ(m.style, ui::kYesNo | ui::kDefaultSecond);
            EXPECT_EQ(saved(QStringLiteral("TARVO_01.TXT")), QByteArray(yes ? e.after : e.before));
        }
    }
}

// A link that another user planted in the folder in a task file's place is replaced by the task file; its
// target, a file outside the folder, stays as it was, and nothing is asked (it is not the student's file).
TEST_F(SaveTask, ALinkPlantedInTheFolderRedirectsNothing) {
    const PlantedLink link(f.path(QStringLiteral("TARVO_01.TXT")));
    ASSERT_TRUE(link.planted());
    config.task(1, 1, 0, 60);
    Zorvik_n &n = open();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x = 3"));
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_TRUE(f.asker.shown.empty());
    EXPECT_TRUE(link.replacedByAFile());
    EXPECT_EQ(saved(QStringLiteral("TARVO_01.TXT")), QByteArray("x = 3"));
    EXPECT_TRUE(link.targetUntouched());
}

TEST_F(SaveTask, SavingEnablesAWithheldTaskList) {
    config.switchValue(1, 0);
    Zorvik_n &n = open();
    ASSERT_FALSE(n.taskList()->isEnabled());
    n.mnu_ZapReshen_Click(3);
    EXPECT_TRUE(n.taskList()->isEnabled());
}

// A save that fails says which file and why; the window stays as it was and an earlier file stays whole.
TEST_F(SaveTask, AFailedSaveSaysWhyAndLosesNothing) {
    config.task(1, 1, 30, 60);
    Zorvik_n &n = open();
    n.Text_Un[0]->setText(QStringLiteral("моят отговор"));
    tick(5);
    QDir(f.path(QString())).mkdir(QStringLiteral("TARVO_01.TXT")); // a folder where the file would go
    n.mnu_ZapReshen[2]->trigger();
    ASSERT_EQ(f.asker.shown.size(), 1u);
    const ui::Message &m = f.asker.shown.back();
    EXPECT_EQ(m.title, QStringLiteral("Електронен урок"));
    EXPECT_TRUE(m.text.contains(QStringLiteral("TARVO_01.TXT"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("папка"))) << m.text.toStdString();
    EXPECT_EQ(m.style & ui::kYesNo, 0);
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("моят отговор"));
    EXPECT_TRUE(n.Timer_n->isEnabled());
    EXPECT_TRUE(QFileInfo(f.path(QStringLiteral("TARVO_01.TXT"))).isDir());
}

// A folder that became read-only during the lesson, as a student who is not root meets it.
TEST(SaveTaskAsAStudent, AFolderThatBecameReadOnlySaysNoPermission) {
    const std::string failed = asUserNotRoot([]() -> std::string {
        RunFixture f;
        f.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().bytes());
        f.start().zorvik().mnu_Wyprosi_Click();
        Zorvik_n &n = f.run().zorvik_n();
        QTest::keyClicks(n.Text_Un[0], QStringLiteral("x = 3"));
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::ExeOwner);
        n.mnu_ZapReshen[2]->trigger();
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString expected = QStringLiteral("Задачата не е записана: файлът TARVO_01.TXT не може да бъде "
                                                "записан (нямате право да записвате в тази папка).");
        if (f.asker.shown.size() != 1 || f.asker.shown[0].text != expected)
            return "not told why: " + (f.asker.shown.empty() ? std::string("(nothing)")
                                                             : f.asker.shown.back().text.toStdString());
        return QFile::exists(f.path(QStringLiteral("TARVO_01.TXT"))) ? "written all the same" : "";
    });
    EXPECT_EQ(failed, "");
}

// The working folder ("." as the program has it) removed during the lesson: the save says so in Bulgarian.
// Made again at the same path, the next save lands in the new folder.
TEST(SaveTaskInTheCurrentFolder, AFolderRemovedAndMadeAgainGetsTheNextSave) {
    QTemporaryDir parent;
    const QString path = parent.filePath(QStringLiteral("urok"));
    ASSERT_TRUE(QDir().mkdir(path));
    {
        QFile config(path + QStringLiteral("/TARVO.UFG"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(ConfigBuilder().bytes());
    }
    InFolder in(QFile::encodeName(path));
    ASSERT_TRUE(in.entered());
    ScriptedAsker asker;
    ::Run run({ui::currentFolder(), &asker, ui::NumberLocale{QLatin1Char('.')}, nullptr});
    run.zorvik().mnu_Wyprosi_Click();
    Zorvik_n &n = run.zorvik_n();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("x = 3"));
    ASSERT_TRUE(QDir(path).removeRecursively());
    n.mnu_ZapReshen[2]->trigger();
    ASSERT_EQ(asker.shown.size(), 1u);
    EXPECT_EQ(asker.shown[0].text,
              QStringLiteral("Задачата не е записана: файлът TARVO_01.TXT не може да бъде "
                             "записан (папката на урока вече не съществува: изтрита е или "
                             "е преместена)."));
    ASSERT_TRUE(QDir().mkdir(path));
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_EQ(asker.shown.size(), 1u);
    QFile saved(path + QStringLiteral("/TARVO_01.TXT"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("x = 3"));
}

// Whatever the student pastes into the answer is saved and recorded: each character that Windows-1251 lacks
// as "?", a non-breaking space as 0xA0, a NUL as it is, lines ended by CR alone as lines, the longest answer
// the box takes (32767 characters, a line break one).
TEST(SaveTaskPasting, AnyPastedTextIsSavedAndRecorded) {
    const QString big =
        QString(79, QChar(0x0436)).append(QLatin1Char('\n')).repeated(409) + QString(47, QChar(0x0436));
    const QByteArray bigBytes = QByteArray(79, '\xE6').append("\r\n").repeated(409) + QByteArray(47, '\xE6');
    const struct {
        const char *name;
        QString pasted;
        QByteArray bytes;
    } cases[] = {
        {"outside the code page", QString::fromUtf16(u"i \u2264 n \u2260 0 \u2192 \u0142\U0001F600"),
         QByteArray("i ? n ? 0 ? ??")},
        {"non-breaking space", QString::fromUtf16(u"\u0430\u00A0\u0431"), QByteArray("\xE0\xA0\xE1")},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QByteArray("a\0b", 3)},
        {"lines ended by CR", QStringLiteral("i = 1\rwhile\r"), QByteArray("i = 1\r\nwhile\r\n")},
        {"the longest answer", big, bigBytes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f;
        f.writeFile(QStringLiteral("TARVO.UFG"), ConfigBuilder().switchValue(31, 0).bytes());
        f.start().zorvik().mnu_Wyprosi_Click();
        Zorvik_n &n = f.run().zorvik_n();
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(n.Text_Un[0], Qt::Key_V, Qt::ControlModifier);
        n.mnu_ZapReshen[2]->trigger();
        QFile saved(f.path(QStringLiteral("TARVO_01.TXT")));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll() == c.bytes);
        n.mnu_IzhodN->trigger();
        f.asker.answers = {true};
        f.run().zorvik().Izhod->trigger();
        QFile record(f.path(QStringLiteral("otgovori@zorvik.urok")));
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        EXPECT_TRUE(record.readAll() == recordHeading() + recordTaskLine(1) + c.bytes + "\r\n");
        EXPECT_EQ(f.asker.shown.size(), 1u) << "only the question to leave";
    }
}

TEST_F(SaveTask, AFullDiskKeepsTheEarlierFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small RAM disk needs root";
    SmallRamDisk disk(QFile::encodeName(f.path(QString())), "8k");
    if (!disk.mounted())
        GTEST_SKIP() << "this machine cannot mount a RAM disk here";
    config.task(1, 1, 30, 60);
    Zorvik_n &n = open();
    n.Text_Un[0]->setText(QStringLiteral("кратък"));
    n.mnu_ZapReshen[2]->trigger();
    ASSERT_EQ(saved(QStringLiteral("TARVO_01.TXT")), cp1251(QStringLiteral("кратък")));
    n.Text_Un[0]->setText(QString(20000, QLatin1Char('x')));
    f.asker.answers = {true}; // replace the saved answer
    n.mnu_ZapReshen[2]->trigger();
    ASSERT_EQ(f.asker.shown.size(), 2u);
    EXPECT_TRUE(f.asker.shown.back().text.contains(QStringLiteral("няма свободно място"))) << "disk full";
    EXPECT_EQ(saved(QStringLiteral("TARVO_01.TXT")), cp1251(QStringLiteral("кратък")));
    EXPECT_EQ(filesInFolder(), QStringList({QStringLiteral("TARVO.UFG"), QStringLiteral("TARVO_01.TXT")}));
}

} // namespace
