#pragma once
// Access rights: what the teacher's switches withhold, applied once at start-up.

class Run;

namespace startup {

void Apply_Access_Rights(Run &run);
void Fill_Term_List(Run &run);

} // namespace startup
