/*
 * Counts ticks from a start time on a shared time source: each wake-up runs every tick due so far,
 * asks the owner how many coming ticks are quiet, and sets a single-shot timer past them. All
 * clocks sit in one registry, and an application-wide input filter has them catch up before
 * spontaneous user input.
 */
#include "ui/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

namespace ui {

namespace {

// Bounds a quiet count other than kUntilInput so the wake time stays a finite sum; at 100 ms, 2^40
// ticks come to about 3,500 years.
constexpr int64_t kMostQuietTicks = int64_t(1) << 40;

bool g_manual = false;
int64_t g_manualTime = 0;
// Every live clock, for catchUpAll: the constructor adds it and the destructor removes it.
std::vector<Clock *> g_clocks;

// Runs the clocks' due ticks before the user's input reaches any window.
class InputWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // Only input from the window system triggers a catch-up, and the filter never consumes
            // an event.
            if (event->spontaneous())
                Clock::catchUpAll();
            break;
        default:
            break;
        }
        return false;
    }
};

void watchInput() {
    static InputWatcher *watcher = nullptr;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new InputWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

} // namespace

Clock::Clock(QObject *parent, std::function<void()> onTick, std::function<int64_t()> quietTicks,
             int intervalMs)
    : QObject(parent), m_onTick(std::move(onTick)), m_quietTicks(std::move(quietTicks)),
      m_interval(std::max(1, intervalMs)) {
    // Single-shot because each wake sets its own next delay; the interval was raised to at least 1
    // ms, so runDue never divides by zero.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may come early and wake twice
    connect(&m_timer, &QTimer::timeout, this, &Clock::wake);
    g_clocks.push_back(this);
    watchInput();
}

Clock::~Clock() {
    g_clocks.erase(std::remove(g_clocks.begin(), g_clocks.end(), this), g_clocks.end());
}

void Clock::setEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Starting or stopping resets the count, so the first tick falls one interval after this
    // moment.
    m_origin = now();
    m_ran = 0;
    m_quiet = 0;
    if (enabled)
        schedule();
    else
        m_timer.stop();
}

void Clock::tick() {
    if (m_enabled)
        m_onTick();
}

void Clock::wake() {
    runDue();
    if (m_enabled && m_quietTicks) {
        // Asked only after the due ticks have run, so the answer reflects their effect.
        const int64_t quiet = m_quietTicks();
        m_quiet = quiet == kUntilInput ? kUntilInput : std::clamp<int64_t>(quiet, 0, kMostQuietTicks);
    }
    schedule();
}

int64_t Clock::nextWake() const {
    if (!m_enabled || m_quiet == kUntilInput)
        return -1;
    // Example: origin 1000, 5 ticks run, 3 quiet and interval 100 give a wake at 1900, where
    // runDue runs ticks 6 to 9 together.
    return m_origin + (m_ran + 1 + m_quiet) * m_interval;
}

void Clock::runDue() {
    if (!m_enabled || m_running)
        return;
    m_running = true;
    // Example: 350 ms elapsed at 100 ms makes 3 ticks due; m_enabled is checked before each one,
    // so a handler that stops the clock ends the run.
    const int64_t due = (now() - m_origin) / m_interval;
    while (m_enabled && m_ran < due) {
        ++m_ran;
        m_onTick();
    }
    m_running = false;
}

void Clock::schedule() {
    if (g_manual || !m_enabled)
        return;
    const int64_t next = nextWake();
    if (next < 0) {
        m_timer.stop();
        return;
    }
    // QTimer takes int milliseconds; a wake already past due becomes 0 and fires at once.
    m_timer.start(int(std::clamp<int64_t>(next - now(), 0, INT_MAX)));
}

void Clock::catchUpAll() {
    // Walks a copy of the registry because a handler may add clocks; setting m_quiet to 0 makes
    // each clock wake at its very next tick.
    for (Clock *clock : std::vector<Clock *>(g_clocks)) {
        if (!clock->m_enabled || clock->m_running)
            continue;
        clock->runDue();
        clock->m_quiet = 0;
        clock->schedule();
    }
}

void Clock::setManual(bool manual) {
    g_manual = manual;
}

int64_t Clock::now() {
    if (g_manual)
        return g_manualTime;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Clock::setManualTime(int64_t ms) {
    g_manualTime = ms;
}

} // namespace ui
