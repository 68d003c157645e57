#include "ui/cp1251.h"

#include <QStringDecoder>

#include <array>

namespace ui {

namespace {

constexpr uint16_t kNoByte = 0xFFFF;

// Each character of the code page with its byte, taken from Qt's own decoder once: every character the code
// page has keeps its byte (a non-breaking space stays 0xA0), and no character gets a byte it does not have
// (the encoder writes the control byte 0x1A for those).
const std::array<uint16_t, 0x10000> &byteOf() {
    static const std::array<uint16_t, 0x10000> table = [] {
        std::array<uint16_t, 0x10000> t{};
        t.fill(kNoByte);
        for (int b = 0; b < 256; ++b) {
            const QString c = fromCp1251(QByteArray(1, char(b)));
            if (c.size() == 1 && c.at(0) != QChar::ReplacementCharacter)
                t[c.at(0).unicode()] = uint16_t(b);
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray toCp1251(const QString &text, bool *lossless) {
    const std::array<uint16_t, 0x10000> &table = byteOf();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool ok = true;
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    for (; c < end; ++c) {
        uint16_t b = table[c->unicode()];
        if (c->isHighSurrogate() && c + 1 < end && (c + 1)->isLowSurrogate())
            ++c; // one character beyond the first plane: one "?"
        if (b == kNoByte || c->isSurrogate()) {
            b = '?';
            ok = false;
        }
        *out++ = char(b);
    }
    bytes.truncate(out - bytes.constData());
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
