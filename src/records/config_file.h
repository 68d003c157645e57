#pragma once
// The lesson configuration file: 600 bytes, six records of 100 bytes, written by the teacher's set-up tool
// and read by the player at its start. Numbers are little-endian two's complement; the record text is
// scrambled byte by byte.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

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

// What a configuration file carries, field by field: the one place that says which record holds what.
struct Settings {
    QByteArray lesson;                       // record 4 text: the identifier as Windows-1251 bytes (<= 15)
    int32_t version = 0;                     // record 3 number: the version times 100 (0.96 is 96)
    int32_t date = 0;                        // record 4 number, such as 20091028
    int32_t tasksKept = 0;                   // record 1 number: task labels kept
    int32_t tasksOffered = 0;                // record 2 number: tasks offered in the task list
    std::array<int16_t, kValues> switches{}; // record 1 values: switch k at index k - 1
    std::array<int16_t, kValues> levels{};   // record 2 values: task n at index n - 1
    std::array<int16_t, kValues> hints{};    // record 3 values: hint time base, seconds
    std::array<int16_t, kValues> limits{};   // record 4 values: time limit base, seconds
    std::array<int16_t, kValues> factors{};  // record 5 values: plan entry viewing factor

    bool operator==(const Settings &other) const;
};

// The 600 bytes of a configuration file (records 5's number, record 6 and every other text stay 0).
QByteArray toFile(const Settings &settings);
// The fields of a file (bytes beyond its end read as 0); bytes that no field carries are not read (see
// `unreadFields`).
Settings fromFile(const QByteArray &file);
// The parts of a 600-byte file that `fromFile` leaves out because they are not 0 (for example "запис 6");
// writing the file's settings back gives 0 there.
std::vector<QString> unreadFields(const QByteArray &file);

} // namespace config
