/*
 * Converts one 100-byte record of the configuration file to and from its fields: forty two-byte
 * values at offset 0, a four-byte number at 80 and sixteen text bytes at 84. It also scrambles and
 * unscrambles the text.
 */
#include "startup/config_record.h"

#include "ui/cp1251.h"

namespace config {

namespace {
uint8_t byteAt(const QByteArray &file, int offset) {
    // Bytes past the end of a short file read as 0, so a truncated record yields zero fields
    // instead of failing.
    return offset >= 0 && offset < file.size() ? uint8_t(file[offset]) : 0;
}
} // namespace

Config_Record readRecord(const QByteArray &file, int k) {
    // Record 2, for example, starts at byte 100.
    const int base = (k - 1) * kRecordSize;
    Config_Record r;
    for (int i = 0; i < kValues; ++i)
        r.Task_Values[size_t(i)] =
            int16_t(uint16_t(byteAt(file, base + 2 * i) | byteAt(file, base + 2 * i + 1) << 8));
    uint32_t number = 0;
    for (int b = 0; b < 4; ++b)
        number |= uint32_t(byteAt(file, base + 80 + b)) << (8 * b);
    r.Record_Number = int32_t(number);
    for (int b = 0; b < 16; ++b)
        r.Record_Text[size_t(b)] = byteAt(file, base + 84 + b);
    return r;
}

// Writes exactly bytes 0 to 99 of out.
void writeRecord(const Config_Record &record, char *out) {
    for (int i = 0; i < kValues; ++i) {
        const uint16_t v = uint16_t(record.Task_Values[size_t(i)]);
        out[2 * i] = char(v & 0xFF);
        out[2 * i + 1] = char(v >> 8);
    }
    const uint32_t n = uint32_t(record.Record_Number);
    for (int b = 0; b < 4; ++b)
        out[80 + b] = char((n >> (8 * b)) & 0xFF);
    for (int b = 0; b < 16; ++b)
        out[84 + b] = char(record.Record_Text[size_t(b)]);
}

QString Decode_Config_Text(const Config_Record &record) {
    const int n = qMin(int(record.Record_Text[0]), kTextCapacity);
    QByteArray bytes;
    for (int j = 1; j <= n; ++j)
        bytes += char(record.Record_Text[size_t(j)] ^ keyByte(j));
    return ui::fromCp1251(bytes);
}

bool encodeText(const QString &text, Config_Record &record) {
    // On failure the record is left as it was.
    bool lossless = false;
    const QByteArray bytes = ui::toCp1251(text, &lossless);
    if (!lossless || bytes.size() > kTextCapacity)
        return false;
    // Clearing first leaves every byte past the text at zero.
    record.Record_Text.fill(0);
    record.Record_Text[0] = uint8_t(bytes.size());
    for (int j = 1; j <= bytes.size(); ++j)
        record.Record_Text[size_t(j)] = uint8_t(bytes[j - 1]) ^ keyByte(j);
    return true;
}

} // namespace config
