/*
 * Turns the system's error numbers and file types into Bulgarian sentences for the user.
 * `reason(int, Doing)` chooses a sentence by error number, and for some numbers also by whether
 * the action was reading, writing or a folder action. `reason(const FileError&, Doing)` looks at
 * the extra facts in a `FileError` first and only then falls back to the number. `notRegular`
 * describes whatever stood where a regular file was expected, and `inBulgarian` fixes the action
 * to writing one of the player's own files.
 */
#include "ui/errors.h"

#include <cerrno>
#include <sys/stat.h>

namespace ui {

// Each S_IS* macro tests the whole S_IFMT field, so at most one branch matches. A type of 0, or
// any type not listed, gets the general "not a regular file" sentence.
QString notRegular(mode_t type) {
    if (S_ISDIR(type))
        return QStringLiteral("това е папка, а не файл");
    if (S_ISCHR(type) || S_ISBLK(type))
        return QStringLiteral("това е устройство, а не файл");
    if (S_ISFIFO(type))
        return QStringLiteral("това е канал (pipe), а не файл");
    if (S_ISSOCK(type))
        return QStringLiteral("това е гнездо (socket), а не файл");
    if (S_ISLNK(type))
        return QStringLiteral("това е символна връзка, а не файл");
    return QStringLiteral("това не е обикновен файл");
}

QString reason(int number, Doing doing) {
    // Writing and WritingOwnFile leave `reading` false, so EFBIG, EIO and EAGAIN get their writing
    // wording for those actions.
    const bool reading = doing == Doing::Reading || doing == Doing::OpeningFolder;
    const bool folder = doing == Doing::MakingFolder || doing == Doing::OpeningFolder;
    switch (number) {
    case ENOENT:
        // All five Doing values have a case here, so the `break` below is reached only by a value
        // outside the enum, which then gets the numbered sentence at the end.
        switch (doing) {
        case Doing::Reading:
            return QStringLiteral("няма такъв файл");
        case Doing::Writing:
            return QStringLiteral("няма такава папка или връзката сочи към файл, който го няма");
        case Doing::WritingOwnFile:
            return QStringLiteral("папката на урока вече не съществува: изтрита е или е преместена");
        case Doing::MakingFolder:
            return QStringLiteral("пътят до нея не съществува");
        case Doing::OpeningFolder:
            return QStringLiteral("няма такава папка");
        }
        break;
    case EACCES:
    case EPERM:
        switch (doing) {
        case Doing::Reading:
            return QStringLiteral("нямате право да го четете");
        case Doing::OpeningFolder:
            return QStringLiteral("нямате право да я отворите");
        case Doing::MakingFolder:
            return QStringLiteral("нямате право да я създадете или отворите");
        // Writing and WritingOwnFile both land here, so the sentence blames the folder; the case
        // where only another user's file is refused is handled earlier through `othersFile`.
        default:
            return QStringLiteral("нямате право да записвате в тази папка");
        }
    case ENOTDIR:
        return doing == Doing::MakingFolder ? QStringLiteral("на нейното място има файл, а не папка")
                                            : QStringLiteral("част от пътя не е папка");
    // The file services report something that is not a regular file, such as a link or a pipe, as
    // EEXIST, which is why the non-folder wording speaks of something other than a regular file.
    case EEXIST:
        return doing == Doing::MakingFolder
                   ? QStringLiteral("на нейното място има файл, а не папка")
                   : QStringLiteral("на мястото на файла има нещо, което не е обикновен файл");
    case EISDIR:
        return QStringLiteral("това е папка, а не файл");
    case ELOOP:
        return QStringLiteral("пътят минава през връзки, които водят една към друга в кръг");
    case ENAMETOOLONG:
        return folder ? QStringLiteral("името на папката или пътят до нея е твърде дълъг")
                      : QStringLiteral("името на файла или пътят до него е твърде дълъг");
    case ENOSPC:
        return QStringLiteral("няма свободно място на диска");
    case EDQUOT:
        return QStringLiteral("мястото на диска, отредено за вашия потребител (квотата), е изчерпано");
    case EROFS:
        return QStringLiteral("дискът е само за четене");
    // `readRegularFileAt` also reports a file longer than its `maxBytes` as EFBIG, so the reading
    // wording covers a file over the program's limit as well as a system refusal.
    case EFBIG:
        return reading ? QStringLiteral("файлът е твърде голям")
                       : QStringLiteral("файлът е по-голям, отколкото дискът позволява");
    case EOVERFLOW:
        return QStringLiteral("файлът е твърде голям");
    case EIO:
        return reading ? QStringLiteral("дискът не може да прочете данните")
                       : QStringLiteral("дискът не може да запише данните");
    case EINVAL:
        return folder ? QStringLiteral("дискът не приема такова име на папка")
                      : QStringLiteral("дискът не приема такова име на файл");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("файлът е зает от друга програма");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("отворени са твърде много файлове");
    case ENOMEM:
        return QStringLiteral("няма достатъчно памет");
    case EMLINK:
    case ENOSR:
        return QStringLiteral("папката не може да побере повече файлове");
    case ESTALE:
        return QStringLiteral("мрежовата папка е била изтрита или свързана отново на сървъра; отворете я "
                              "отново");
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
        return QStringLiteral("връзката с мрежовата папка е прекъсната");
    case ENXIO: // a socket, a pipe without a reader, a device without its hardware
        return QStringLiteral("зад това име няма достъпно устройство или програма, която да отговори");
    case ENODEV:
    case ENOMEDIUM:
        return QStringLiteral("дискът не е достъпен (изваден или изключен)");
    case EXDEV:
        return QStringLiteral("файлът не може да бъде преместен на друг диск");
    case EAGAIN:
    case EINTR:
        return reading ? QStringLiteral("четенето беше прекъснато; опитайте отново")
                       : QStringLiteral("записът беше прекъснат; опитайте отново");
    default:
        break;
    }
    // Any number without a case gets the numbered sentence; an error number of 95, for example, is
    // written into the sentence as 95.
    return QStringLiteral("системна грешка номер %1").arg(number);
}

// The checks run in a fixed order: a refusal over another user's file first, then a broken link,
// then any other type found in the file's place, and only then the plain number. For example,
// `readRegularFileAt` reports a link as {EEXIST, S_IFLNK}, and this gives the link sentence from
// `notRegular` rather than the EEXIST wording.
QString reason(const FileError &error, Doing doing) {
    if (error.othersFile)
        return QStringLiteral("файлът е на друг потребител, а в тази папка само собственикът на файл може да "
                              "го замени");
    // `replaceFileAt` reports a link to a file that is not there as ENOENT with S_IFLNK; without
    // this check, `notRegular` would describe it simply as a link.
    if (S_ISLNK(error.found) && error.number == ENOENT)
        return QStringLiteral("това е връзка към файл, който го няма");
    if (error.found != 0)
        return notRegular(error.found);
    return reason(error.number, doing);
}

// Because the action is always WritingOwnFile, ENOENT here says that the lesson's folder no longer
// exists.
QString inBulgarian(const FileError &error) {
    return reason(error, Doing::WritingOwnFile);
}

} // namespace ui
