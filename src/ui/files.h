#pragma once
// File services: everything the program reads or writes is a file of the working folder, opened and closed
// within one operation.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <optional>

namespace ui {

bool fileExists(const QDir &folder, const QString &name);
qint64 fileLength(const QDir &folder, const QString &name); // -1 when it cannot be asked
// The whole file, or nothing when it cannot be opened or read whole.
std::optional<QByteArray> readFile(const QDir &folder, const QString &name);
// Replaces the file atomically (write, then commit); on failure *error says why and the old file stays.
bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, QString *error);

} // namespace ui
