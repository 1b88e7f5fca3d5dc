// The block of lines that states what is about to be simulated, and the question.
#pragma once

#include "engine/SimulationState.h"

namespace zanth {

// Logs the thirteen lines from the projectile (keV, amu) and run parameters (s, rad, m)
// and AtomCount, the count of CountTargetLines, and a fourteenth naming the many-body
// potential when the model file chooses one; asks "Proceed with simulation(s) now?"
// unless BatchMode. True when the simulation must not go on.
bool ShowParameterSummary(SimulationState& state);

}  // namespace zanth
