#pragma once
// The windows' 100 ms clocks. Tests never wait for one: they call the window's tick handler directly, and
// with manual clocks on (the tests' setting) an enabled clock records its state but never fires by itself.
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

    static void setManual(bool manual); // process-wide; set once before any window exists

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace ui
