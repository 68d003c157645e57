// Choosing terms and tasks in the tasks window: the questions asked, the answers kept, what is shown.
#include "content/lookup.h"
#include "tasks/Zorvik_Gra.h"
#include "tasks_fixture.h"
#include "ui/cp1251.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace testing_support;

namespace {

using TaskList = TasksTest;

TEST_F(TaskList, OpeningShowsTaskOneWithItsConditionAndAnEmptyAnswer) {
    Zorvik_n &n = open();
    EXPECT_EQ(n.taskList()->selectedPosition(), 0);
    EXPECT_EQ(n.Current_Task, 1);
    EXPECT_EQ(f.run().zorvik().List_Ur[1]->item(2), QStringLiteral("1"));
    EXPECT_TRUE(n.Text_Un[2]->text().startsWith(QStringLiteral("\r\n") + row(1, 2)));
    EXPECT_EQ(n.Text_Un[0]->text(), QString()) << "task 1 starts empty";
    EXPECT_FALSE(n.Text_Un[0]->isReadOnly());
    EXPECT_TRUE(n.Timer_n->isEnabled());
    EXPECT_TRUE(f.asker.shown.empty());
}

// Whatever the shipped lesson holds, each task it writes opens playable: a condition to read, and the picture
// it names decoded whole.
TEST_F(TaskList, EveryTaskOfTheLessonShowsAConditionAndAWholePicture) {
    Zorvik_n &n = open();
    int written = 0, pictured = 0;
    for (int t = 1; t <= n.taskList()->count(); ++t) {
        if (t > 1)
            selectTask(t, {true, true});
        EXPECT_EQ(n.Current_Task, t);
        if (f.run().zorvik_Zad().rowsOf(t).count() == 0)
            continue; // listed, but the lesson has no task of that number
        ++written;
        EXPECT_FALSE(n.Text_Un[2]->text().trimmed().isEmpty()) << "task " << t;
        if (n.Picture_Un[0]->imageKey().isEmpty())
            continue;
        ++pictured;
        EXPECT_FALSE(n.Picture_Un[0]->image().isNull()) << "task " << t;
    }
    EXPECT_GT(written, 10);
    EXPECT_GT(pictured, 0) << "some task shows a picture";
}

TEST_F(TaskList, ConditionRowsPastTheEndReadAsEmptyLines) {
    Zorvik_n &n = open();
    selectTask(2, {true});
    // Task 2 has rows 0..5; its condition runs over rows 2..10.
    QString expected;
    for (int i = 2; i <= 10; ++i)
        expected += QStringLiteral("\r\n") + row(2, i);
    EXPECT_EQ(n.Text_Un[2]->text(), expected);
    EXPECT_TRUE(n.Text_Un[2]->text().endsWith(QStringLiteral("Изход: 15. \r\n\r\n\r\n\r\n\r\n")));
    EXPECT_EQ(n.Text_Un[0]->text(), QString()) << "a task never answered shows an empty box";
}

// Every task's answer box opens empty, so that the answer kept for the teacher is what the student typed,
// without a blank the box held before (the answer of every task after the first started with one).
TEST_F(TaskList, EveryAnswerIsExactlyWhatWasTyped) {
    Zorvik_n &n = open();
    for (int t : {1, 2, 7}) {
        if (t > 1)
            selectTask(t, {true});
        EXPECT_EQ(n.Text_Un[0]->text(), QString()) << "task " << t;
        n.Text_Un[0]->setFocus();
        QTest::keyClicks(n.Text_Un[0], QStringLiteral("x = %1").arg(t));
    }
    selectTask(3, {true});
    for (int t : {1, 2, 7})
        EXPECT_EQ(n.List_Un[3]->item(t), QStringLiteral("x = %1").arg(t));
}

TEST_F(TaskList, AnsweringNoKeepsTheTaskItsAnswerAndItsClock) {
    config.task(1, 1, 30, 60).task(3, 1, 30, 60).task(5, 1, 30, 60);
    Zorvik_n &n = open();
    for (int onScreen : {1, 3}) {
        SCOPED_TRACE(onScreen);
        if (onScreen != 1)
            selectTask(onScreen, {true});
        n.Text_Un[0]->setText(QStringLiteral("отговор"));
        tick(50);
        const double left = n.Time_Left;
        f.asker.shown.clear();
        selectTask(5, {false});
        EXPECT_EQ(asked(), QStringList{kChange}) << "asked once; the way back asks nothing";
        EXPECT_EQ(n.taskList()->selectedPosition(), onScreen - 1);
        EXPECT_EQ(n.Current_Task, onScreen);
        EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("отговор"));
        EXPECT_DOUBLE_EQ(n.Time_Left, left);
        EXPECT_TRUE(n.Timer_n->isEnabled()) << "the clock runs again after the question";
    }
}

TEST_F(TaskList, AnsweringYesKeepsTheAnswerAndStartsTheNewTasksClock) {
    config.task(1, 1, 30, 60).task(4, 1, 30, 45);
    Zorvik_n &n = open();
    n.Text_Un[0]->setText(QStringLiteral("ред 1\r\nред 2"));
    tick(20);
    selectTask(4, {true});
    EXPECT_EQ(n.Current_Task, 4);
    EXPECT_EQ(n.List_Un[3]->item(1), QStringLiteral("ред 1\r\nред 2"));
    EXPECT_EQ(n.Text_Un[0]->text(), QString());
    EXPECT_DOUBLE_EQ(n.Time_Left, 45);
    EXPECT_EQ(n.Chasownik_Label[0]->text(), QString());
    selectTask(1, {true}); // back: the answer is there, the clock starts again from the full limit
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("ред 1\r\nред 2"));
    EXPECT_DOUBLE_EQ(n.Time_Left, 60);
}

TEST_F(TaskList, TheLevelQuestionComesBeforeAHarderTask) {
    config.switchValue(25, 1).task(1, 1, 30, 60).task(3, 2, 3, 6).task(4, 2, 3, 6).task(6, 1, 30, 60);
    Zorvik_n &n = open();
    n.Text_Un[0]->setText(QStringLiteral("първа"));
    tick(10);
    selectTask(3, {true, false}); // move on, but not to a harder task
    EXPECT_EQ(asked(), QStringList({kChange, kHarder}));
    EXPECT_EQ(n.Current_Task, 1);
    EXPECT_EQ(n.taskList()->selectedPosition(), 0);
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("първа"));
    EXPECT_NEAR(n.Time_Left, 59, 1e-9);

    f.asker.shown.clear();
    selectTask(3, {true, true});
    EXPECT_EQ(n.Current_Task, 3);
    EXPECT_DOUBLE_EQ(n.Time_Left, 60) << "level 2: ten times its limit";

    // A harder task on screen is asked about again when the selection comes back to it.
    f.asker.shown.clear();
    selectTask(4, {true, false, true});
    EXPECT_EQ(asked(), QStringList({kChange, kHarder, kHarder}));
    EXPECT_EQ(n.Current_Task, 3);

    f.asker.shown.clear();
    selectTask(6, {true});
    EXPECT_EQ(asked(), QStringList{kChange}) << "level 1: no level question";
}

TEST_F(TaskList, WithSwitch25OffNoLevelQuestionIsAsked) {
    config.task(3, 3, 1, 1);
    Zorvik_n &n = open();
    selectTask(3, {true});
    EXPECT_EQ(asked(), QStringList{kChange});
    EXPECT_EQ(n.Current_Task, 3);
}

TEST_F(TaskList, TermsShowTheirDefinitionAndPicture) {
    config.switchValue(4, 1);
    Zorvik_n &n = open();
    // The term restored at start-up is the first of the sorted list, shown with its definition.
    const Zorvik_Glos &glos = f.run().zorvik_Glos();
    const QString first = n.termList()->item(0);
    EXPECT_EQ(n.termList()->selectedPosition(), 0);
    EXPECT_EQ(n.Text_Un[1]->text(), glos.Glos[size_t(content::termIndexFor(glos.glos_All[0], first))]);

    const int position =
        int(testing_support::itemsOf(*n.termList()).indexOf(QStringLiteral("алгоритъм на Евклид")));
    n.termList()->select(position);
    EXPECT_EQ(n.Current_Term, 24);
    EXPECT_EQ(n.Text_Un[1]->text(), glos.Glos[24]);
    EXPECT_EQ(f.run().zorvik().List_Ur[1]->item(1), QString::number(position));
    EXPECT_EQ(n.Picture_Kind, 0);
    EXPECT_EQ(n.Picture_Un[0]->imageKey(), f.run().zorvik_Gra().Grafika_G[9].imageKey);
    EXPECT_FALSE(n.Picture_Un[0]->image().isNull());
}

TEST_F(TaskList, ADoubledTermShowsItsLastOccurrence) {
    f.create().zorvik_Glos().glos_All[0].setItem(25, QStringLiteral("цикъл while")); // 15 and 25 alike
    config.switchValue(4, 1);
    Zorvik_n &n = open();
    n.termList()->select(int(testing_support::itemsOf(*n.termList()).indexOf(QStringLiteral("цикъл while"))));
    EXPECT_EQ(n.Current_Term, 25);
}

TEST_F(TaskList, TheDictionaryWithheldShowsTheRefusal) {
    config.switchValue(4, 0);
    Zorvik_n &n = open();
    EXPECT_FALSE(n.termList()->isEnabled());
    EXPECT_EQ(n.Text_Un[1]->text(), QStringLiteral("Достъпът до речника е забранен!"));
}

TEST_F(TaskList, TheDescramblerReadsStoredRowsWhenSwitch31IsOn) {
    config.switchValue(31, 1);
    Zorvik_n &n = open();
    const struct {
        QString stored, shown;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("x"), QString()},
        {QStringLiteral("xG"), QStringLiteral("A")},                       // 'A' ^ 6
        {QStringLiteral("xGDNOLMJKHIFG"), QStringLiteral("AAAAAAAAAAAA")}, // ^ 6..15, then 5, 6
    };
    for (const auto &c : cases)
        EXPECT_EQ(n.Fn_Decrypt(c.stored), c.shown) << c.stored.toStdString();
    // A Cyrillic row scrambled byte by byte in Windows-1251 reads back whole.
    const QString plain = QStringLiteral("Задача за цикъл while");
    QByteArray bytes = ui::toCp1251(plain);
    for (int j = 1; j <= bytes.size(); ++j)
        bytes[j - 1] = char(uchar(bytes[j - 1]) ^ uchar(j % 11 + 5));
    QString stored = ui::fromCp1251(bytes);
    std::reverse(stored.begin(), stored.end());
    EXPECT_EQ(n.Fn_Decrypt(QStringLiteral("#") + stored), plain);

    f.run().zorvik_n().List_Un[4]->setItem(31, QStringLiteral("0"));
    EXPECT_EQ(n.Fn_Decrypt(QStringLiteral("xG")), QStringLiteral("xG"));
    EXPECT_EQ(n.Fn_Decrypt(QString()), QString());
}

// The whole path as a student takes it, in real windows: the lesson's menu, typing, and back.
TEST_F(TaskList, AnAnswerTypedInTheWindowIsKeptAcrossTheLesson) {
    config.switchValue(16, 1).task(1, 1, 30, 60);
    f.writeFile(QStringLiteral("TARVO.UFG"), config.bytes());
    Zorvik &lesson = f.start().zorvik();
    lesson.show();
    QApplication::processEvents();
    lesson.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    Zorvik_n &n = tasks();
    ASSERT_TRUE(n.isVisible());
    QApplication::setActiveWindow(&n);
    n.Text_Un[0]->setFocus();
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("count = 0"));
    QTest::keyClick(n.Text_Un[0], Qt::Key_Return);
    QTest::keyClicks(n.Text_Un[0], QStringLiteral("while (count < 10)"));
    n.mnu_IzhodN->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(lesson.isVisible());
    EXPECT_FALSE(n.isVisible());
    EXPECT_EQ(n.List_Un[3]->item(1), QStringLiteral("count = 0\r\nwhile (count < 10)"));
    lesson.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    EXPECT_EQ(n.Text_Un[0]->text(), QStringLiteral("count = 0\r\nwhile (count < 10)"));
    EXPECT_TRUE(f.asker.shown.empty());
}

// An answer holds at most what one cell of the teacher's table holds (32767 characters, a line break one):
// a paste beyond it is cut there, a key typed at the limit is not taken, and the student is told each time.
// What stands in place of a selection makes room.
TEST_F(TaskList, AnAnswerIsAsLongAsATableCellHolds) {
    Zorvik_n &n = open();
    ui::TextBox *box = n.Text_Un[0];
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("ab"));
    QApplication::clipboard()->setText(QString(20000, QLatin1Char('x')) + QStringLiteral("\r\n") +
                                       QString(20000, QLatin1Char('y')));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(f.asker.shown.size(), 1u);
    EXPECT_TRUE(f.asker.shown[0].text.contains(QStringLiteral("най-много 32767 знака")));
    const QString expected = QStringLiteral("ab") + QString(20000, QLatin1Char('x')) +
                             QStringLiteral("\r\n") + QString(32767 - 2 - 20000 - 1, QLatin1Char('y'));
    EXPECT_EQ(box->text(), expected);
    QTest::keyClick(box, Qt::Key_Z);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(f.asker.shown.size(), 3u);
    EXPECT_EQ(box->text(), expected);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Z);
    EXPECT_EQ(box->text(), expected.chopped(1) + QLatin1Char('z'));
    EXPECT_EQ(f.asker.shown.size(), 3u);
    // A selection replaced by a paste: the paste may be as long as the room the selection leaves.
    box->selectAll();
    QApplication::clipboard()->setText(QString(32767, QChar(0x0436)));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString(32767, QChar(0x0436)));
    EXPECT_EQ(f.asker.shown.size(), 3u);
}

} // namespace
