// One projectile impact followed from the prepared initial state to termination.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

// Runs the time-step loop with its partner rebuilds, sampling, time-step adaptation
// and reports. False when the user confirmed a halt or a partner table overflowed.
bool RunTrajectory(SimulationState& state, const TargetBox& box, int32_t n,
                   double initialTimeStep);

}  // namespace zanth
