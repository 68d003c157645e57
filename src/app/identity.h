#pragma once
// How the desktop knows the program's windows: the icon of the menu entries on every window, and the entry
// the windows belong to, by its file name (the application id on Wayland) and by the windows' class (which
// the entry's StartupWMClass names, on X11). Each installed lesson has an entry of its own: the built-in
// lesson TARVO org.zorvik.Zorvik.desktop, the lesson BROYACH org.zorvik.Zorvik.broyach.desktop.
#include <QIcon>
#include <QString>

namespace app {

struct DesktopIdentity {
    QString entry;       // the menu entry's file name without ".desktop"
    QString windowClass; // the windows' class, the entry's StartupWMClass
};

// The identity of the windows of a lesson, by its identifier. A lesson whose identifier cannot name a file
// of a desktop entry takes the program's own.
DesktopIdentity desktopIdentity(const QString &lessonId);
QIcon programIcon(); // the menu entries' icon, in every size it is drawn in

// Sets both on the running application; called once the application stands, before any window.
void setDesktopIdentity(const QString &lessonId);

} // namespace app
