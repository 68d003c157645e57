#pragma once
// The windows' 100 ms clocks. A clock counts its ticks by the time elapsed on a monotonic time source since
// it was started: a wake-up that comes late (a busy program) runs every tick that fell due meanwhile, so the
// clocks keep real time however busy the program is. A clock need not wake ten times a second: its owner may
// tell it how many of the coming ticks change nothing on screen, and the clock then runs them together with
// the next one that may. Before any input from the user reaches a window, every running clock first runs the
// ticks already due, so that whatever the user acts on is exactly what continuous ticking gives; after the
// input the clock wakes at its next tick again, since the input may have changed what the ticks do.
//
// Tests never wait for one: with manual clocks on (the tests' setting) no clock wakes by itself and the time
// source stands still until a test moves it. A test makes a clock tick with tick(), which reaches the handler
// only while the clock runs, as the real timer does; a test of the timing itself moves the manual time and
// calls wake(), the timer's handler.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace ui {

class Clock : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t kUntilInput = INT64_MAX; // no coming tick changes the screen

    // quietTicks: how many of the coming ticks change nothing on screen unless the user acts (or
    // kUntilInput); asked once the ticks of a wake-up have run. Without it the clock wakes at every tick.
    Clock(QObject *parent, std::function<void()> onTick, std::function<int64_t()> quietTicks = {},
          int intervalMs = 100);
    ~Clock() override;
    // Starts the clock (its first tick one interval later) or stops it. Starting a running clock changes
    // nothing; a stopped clock drops the part of an interval begun.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // One tick: runs the handler when the clock is enabled, nothing when it is stopped.
    void tick();

    // The timer's handler: runs every tick due by the time source, then sleeps until the next tick that may
    // change the screen.
    void wake();
    // When the clock wakes next, in the time source's milliseconds; -1 when it waits for input or is stopped.
    int64_t nextWake() const;

    static void setManual(bool manual); // process-wide; set once before any window exists
    // The time source: monotonic milliseconds (manual clocks: the manual time, 0 at first).
    static int64_t now();
    static void setManualTime(int64_t ms);

    // Every running clock runs the ticks due by now, then wakes at its next tick (before user input).
    static void catchUpAll();

private:
    void runDue();
    void schedule();

    QTimer m_timer;
    std::function<void()> m_onTick;
    std::function<int64_t()> m_quietTicks;
    int64_t m_interval;
    bool m_enabled = false;
    bool m_running = false; // inside runDue: no nested catching up
    int64_t m_origin = 0;   // the time source when the clock was started
    int64_t m_ran = 0;      // ticks run by wake-ups since then
    int64_t m_quiet = 0;    // ticks after the last one run that change nothing on screen (kUntilInput)
};

} // namespace ui
