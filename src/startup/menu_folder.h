#pragma once
// The working folder of a lesson started from the desktop menu. Such a start has no terminal and the home
// folder as its current folder, so the program moves into one folder that the teacher knows: there it reads
// TARVO.UFG and writes the task files and the answers record. A start from a terminal keeps its own folder.
#include <QByteArray>
#include <QString>

namespace startup {

// The folder's name when ZORVIK_FOLDER does not give another: "Zorvik" in the home folder.
inline constexpr char kMenuFolderName[] = "Zorvik";

// The folder for a menu start, as bytes: `chosen` (the value of ZORVIK_FOLDER) when it is not empty, a
// relative one counted from `home`; otherwise home/Zorvik.
QByteArray menuFolder(const QByteArray &home, const QByteArray &chosen);
// The same from the environment (HOME, or the user's entry when HOME is not set; ZORVIK_FOLDER).
QByteArray menuFolder();

// Creates the folder with its missing parents and makes it the current folder. False, with the reason in
// Bulgarian in *error, when it cannot be made or entered; the current folder is then unchanged.
bool enterFolder(const QByteArray &path, QString *error);

} // namespace startup
