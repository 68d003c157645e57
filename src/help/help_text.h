#pragma once
// The help shown by "Помощ" (F1): for the student and for the teacher, in Bulgarian, compiled in.
#include "startup/config_place.h"

#include <QString>

namespace help {

// The help as simple HTML for the lesson `lessonId`: the files it names are the lesson's own; `place` gives
// the working folder as the user reads it and the command that makes the configuration file there.
QString helpHtml(const startup::ConfigPlace &place, const QString &lessonId);

} // namespace help
