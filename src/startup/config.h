#pragma once
// Reading the lesson configuration file at start-up and writing its values into the working lists.
#include "records/config_file.h"

class Run;

namespace startup {

// Finds, checks and applies the configuration file of the working folder; a missing, mis-sized, unreadable
// or foreign file shows its message and leaves the compiled-in lists in force.
void Load_Config(Run &run);
// Applies what record k (1..6) of the file carries.
void Apply_Config_Record(Run &run, const config::Settings &settings, int k);

} // namespace startup
