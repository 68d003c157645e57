#pragma once
// The record of the answers typed, kept for the teacher when the student leaves the lesson.
#include "ui/items.h"

#include <QByteArray>
#include <QString>

namespace lesson {

// The record's two fixed names in the working folder: the first when the task texts are scrambled
// (switch 31 on), the second otherwise.
QString answersRecordName(bool scrambled);

// Whether an answer was typed at all: it holds a character other than blanks and line ends ("15" does; the
// single blank of a task never answered does not).
bool holdsAnAnswer(const QString &answer);

// The record as written: a heading line, then for tasks 1..tasks every answer that holds one under a line
// naming its task; Windows-1251, every line ended by CR LF.
QByteArray answersRecordText(const ui::Items &answers, int tasks);

} // namespace lesson
