/*
 * Steps the task clock in tenths of a second without timers, and repeats that step to count the
 * coming ticks that keep the shown second and bring no hint.
 */
#include "tasks/task_clock.h"

#include <cmath>

namespace tasks {

qint64 shownSeconds(double timeLeft) {
    return qint64(qMax(0.0, std::floor(timeLeft)));
}

CountingTick countDown(double timeLeft, double limitBase, double hintTime, bool hints) {
    CountingTick next;
    next.timeLeft = timeLeft - 0.1;
    const double elapsed = limitBase - next.timeLeft;
    // Example: limit base 600 and hint time 300 make the hint due once the time left drops below
    // 301.
    next.hintDue = hints && elapsed - hintTime > -1;
    return next;
}

int64_t quietCountingTicks(double timeLeft, double limitBase, double hintTime, bool hintToCome,
                           int64_t most) {
    const qint64 shown = shownSeconds(timeLeft);
    int64_t quiet = 0;
    // Example: 12.35 left shows 12; the next three ticks still show 12 and the fourth shows 11, so
    // the count is 3.
    for (double t = timeLeft; quiet < most && t > 0; ++quiet) {
        const CountingTick next = countDown(t, limitBase, hintTime, hintToCome);
        if (shownSeconds(next.timeLeft) != shown || next.hintDue)
            break;
        t = next.timeLeft;
    }
    return quiet;
}

} // namespace tasks
