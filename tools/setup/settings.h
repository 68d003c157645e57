#pragma once
// The teacher's settings: a readable text form of the 600-byte configuration file, read and written by
// zorvik-setup. Every field the player reads has a line of its own; `printSettings` followed by
// `parseSettings` gives back the same 600 bytes for any file that `parseSettings` produced.
#include "records/config_file.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace config {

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
// The lines of a settings text that give the lesson and each task (its first "task N" line); 0 where none.
struct SettingsLines {
    int lesson = 0;
    int tasksKept = 0; // the line that keeps tasks: where a missing task line is told
    std::array<int, kValues> tasks{};
};
std::optional<Settings> parseSettings(const QByteArray &text, std::vector<SettingsError> *errors,
                                      int *unlisted = nullptr, SettingsLines *lines = nullptr);

// What the clock of a task shows for the values kept: the player multiplies them by the level's factor
// (10 above level 1, 1000 above level 2) and shows the hint by its own rule.
struct TaskClock {
    int level = 0; // as the player reads it: the value's last digit
    double limit = 0, hint = 0;
};
TaskClock taskClock(int16_t level, int16_t hint, int16_t limit);
// "часовник 10 мин, упътване след 9 мин", as `show` and the tool's messages tell a task's times.
QString clockInWords(const TaskClock &clock);

// What settings would do to a lesson, each a sentence naming the task or the setting: a kept task with no
// time, a level other than 1 to 3 (these refuse the settings), a time that the level multiplies past a
// lesson's length, settings for another lesson, more tasks kept than the lesson has.
struct Finding {
    int line = 0; // of the settings text; 0 for the whole
    QString reason;
    bool refuses = false;
};
struct LessonFacts {
    QString identifier;
    int tasks = -1; // unknown below 0
    bool builtIn = false;
};
std::vector<Finding> findings(const Settings &settings, const SettingsLines &lines,
                              const LessonFacts *lesson);
// The settings as commented text, ready to edit and to read back with `parseSettings`. Notes about
// `unreadFields` and `problems` of the file, when there are any, are written as comments at the top.
QString printSettings(const QByteArray &file);
// The explanation of the settings text shown by `zorvik-setup --help`.
QString settingsHelp();

// What switch k (1..40) allows, in a few words ("no effect" for the switches the player does not read).
QString switchMeaning(int k);

} // namespace config
