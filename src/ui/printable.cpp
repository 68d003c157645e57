/*
 * Turns raw bytes into text for display. Each complete, valid and printable UTF-8 character is
 * copied unchanged. Any other byte, and every backslash, is written as \xNN, and scanning resumes
 * at the next byte. Escaping the backslash means a literal "\x" in the input can never be mistaken
 * for an escape.
 */
#include "ui/printable.h"

#include <QStringDecoder>

namespace ui {

namespace {
QString escaped(uchar byte) {
    return QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// The length of the valid UTF-8 sequence at `at`, or 0.
int sequenceAt(const QByteArray &b, qsizetype at) {
    const uchar c = uchar(b[at]);
    // The high bits of the lead byte give the sequence length. A stray continuation byte, or a
    // lead byte from 0xF8 up, gives 0.
    const int length = c < 0x80             ? 1
                       : (c & 0xE0) == 0xC0 ? 2
                       : (c & 0xF0) == 0xE0 ? 3
                       : (c & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || at + length > b.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((uchar(b[at + k]) & 0xC0) != 0x80)
            return 0;
    // The decoder rejects sequences that pass the bit test but are not valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    utf8.decode(QByteArrayView(b.constData() + at, length));
    return utf8.hasError() ? 0 : length;
}
} // namespace

QString printable(const QByteArray &bytes) {
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = sequenceAt(bytes, at);
        const QString character = length > 0 ? QString::fromUtf8(bytes.constData() + at, length) : QString();
        const bool plain = !character.isEmpty() && character != QLatin1String("\\") &&
                           (character.at(0).isPrint() || character.at(0).isSurrogate());
        if (plain) {
            shown += character;
            at += length;
        } else {
            // A line feed byte, 10, is shown as "\x0A": number() gives "a", upper case makes it
            // "A", and padding makes it "0A".
            shown += escaped(uchar(bytes[at]));
            ++at;
        }
    }
    return shown;
}

} // namespace ui
