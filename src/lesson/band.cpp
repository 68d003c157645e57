/*
 * Sets up and steps the note-taking bars: the reset functions derive sizes and per-step amounts
 * from the layout table rows, and the advance functions then move them by one second or one
 * completed plan entry.
 */
#include "lesson/band.h"

#include "ui/numbers.h"

namespace lesson {

void resetTimeBar(BandGeometry &g, const appearance::LayoutTable &table, int row, double innerHeight,
                  int seconds) {
    g.Time_Left_Height = float(innerHeight / table.row(row).height);
    g.Time_Used_Top = float(innerHeight / table.row(row + 1).top);
    g.Time_Used_Height = float(innerHeight / table.row(row + 1).height);
    // Seconds at or below zero count as one, so the step is then the whole time-left height.
    g.Time_Step = float(ui::toInt32(g.Time_Left_Height) / qMax(1, seconds));
}

void resetPlanBand(BandGeometry &g, const appearance::LayoutTable &table, int row, double innerWidth,
                   int entries) {
    g.Red_Left = float(innerWidth / table.row(row).left);
    g.Red_Width = float(innerWidth / table.row(row).width);
    g.Green_Width = float(innerWidth / table.row(row + 1).width);
    g.Points_Passed = 0;
    g.Band_Step = entries > 0 ? float(ui::toInt32(g.Red_Width) / entries) : 0.0f;
}

void advanceTimeBar(BandGeometry &g) {
    g.Time_Used_Top -= g.Time_Step;
    g.Time_Left_Height -= g.Time_Step;
    if (g.Time_Left_Height < 1)
        g.Time_Left_Height = 0;
    g.Time_Used_Height += g.Time_Step;
}

bool advancePlanBand(BandGeometry &g, int entries) {
    // Once Points_Passed reaches entries the band stops: with 3 entries the first three calls move
    // it and the fourth returns false, changing nothing.
    if (g.Points_Passed > entries - 1)
        return false;
    g.Points_Passed += 1;
    g.Red_Left += g.Band_Step;
    g.Red_Width -= g.Band_Step;
    if (g.Red_Width < 10)
        g.Red_Width = 0;
    g.Green_Width += g.Band_Step;
    return true;
}

} // namespace lesson
