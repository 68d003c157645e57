#include "ui/code_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

namespace ui {

namespace {

// Longer lines are shown plain: highlighting them would only slow a pasted text down.
constexpr int kLongestHighlighted = 5000;

// Block states: within a /* comment */, within a fenced block.
constexpr int kInComment = 1;
// The two states are separate bits and combine: a line inside a fenced block that ends in an open
// comment gets state 3.
constexpr int kInFence = 2;

// Turns one sRGB component from 0–255 into linear light: 255 gives 1, small values are divided by
// 12.92, and the rest follow the 2.4 power curve.
double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance from 0 (black) to 1 (white), with the linear components weighted by the sRGB
// coefficients; toRgb first lets a colour of any spec be used.
double luminance(const QColor &c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

// Moves each component a fraction t of the way from `from` to `to` and rounds it, and the result
// is opaque. Example: t = 0.5 from (0, 0, 192) towards black gives (0, 0, 96).
QColor mix(const QColor &from, const QColor &to, double t) {
    const auto m = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(m(from.red(), to.red()), m(from.green(), to.green()), m(from.blue(), to.blue()));
}

// Lighter luminance over darker, each with 0.05 added, so the ratio runs from 1 (equal) to 21
// (black on white).
double contrast(double la, double lb) {
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// `base` made darker or lighter, as little as keeps the contrast against `background`.
QColor readable(const QColor &base, const QColor &background) {
    // A background that already suits a hue leaves the hue exactly as given.
    const double back = luminance(background);
    if (contrast(luminance(base), back) >= kCodeContrast)
        return base;
    // Black or white, whichever stands further from the background, reaches at least 4.58:1.
    const QColor target = contrast(0, back) >= contrast(1, back) ? QColor(Qt::black) : QColor(Qt::white);
    // Bisects t, the share of the target mixed in: a passing midpoint becomes high and a failing
    // one becomes low, so after 12 halvings high is within 1/4096 of the least passing share.
    double low = 0, high = 1;
    for (int i = 0; i < 12; ++i) {
        const double t = (low + high) / 2;
        (contrast(luminance(mix(base, target, t)), back) >= kCodeContrast ? high : low) = t;
    }
    // Rounded to whole components, the colour may fall just short: a step further then.
    for (double t = high; t < 1; t = qMin(1.0, t + 1.0 / 256)) {
        const QColor c = mix(base, target, t);
        if (contrast(luminance(c), back) >= kCodeContrast)
            return c;
    }
    return target;
}

// Words coloured and set bold as keywords; they are looked up once per identifier, so only a whole
// word matches.
const QSet<QString> &keywords() {
    static const QSet<QString> words = {
        "alignas",  "alignof",  "and",       "and_eq",        "asm",         "auto",
        "bitand",   "bitor",    "break",     "case",          "catch",       "class",
        "compl",    "const",    "constexpr", "const_cast",    "continue",    "decltype",
        "default",  "delete",   "do",        "dynamic_cast",  "else",        "enum",
        "explicit", "export",   "extern",    "false",         "for",         "friend",
        "goto",     "if",       "inline",    "mutable",       "namespace",   "new",
        "noexcept", "not",      "not_eq",    "nullptr",       "operator",    "or",
        "or_eq",    "private",  "protected", "public",        "register",    "reinterpret_cast",
        "return",   "sizeof",   "static",    "static_assert", "static_cast", "struct",
        "switch",   "template", "this",      "thread_local",  "throw",       "true",
        "try",      "typedef",  "typeid",    "typename",      "union",       "using",
        "virtual",  "volatile", "while",     "xor",           "xor_eq"};
    return words;
}

// Names shown in the type colour, built-in ones and common standard-library ones alike; they match
// as bare words, so in std::vector only vector is coloured.
const QSet<QString> &types() {
    static const QSet<QString> words = {
        "bool",     "char",         "char16_t",      "char32_t",      "wchar_t",       "double",
        "float",    "int",          "long",          "short",         "signed",        "unsigned",
        "void",     "size_t",       "int8_t",        "int16_t",       "int32_t",       "int64_t",
        "uint8_t",  "uint16_t",     "uint32_t",      "uint64_t",      "string",        "vector",
        "map",      "set",          "pair",          "array",         "deque",         "queue",
        "stack",    "list",         "ifstream",      "ofstream",      "istream",       "ostream",
        "fstream",  "stringstream", "istringstream", "ostringstream", "unordered_map", "unordered_set",
        "multiset", "multimap",     "priority_queue"};
    return words;
}

// A line that opens or closes a fenced block, because its trimmed text begins with three backticks
// or three tildes; a line of either kind flips the fence state.
bool isFence(const QString &text) {
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("```")) || t.startsWith(QLatin1String("~~~"));
}

} // namespace

// The code font's families in order of preference, handed to setFamilies; CodeBox compares a
// font's families with this list to tell whether the code font is already set.
const QStringList &codeFamilies() {
    static const QStringList families = {QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono"),
                                         QStringLiteral("Monospace")};
    return families;
}

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Passes each of the six base hues through readable against the same background.
CodeColours codeColours(const QColor &background) {
    // The hues as on a white page; moved towards black or white where the background asks.
    return {readable(QColor(0x00, 0x00, 0xc0), background), readable(QColor(0x00, 0x70, 0x80), background),
            readable(QColor(0xa3, 0x15, 0x15), background), readable(QColor(0x3a, 0x70, 0x30), background),
            readable(QColor(0x90, 0x00, 0xa0), background), readable(QColor(0x80, 0x50, 0x00), background)};
}

// ---- The highlighter -----------------------------------------------------------------------------------

CodeHighlighter::CodeHighlighter(QPlainTextEdit *box, Scope scope)
    : QSyntaxHighlighter(box->document()), m_box(box), m_scope(scope) {
    // The filter lets the highlighter see the box's palette and font changes.
    box->installEventFilter(this);
    // The colours are computed here for the current base colour, so followBackground below only
    // sets the tab stops and does not rehighlight.
    m_background = box->palette().color(QPalette::Base);
    m_colours = codeColours(m_background);
    followBackground();
}

// Reacts to the event and then passes it on; the filter never consumes one.
bool CodeHighlighter::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_box && (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange))
        followBackground();
    return QSyntaxHighlighter::eventFilter(watched, event);
}

void CodeHighlighter::followBackground() {
    // Tab stops of four characters of the code's font at the box's size.
    QFont code = m_box->font();
    // Uses the box's size with the code families, so tabs line up with the code even in a box
    // whose own text is not in the code font.
    code.setFamilies(codeFamilies());
    const qreal tab = CodeBox::kIndent * QFontMetricsF(code).horizontalAdvance(QLatin1Char(' '));
    // Skips setting a tab distance that has not changed.
    if (!qFuzzyCompare(m_box->tabStopDistance(), tab))
        m_box->setTabStopDistance(tab);
    const QColor background = m_box->palette().color(QPalette::Base);
    // With the background unchanged the colours still hold, and no rehighlight of the whole
    // document is needed.
    if (background == m_background)
        return;
    m_background = background;
    m_colours = codeColours(background);
    // rehighlight runs highlightBlock again over every block with the new colours.
    rehighlight();
}

// In the fenced scope the format also carries the code font, since the text around the fence is in
// the box's own font. An invalid colour sets no foreground and keeps the text colour; fence lines
// and plain code inside a fence use this.
QTextCharFormat CodeHighlighter::format(const QColor &colour, bool bold, bool italic) const {
    QTextCharFormat f;
    if (m_scope == Scope::FencedBlocks) {
        f.setFontFamilies(codeFamilies());
        f.setFontFixedPitch(true);
    }
    if (colour.isValid())
        f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    return f;
}

void CodeHighlighter::highlightBlock(const QString &text) {
    // previousBlockState is -1 for the first block; qMax turns that into 0, meaning no comment and
    // no fence.
    const int previous = qMax(0, previousBlockState());
    bool inComment = previous & kInComment;
    if (m_scope == Scope::FencedBlocks) {
        const bool inFence = previous & kInFence;
        // A fence line gets the code font without colour and flips the fence state; its state has
        // no kInComment bit, so it ends any open comment.
        if (isFence(text)) {
            setFormat(0, int(text.size()), format(QColor()));
            setCurrentBlockState(inFence ? 0 : kInFence);
            return;
        }
        // Outside a fence the text stays as typed, and state 0 passes on to the next block.
        if (!inFence) {
            setCurrentBlockState(0);
            return;
        }
        // Inside a fence every character gets the code font first, and the colours below are laid
        // over it.
        setFormat(0, int(text.size()), format(QColor()));
    }
    const int fence = m_scope == Scope::FencedBlocks ? kInFence : 0;
    // A line that is too long keeps the state it came with, so a comment open above it is still
    // open below it, whatever the line holds.
    if (text.size() > kLongestHighlighted) {
        setCurrentBlockState(previous);
        return;
    }
    // Comments are italic and keywords bold; the other kinds differ only by colour.
    const QTextCharFormat comment = format(m_colours.comment, false, true), string = format(m_colours.string),
                          number = format(m_colours.number), keyword = format(m_colours.keyword, true),
                          type = format(m_colours.type), preprocessor = format(m_colours.preprocessor);
    const int n = int(text.size());
    int i = 0;
    if (inComment) {
        const int end = int(text.indexOf(QLatin1String("*/")));
        if (end < 0) {
            setFormat(0, n, comment);
            setCurrentBlockState(kInComment | fence);
            return;
        }
        setFormat(0, end + 2, comment);
        i = end + 2;
        inComment = false;
    } else {
        // A line whose first non-blank character is # is a directive; only a line that does not
        // start inside a comment can be one.
        int first = 0;
        while (first < n && text[first].isSpace())
            ++first;
        if (first < n && text[first] == QLatin1Char('#')) {
            // A preprocessor line, up to a comment.
            int end = n;
            for (const char *opener : {"//", "/*"}) {
                const int at = int(text.indexOf(QLatin1String(opener), first));
                if (at >= 0)
                    end = qMin(end, at);
            }
            setFormat(first, end - first, preprocessor);
            i = end;
        }
    }
    // One pass from left to right: each branch formats one token and moves i past it, while any
    // other character, such as an operator or a blank, is skipped one at a time.
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        // A line comment covers the rest of this line only and never reaches the next one.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            setFormat(i, n - i, comment);
            break;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = int(text.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) {
                setFormat(i, n - i, comment);
                inComment = true;
                break;
            }
            setFormat(i, end + 2 - i, comment);
            i = end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A literal ends at the same quote it began with; a backslash skips the character
            // after it, so in "a\"b" the escaped quote does not close it.
            int j = i + 1;
            while (j < n && text[j] != c)
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            // j + 1 takes in the closing quote; qMin keeps an unclosed literal, or one whose last
            // backslash stepped past the end, within the line.
            j = qMin(j + 1, n);
            setFormat(i, j - i, string);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            // A number starts at a digit or at a dot followed by a digit (.5); it runs over
            // letters, digits, dots, digit separators and underscores, which takes in suffixes and
            // hex digits.
            int j = i + 1;
            while (j < n) {
                const QChar d = text[j];
                // A sign belongs to the number only straight after e, E, p or P and only when the
                // number does not start with 0x. Example: 1e-5 is one token, while 0x1e+2 ends
                // before the +.
                const bool exponentSign = (d == QLatin1Char('+') || d == QLatin1Char('-')) &&
                                          QStringLiteral("eEpP").contains(text[j - 1]) &&
                                          !text.mid(i, 2).startsWith(QLatin1String("0x"));
                if (!(d.isLetterOrNumber() || d == QLatin1Char('.') || d == QLatin1Char('\'') ||
                      d == QLatin1Char('_') || exponentSign))
                    break;
                ++j;
            }
            setFormat(i, j - i, number);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            // An identifier takes letters, digits and underscores, so a digit inside one, as in
            // x1, is not coloured as a number; words not in either list keep the default look.
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
                ++j;
            const QString word = text.mid(i, j - i);
            if (keywords().contains(word))
                setFormat(i, j - i, keyword);
            else if (types().contains(word))
                setFormat(i, j - i, type);
            i = j;
        } else {
            ++i;
        }
    }
    setCurrentBlockState((inComment ? kInComment : 0) | fence);
}

// The highlighter is built on the box's document, which becomes its QObject parent and owns it, so
// the pointer need not be kept.
void showFencedCode(TextBox *box) {
    new CodeHighlighter(box, CodeHighlighter::Scope::FencedBlocks);
}

// ---- The code box --------------------------------------------------------------------------------------

CodeBox::CodeBox(QWidget *parent) : TextBox(parent) {
    // The code font is set before the highlighter exists. Tab moves the focus only in a read-only
    // box, because an editable box uses Tab to indent.
    keepCodeFont();
    setTabChangesFocus(isReadOnly());
    m_highlighter = new CodeHighlighter(this, CodeHighlighter::Scope::WholeText);
}

void CodeBox::keepCodeFont() {
    // Returning when the families already match ends the chain that setFont starts: setFont sends
    // a FontChange, and changeEvent brings it back here.
    if (font().families() == codeFamilies())
        return;
    QFont f = font();
    f.setFamilies(codeFamilies());
    // The TypeWriter hint and fixed pitch ask for a monospace face when none of the listed
    // families is installed.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    setFont(f);
}

void CodeBox::changeEvent(QEvent *event) {
    // A font with other families is given the code families again, and this event is not passed
    // on; the FontChange sent by the setFont inside keepCodeFont carries the code families and
    // goes through.
    if (event->type() == QEvent::FontChange && font().families() != codeFamilies()) {
        keepCodeFont(); // the size given stays; the family is the code's (a change of its own follows)
        return;
    }
    // When the box turns read-only or editable, Tab's role switches with it.
    if (event->type() == QEvent::ReadOnlyChange)
        setTabChangesFocus(isReadOnly());
    TextBox::changeEvent(event);
}

bool CodeBox::event(QEvent *event) {
    // Ctrl+Tab and Ctrl+Shift+Tab are taken in event(), before QPlainTextEdit's own handling, and
    // always move the focus; this is the keyboard's way out of an editable box, where plain Tab
    // indents.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Backtab, or any Shift, means backwards.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward); // past QPlainTextEdit's, which keeps an editable box
            return true;
        }
    }
    return TextBox::event(event);
}

void CodeBox::keyPressEvent(QKeyEvent *event) {
    // Only an editable box changes these keys; a read-only box hands every key on.
    if (!isReadOnly()) {
        // The keypad bit is dropped, so Enter on the keypad counts the same as Return.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            indentSelection(false);
            return;
        }
        // Shift+Tab arrives as Backtab, and with Shift reported or not it outdents.
        if (event->key() == Qt::Key_Backtab && (mods == Qt::ShiftModifier || mods == Qt::NoModifier)) {
            indentSelection(true);
            return;
        }
        // Only a bare Return or Enter keeps the indentation; with Shift or Ctrl the key goes to
        // TextBox.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            newLineKeepingIndentation();
            return;
        }
    }
    TextBox::keyPressEvent(event);
}

// A maximumLength of 0 or less means no limit. characterCount counts one more than the text, hence
// the - 1, and `added` is negative when a selection is replaced. Example: limit 100, text 98, four
// blanks over one selected character: 98 + 3 = 101, so tooLong is emitted and nothing changes.
bool CodeBox::takes(int added) {
    if (maximumLength() <= 0 || document()->characterCount() - 1 + added <= maximumLength())
        return true;
    emit tooLong();
    return false;
}

void CodeBox::indentSelection(bool back) {
    QTextCursor cursor = textCursor();
    // Indices into the raw text match cursor positions, because a line break is one character here
    // just as in the document.
    const QString text = document()->toRawText();
    // Raw text marks breaks with paragraph separators; line separators and \n are counted as
    // breaks too.
    const auto isBreak = [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n');
    };
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    // A selection that holds a break covers more than one line; the whole-line path below runs
    // only then, or when outdenting.
    bool spansLines = false;
    for (int i = start; i < end; ++i)
        spansLines = spansLines || isBreak(text[i]);
    // Example with kIndent 4: a cursor at column 6 gets 2 blanks, and one at column 8 gets 4; a
    // selection within the line is replaced by the blanks.
    if (!back && !spansLines) {
        // Blanks to the next tab stop from the cursor's column.
        int column = 0;
        // The column counts characters back to the line's start, with a tab counting as one.
        for (int i = start - 1; i >= 0 && !isBreak(text[i]); --i)
            ++column;
        const int blanks = kIndent - column % kIndent;
        // Checked before any edit: the blanks to add, less the selected characters they replace.
        if (!takes(blanks - (end - start)))
            return;
        cursor.beginEditBlock();
        // Inserting through the cursor replaces its selection, and the edit block makes the
        // insertion one undo step.
        cursor.insertText(QString(blanks, QLatin1Char(' ')));
        cursor.endEditBlock();
        setTextCursor(cursor);
        return;
    }
    // Every line the selection touches (a selection ending at a line's start leaves that line alone).
    int first = start;
    // first is the start of the line that holds the selection's start.
    while (first > 0 && !isBreak(text[first - 1]))
        --first;
    const int last = end > start && isBreak(text[end - 1]) ? end - 1 : end;
    QList<int> lineStarts = {first};
    for (int i = first; i < last; ++i)
        if (isBreak(text[i]))
            lineStarts << i + 1;
    // The length check counts only the lines that will get blanks, by the loop's own rule: a lone
    // line always, otherwise only a non-empty one.
    if (!back) {
        int lines = 0;
        for (const int at : lineStarts)
            lines += lineStarts.size() == 1 || (at < text.size() && !isBreak(text[at]));
        if (!takes(lines * kIndent))
            return;
    }
    // All of the edits below form one undo step.
    cursor.beginEditBlock();
    int selStart = start, selEnd = end;
    for (auto it = lineStarts.crbegin(); it != lineStarts.crend(); ++it) { // from the last: offsets hold
        const int at = *it;
        int removed = 0, added = 0;
        if (back) {
            // Outdenting removes one leading tab, or else up to kIndent leading spaces; a line
            // that starts with neither is left as it is.
            if (at < text.size() && text[at] == QLatin1Char('\t')) {
                removed = 1;
            } else {
                while (removed < kIndent && at + removed < text.size() &&
                       text[at + removed] == QLatin1Char(' '))
                    ++removed;
            }
            if (removed == 0)
                continue;
            // A fresh cursor for each edit leaves the box's own cursor and selection alone until
            // the end.
            QTextCursor c(document());
            c.setPosition(at);
            c.setPosition(at + removed, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else {
            if (lineStarts.size() > 1 && (at >= text.size() || isBreak(text[at])))
                continue; // an empty line stays empty
            added = kIndent;
            QTextCursor c(document());
            c.setPosition(at);
            c.insertText(QString(kIndent, QLatin1Char(' ')));
        }
        // Moves the selection's ends with each edit, never before the line's start: outdenting
        // four spaces under an end two columns in turns at + 2 - 4 into at. The start moves only
        // when it lies past the line start, so blanks put at a start that is a line start fall
        // inside the selection; the end also moves when it sits exactly at the line start.
        const int delta = added - removed;
        if (at < selStart)
            selStart = qMax(at, selStart + delta);
        if (at <= selEnd)
            selEnd = qMax(at, selEnd + delta);
    }
    cursor.endEditBlock();
    // The selection is rebuilt from the adjusted ends and set on the box.
    QTextCursor selection(document());
    selection.setPosition(selStart);
    selection.setPosition(selEnd, QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

void CodeBox::newLineKeepingIndentation() {
    QTextCursor cursor = textCursor();
    // Only the text before the cursor counts, so a cursor inside the indentation copies just the
    // blanks before it.
    const QString line = cursor.block().text().left(cursor.positionInBlock());
    int blanks = 0;
    // Example: '    x = 1;' with the cursor at the end copies four spaces; tabs are copied as
    // tabs.
    while (blanks < line.size() && (line[blanks] == QLatin1Char(' ') || line[blanks] == QLatin1Char('\t')))
        ++blanks;
    // Counts the break plus the blanks, less the selection that the new line replaces.
    if (!takes(1 + blanks - (cursor.selectionEnd() - cursor.selectionStart())))
        return;
    cursor.beginEditBlock();
    // The break and the copied blanks form one undo step.
    cursor.insertBlock();
    cursor.insertText(line.left(blanks));
    cursor.endEditBlock();
    setTextCursor(cursor);
    // Scrolls the view so the new line is in sight.
    ensureCursorVisible();
}

void CodeBox::goToLine(int line, int column) {
    const QString text = document()->toRawText();
    int at = 0;
    for (int l = 1; l < line && at < text.size(); ++at)
        if (text[at] == QChar::ParagraphSeparator || text[at] == QChar::LineSeparator ||
            text[at] == QLatin1Char('\n'))
            ++l;
    for (int c = 1; c < column && at < text.size() && text[at] != QChar::ParagraphSeparator &&
                    text[at] != QChar::LineSeparator && text[at] != QLatin1Char('\n');
         ++c)
        ++at;
    QTextCursor cursor(document());
    // Clamped to the document's last position, characterCount() - 1.
    cursor.setPosition(qMin(at, int(document()->characterCount()) - 1));
    setTextCursor(cursor);
    ensureCursorVisible();
    // Raises the box's window and gives the box the focus, so typing goes where the cursor is
    // shown.
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

} // namespace ui
