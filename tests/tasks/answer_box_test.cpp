// Code looks like code: the answer box types as a code editor, the answer and the author's solution are in a
// monospace family at the student's size, highlighted in colours readable on every background.
#include "appearance/Cwiat.h"
#include "record_bytes.h"
#include "records/answers_record.h"
#include "tasks/Zorvik_Zad.h"
#include "tasks_fixture.h"
#include "ui/code_box.h"
#include "ui/colour.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace testing_support;

namespace {

class AnswerBox : public TasksTest {
protected:
    ui::CodeBox &answerBox() {
        Zorvik_n &n = open();
        n.show();
        QApplication::setActiveWindow(&n);
        n.Text_Un[0]->setFocus();
        QApplication::processEvents();
        return *qobject_cast<ui::CodeBox *>(n.Text_Un[0]);
    }
    static void type(QWidget *box, const QString &keys) { QTest::keyClicks(box, keys); }
    static void press(QWidget *box, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(box, key, modifiers);
    }
    QByteArray file(const QString &name) {
        QFile file(f.path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

// A student types a loop with Tab and Enter alone; the task file and the answers record keep those bytes.
TEST_F(AnswerBox, TabIndentsEnterKeepsTheIndentationAndTheFilesKeepTheBytes) {
    ui::CodeBox &box = answerBox();
    type(&box, "int i = 0;");
    press(&box, Qt::Key_Return);
    type(&box, "while (i < 3) {");
    press(&box, Qt::Key_Return);
    press(&box, Qt::Key_Tab);
    type(&box, "cout << i;");
    press(&box, Qt::Key_Return); // the new line starts indented
    type(&box, "i++;");
    press(&box, Qt::Key_Return);
    press(&box, Qt::Key_Backtab, Qt::ShiftModifier); // one level back
    type(&box, "}");
    const QByteArray program = "int i = 0;\r\nwhile (i < 3) {\r\n    cout << i;\r\n    i++;\r\n}";
    EXPECT_EQ(box.text().toLatin1(), program);

    Zorvik_n &n = tasks();
    n.mnu_ZapReshen[2]->trigger();
    EXPECT_EQ(file(QStringLiteral("TARVO_01.TXT")), program);
    n.mnu_IzhodN_Click();
    f.asker.answers = {true};
    f.run().zorvik().Izhod->trigger();
    EXPECT_EQ(file(records::answersRecordName(false)),
              recordHeading() + recordTaskLine(1) + program + "\r\n");
}

// Tab on a selection of lines indents each (an empty one stays empty), Shift+Tab takes a level back (four
// blanks or a tab, less where the line has less), and the lines stay selected for the next press.
TEST_F(AnswerBox, TabAndShiftTabMoveEverySelectedLine) {
    ui::CodeBox &box = answerBox();
    box.setText(QStringLiteral("a\r\n\r\n  b\r\n\tc\r\nd"));
    QTextCursor c(box.document());
    c.setPosition(0);
    c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 3); // a to the start of "\tc"'s line
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    press(&box, Qt::Key_Tab);
    EXPECT_EQ(box.text(), QStringLiteral("    a\r\n\r\n      b\r\n    \tc\r\nd"));
    press(&box, Qt::Key_Backtab, Qt::ShiftModifier);
    press(&box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(box.text(), QStringLiteral("a\r\n\r\nb\r\nc\r\nd"));
    EXPECT_EQ(box.textCursor().selectedText().count(QChar::ParagraphSeparator), 3) << "still selected";
    box.undo(); // one press, one undo step
    EXPECT_EQ(box.text(), QStringLiteral("a\r\n\r\n  b\r\n\tc\r\nd"));
}

// The keys of the code editor bring no more than the box holds, and say so as a typed key does.
TEST_F(AnswerBox, TabAndEnterStopAtTheAnswersLength) {
    ui::CodeBox &box = answerBox();
    const QString full(box.maximumLength() - 2, QLatin1Char('x'));
    box.setText(QStringLiteral("  ") + full);
    box.moveCursor(QTextCursor::End);
    press(&box, Qt::Key_Tab);    // four blanks: two too many
    press(&box, Qt::Key_Return); // a line break and two blanks
    EXPECT_EQ(box.text(), QStringLiteral("  ") + full);
    EXPECT_EQ(f.asker.shown.size(), 2u);
    box.moveCursor(QTextCursor::Start);
    press(&box, Qt::Key_Delete);
    press(&box, Qt::Key_Delete);
    press(&box, Qt::Key_Delete);
    press(&box, Qt::Key_Return); // now it fits
    EXPECT_EQ(box.text(), QStringLiteral("\r\n") + full.mid(1));
}

// A locked answer box moves on with Tab, as every read-only box does.
TEST_F(AnswerBox, ALockedBoxTabsOnward) {
    ui::CodeBox &box = answerBox();
    box.setReadOnly(true);
    press(&box, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &box);
    EXPECT_EQ(box.text(), QString());
}

// The colour dialog's font reaches the code boxes as a size only; the family stays monospace, and a tab
// stop is four characters wide.
TEST_F(AnswerBox, CodeKeepsAMonospaceFamilyAtTheStudentsSize) {
    config.switchValue(7, 1);
    Zorvik_n &n = open();
    Cwiat &dialog = f.run().cwiat();
    dialog.List_font[0]->select(dialog.List_font[0]->count() - 1);
    dialog.Text_Cv[0]->setFont(QFont(QStringLiteral("Liberation Serif"), 20));
    f.run().zorvik_n().List_Un[2]->setItem(2, QStringLiteral("20"));
    dialog.mnu_zapis_Click();
    for (ui::TextBox *box : {n.Text_Un[0], n.Text_Un[3]}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(QFontInfo(box->font()).fixedPitch()) << QFontInfo(box->font()).family().toStdString();
        EXPECT_EQ(box->font().pointSizeF(), 20);
        EXPECT_DOUBLE_EQ(box->tabStopDistance(), 4 * QFontMetricsF(box->font()).horizontalAdvance(' '));
    }
    EXPECT_FALSE(QFontInfo(n.Text_Un[4]->font()).fixedPitch()) << "the hint is prose";
}

// The kind of text each word is highlighted as, by its colour in the laid-out line.
QColor colourAt(const QPlainTextEdit &box, int line, const QString &word) {
    const QTextBlock block = box.document()->findBlockByNumber(line);
    const int at = int(block.text().indexOf(word));
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length)
            return r.format.foreground().color();
    return QColor();
}

TEST_F(AnswerBox, HighlightsKeywordsTypesStringsCommentsNumbersAndPreprocessorLines) {
    Zorvik_n &n = open();
    n.Text_Un[0]->setReadOnly(false);
    n.Text_Un[0]->setText(QStringLiteral("#include <iostream>\r\n"
                                         "int main() { /* a comment\r\n"
                                         "   going on */ while (x < 10.5) x++; // done\r\n"
                                         "  return \"while 1\"[0]; }"));
    const auto *h = qobject_cast<ui::CodeBox *>(n.Text_Un[0])->highlighter();
    const ui::CodeColours &c = h->colours();
    const struct {
        int line;
        const char *word;
        QColor colour;
    } cases[] = {{0, "iostream", c.preprocessor}, {1, "int", c.type},      {1, "main", QColor()},
                 {1, "comment", c.comment},       {2, "going", c.comment}, {2, "while", c.keyword},
                 {2, "10.5", c.number},           {2, "done", c.comment},  {3, "return", c.keyword},
                 {3, "while 1", c.string}};
    for (const auto &k : cases)
        EXPECT_EQ(colourAt(*n.Text_Un[0], k.line, k.word), k.colour) << k.word;
}

// In a condition only the fenced lines are code: monospace and highlighted.
TEST_F(AnswerBox, AConditionShowsItsFencedLinesAsCode) {
    Zorvik_n &n = open();
    n.Text_Un[2]->setText(
        QStringLiteral("\r\nКакво ще изведе while?\r\n```cpp\r\nwhile (i < 3) i++;\r\n```\r\nКрай"));
    const auto family = [&](int line) {
        const QTextBlock block = n.Text_Un[2]->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange &r : block.layout()->formats())
            if (r.start == 0)
                return r.format.fontFamilies().toStringList().value(0);
        return QString();
    };
    // The leading line break is not shown: the first line in view is the first of the text.
    EXPECT_EQ(family(0), QString()) << "prose";
    EXPECT_EQ(family(2), ui::codeFamilies().first());
    EXPECT_EQ(family(4), QString());
    EXPECT_TRUE(colourAt(*n.Text_Un[2], 2, "while").isValid());
    EXPECT_FALSE(colourAt(*n.Text_Un[2], 0, "while").isValid());
}

// Every colour keeps 4.5:1 against every background the colour dialog can mix (red, green and blue in
// steps of 15 from 0 to 255), the focus colour of the boxes and the compiled-in ones; on white the hues
// stand as they are.
TEST(CodeColours, KeepTheirContrastOnEveryBackground) {
    std::vector<QColor> backgrounds = {ui::toQColor(ui::rgb(130, 114, 109)), ui::toQColor(32768),
                                       ui::toQColor(ui::systemColour(5)), ui::toQColor(ui::systemColour(15))};
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15)
                backgrounds.emplace_back(r, g, b);
    int failures = 0;
    for (const QColor &bg : backgrounds) {
        const ui::CodeColours c = ui::codeColours(bg);
        for (const QColor &fg : {c.keyword, c.type, c.string, c.comment, c.number, c.preprocessor})
            if (ui::contrastRatio(fg, bg) < ui::kCodeContrast && ++failures < 5)
                ADD_FAILURE() << fg.name().toStdString() << " on " << bg.name().toStdString();
    }
    EXPECT_EQ(failures, 0);
    const ui::CodeColours white = ui::codeColours(Qt::white);
    EXPECT_EQ(white.keyword, QColor(0x00, 0x00, 0xc0));
}

// The answer enlarged ("Фокус") takes no typing: what a student typed there would be lost when it closes.
TEST_F(AnswerBox, EnlargedItTakesNoTyping) {
    ui::CodeBox &box = answerBox();
    type(&box, QStringLiteral("x = 3"));
    Zorvik_n &n = f.run().zorvik_n();
    n.mnu_Pylen_Ekran->trigger();
    Zorvik_Zad &sheet = f.run().zorvik_Zad();
    ASSERT_EQ(sheet.Obsho_Pole->text(), QStringLiteral("x = 3"));
    QApplication::setActiveWindow(&sheet);
    sheet.Obsho_Pole->setFocus();
    press(sheet.Obsho_Pole, Qt::Key_End, Qt::ControlModifier);
    type(sheet.Obsho_Pole, QStringLiteral(" + 1"));
    press(sheet.Obsho_Pole, Qt::Key_Backspace);
    EXPECT_EQ(sheet.Obsho_Pole->text(), QStringLiteral("x = 3"));
    press(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(box.text(), QStringLiteral("x = 3"));
}

} // namespace
