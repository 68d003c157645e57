#pragma once
// How the desktop knows the program's windows: the icon of its menu entry on every window, and the name of
// that entry (org.zorvik.Zorvik.desktop), by which a desktop ties the windows to the entry (on Wayland their
// application id; on X11 the entry's StartupWMClass matches the windows' class).
#include <QIcon>
#include <QString>

namespace app {

QString desktopEntryName(); // the menu entry's file name without ".desktop"
QIcon programIcon();        // the menu entry's icon, in every size it is drawn in

// Sets both on the running application; called once the application stands, before any window.
void setDesktopIdentity();

} // namespace app
