#pragma once
// The configuration file as the teacher needs to know it: its name, the folder the program looks for it in,
// and the one command that makes it there from the sample settings that come with the program. Message 1
// and message 3 say it, and so does the help.
#include <QDir>
#include <QString>

namespace startup {

struct ConfigPlace {
    QString file;            // the lesson's identifier and ".UFG"
    QString folder;          // the working folder, as a full path
    QString path;            // folder/file, quoted for the shell where it needs it
    QString command;         // zorvik-setup write SETTINGS -o PATH
    bool fromSample = false; // SETTINGS is the sample settings of the lesson (otherwise a word for them)
};

// `programFolder`: the folder of the running program, from which the set-up tool and the sample settings
// are found: an installed program's share/doc/zorvik/examples/, or a build folder's source tree.
ConfigPlace configPlace(const QString &lessonId, const QDir &folder, const QString &programFolder);

// A path as a shell reads it: as it is when it holds only characters that a shell takes literally, in
// single quotes otherwise.
QString shellQuoted(const QString &path);

} // namespace startup
