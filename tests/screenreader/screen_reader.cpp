/*
 * Drives a separate Python process, reader.py, which watches this process (by its pid) on the
 * accessibility bus and talks over a line protocol: each command is one compact JSON line on its
 * stdin, and each answer is one JSON line on its stdout. Every exchange goes through ask, the only
 * place that reads answers. events renames a hidden widget as a marker, so that everything sent
 * before the rename has been heard once the marker comes back. keys types through xdotool and ends
 * with F12 as a sentinel. Failures are stored in m_failure instead of stopping the test, and
 * findAll, find and hasState search the JSON trees the reader returns.
 */
#include "screen_reader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace testing_support {

namespace {
// How long the reader may take for one answer: the bus, Python and a walk of every window.
constexpr int kAnswerMs = 30000;

// A widget of the process that the reader hears about: a change of its name, sent after everything a step
// sent, comes back after all of it.
QWidget &mark() {
    // Allocated once on the heap and never deleted, so it outlives every ScreenReader; only its
    // accessible name ever changes.
    static auto *widget = new QWidget; // never shown; lives as long as the process
    return *widget;
}
} // namespace

// Each failing step stores a reason in m_failure and returns early, so the constructor itself
// never fails; the fixture checks failure() afterwards.
ScreenReader::ScreenReader() {
    // The reader's stderr goes straight to the test's stderr, so stdout carries nothing but
    // answers.
    m_reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_reader.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ZORVIK_SOURCE_DIR "/tests/screenreader/reader.py"),
                    QString::number(QCoreApplication::applicationPid())});
    if (!m_reader.waitForStarted()) {
        m_failure = QStringLiteral("reader.py did not start: ") + m_reader.errorString();
        return;
    }
    // An empty command writes nothing and only reads the first line reader.py prints unprompted.
    const QJsonObject listening = ask({});
    if (!listening.value(QLatin1String("listening")).toBool()) {
        m_failure = QStringLiteral("reader.py did not start listening");
        return;
    }
    // The program joins the bus as its event loop runs.
    const QDeadlineTimer deadline(kAnswerMs);
    while (!ask({{"cmd", "ready"}}).value(QLatin1String("ok")).toBool()) {
        if (deadline.hasExpired()) {
            m_failure = QStringLiteral("the program never appeared on the accessibility bus");
            return;
        }
        // A local event loop is used instead of a sleep so that the program's accessibility bridge
        // can keep answering the bus between polls.
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec();
    }
    events(); // the reader is heard: its events flow from here on
}

ScreenReader::~ScreenReader() {
    if (m_reader.state() == QProcess::Running) {
        // The reader takes its leave of the program's windows on the way out: they answer meanwhile.
        m_reader.write("{\"cmd\": \"quit\"}\n");
        m_reader.closeWriteChannel();
        QEventLoop loop;
        QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
        QObject::connect(&m_reader, &QProcess::finished, &loop, &QEventLoop::quit);
        // If the process has already finished, the finished signal was missed, so the check here
        // avoids waiting the full timeout.
        if (m_reader.state() == QProcess::Running)
            loop.exec();
        if (m_reader.state() == QProcess::Running)
            m_reader.kill();
    }
    m_reader.waitForFinished();
}

// m_pending keeps any bytes after the first newline for the next call, so two answers that arrive
// in one read are both kept. A line that is not a JSON object yields an empty object. A timeout or
// a stopped process yields an object with an "error" field.
QJsonObject ScreenReader::ask(const QJsonObject &command) {
    if (!command.isEmpty())
        m_reader.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QEventLoop loop;
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    // Output, a finished process or the timer each end one pass of the loop, and the buffer is
    // checked again.
    QObject::connect(&m_reader, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(&m_reader, &QProcess::finished, &loop, &QEventLoop::quit);
    const QDeadlineTimer deadline(kAnswerMs);
    for (;;) {
        m_pending += m_reader.readAllStandardOutput();
        const int end = m_pending.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            return QJsonDocument::fromJson(line).object();
        }
        if (deadline.hasExpired() || m_reader.state() != QProcess::Running)
            return {{"error", QStringLiteral("no answer from reader.py")}};
        loop.exec();
    }
}

QJsonObject ScreenReader::tree() {
    return ask({{"cmd", "tree"}}).value(QLatin1String("tree")).toObject();
}

QJsonObject ScreenReader::focus() {
    events(); // the focus events sent so far are in
    return ask({{"cmd", "focus"}}).value(QLatin1String("focus")).toObject();
}

// Example: with m_marks at 3 the marker is "mark 4". Events from earlier marks, such as a late
// "mark 3", are dropped, and collection stops at "mark 4". The reader is polled every 20 ms.
QJsonArray ScreenReader::events() {
    settle();
    const QString name = QStringLiteral("mark %1").arg(++m_marks);
    mark().setAccessibleName(name);
    QJsonArray heard;
    const QDeadlineTimer deadline(kAnswerMs);
    while (!deadline.hasExpired()) {
        const QJsonArray some = ask({{"cmd", "events"}}).value(QLatin1String("events")).toArray();
        for (const QJsonValue &e : some) {
            const QJsonObject event = e.toObject();
            const QString source = event.value(QLatin1String("name")).toString();
            if (source == name)
                return heard;
            if (!source.startsWith(QLatin1String("mark ")))
                heard.append(event);
        }
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    m_failure = QStringLiteral("the reader never heard the mark");
    return heard;
}

namespace {
// F12 (which the program leaves alone), pressed after the keys of a step: once it arrives, so have they.
class KeysIn final : public QObject {
public:
    std::function<void()> then;
    bool in = false;

protected:
    // Both the press and the release of F12 are swallowed so the program never sees it. then runs
    // only once, on the first release.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F12)
            return false;
        if (event->type() == QEvent::KeyRelease && !in) {
            in = true;
            if (then)
                then();
        }
        return true;
    }
};
} // namespace

void ScreenReader::keys(const QStringList &keys, const std::function<void()> &meanwhile) {
    KeysIn filter;
    filter.then = meanwhile;
    qApp->installEventFilter(&filter);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")} + keys +
                      QStringList{QStringLiteral("F12")});
    const QDeadlineTimer deadline(kAnswerMs);
    while (!filter.in && !deadline.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // The filter is removed only after xdotool has exited, so no F12 still in flight reaches the
    // program.
    xdotool.waitForFinished();
    qApp->removeEventFilter(&filter);
    if (!filter.in)
        m_failure = QStringLiteral("the keys %1 never reached the program (no window has the keyboard?)")
                        .arg(keys.join(QLatin1Char(' ')));
}

void ScreenReader::settle() {
    // Input that the test sent through the window system is delivered first.
    QCoreApplication::processEvents();
}

bool ScreenReader::act(const QJsonArray &path, const QString &action) {
    return ask({{"cmd", "do"}, {"path", path}, {"action", action}}).value(QLatin1String("done")).toBool();
}

std::vector<QJsonObject> findAll(const QJsonObject &tree,
                                 const std::function<bool(const QJsonObject &)> &match) {
    std::vector<QJsonObject> found;
    // Pre-order depth-first walk, so matches come out in tree order. The lambda is a std::function
    // so that it can call itself.
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        if (match(node))
            found.push_back(node);
        for (const QJsonValue &child : node.value(QLatin1String("children")).toArray())
            walk(child.toObject());
    };
    walk(tree);
    return found;
}

QJsonObject find(const QJsonObject &tree, const QString &role, const QString &name) {
    const std::vector<QJsonObject> found = findAll(tree, [&](const QJsonObject &node) {
        return node.value(QLatin1String("role")) == role && node.value(QLatin1String("name")) == name;
    });
    // Returns the first match in tree order, or an empty object when nothing has that role and
    // name.
    return found.empty() ? QJsonObject() : found.front();
}

bool hasState(const QJsonObject &node, const QString &state) {
    return node.value(QLatin1String("states")).toArray().contains(state);
}

} // namespace testing_support
