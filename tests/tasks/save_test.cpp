// "Запис": the task on screen into its text file, and what the student sees when the file cannot be written.
#include "fixtures.h"
#include "tasks/task_file.h"
#include "tasks_fixture.h"
#include "ui/cp1251.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

using namespace testing_support;

namespace {

QByteArray cp1251(const QString &text) {
    return ui::toCp1251(text);
}

// Two digits; a lesson of more than 99 tasks names tasks 100.. with all their digits, so that task 112 does
// not overwrite the file of task 12.
TEST(TaskFile, NamesCarryTheTaskOnTwoDigits) {
    const struct {
        int task;
        const char *name;
    } cases[] = {{1, "TARVO_01.TXT"},   {7, "TARVO_07.TXT"},   {10, "TARVO_10.TXT"},
                 {12, "TARVO_12.TXT"},  {25, "TARVO_25.TXT"},  {99, "TARVO_99.TXT"},
                 {112, "TARVO_112.TXT"}, {100, "TARVO_100.TXT"}, {999, "TARVO_999.TXT"},
                 {0, "TARVO_00.TXT"}};
    for (const auto &c : cases)
        EXPECT_EQ(tasks::Task_File_Name(QStringLiteral("TARVO"), c.task), QLatin1String(c.name)) << c.task;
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

TEST_F(SaveTask, EachModeReplacesTheTasksOneFile) {
    config.task(7, 1, 0, 0);
    Zorvik_n &n = open();
    selectTask(7, {true});
    n.mnu_ZapReshen[2]->trigger(); // never typed in: the single blank of an untouched answer
    EXPECT_EQ(saved(QStringLiteral("TARVO_07.TXT")), QByteArray(" "));
    n.mnu_ZapReshen[3]->trigger(); // the solution box is empty before the first tick
    EXPECT_EQ(saved(QStringLiteral("TARVO_07.TXT")), QByteArray());
    n.Text_Un[3]->setText(QStringLiteral("\r\nwhile (n > 0)\r\n    n--;"));
    n.mnu_ZapReshen[3]->trigger();
    EXPECT_EQ(saved(QStringLiteral("TARVO_07.TXT")), cp1251(QStringLiteral("\r\nwhile (n > 0)\r\n    n--;")));
    EXPECT_EQ(filesInFolder(), QStringList({QStringLiteral("TARVO.UFG"), QStringLiteral("TARVO_07.TXT")}));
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

    if (::geteuid() != 0) { // root writes into a read-only folder all the same
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::ExeOwner);
        n.mnu_ZapReshen[3]->trigger();
        QFile::setPermissions(f.path(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(f.asker.shown.size(), 2u);
        EXPECT_TRUE(f.asker.shown.back().text.contains(QStringLiteral("нямате право")))
            << m.text.toStdString();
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
    n.mnu_ZapReshen[2]->trigger();
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_TRUE(f.asker.shown.back().text.contains(QStringLiteral("няма свободно място"))) << "disk full";
    EXPECT_EQ(saved(QStringLiteral("TARVO_01.TXT")), cp1251(QStringLiteral("кратък")));
    EXPECT_EQ(filesInFolder(), QStringList({QStringLiteral("TARVO.UFG"), QStringLiteral("TARVO_01.TXT")}));
}

} // namespace
