// The .MDL file: screening, Morse, lattice-vibration and energy parameters.
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Reads the eighteen lines, derives a01/a11, runs SetUpMorse and PrepareExponentFactors.
// Expects AtomType[0], AtomType[1] and Mass[1] (amu, as read) to be set. True on success.
bool ReadModelFile(SimulationState& state, const std::string& fileName);

}  // namespace zanth
