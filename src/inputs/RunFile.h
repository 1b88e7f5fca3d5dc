// The .RUN file: sampling, output selection, incidence, time step, partners, cut-off.
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Fills the run parameters and OutputSelector. True when an error was found.
bool ReadRunFile(SimulationState& state, const std::string& fileName);

}  // namespace zanth
