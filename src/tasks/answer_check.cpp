/*
 * Checks the answer typed for a task and shows the outcome. AnswerCheck copies the answer box's
 * text, runs checking::checkProgram against the task's tests on a worker thread, and posts the
 * result back to its own thread. There it becomes HTML in a CheckWindow that is created once. In
 * that window, compiler messages link to their line in the answer box, F5 starts the check again
 * and closing returns focus to the answer. The menu entry is enabled only when the needed package
 * is present, no check is running and the answer box is writable.
 */
#include "tasks/answer_check.h"

#include "checking/report.h"
#include "ui/code_box.h"
#include "ui/window.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tasks {

namespace {

using checking::CheckResult;
using checking::Difference;
using checking::TestResult;

QString pre(const QString &html) {
    return QStringLiteral("<pre style=\"margin-left:1em\">%1</pre>").arg(html);
}

QString escaped(const QByteArray &bytes) {
    return checking::shownText(bytes).toHtmlEscaped();
}

// The text with the part from `offset` (`length` bytes) marked; at the text's end a mark that says so.
QString marked(const QByteArray &text, qsizetype offset, qsizetype length, bool atEnd) {
    // At the end of the text, the marker "⟵ край" follows the whole escaped text, so output that
    // stopped short is shown as a mark past its last character.
    const QString mark = QStringLiteral("<span style=\"background-color:#ffd54f;color:#000000\">%1</span>");
    if (atEnd)
        return escaped(text) + mark.arg(QStringLiteral("⟵ край"));
    // Offsets and lengths are byte counts, and the bytes are cut before escaping. The length is
    // raised to at least 1, so a zero-length difference still marks a byte: "abc" with offset 1
    // and length 0 marks "b".
    return escaped(text.left(offset)) + mark.arg(escaped(text.mid(offset, qMax<qsizetype>(length, 1)))) +
           escaped(text.mid(offset + qMax<qsizetype>(length, 1)));
}

// The marked length: the differing word, or the rest of the differing line.
qsizetype markLength(const QByteArray &text, qsizetype offset, const QByteArray &word, bool exact) {
    // With a comparison that is not exact, the differing word's size is used. With an exact one,
    // the mark runs to the next newline or the text's end: in "12 34\n5" at offset 3, the newline
    // at 5 gives length 2 and marks "34".
    if (!exact)
        return word.size();
    const qsizetype end = text.indexOf('\n', offset);
    return (end < 0 ? text.size() : end) - offset;
}

QString testHtml(int number, const checking::TestCase &test, const TestResult &t,
                 const checking::BoxLimits &limits) {
    const bool passed = t.verdict == TestResult::Verdict::Passed;
    QString html = QStringLiteral("<p><b>Тест %1: %2</b></p>")
                       .arg(number)
                       .arg((passed ? QStringLiteral("✓ ") : QStringLiteral("✗ ")) +
                            checking::verdictLine(t, limits).toHtmlEscaped());
    // A passed test shows only its heading line.
    if (passed)
        return html;
    const Difference &d = t.difference;
    // Only a wrong answer gets marked outputs. Any other failing verdict shows the input and both
    // outputs unmarked.
    const bool wrong = t.verdict == TestResult::Verdict::WrongAnswer;
    html += QStringLiteral("<p>Вход:</p>") + pre(escaped(test.input));
    html += QStringLiteral("<p>Очакван изход:</p>") +
            pre(wrong ? marked(test.expected, d.expectedAt.offset,
                               markLength(test.expected, d.expectedAt.offset, d.expected, test.exact),
                               d.expectedEnded)
                      : escaped(test.expected));
    html +=
        QStringLiteral("<p>Изход на програмата:</p>") +
        pre(wrong ? marked(t.output, d.producedAt.offset,
                           markLength(t.output, d.producedAt.offset, d.produced, test.exact), d.producedEnded)
                  : escaped(t.output));
    if (wrong)
        html += QStringLiteral("<p>%1</p>").arg(checking::differenceLine(d, test.exact).toHtmlEscaped());
    // The program's error stream is added only when it has text.
    if (!t.errors.isEmpty())
        html += QStringLiteral("<p>Съобщения на програмата:</p>") + pre(escaped(t.errors));
    return html;
}

} // namespace

QString resultHtml(int task, const QDateTime &time, const CheckResult &r, const checking::BoxLimits &limits,
                   const std::vector<checking::TestCase> &tests) {
    QString html = QStringLiteral("<h3>Задача %1, проверка в %2</h3><p><b>%3</b></p>")
                       .arg(task)
                       .arg(time.toString(QStringLiteral("HH:mm:ss")))
                       .arg(checking::summaryLine(r).toHtmlEscaped());
    if (!r.compilerLines.empty()) {
        // Before the Tested stage the compiler lines are the reasons the check stopped, and the
        // heading invites clicking them. Once tested, they are only warnings.
        if (r.stage != CheckResult::Stage::Tested)
            html +=
                QStringLiteral("<p>Съобщения на компилатора (ред от тях води до своя ред в отговора):</p>");
        else
            html += QStringLiteral("<p>Предупреждения на компилатора:</p>");
        QString lines;
        for (const checking::CompilerLine &l : r.compilerLines) {
            const QString text = l.text.toHtmlEscaped();
            // A line with a positive line number becomes a "line:L:C" link, which CheckWindow's
            // anchor handler turns into lineChosen. Other lines stay plain text.
            lines +=
                l.line > 0
                    ? QStringLiteral("<a href=\"line:%1:%2\">%3</a>\n").arg(l.line).arg(l.column).arg(text)
                    : text + QLatin1Char('\n');
        }
        html += pre(lines);
    }
    // Tests and results are paired by index up to the shorter list, so a result with fewer tests
    // shows only the tests it has.
    for (size_t i = 0; i < r.tests.size() && i < tests.size(); ++i)
        html += testHtml(int(i + 1), tests[i], r.tests[i], limits);
    return html;
}

// ---- The results window --------------------------------------------------------------------------------

CheckWindow::CheckWindow(QWidget *tasksWindow)
    : QWidget(tasksWindow, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("CheckResults"));
    // Without this attribute, closing this window could end the application when it is the last
    // window that counts for quitting.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Проверка - Zorvik"));
    m_browser->setObjectName(QStringLiteral("CheckText"));
    // Link opening is turned off so the browser does not try to load "line:" URLs. anchorClicked
    // handles them instead.
    m_browser->setOpenLinks(false);
    m_browser->setAccessibleName(QStringLiteral("Резултат от проверката"));
    m_browser->setAccessibleDescription(
        QStringLiteral("Съобщенията на компилатора водят до своя ред в отговора; Escape затваря прозореца"));
    QFont font = m_browser->font();
    // The browser's font is raised to at least 11 points and is never made smaller.
    font.setPointSizeF(qMax(font.pointSizeF(), 11.0));
    m_browser->setFont(font);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        const QStringList parts = url.toString().split(QLatin1Char(':'));
        if (parts.size() == 3 && parts[0] == QLatin1String("line"))
            emit lineChosen(parts[1].toInt(), parts[2].toInt());
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 560);
}

void CheckWindow::showRunning(int task) {
    m_browser->setHtml(QStringLiteral("<h3>Задача %1</h3><p>Проверява се…</p>").arg(task));
}

void CheckWindow::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window. F5 asks for a new check, and AnswerCheck connects that request to
    // start.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        emit checkAgain();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CheckWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    emit closed();
}

// ---- The check -----------------------------------------------------------------------------------------

AnswerCheck::AnswerCheck(QWidget *tasksWindow, ui::CodeBox *answer, QAction *entry,
                         std::function<int()> currentTask)
    : QObject(tasksWindow), m_tasksWindow(tasksWindow), m_answer(answer), m_entry(entry),
      m_currentTask(std::move(currentTask)), m_missing(checking::missingPackage()) {
    // The filter sees the answer box becoming read-only (the task's time ran out), so the entry is
    // disabled at once.
    answer->installEventFilter(this);
    connect(entry, &QAction::triggered, this, &AnswerCheck::start);
    updateEntry();
}

// Cancelling first lets the running check stop early. The thread is joined before the window is
// deleted, so the worker is finished when this object goes.
AnswerCheck::~AnswerCheck() {
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    delete m_window;
}

bool AnswerCheck::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_answer && event->type() == QEvent::ReadOnlyChange)
        updateEntry();
    return QObject::eventFilter(watched, event);
}

void AnswerCheck::updateEntry() {
    // The first reason that applies is shown: a missing package, then a check in progress, then a
    // read-only answer. An empty reason enables the entry.
    QString why;
    if (!m_missing.isEmpty())
        why = QStringLiteral("Проверката изисква пакета %1: инсталирайте го (apt install %1)").arg(m_missing);
    else if (running())
        why = QStringLiteral("Проверява се…");
    else if (m_answer->isReadOnly())
        why = QStringLiteral("Времето на задачата изтече: отговорът не може да се проверява");
    m_entry->setEnabled(why.isEmpty());
    m_entry->setToolTip(why.isEmpty() ? QStringLiteral("Компилира отговора и го проверява с тестовете на "
                                                       "задачата (F5)")
                                      : why);
}

// The window and its three connections are made on first use and then reused.
CheckWindow *AnswerCheck::window() {
    if (!m_window) {
        m_window = new CheckWindow(m_tasksWindow);
        connect(m_window, &CheckWindow::lineChosen, this,
                [this](int line, int column) { m_answer->goToLine(line, column); });
        connect(m_window, &CheckWindow::checkAgain, this, &AnswerCheck::start);
        connect(m_window, &CheckWindow::closed, this, [this] { // back to the answer
            m_tasksWindow->activateWindow();
            m_answer->setFocus(Qt::OtherFocusReason);
        });
    }
    return m_window;
}

void AnswerCheck::start() {
    // The entry's state is refreshed before it is tested, so a stale enabled flag cannot start a
    // check.
    updateEntry();
    const int task = m_currentTask();
    if (!m_entry->isEnabled() || task < 1)
        return;
    QString answer = m_answer->text();
    // Windows line ends become "\n" before the source is compiled.
    answer.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_tests = testsOf(task);
    // The time is cut to whole seconds, matching the HH:mm:ss shown and recorded.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch()); // to the second
    m_cancel = false;
    // The source, the tests and the options are captured as copies, so the worker reads none of
    // them from this object. Only m_cancel is shared, through its address.
    m_thread = std::thread([this, task, time, source = answer.toUtf8(), tests = m_tests, options = options] {
        const CheckResult result = checking::checkProgram(source, tests, options, &m_cancel);
        QMetaObject::invokeMethod(
            this, [this, task, time, result] { done(task, time, result); }, Qt::QueuedConnection);
    });
    updateEntry();
    CheckWindow *w = window();
    w->showRunning(task);
    // The window is placed only the first time, and the property marks this. Later checks keep
    // wherever the user moved it.
    if (!w->isVisible() && !w->property("zorvik_placed").toBool()) {
        // At first above the answer box, at the window's right: the answer and the results side by side.
        const QRect tasks = m_tasksWindow->geometry();
        const int answerTop = m_answer->mapTo(m_tasksWindow, QPoint(0, 0)).y() + tasks.top();
        const int width = qMin(760, tasks.width() * 2 / 3);
        // Example: with the tasks window's top at 100, the answer at 500 and a width of 900, the
        // result window is min(760, 600) = 600 wide. It is 500 − 100 − 60 = 340 high, within
        // 200..560. Its top is max(140, 120) = 140.
        const int height = qBound(200, answerTop - tasks.top() - 60, 560);
        w->resize(width, height);
        w->move(tasks.right() - width - 20, qMax(tasks.top() + 40, answerTop - height - 40));
        w->setProperty("zorvik_placed", true);
    }
    ui::showInFront(w, m_tasksWindow);
}

void AnswerCheck::done(int task, const QDateTime &time, const CheckResult &result) {
    // The worker has ended by now. Joining it before the next start assigns m_thread matters,
    // because assigning over a joinable std::thread calls std::terminate.
    if (m_thread.joinable())
        m_thread.join();
    records::CheckEntry record;
    record.task = task;
    record.time = time;
    record.compiled = result.stage == CheckResult::Stage::Tested;
    record.passed = result.passed();
    record.total = int(result.tests.size());
    // A check that ran nothing (nothing typed, no sandbox, cancelled) is none for the teacher.
    const bool counts = result.stage != CheckResult::Stage::Unavailable &&
                        result.stage != CheckResult::Stage::Cancelled &&
                        result.stage != CheckResult::Stage::Empty;
    window()->browser()->setHtml(resultHtml(task, time, result, options.run, m_tests));
    updateEntry();
    if (counts)
        emit finished(record);
    emit resultShown();
}

} // namespace tasks
