#pragma once
// The player's command line: --lesson LESSON, --from-menu, --help, --version. Arguments stay bytes, so that a
// folder name in another encoding than UTF-8 still names its folder. A new option is one more row of the
// option table.
#include "content/lesson_data.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <memory>

namespace app {

struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    QByteArray lessonFolder; // --lesson LESSON (a document or a folder); empty for the compiled-in lesson
    bool fromMenu = false;   // --from-menu: started from the desktop menu, works in the menu-start folder
    QString error;           // why the command line is refused
};

// The arguments after the program's name.
CommandLine parseCommandLine(const QByteArrayList &args);

QString helpText();    // --help, in Bulgarian
QString versionText(); // --version

// The lesson to play: the compiled-in one, or the one --lesson names, read and checked before any window
// opens. Nothing, with the report of every fault in *report, when it is refused.
std::shared_ptr<const content::LessonData> lessonToPlay(const CommandLine &line, QByteArray *report);

} // namespace app
