#pragma once
// The windows' 100 ms clocks. Tests never wait for one: with manual clocks on (the tests' setting) an enabled
// clock records its state but never fires by itself, and a test makes it tick with tick(), which reaches the
// handler only while the clock runs, as the real timer does.
#include <QObject>
#include <QTimer>
#include <functional>

namespace ui {

class Clock : public QObject {
    Q_OBJECT
public:
    Clock(QObject *parent, std::function<void()> onTick, int intervalMs = 100);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // One tick: runs the handler when the clock is enabled, nothing when it is stopped.
    void tick();

    static void setManual(bool manual); // process-wide; set once before any window exists

private:
    QTimer m_timer;
    std::function<void()> m_onTick;
    bool m_enabled = false;
};

} // namespace ui
