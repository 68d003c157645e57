#pragma once
// zorvik-setup new-lesson DIR: writes the smallest complete lesson, a start for a lesson of one's own.
#include <QByteArray>

namespace setup {

// Writes the lesson document into DIR (made new, or an empty folder) as ID.md (the identifier in small
// letters), its picture in DIR/images, and beside it the settings for it, ID.settings, checks it as
// the player would, and prints what to do next. 0 done; 1 a file could not be written; 2 DIR is taken.
int newLesson(const QByteArray &folder);

// The lesson identifier a new lesson in this folder gets: the folder's name in capitals when it is made of
// Latin letters, digits, '_' and '-' and fits (15 characters), else UROK.
QByteArray identifierFor(const QByteArray &folder);

} // namespace setup
