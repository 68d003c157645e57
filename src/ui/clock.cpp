#include "ui/clock.h"

namespace ui {

namespace {
bool g_manual = false;
}

Clock::Clock(QObject *parent, std::function<void()> onTick, int intervalMs)
    : QObject(parent), m_onTick(std::move(onTick)) {
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Clock::tick);
}

void Clock::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (enabled && !g_manual)
        m_timer.start();
    else
        m_timer.stop();
}

void Clock::tick() {
    if (m_enabled)
        m_onTick();
}

void Clock::setManual(bool manual) {
    g_manual = manual;
}

} // namespace ui
