#pragma once
// A start refused before any window opens (a wrong command line, a lesson with faults) is said on standard
// error and, where a person can see a window, in one as well: a start from the desktop menu has no terminal,
// so its refusal would otherwise show nothing at all.
#include "ui/message.h"

#include <QByteArray>
#include <QString>

namespace app {

// The window's message, under the catalogues' title with a critical icon and one OK button: for a command
// line refused for `error`, or for the lesson `folder` refused with the check's `report` (its lines).
ui::Message commandLineRefusal(const QString &error);
ui::Message lessonRefusal(const QByteArray &folder, const QByteArray &report);

// Whether a window would reach a person: a display is set (DISPLAY or WAYLAND_DISPLAY, or a platform named
// in QT_QPA_PLATFORM), and it is not one that shows nothing ("offscreen", "minimal").
bool windowCanBeSeen();

} // namespace app
