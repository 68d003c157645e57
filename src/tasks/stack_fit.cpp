/*
 * Gives each box its wanted height, then takes the amount by which gaps plus heights exceed the
 * room from the boxes the steps name, in the steps' order, each down to no less than its least.
 */
#include "tasks/stack_fit.h"

#include <algorithm>

namespace tasks {

StackFit fitStack(const std::vector<StackedBox> &boxes, double room, const std::vector<GiveWay> &steps) {
    StackFit fit;
    double used = 0;
    for (const StackedBox &b : boxes) {
        fit.heights.push_back(b.wanted);
        used += b.gapAbove + b.wanted;
    }
    double overflow = used - room;
    for (const GiveWay &step : steps) {
        if (overflow <= 0)
            break;
        if (step.box < 0 || step.box >= int(fit.heights.size()))
            continue;
        double &h = fit.heights[size_t(step.box)];
        // A box already at or below its least gives nothing. Example: height 120, least 80 and
        // overflow 50 give 40, which leaves 10 for the later steps.
        const double given = std::clamp(h - step.least, 0.0, overflow);
        h -= given;
        overflow -= given;
    }
    fit.overflow = std::max(0.0, overflow);
    return fit;
}

} // namespace tasks
