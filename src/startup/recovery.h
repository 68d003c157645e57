#pragma once
// The start after a run that ended without "Изход" (killed, crashed, a power cut).
class Run;

namespace startup {

// At the start, before anything else is written: removes the temporary files that interrupted writes of the
// player's own files left behind, and when an earlier run kept answers without reaching "Изход", writes its
// answers record from them (the name and bytes that "Изход" would have written) and removes them. Kept
// answers that are cut short, empty, too large for this lesson or of another lesson are left alone. What
// was done or left alone is said in a message box, as every message of the lesson is.
void Recover_Kept_Answers(Run &run);

} // namespace startup
