#include "ui/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ui {

QByteArray toCp1251(const QString &text, bool *lossless) {
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    bool ok = !encoder.hasError() && encoder.isValid();
    if (ok) {
        // Characters without a byte of their own come out as '?': decode back to find them.
        ok = fromCp1251(bytes) == text;
    }
    if (lossless)
        *lossless = ok;
    return bytes;
}

QString fromCp1251(const QByteArray &bytes) {
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QChar cp1251Char(unsigned char byte) {
    const QString s = fromCp1251(QByteArray(1, char(byte)));
    return s.isEmpty() ? QChar(QChar::ReplacementCharacter) : s.at(0);
}

} // namespace ui
