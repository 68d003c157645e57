#pragma once
// A screen reader beside the test: reader.py, reading this process's windows over the accessibility bus as
// Orca reads them. The test's own event loop runs while it waits for an answer, since the reader's questions
// are answered by this process.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <functional>

namespace testing_support {

class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // Why the reader is not there (empty when it is): the test fails with it.
    const QString &failure() const { return m_failure; }

    QJsonObject ask(const QJsonObject &command);
    QJsonObject tree(); // the program's whole tree
    // The object that has the focus as a screen reader follows it (by the focus events); empty for none.
    // Events received meanwhile are dropped.
    QJsonObject focus();
    // The events received since the last call. First everything this process has sent is let out and
    // heard back: an event sent before the call is among them.
    QJsonArray events();
    bool act(const QJsonArray &path, const QString &action);
    // Presses keys as a person does, through the X server (xdotool names: "Tab", "shift+Tab", "Return",
    // "alt+F4"), and returns once the program has taken them in. `meanwhile` runs once they are in, also
    // while a dialog they opened waits for an answer (it can answer it).
    void keys(const QStringList &keys, const std::function<void()> &meanwhile = {});
    // Delivers what the test has sent through the window system (keys, clicks) and what it posted.
    static void settle();

private:
    QProcess m_reader;
    QByteArray m_pending;
    QString m_failure;
    int m_marks = 0;
};

// Nodes of a tree (as tree() gives it) that match, in reading order.
std::vector<QJsonObject> findAll(const QJsonObject &tree,
                                 const std::function<bool(const QJsonObject &)> &match);
// The first node of that role and name; empty when none.
QJsonObject find(const QJsonObject &tree, const QString &role, const QString &name);
bool hasState(const QJsonObject &node, const QString &state);

} // namespace testing_support
