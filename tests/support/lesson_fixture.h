#pragma once
// The lesson window of a run with the plan allowed and chosen switches set before its start-up.
#include "fixtures.h"
#include "lesson/Zorvik.h"

#include <gtest/gtest.h>

namespace testing_support {

class LessonTest : public ::testing::Test {
protected:
    Zorvik &startWith(std::vector<std::pair<int, int>> switches) {
        switches.insert(switches.begin(), {10, 1});
        setSwitches(f.create(), switches);
        return f.start().zorvik();
    }
    Zorvik &lesson() { return f.run().zorvik(); }
    void choose(int entry) { lesson().shownPlan()->select(entry - 1); }
    // Runs the lesson window's clock for n seconds, tick by tick.
    void seconds(int n) {
        for (int i = 0; i < 10 * n; ++i)
            lesson().Timer1_Timer();
    }
    RunFixture f;
};

} // namespace testing_support
