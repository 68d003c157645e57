#pragma once
// The projector zoom: every text of a window drawn at a factor of the size the program gives it. The size a
// control is given (its own size) is kept beside it, so that the zoom never changes what the program reads
// back as a control's font size.
#include <QWidget>
#include <functional>

namespace ui {

// The factors the zoom keys step through; 1 is the program's own sizes.
constexpr double kZoomSteps[] = {0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3};

// One step from `factor`: +1 larger, -1 smaller (staying within the steps), 0 back to 1.
double zoomStep(double factor, int direction);

// Draws the window's texts at `factor`: every control of its own font takes factor times its own size. The
// menu bar and its menus keep their size, so that every entry stays in one row that the keyboard reaches.
void setZoom(QWidget *window, double factor);
double zoomOf(const QWidget *window); // 1 for a window never zoomed

// A control's font size before its window's zoom; setting it shows it at the window's zoom.
double ownPointSize(const QWidget *control);
void setOwnPointSize(QWidget *control, double points);

// The zoom keys of a window: Ctrl++ (and Ctrl+=, for keyboards where "+" needs Shift) call zoom(+1),
// Ctrl+- zoom(-1), Ctrl+0 zoom(0).
void addZoomKeys(QWidget *window, const std::function<void(int direction)> &zoom);

} // namespace ui
