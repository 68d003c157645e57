#include "ui/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ui {

bool fileExists(const QDir &folder, const QString &name) {
    const QFileInfo info(folder.filePath(name));
    return info.exists() && info.isFile();
}

qint64 fileLength(const QDir &folder, const QString &name) {
    const QFileInfo info(folder.filePath(name));
    return info.exists() ? info.size() : -1;
}

std::optional<QByteArray> readFile(const QDir &folder, const QString &name) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 expected = file.size();
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != expected)
        return std::nullopt;
    return bytes;
}

bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, QString *error) {
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace ui
