// The help window as the student and the teacher reach it: F1 or the menu entry "Помощ" of either working
// window, real keys and clicks.
#include "fixtures.h"
#include "help/help_window.h"
#include "lesson/Zorvik.h"
#include "lesson_fixture.h"
#include "tasks/Zorvik_n.h"

#include <QApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The help window, when one has been made.
help::HelpWindow *helpWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<help::HelpWindow *>(w))
            return h;
    return nullptr;
}

void activate(QWidget &window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

class Help : public testing_support::LessonTest {
protected:
    void SetUp() override {
        Zorvik &z = startWith({{16, 1}}); // "Задачи/Речник" open at once
        activate(z);
        ASSERT_EQ(helpWindow(), nullptr) << "nothing of the help is made at the start";
    }
};

TEST_F(Help, F1OpensItFromTheLessonWindowAndEscapeClosesIt) {
    Zorvik &z = lesson();
    QTest::keyClick(z.shownPlan(), Qt::Key_F1);
    help::HelpWindow *h = helpWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    const QString text = h->browser()->toPlainText();
    for (const char *words : {"За ученика", "Клавиатурата", "За учителя", "zorvik-setup write", "~/Zorvik",
                              "ZORVIK_FOLDER", "zorvik-setup gather"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    EXPECT_TRUE(text.contains(QDir(f.path(QString())).absolutePath())) << "names the folder the run works in";
    // Every command that writes the configuration file writes it there, under the lesson's name, not into
    // whatever folder the teacher's terminal stands in.
    const QString file = QDir(f.path(QString())).absoluteFilePath(QStringLiteral("TARVO.UFG"));
    int writes = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("zorvik-setup write"))) {
            ++writes;
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -o ") + file)) << line.toStdString();
        }
    EXPECT_GE(writes, 2) << "the one from the sample settings, and the one from the teacher's own";

    QTest::keyClick(h->browser(), Qt::Key_Escape);
    EXPECT_FALSE(h->isVisible());
    EXPECT_TRUE(z.isVisible()) << "the lesson goes on";
}

// "Помощ" is the last entry of both menu bars; clicked, or F1 in the tasks window, it shows the same window.
TEST_F(Help, TheMenuEntryAndF1OpenItFromTheTasksWindow) {
    Zorvik &z = lesson();
    EXPECT_EQ(z.menus()->actions().last(), z.helpEntry);
    QTest::mouseClick(z.menus(), Qt::LeftButton, {}, z.menus()->actionGeometry(z.helpEntry).center());
    help::HelpWindow *h = helpWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    h->close();

    z.mnu_Wyprosi->trigger();
    Zorvik_n &n = f.run().zorvik_n();
    activate(n);
    EXPECT_EQ(n.menus()->actions().last(), n.helpEntry);
    EXPECT_EQ(n.helpEntry->text(), QStringLiteral("Помощ"));
    QTest::keyClick(n.Text_Un[0], Qt::Key_F1);
    EXPECT_EQ(helpWindow(), h) << "made once";
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(n.Text_Un[0]->toPlainText().isEmpty()) << "F1 types nothing into the answer";
    h->close();
    QTest::mouseClick(n.menus(), Qt::LeftButton, {}, n.menus()->actionGeometry(n.helpEntry).center());
    EXPECT_TRUE(h->isVisible());
}

// Beside the text, its headings: the arrows go through them and the text shows each section from its
// heading, with the caret there; Tab leads into the text.
TEST_F(Help, TheArrowsGoThroughTheSectionsAndTheTextShowsEach) {
    QTest::keyClick(lesson().shownPlan(), Qt::Key_F1);
    help::HelpWindow *h = helpWindow();
    ASSERT_NE(h, nullptr);
    activate(*h);
    QListWidget *sections = h->sections();
    ASSERT_EQ(QApplication::focusWidget(), sections);
    QStringList headings;
    for (int i = 0; i < sections->count(); ++i)
        headings << sections->item(i)->text().trimmed();
    for (const char *heading : {"Помощ", "За ученика", "Прозорците", "Времето", "Клавиатурата", "За учителя",
                                "Събиране на отговорите"})
        EXPECT_TRUE(headings.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_LT(headings.indexOf(QStringLiteral("За ученика")), headings.indexOf(QStringLiteral("За учителя")));

    QTextBrowser *text = h->browser();
    text->resize(text->width(), 300); // shorter than the help: each section scrolls into view
    for (int i = 0; i < sections->count(); ++i) {
        QTest::keyClick(sections, i == 0 ? Qt::Key_Home : Qt::Key_Down);
        SCOPED_TRACE(headings[i].toStdString());
        ASSERT_EQ(sections->currentRow(), i);
        EXPECT_EQ(text->textCursor().block().text().trimmed(), headings[i]) << "the caret at the heading";
        const QRect caret = text->cursorRect();
        EXPECT_TRUE(text->viewport()->rect().contains(caret)) << "the heading in view";
    }
    QTest::keyClick(sections, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text);
}

} // namespace
