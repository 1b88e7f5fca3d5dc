// The .RUN file: sampling, output selection, incidence, time step, partners, cut-off.
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Fills the run parameters (angles in rad, times in s, CutoffRadius in m) and
// OutputSelector, logging the output chosen and every error found. True when an error
// was found.
bool ReadRunFile(SimulationState& state, const std::string& fileName);

}  // namespace zanth
