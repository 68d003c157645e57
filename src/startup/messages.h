#pragma once
// The two numbered message catalogues: the lesson window's and the tasks window's.
#include "ui/message.h"

#include <QString>

namespace startup {

// The message of a code; a code not in the catalogue gives an empty text with a single OK button.
ui::Message lessonMessage(int code);
// The same, with more lines after an empty one: what the program knows beyond the catalogue's words.
ui::Message lessonMessage(int code, const QString &more);
ui::Message tasksMessage(int code);

// A message of the program's own beyond the catalogues (a file that cannot be written), under their title.
ui::Message message(const QString &text, int style);

// Shows the message modally and returns "Yes" when it was answered Yes, "No" otherwise (OK or No).
QString ask(ui::Asker &asker, const ui::Message &message);

} // namespace startup
