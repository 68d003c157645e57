#pragma once
// Drives a clock on the manual time source as its timer would: the time moves to each wake-up the clock asks
// for, and the clock wakes there. No test waits.
#include "ui/clock.h"

#include <functional>
#include <vector>

namespace testing_support {

// Wakes the clock at each of its wake-ups up to `until` (manual time, ms), then moves the time to `until`;
// `afterEach` sees each wake-up's time. Returns the times it woke at.
inline std::vector<int64_t> wakeThrough(ui::Clock &clock, int64_t until,
                                        const std::function<void(int64_t)> &afterEach = {}) {
    std::vector<int64_t> woke;
    for (int64_t next = clock.nextWake(); next >= 0 && next <= until; next = clock.nextWake()) {
        ui::Clock::setManualTime(next);
        clock.wake();
        woke.push_back(next);
        if (afterEach)
            afterEach(next);
    }
    ui::Clock::setManualTime(until);
    return woke;
}

} // namespace testing_support
