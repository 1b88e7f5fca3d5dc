// One predictor-corrector time step of all particles over their collision partners.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

// Advances particles 0..n by dt (s) using the current partner lists. Allocates nothing.
void ForceStep(SimulationState& state, int32_t n, double dt);

}  // namespace zanth
