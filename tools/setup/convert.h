#pragma once
// zorvik-setup convert DIR -o FILE: a lesson (a folder of the older format, or a document) written as a
// lesson document, read back and compared with the lesson it came from.
#include <QByteArray>

namespace setup {

// 0 written and read back the same; 1 a file could not be read or written; 2 the lesson has faults, or the
// document would not read back the same (nothing is written then).
int convertLesson(const QByteArray &from, const QByteArray &to);

} // namespace setup
