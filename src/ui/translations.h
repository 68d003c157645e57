#pragma once
// Qt's own texts (the text fields' context menus, the scroll bars' menus, the system's reasons for a failed
// file operation) in Bulgarian, from the translations that the Debian package qt6-translations-l10n installs
// beside Qt.
class QCoreApplication;
class QTranslator;

namespace ui {

// Installs Qt's Bulgarian translation into the application and returns it; nothing when it is not there
// (Qt's texts then stay English, and nothing else changes).
QTranslator *loadBulgarianTranslations(QCoreApplication &application);

} // namespace ui
