#pragma once
// The task clock's counting step, without widgets: what one tick does to the time left, used by the tick
// itself and by the count of the coming ticks that change nothing on screen.
#include <QtGlobal>
#include <cstdint>

namespace tasks {

// The whole seconds the clock shows for the time left; a last counting tick may leave a rounding error
// below 0, and the clock never shows "-1".
qint64 shownSeconds(double timeLeft);

// One tick of a counting clock: a tenth of a second less, and whether the hint is due then (with hints on:
// the time elapsed, counted from the task's limit base, has come within a second of the hint time).
struct CountingTick {
    double timeLeft = 0;
    bool hintDue = false;
};
CountingTick countDown(double timeLeft, double limitBase, double hintTime, bool hints);

// How many of the coming ticks of a counting clock change nothing on screen, at most `most`: each shows
// the second shown now and brings no hint (`hintToCome`: a hint not yet shown, with hints on), and the time
// has not run out before it.
int64_t quietCountingTicks(double timeLeft, double limitBase, double hintTime, bool hintToCome, int64_t most);

} // namespace tasks
