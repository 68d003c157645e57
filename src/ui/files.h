#pragma once
// File services: everything the program reads or writes is a file of the working folder, opened and closed
// within one operation.
//
// A path reaches the system as bytes. Folder names need not be UTF-8 (an archive unpacked from Windows
// leaves Windows-1251 names), and such a name does not survive being turned into text and back. So the
// program addresses its files relative to the current folder (`currentFolder()`), and a path given as bytes
// (a command-line argument) is kept as bytes: the functions ending in `At` take it as it is.
#include "ui/errors.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// The current folder as the program addresses it: ".", so that a file is "./TARVO.UFG" and no absolute path
// is ever spelt out. Its path is remembered as bytes, so that a folder removed and made again at the same
// path while the program runs is found again (`replaceFile`).
QDir currentFolder();
// Why the player cannot write its files in the folder; nothing when it can. The folder itself is asked, as
// the effective user: a read-only mount (a CD or DVD among them) is EROFS, a folder without the permission
// EACCES, whatever kind of drive holds it.
std::optional<FileError> whyNotWritable(const QDir &folder);

bool fileExists(const QDir &folder, const QString &name);   // a regular file (or a link to one)
qint64 fileLength(const QDir &folder, const QString &name); // -1 when it cannot be asked
// The whole regular file (a link to one is followed), or nothing when it cannot be opened or read whole.
// Anything else in its place (a pipe, a device) is refused before it is opened.
std::optional<QByteArray> readFile(const QDir &folder, const QString &name);

// The player's own files (task files, the answers record, the kept answers) in the working folder. They
// always land there as regular files: a symbolic link in a file's place is never followed, neither to read
// nor to write, so that a link planted in a shared class folder redirects nothing.
//
// The file itself when it is a regular file of at most `maxBytes`; nothing otherwise, *error saying why (a
// link or anything else in its place: EEXIST, what it is in `found`; too long: EFBIG, told by its size before
// a byte is read). Never waits on a pipe or a device.
std::optional<QByteArray> readOwnFile(const QDir &folder, const QString &name, qint64 maxBytes,
                                      FileError *error = nullptr);
// The same for a path given as bytes: the last name of the path is never followed when it is a link, and
// nothing but a regular file is ever opened (what stands there is looked at first).
std::optional<QByteArray> readRegularFileAt(const QByteArray &path, qint64 maxBytes, FileError *error);
// Replaces the file atomically with `bytes` (`replaceFileAt`), a link in its place included: the link is
// replaced by the new file, its target stays as it was. `mode` (when not -1) is the file's permissions,
// whatever they were; otherwise a replaced regular file keeps its own. When "." no longer names a folder (it
// was removed while the program ran), the folder made again at its path is entered first.
bool replaceFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error,
                 int mode = -1);
// Writes a new file at the name, never replacing anything: whatever stands there already (a file, a link,
// a folder) refuses it with EEXIST and stays as it was. The name is taken by the system in one step (O_EXCL),
// so that of two copies writing at once only one has it. A write that fails removes the file it made.
bool createFile(const QDir &folder, const QString &name, const QByteArray &bytes, FileError *error);
// The path of one of the player's own files as `replaceFile` writes it, for a write made elsewhere (another
// thread) with `replaceFileAt` and AtALink::Replace. Made on the thread that owns the working folder: when
// "." no longer names a folder, the folder made again at its path is entered here.
QByteArray ownFilePath(const QDir &folder, const QString &name);
// Removes the file, or a link in its place (never its target); true when nothing is left at the name.
bool removeOwnFile(const QDir &folder, const QString &name);
// Gives the file `from` the name `to`, never replacing anything that stands at `to` (EEXIST then). A link or
// anything else at `from` moves as it is.
bool renameOwnFile(const QDir &folder, const QString &from, const QString &to, FileError *error);
// What stands at the name, a link not followed: S_IFREG, S_IFLNK, S_IFDIR, ...; 0 when nothing does (or it
// cannot be asked: `error` says why).
mode_t ownFileType(const QDir &folder, const QString &name, FileError *error = nullptr);
// Removes the temporary files that an interrupted replacement (a killed program, a power cut) left beside
// the files whose names `ours` accepts; only regular files named as a replacement names its temporary files
// (with their mark), never a file that merely looks alike. Returns how many.
int removeLeftTemporaries(const QDir &folder, const std::function<bool(const QString &name)> &ours);

// The path as the system spells it, for a file of `folder`.
QByteArray nativePath(const QDir &folder, const QString &name);

// Reads at most `maxBytes` of the file at a path given as bytes; nothing and *error when it cannot be opened
// or read. A caller that must tell a file that is too long asks for one byte more than it accepts.
std::optional<QByteArray> readFileAt(const QByteArray &path, qint64 maxBytes, FileError *error);

// How a replacement treats a symbolic link in the file's place.
enum class AtALink {
    Follow,  // its target, a regular file, is replaced and the link stays (a file the teacher names)
    Replace, // the link itself is replaced by the new file; its target is never touched
};

// Every replacement of a file goes through here. The new content is written to a temporary file in the
// target's folder (named "." + the file's name + ".zorvik-tmp-" + six letters or digits), flushed and synced;
// only then does it take the target's name. On any failure the temporary file is removed, the old file stays
// whole, and *error gives the reason (a full disk, no permission, or a folder or anything else that is not a
// regular file in the target's place, which is never replaced). A symbolic link is followed or replaced as
// `link` says. A new file gets `mode`, or the usual permissions (0666 less the umask) when it is -1; a
// replaced regular file keeps its own unless `mode` is given.
bool replaceFileAt(const QByteArray &path, const QByteArray &bytes, FileError *error,
                   AtALink link = AtALink::Follow, int mode = -1);

// Whether both paths exist and name the same file (the same inode, through links or not).
bool sameFile(const QByteArray &a, const QByteArray &b);

} // namespace ui
