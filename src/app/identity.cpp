#include "app/identity.h"

#include <QGuiApplication>
#include <QRegularExpression>

#ifndef ZORVIK_APP_ID
#define ZORVIK_APP_ID "org.zorvik.Zorvik"
#endif

namespace app {

DesktopIdentity desktopIdentity(const QString &lessonId) {
    const QString own = lessonId.toLower();
    static const QRegularExpression nameable(QStringLiteral("^[a-z0-9_-]{1,15}$"));
    if (own == QLatin1String("tarvo") || !nameable.match(own).hasMatch())
        return {QStringLiteral(ZORVIK_APP_ID), QStringLiteral("zorvik")};
    return {QStringLiteral(ZORVIK_APP_ID ".") + own, QStringLiteral("zorvik-") + own};
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/" ZORVIK_APP_ID "-%1.png").arg(size), QSize(size, size));
    return icon;
}

void setDesktopIdentity(const QString &lessonId) {
    const DesktopIdentity identity = desktopIdentity(lessonId);
    QGuiApplication::setDesktopFileName(identity.entry);
    // The X11 windows' class is the application's name (their instance name stays the program's name).
    QCoreApplication::setApplicationName(identity.windowClass);
    QGuiApplication::setWindowIcon(programIcon());
}

} // namespace app
