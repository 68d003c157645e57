#pragma once
// The teacher's settings: a readable text form of the 600-byte configuration file, read and written by
// zorvik-setup. Every field the player reads has a line of its own; `printSettings` followed by
// `parseSettings` gives back the same 600 bytes for any file that `parseSettings` produced.
#include "startup/config_record.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace config {

// What a configuration file carries, field by field.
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
// The fields of a 600-byte file; bytes that no field carries are not read (see `unreadFields`).
Settings fromFile(const QByteArray &file);
// The parts of a 600-byte file that `fromFile` leaves out because they are not 0 (for example "record 6");
// writing the file's settings back gives 0 there.
std::vector<QString> unreadFields(const QByteArray &file);
// Values that the player has no orderly answer for (more tasks offered than kept, a negative count) or that
// it can only refuse (an empty lesson identifier, or one with a character that is not printable), each a
// sentence; empty when the settings may be written.
std::vector<QString> problems(const Settings &settings);

struct SettingsError {
    int line = 0; // 1-based line of the settings text; 0 for the text as a whole (a setting not given)
    QString reason;
};

// How many errors `parseSettings` lists, a screenful; the rest are only counted.
constexpr int kListedErrors = 20;

// Reads settings text: UTF-8, lines ended by LF, CR LF or CR. Returns the settings, or nothing with the
// first kListedErrors errors in *errors (when given) and the count of the others in *unlisted (when given).
// The lesson, version, date, tasks-kept and tasks-offered lines must be there.
std::optional<Settings> parseSettings(const QByteArray &text, std::vector<SettingsError> *errors,
                                      int *unlisted = nullptr);
// The settings as commented text, ready to edit and to read back with `parseSettings`. Notes about
// `unreadFields` and `problems` of the file, when there are any, are written as comments at the top.
QString printSettings(const QByteArray &file);
// The explanation of the settings text shown by `zorvik-setup --help`.
QString settingsHelp();

// What switch k (1..40) allows, in a few words ("no effect" for the switches the player does not read).
QString switchMeaning(int k);

} // namespace config
