#pragma once
// "Провери" of the tasks window: the answer on screen compiled and run on its task's tests in the sandbox,
// on a thread of its own (the window and its clock go on), the results shown in a window of their own, and
// every check that ran reported for the teacher.
#include "checking/checker.h"
#include "records/check_record.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class QAction;
class QKeyEvent;
class QTextBrowser;

namespace ui {
class CodeBox;
}

namespace tasks {

// What the teacher sees of one check.
struct CheckRecord {
    int task = 0;
    QDateTime time; // when it was asked for
    bool compiled = false;
    int passed = 0, total = 0;
};

// The window of a check's results: what was checked, then the compiler's lines (each leading to its line in
// the answer box) or each test with its input, expected and produced output, the first difference marked.
class CheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit CheckWindow(QWidget *tasksWindow); // stays in front of it
    QTextBrowser *browser() const { return m_browser; }
    void showRunning(int task);

signals:
    void lineChosen(int line, int column); // a compiler line was followed
    void checkAgain();                     // F5 here too
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QTextBrowser *m_browser;
};

// The results as the window shows them (HTML); `tests` are those the result is of.
QString resultHtml(int task, const QDateTime &time, const checking::CheckResult &result,
                   const checking::BoxLimits &limits, const std::vector<checking::TestCase> &tests);

class AnswerCheck : public QObject {
    Q_OBJECT
public:
    // The check asks the box for the answer and the task it belongs to; `entry` is the menu entry it keeps
    // enabled only while a check can run.
    AnswerCheck(QWidget *tasksWindow, ui::CodeBox *answer, QAction *entry, std::function<int()> currentTask);
    ~AnswerCheck() override;

    // The tests of task t (from 1).
    std::function<std::vector<checking::TestCase>(int task)> testsOf = [](int) {
        return std::vector<checking::TestCase>();
    };
    checking::CheckOptions options;

    // Starts a check of the answer on screen; nothing when one runs or none can (see updateEntry).
    void start();
    bool running() const { return m_thread.joinable(); }
    // Brings the entry's state and tooltip up to date: greyed when g++ or bubblewrap is missing (the
    // tooltip names the package), while a check runs, and for a locked answer.
    void updateEntry();
    CheckWindow *window();

signals:
    void finished(const records::CheckEntry &check); // a check that counts for the teacher
    void resultShown();                              // every check's end, in the window

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void done(int task, const QDateTime &time, const checking::CheckResult &result);

    QWidget *m_tasksWindow;
    ui::CodeBox *m_answer;
    QAction *m_entry;
    std::function<int()> m_currentTask;
    QString m_missing;                       // the package to install, or empty
    std::vector<checking::TestCase> m_tests; // of the check running or shown
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    QPointer<CheckWindow> m_window;
};

} // namespace tasks
