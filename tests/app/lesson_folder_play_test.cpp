// Lessons from folders, played: one written by zorvik-setup new-lesson and one of a real lesson's size.
#include "app/command_line.h"
#include "check_fixture.h"
#include "config_builder.h"
#include "fixtures.h"
#include "lesson/Zorvik.h"
#include "lesson_writer.h"
#include "tasks/Zorvik_n.h"
#include "tasks/answer_check.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

using testing_support::RunFixture;

// zorvik-setup with these arguments; its exit code, and what it said when it failed.
int setupTool(const QStringList &args, QString *said = nullptr) {
    QProcess p;
    p.start(QStringLiteral(ZORVIK_BINARY_DIR "/zorvik-setup"), args);
    p.waitForFinished(-1);
    if (said)
        *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Types into a text box as a student does: everything in it replaced, key by key (a Bulgarian layout's key
// events carry the Cyrillic letter as their text).
void typeInto(ui::TextBox *box, const QString &text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The lesson an author starts from, played from its folder as `zorvik --lesson DIR` plays it: its caption,
// a task saved under its own identifier, its answers record.
TEST(SecondLesson, ANewLessonPlaysFromItsDocument) {
    QTemporaryDir authoring;
    const QString folder = authoring.filePath(QStringLiteral("kontur"));
    QString said;
    ASSERT_EQ(setupTool({QStringLiteral("new-lesson"), folder}, &said), 0) << said.toStdString();
    RunFixture f;
    ASSERT_EQ(setupTool({QStringLiteral("write"), folder + QStringLiteral("/kontur.settings"),
                         QStringLiteral("-o"), f.path(QStringLiteral("KONTUR.UFG"))},
                        &said),
              0)
        << said.toStdString();
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

    QByteArray report;
    f.lesson = app::lessonToPlay(app::parseCommandLine({"--lesson", QFile::encodeName(folder)}), &report);
    ASSERT_TRUE(f.lesson) << report.toStdString();
    Zorvik &lesson = f.start().zorvik();
    lesson.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.asker.shown.empty()) << "the configuration was taken: " << f.asker.shown.size();
    EXPECT_EQ(lesson.windowTitle(),
              QStringLiteral("Zorvik - урочно съдържание. Сума от цифрите на число  Версия  1 от  ") + date);
    EXPECT_EQ(
        testing_support::itemsOf(*lesson.shownPlan()),
        QStringList({QStringLiteral("1. Цифрите на едно число"), QStringLiteral("2. Цикъл по цифрите")}));

    lesson.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    Zorvik_n &n = f.run().zorvik_n();
    ASSERT_TRUE(n.isVisible());
    EXPECT_EQ(testing_support::itemsOf(*n.taskList()),
              QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    f.asker.answers = {true, true}; // "Да премина ли към друга задача?", then the raised difficulty
    n.taskList()->setFocus();
    QTest::keyClick(n.taskList(), Qt::Key_Down);
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    EXPECT_EQ(
        n.Text_Un[2]->text(),
        QStringLiteral("\r\nДа се състави програма, която въвежда цяло положително число и извежда броя на "
                       "цифрите му."));
    typeInto(n.Text_Un[0], QStringLiteral("брой цифри"));
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_EQ(fileBytes(f.path(QStringLiteral("KONTUR_02.TXT"))),
              QByteArray("\xE1\xF0\xEE\xE9 \xF6\xE8\xF4\xF0\xE8"));

    n.mnu_IzhodN->trigger();
    f.asker.answers = {true}; // "Желаете ли изход от урока?"
    lesson.Izhod->trigger();
    EXPECT_TRUE(f.run().ended());
    EXPECT_EQ(
        fileBytes(f.path(QStringLiteral("otgovori@zorvik.urok"))),
        QByteArray(
            "\xC8\xEC\xE0 \xE2\xFA\xE2\xE5\xE4\xE5\xED \xF2\xE5\xEA\xF1\xF2 \xEF\xEE \xF1\xEB\xE5\xE4\xED"
            "\xE8\xF2\xE5 \xE7\xE0\xE4\xE0\xF7\xE8:\r\n\xC7\xE0\xE4\xE0\xF7\xE0  2\r\n\xE1\xF0\xEE\xE9 \xF6"
            "\xE8\xF4\xF0\xE8\r\n"));
}

// "Провери" in a lesson's task runs the answer on the tests the lesson's document gives that task.
TEST(SecondLesson, CheckRunsTheAnswerOnTheTasksTestsFromTheDocument) {
    if (!checking::missingPackage().isEmpty())
        GTEST_SKIP() << checking::missingPackage().toStdString() << " is missing: no check can run here";
    QTemporaryDir authoring;
    const QString folder = authoring.filePath(QStringLiteral("kontur"));
    QString said;
    ASSERT_EQ(setupTool({QStringLiteral("new-lesson"), folder}, &said), 0) << said.toStdString();
    RunFixture f;
    ASSERT_EQ(setupTool({QStringLiteral("write"), folder + QStringLiteral("/kontur.settings"),
                         QStringLiteral("-o"), f.path(QStringLiteral("KONTUR.UFG"))},
                        &said),
              0)
        << said.toStdString();
    QByteArray report;
    f.lesson = app::lessonToPlay(app::parseCommandLine({"--lesson", QFile::encodeName(folder)}), &report);
    ASSERT_TRUE(f.lesson) << report.toStdString();
    Zorvik &lesson = f.start().zorvik();
    lesson.show();
    lesson.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    Zorvik_n &n = f.run().zorvik_n();
    ASSERT_TRUE(n.isVisible());
    n.answerCheck->options = testing_support::checkOptions();
    const auto check = [&](const QString &answer) {
        n.Text_Un[0]->setText(answer);
        QSignalSpy shown(n.answerCheck, &tasks::AnswerCheck::resultShown);
        QApplication::setActiveWindow(&n); // back from the results window, as the student clicks
        QTest::keyClick(n.Text_Un[0], Qt::Key_F5);
        EXPECT_TRUE(!shown.isEmpty() || shown.wait(60000));
        return n.answerCheck->window()->browser()->toPlainText();
    };
    // Task 01 asks for the sum of the digits; its test is 4728 -> 21.
    const QString right =
        check(QStringLiteral("#include <iostream>\nint main() { int n, s = 0; std::cin >> n;\n"
                             "  while (n > 0) { s += n % 10; n /= 10; }\n  std::cout << s << '\\n'; }\n"));
    if (right.contains(QStringLiteral("изолирана среда")))
        GTEST_SKIP() << right.toStdString();
    EXPECT_TRUE(right.contains(QStringLiteral("Успешни тестове: 1 от 1."))) << right.toStdString();
    const QString wrong = check(QStringLiteral("#include <iostream>\nint main() { std::cout << 20; }\n"));
    EXPECT_TRUE(wrong.contains(QStringLiteral("очаква се „21“, а програмата извежда „20“")))
        << wrong.toStdString();
}

// A lesson of 60 plan entries, 400 tasks, 300 terms and 100 pictures: it loads, shows its lesson window,
// decodes only the pictures it shows, and every task, term and answer past the sample lesson's counts is
// reached, saved and recorded. The configuration carries values for 40 tasks and entries; the later ones
// keep the lesson's own.
TEST(LargeLesson, PlaysWholeAndDecodesOnlyThePicturesShown) {
    QTemporaryDir folder;
    testing_support::writeLesson(folder.path()); // 60 / 400 / 300 / 100, identifier GOLYAM
    content::Problems problems;
    const auto data = content::LessonData::loadFolder(QFile::encodeName(folder.path()), &problems);
    ASSERT_TRUE(data) << problems.report("урок").toStdString();
    const content::LessonSummary s = data->summary();
    EXPECT_EQ(std::vector<int>({s.entries, s.tasks, s.terms, s.pictures}),
              std::vector<int>({60, 400, 300, 100}));

    RunFixture f;
    f.lesson = data;
    testing_support::ConfigBuilder config;
    config.switchValue(25, 0).switchValue(31, 0);
    config.record(1).Record_Number = 400;
    config.record(2).Record_Number = 400;
    config::encodeText(QStringLiteral("GOLYAM"), config.record(4));
    f.writeFile(QStringLiteral("GOLYAM.UFG"), config.bytes());
    Zorvik &lesson = f.start().zorvik();
    lesson.show();
    QApplication::processEvents();
    EXPECT_TRUE(f.asker.shown.empty());
    EXPECT_EQ(lesson.shownPlan()->count(), 60);
    EXPECT_EQ(lesson.shownPlan()->item(59), QStringLiteral("Точка 60"));
    EXPECT_EQ(lesson.Point_Seconds[40], 2) << "entry 40: the configuration's factor 0";
    EXPECT_EQ(lesson.Point_Seconds[41], 20) << "entry 41: the lesson's own viewing time";
    EXPECT_EQ(data->decodedImages(), 1) << "only the topic's picture";

    lesson.mnu_Wyprosi->trigger();
    QApplication::processEvents();
    Zorvik_n &n = f.run().zorvik_n();
    ASSERT_EQ(n.taskList()->count(), 400);
    f.asker.answers = {true};
    n.taskList()->setFocus();
    QTest::keyClick(n.taskList(), Qt::Key_End);
    QTest::keyClick(n.taskList(), Qt::Key_Return);
    EXPECT_EQ(n.Text_Un[2]->text(),
              QStringLiteral("\r\nУсловие на задача 400.\r\nВторо изречение на условието."));
    EXPECT_FALSE(n.Text_Un[0]->isReadOnly()) << "task 400 has the lesson's time limit";
    typeInto(n.Text_Un[0], QStringLiteral("отговор на задача 400"));
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_EQ(fileBytes(f.path(QStringLiteral("GOLYAM_400.TXT"))),
              QByteArray("\xEE\xF2\xE3\xEE\xE2\xEE\xF0 \xED\xE0 \xE7\xE0\xE4\xE0\xF7\xE0 400"));

    ASSERT_EQ(n.termList()->count(), 300);
    QListWidgetItem *term = n.termList()->findItems(QStringLiteral("термин 300"), Qt::MatchExactly).value(0);
    ASSERT_TRUE(term);
    n.termList()->scrollToItem(term);
    QTest::mouseClick(n.termList()->viewport(), Qt::LeftButton, {},
                      n.termList()->visualItemRect(term).center());
    EXPECT_EQ(n.Text_Un[1]->text(), QStringLiteral("термин 300\r\nОпределение на термин 300.\r\n"));
    EXPECT_EQ(n.Current_Term, 300);
    EXPECT_EQ(data->decodedImages(), 2) << "task 400 and term 300 share picture 100";

    n.mnu_IzhodN->trigger();
    lesson.shownPlan()->setFocus();
    QTest::keyClick(lesson.shownPlan(), Qt::Key_Down); // the first key chooses entry 1 (its picture is shown)
    QTest::keyClick(lesson.shownPlan(), Qt::Key_End);
    EXPECT_TRUE(lesson.Text_U[1]->text().startsWith(QStringLiteral("    60. Точка 60\r\n")));
    EXPECT_EQ(data->decodedImages(), 3) << "and picture 60 of entry 60";
    f.asker.answers = {true};
    lesson.Izhod->trigger();
    EXPECT_TRUE(
        fileBytes(f.path(QStringLiteral("otgovori@zorvik.urok")))
            .endsWith(
                "\xC7\xE0\xE4\xE0\xF7\xE0  400\r\n\xEE\xF2\xE3\xEE\xE2\xEE\xF0 \xED\xE0 \xE7\xE0\xE4\xE0"
                "\xF7\xE0 400\r\n"));
}

} // namespace
