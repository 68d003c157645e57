#pragma once
// One vocabulary of the system's refusals, in Bulgarian, for every window and tool: a reason is worded by
// what was being done when the system refused, and a refusal without a sentence of its own is given by its
// number. No word of the system's English reaches a user.
#include <QString>
#include <sys/types.h>

namespace ui {

// What was being done when the system refused.
enum class Doing {
    Reading,        // reading a file
    Writing,        // writing a file at a path someone gave (a teacher's -o FILE)
    WritingOwnFile, // writing one of the player's files in the lesson's working folder
    MakingFolder,   // making or entering a folder
    OpeningFolder,  // opening or searching a folder to read what it holds
};

// Why a file could not be read or written: the system's error number (or the one that says the same of a
// refusal of the program's own, such as EISDIR for a folder in the file's place) and, where something that
// is not a regular file stood in the file's place, what it was.
struct FileError {
    int number = 0;
    mode_t found = 0; // S_IFDIR, S_IFIFO, S_IFCHR, S_IFLNK, ... of what stood there; 0 when nothing did
    // The refusal (EPERM) came because the file belongs to another user, in a folder where only a file's
    // owner may replace it (a class folder shared by every user, mode 1777): the folder itself was writable.
    bool othersFile = false;
};

// The reason for an error number, worded for what was being done; "системна грешка номер N" for a number
// without a sentence.
QString reason(int number, Doing doing);
// The same, saying what stood in the file's place where that was the refusal.
QString reason(const FileError &error, Doing doing);
// Why what stands at a name (of this file type) is not a file the program reads or replaces.
QString notRegular(mode_t type);
// The reason as the lesson's messages give it when one of the player's own files cannot be written.
QString inBulgarian(const FileError &error);

} // namespace ui
