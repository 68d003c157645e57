#pragma once
// Boxes stacked down a window, without widgets: each takes the height it wants; where together they reach
// below the room there is, they give way in a set order, each down to the least it may have.
#include <vector>

namespace tasks {

struct StackedBox {
    double wanted = 0;   // its height, grown to its text where it needs more
    double gapAbove = 0; // the margin over it (the first box's: from the top of the room)
};

// One step of giving way: box `box` shrinks, as far as it must, down to `least`.
struct GiveWay {
    int box = 0;
    double least = 0;
};

struct StackFit {
    std::vector<double> heights; // in the boxes' order
    double overflow = 0;         // how far the stack still reaches below the room after every step; 0 fits
};

StackFit fitStack(const std::vector<StackedBox> &boxes, double room, const std::vector<GiveWay> &steps);

} // namespace tasks
