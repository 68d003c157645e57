// Boxes stacked down a window: each keeps what it wants while the room allows, and gives way in the order
// set, never below its least.
#include "tasks/stack_fit.h"

#include <gtest/gtest.h>

namespace {

using tasks::fitStack;
using tasks::GiveWay;
using tasks::StackedBox;

TEST(StackFit, BoxesGiveWayInOrderDownToTheirLeast) {
    const std::vector<StackedBox> boxes = {{100, 10}, {200, 10}, {50, 10}}; // 380 in all
    const std::vector<GiveWay> steps = {{2, 20}, {0, 60}, {2, 0}, {1, 150}};
    const struct {
        double room;
        std::vector<double> heights;
        double overflow;
    } cases[] = {
        {400, {100, 200, 50}, 0}, // room to spare: nothing moves
        {380, {100, 200, 50}, 0}, // exactly full
        {370, {100, 200, 40}, 0}, // the first step takes what is needed, no more
        {340, {90, 200, 20}, 0},  // the first down to its least, then the next
        {300, {60, 200, 10}, 0},  // a later step lets a box go further
        {250, {60, 160, 0}, 0},
        {200, {60, 150, 0}, 40}, // every box at its last least: what is left over is told
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.room);
        const tasks::StackFit fit = fitStack(boxes, c.room, steps);
        EXPECT_EQ(fit.heights, c.heights);
        EXPECT_DOUBLE_EQ(fit.overflow, c.overflow);
    }
}

TEST(StackFit, AStepThatWouldGrowABoxOrNamesNoBoxDoesNothing) {
    const tasks::StackFit fit = fitStack({{100, 0}}, 50, {{0, 120}, {3, 0}, {-1, 0}});
    EXPECT_EQ(fit.heights, std::vector<double>{100});
    EXPECT_DOUBLE_EQ(fit.overflow, 50);
}

} // namespace
