#pragma once
// The help shown by "Помощ" (F1): for the student and for the teacher, in Bulgarian, compiled in.
#include <QString>

namespace help {

// The help as simple HTML; `folder` is the working folder as the user reads it (shown where the help tells
// where the files go).
QString helpHtml(const QString &folder);

} // namespace help
