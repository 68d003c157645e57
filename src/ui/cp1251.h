#pragma once
// Windows-1251, the single-byte code page in which texts meet files.
#include <QByteArray>
#include <QString>

namespace ui {

// Encodes the text, each character that the code page lacks as "?"; *lossless (when given) tells whether
// every character had a byte of its own.
QByteArray toCp1251(const QString &text, bool *lossless = nullptr);
QString fromCp1251(const QByteArray &bytes);
QChar cp1251Char(unsigned char byte);

} // namespace ui
