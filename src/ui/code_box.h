#pragma once
// Code shown as code: a monospace family at the box's own size, C++ highlighting in colours that keep a
// contrast of 4.5:1 against whatever background the box has, and tab stops of four characters.
#include "ui/controls.h"

#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace ui {

// The monospace families code is shown in, the first one installed being taken.
const QStringList &codeFamilies();

// WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

// The colours of the highlighted kinds of C++ text against `background`: each keeps its hue and is made
// darker or lighter only as far as a contrast of at least 4.5:1 asks.
struct CodeColours {
    QColor keyword, type, string, comment, number, preprocessor;
};
CodeColours codeColours(const QColor &background);
constexpr double kCodeContrast = 4.5;

// Highlights C++ in a text box: the whole text, or only the lines between fence lines (``` or ~~~), which it
// also shows in the monospace family (a condition's code within its prose). Follows the box's background.
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Scope { WholeText, FencedBlocks };
    CodeHighlighter(QPlainTextEdit *box, Scope scope);
    const CodeColours &colours() const { return m_colours; }

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followBackground();
    QTextCharFormat format(const QColor &colour, bool bold = false, bool italic = false) const;

    QPlainTextEdit *m_box;
    Scope m_scope;
    QColor m_background;
    CodeColours m_colours;
};

// Shows `box`'s fenced code as code (see CodeHighlighter).
void showFencedCode(TextBox *box);

// A text box for a program: monospace whatever font it is given (the size stays), highlighted, tab stops
// of four characters. While it can be edited, it types as a code editor: Tab indents (every selected line,
// when the selection spans lines) and Shift+Tab takes a level of indentation back, Enter starts the new line
// at the previous one's indentation, and Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous
// control. Read-only, Tab moves on as in every other box. Its maximum length holds for what these keys
// bring as well.
class CodeBox : public TextBox {
    Q_OBJECT
public:
    static constexpr int kIndent = 4; // columns of a tab stop and of a level of indentation (in blanks)
    explicit CodeBox(QWidget *parent);
    CodeHighlighter *highlighter() const { return m_highlighter; }
    // Moves the cursor to the start of `line` (from 1), shows it and gives the box the focus.
    void goToLine(int line, int column = 1);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool takes(int added); // the box holds `added` characters more; otherwise tooLong says it does not
    void indentSelection(bool back);
    void newLineKeepingIndentation();
    void keepCodeFont();

    CodeHighlighter *m_highlighter;
};

} // namespace ui
