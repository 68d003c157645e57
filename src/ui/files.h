#pragma once
// File services: everything the program reads or writes is a file of the working folder, opened and closed
// within one operation.
//
// A path reaches the system as bytes. Folder names need not be UTF-8 (an archive unpacked from Windows
// leaves Windows-1251 names), and such a name does not survive being turned into text and back. So the
// program addresses its files relative to the current folder (`currentFolder()`), and a path given as bytes
// (a command-line argument) is kept as bytes: the functions ending in `At` take it as it is.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <optional>

namespace ui {

// Why a file could not be replaced: the system's error number (or the one that says the same of a refusal of
// the program's own, such as EISDIR for a folder in the file's place) and the reason in the system's words.
struct FileError {
    int number = 0;
    QString reason;
};
// The reason as the lesson's messages give it to the student: in Bulgarian, with the system's own words
// only for a reason it has no sentence for.
QString inBulgarian(const FileError &error);

// The current folder as the program addresses it: ".", so that a file is "./TARVO.UFG" and no absolute path
// is ever spelt out.
QDir currentFolder();

bool fileExists(const QDir &folder, const QString &name);   // a regular file (or a link to one)
qint64 fileLength(const QDir &folder, const QString &name); // -1 when it cannot be asked
// The whole regular file, or nothing when it cannot be opened or read whole.
std::optional<QByteArray> readFile(const QDir &folder, const QString &name);
// Replaces the file atomically with `bytes`: writes a new file beside it, flushes it to the disk, and only
// when all of that succeeded puts it in the old one's place (`replaceFileAt`).
bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, QString *error);
bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error);

// The path as the system spells it, for a file of `folder`.
QByteArray nativePath(const QDir &folder, const QString &name);

// Reads at most `maxBytes` of the file at a path given as bytes; nothing and *error (the system's reason,
// such as "No such file or directory") when it cannot be opened or read. A caller that must tell a file
// that is too long asks for one byte more than it accepts.
std::optional<QByteArray> readFileAt(const QByteArray &path, qint64 maxBytes, QString *error);
std::optional<QByteArray> readFileAt(const QByteArray &path, qint64 maxBytes, FileError *error);

// Every replacement of a file goes through here. The new content is written to a temporary file in the
// target's folder, flushed and synced; only then does it take the target's name. On any failure the
// temporary file is removed, the old file stays whole, and *error gives the reason ("No space left on
// device", "Permission denied", or that the target is a folder or not a regular file, which is never
// replaced). A symbolic link to a regular file is followed: its target is replaced and the link stays.
// A new file gets the usual permissions (0666 less the umask); a replaced one keeps its own.
bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, FileError *error);
bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, QString *error);

// Whether both paths exist and name the same file (the same inode, through links or not).
bool sameFile(const QByteArray &a, const QByteArray &b);

} // namespace ui
