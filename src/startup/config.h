#pragma once
// Reading the lesson configuration file at start-up and writing its values into the working lists.
#include "startup/config_record.h"

class Run;

namespace startup {

// Finds, checks and applies the configuration file of the working folder; a missing, mis-sized, unreadable
// or foreign file shows its message and leaves the compiled-in lists in force.
void Load_Config(Run &run);
// Applies one record, as record k (1..6).
void Apply_Config_Record(Run &run, const config::Config_Record &record, int k);

} // namespace startup
