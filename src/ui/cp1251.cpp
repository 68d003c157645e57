#include "ui/cp1251.h"

#include <QStringDecoder>

#include <array>

namespace ui {

namespace {

constexpr uint16_t kNoByte = 0xFFFF;

// The character of each byte as Qt's own decoder gives it, all 256 bytes decoded in one call: a decoder is
// made through the system's conversion library, which costs more than the rest of the table.
const std::array<QChar, 256> &charOf() {
    static const std::array<QChar, 256> table = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
        QString chars = decoder.decode(bytes);
        if (chars.size() != 256) { // a decoder that does not give one character a byte: ask byte by byte
            chars.clear();
            for (int b = 0; b < 256; ++b) {
                const QString c = decoder.decode(QByteArray(1, char(b)));
                chars += c.size() == 1 ? c.at(0) : QChar(QChar::ReplacementCharacter);
            }
        }
        std::array<QChar, 256> t;
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = chars.at(b);
        return t;
    }();
    return table;
}

// Each character of the code page with its byte: every character the code page has keeps its byte (a
// non-breaking space stays 0xA0), and no character gets a byte it does not have (Qt's encoder writes the
// control byte 0x1A for those).
const std::array<uint16_t, 0x10000> &byteOf() {
    static const std::array<uint16_t, 0x10000> table = [] {
        std::array<uint16_t, 0x10000> t{};
        t.fill(kNoByte);
        const std::array<QChar, 256> &chars = charOf();
        for (int b = 0; b < 256; ++b)
            if (chars[size_t(b)] != QChar::ReplacementCharacter)
                t[chars[size_t(b)].unicode()] = uint16_t(b);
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
    const std::array<QChar, 256> &chars = charOf();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes)
        *out++ = chars[uchar(b)];
    return text;
}

QChar cp1251Char(unsigned char byte) {
    return charOf()[byte];
}

} // namespace ui
