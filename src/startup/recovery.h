#pragma once
// The start after a run that ended without "Изход" (killed, crashed, a power cut).
#include <QString>

class Run;

namespace startup {

// At the start, before anything else is written: removes the temporary files that interrupted writes of the
// player's own files left behind, and when an earlier run kept answers without reaching "Изход", writes its
// answers record from them (the name and bytes that "Изход" would have written) and removes them. Kept
// answers that cannot become a record now (cut short, empty, too large for this lesson, of another lesson,
// unreadable, or a record that cannot be written) are set aside under a numbered name of their own, never
// replaced nor removed, for the teacher. What was done is said in a message box, as every message of the
// lesson is.
void Recover_Kept_Answers(Run &run);

// The name this run keeps its answers under: the usual one, unless something stands there that keeping
// cannot replace (a folder, a pipe, answers that could not be set aside); then the first free numbered
// name, and the student is told. Empty, and the student told so, when no name is free.
QString Choose_Kept_Answers_Name(Run &run);

} // namespace startup
