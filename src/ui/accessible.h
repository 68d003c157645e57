#pragma once
// What a screen reader is told of the program's windows beyond what Qt tells of its own widgets: the windows
// as frames and dialogs, pictures as images that open at full size, bars as progress bars with their value,
// and the controls that are only drawn or never shown kept out of its way. And announcements: a message that
// a screen reader speaks without the focus moving (Qt 6.4 has no announcement of its own: the message
// becomes, for a moment, the description of the object that has the focus, which screen readers present
// when it changes).
#include <QString>

class QWidget;

namespace ui {

// Makes the program's windows and controls present themselves as above (once; later calls do nothing).
void installAccessibility();

// A top-level window that a screen reader calls a dialog (otherwise a window is a frame).
void markAsDialog(QWidget *window);

// A control a screen reader never meets: a working copy never shown, or a part of a bar that another control
// presents. Set before the control is first read.
void keepFromReader(QWidget *control);

// A control that a screen reader reads as a progress bar, from 0 to its maximum. Set before the control is
// first read; setProgress tells the reader of every change.
void markAsProgressBar(QWidget *control);
void setProgress(QWidget *control, int value, int maximum);
int progressValue(const QWidget *control);
int progressMaximum(const QWidget *control);

// Speaks `message` through the object that has the keyboard focus (the current entry of a list, a field, a
// button of a message box), leaving the focus where it is; without a focus anywhere in the program, through
// `window`'s own focus control. The object's description is the message until the focus leaves it.
void announce(QWidget *window, const QString &message);

} // namespace ui
