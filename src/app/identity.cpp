#include "app/identity.h"

#include <QGuiApplication>

#ifndef ZORVIK_APP_ID
#define ZORVIK_APP_ID "org.zorvik.Zorvik"
#endif

namespace app {

QString desktopEntryName() {
    return QStringLiteral(ZORVIK_APP_ID);
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(desktopEntryName()).arg(size),
                     QSize(size, size));
    return icon;
}

void setDesktopIdentity() {
    QGuiApplication::setDesktopFileName(desktopEntryName());
    QGuiApplication::setWindowIcon(programIcon());
}

} // namespace app
