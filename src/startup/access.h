#pragma once
// Access rights: what the teacher's switches withhold, applied once at start-up to the lesson window, and
// to the tasks window and the level window each when it is built.

class Run;

namespace startup {

void Apply_Access_Rights(Run &run);
void Apply_Tasks_Access(Run &run);
void Apply_Overview_Access(Run &run);
void Fill_Term_List(Run &run);

} // namespace startup
