#pragma once
// The file through which a copy of the player holds its working folder (startup/folder_lock.h), and what it
// says of its holder, so that a second copy can name who holds the folder and gather can tell which kept
// answers belong to the lesson running there. Four lines of UTF-8: the user's login name, the computer's
// name, the time of the start, and the name of the kept answers the copy writes (empty until it knows it).
#include <QByteArray>
#include <QString>

namespace records {

QString lockFileName(); // ".zorvik.lock"

struct LockHolder {
    QString user;
    QString computer;
    QString since; // "2024-03-05 10:42"
    QString kept;  // the kept answers' name
};

// This process as the holder, keeping `kept`.
LockHolder thisProcess(const QString &kept = QString());
QByteArray lockHolderText(const LockHolder &holder);
// The holder the file's text names; a line that is not there is empty.
LockHolder readLockHolder(const QByteArray &text);

} // namespace records
