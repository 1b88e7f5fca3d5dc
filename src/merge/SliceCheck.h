// Whether a slice's results table is complete and of the input files as they are now:
// what the campaign scripts ask before they run a slice (again) or merge it.
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth::merge {

// Empty when the table at tableName has an end line the whole run could end with or go
// on after (not halted, no input changed during the run) and records the digests the
// five inputs have now; otherwise why the slice must run again, as one line.
std::string SliceIncomplete(const std::string& tableName, const SimulationFiles& inputs);

}  // namespace zanth::merge
