#pragma once
// zorvik-setup settings LESSON -o SETTINGS: a settings file made from a lesson, with its identifier, version
// and date, every task's level and times and every plan entry's time taken from the lesson, and the switches
// of the open sample settings.
#include "content/lesson_data.h"
#include "setup/settings.h"

#include <QByteArray>
#include <QStringList>

namespace setup {

// The switches of the sample's open settings (lessons/tarvo/settings/open.settings): every one on but 31.
std::array<int16_t, config::kValues> openSwitches();

struct LessonSettings {
    config::Settings settings;
    QStringList notes; // where the configuration file cannot hold what the lesson says, in Bulgarian
};
LessonSettings settingsFor(const content::LessonData &lesson);

// The settings text for a lesson: the settings as `show` prints them, the notes as comments at the top.
QString settingsText(const LessonSettings &settings, const QByteArray &lessonPath);

// Writes the settings for `lesson` to `path`; the notes go to standard error when `tell`. 0 done, 1 not
// written.
int writeSettingsFor(const content::LessonData &lesson, const QByteArray &path, bool tell,
                     const QByteArray &lessonPath = QByteArray());

// The command: 0 done, 1 a file could not be read or written, 2 the lesson has faults.
int lessonSettings(const QByteArray &lessonPath, const QByteArray &out);

// The lesson that settings at `settingsPath` are for: `given` when not empty, else the one lesson document
// beside them (an empty path when there is none or more than one).
QByteArray lessonBeside(const QByteArray &settingsPath);

} // namespace setup
