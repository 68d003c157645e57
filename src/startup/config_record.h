#pragma once
// The lesson configuration file: 600 bytes, six records of 100 bytes, written by the teacher's set-up tool.
// Numbers are little-endian two's complement; the record text is scrambled byte by byte.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace config {

constexpr int kRecordSize = 100;
constexpr int kRecordCount = 6;
constexpr int kFileSize = kRecordSize * kRecordCount;
constexpr int kValues = 40;
constexpr int kTextCapacity = 15;

// The scrambler's key byte of position j is (j + A) mod B. The player and the set-up tool share these.
constexpr int kScrambleA = 7;
constexpr int kScrambleB = 251;

struct Config_Record {
    std::array<int16_t, kValues> Task_Values{}; // one value per task or plan entry
    int32_t Record_Number = 0;
    std::array<uint8_t, 16> Record_Text{}; // byte 0 the length, then the scrambled characters
};

// Reads record k (1..6) of a 600-byte file.
Config_Record readRecord(const QByteArray &file, int k);
// Writes a record into its 100 bytes.
void writeRecord(const Config_Record &record, char *out);

// The record's text: its length byte (a length above 15 reads the 15 characters the field holds), each
// character unscrambled and read as Windows-1251.
QString Decode_Config_Text(const Config_Record &record);
// Sets the record's text; false when it is longer than 15 characters or not in Windows-1251.
bool encodeText(const QString &text, Config_Record &record);

inline uint8_t keyByte(int j) {
    return uint8_t((j + kScrambleA) % kScrambleB);
}

} // namespace config
