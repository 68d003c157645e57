#pragma once
// The geometry of the time bar and the plan band while the note-taking phase runs (twips, single precision).
#include "appearance/layout.h"

#include <cstdint>

namespace lesson {

struct BandGeometry {
    float Time_Left_Height = 0; // height of the time left (Shape_Lenta(0))
    float Time_Used_Top = 0;    // top of the time used (Shape_Lenta(1))
    float Time_Used_Height = 0; // height of the time used
    float Time_Step = 0;        // twips the time bar moves per second
    float Red_Left = 0;         // left of the remaining part of the plan (Shape_Lenta(2))
    float Red_Width = 0;        // its width
    float Green_Width = 0;      // width of the covered part (Shape_Lenta(3))
    float Points_Passed = 0;    // plan entries counted into the band so far
    float Band_Step = 0;        // twips the band moves per completed entry
};

// The time bar for `seconds` seconds at inner height H: rows `row` (time left) and `row` + 1 (time used).
// A bar for 0 seconds stands for one second rather than dividing by zero.
void resetTimeBar(BandGeometry &g, const appearance::LayoutTable &table, int row, double innerHeight,
                  int seconds);
// The plan band at inner width W: rows `row` (remaining part) and `row` + 1 (covered part), `entries` steps.
// A plan without entries has a step of 0.
void resetPlanBand(BandGeometry &g, const appearance::LayoutTable &table, int row, double innerWidth,
                   int entries);
// One second of the time bar.
void advanceTimeBar(BandGeometry &g);
// One completed entry of the plan band; false when the band had already reached its end.
bool advancePlanBand(BandGeometry &g, int entries);

} // namespace lesson
