#pragma once
// A lesson written out as a lesson document, and two lessons compared item for item.
#include "content/lesson_data.h"

#include <QByteArray>
#include <QStringList>

namespace content {

// The document of a lesson, in UTF-8. What the document cannot hold exactly (a text without a final line
// break outside the leftovers, a background colour, a plan code out of order) is said in *notes, one
// sentence each, in Bulgarian.
QByteArray writeDocument(const LessonData &lesson, QStringList *notes);

// Where two lessons differ, as sentences ("Uslowie_L(3), запис 2: „…“ вместо „…“"); the text alternatives
// of pictures and the tests are compared only when `everything`.
QStringList lessonDifferences(const LessonData &a, const LessonData &b, bool everything, int most = 20);

} // namespace content
