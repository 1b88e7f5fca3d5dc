// Periodic sides at the target's set-up: the lateral period of the run (given, or the
// target's own for `periodic auto`), the refusal of a target that does not tile with it
// or of a period too short for the cut-off, and the impact point moved into the cell.
#pragma once

#include <vector>

#include "engine/SimulationState.h"
#include "engine/SurfaceCell.h"

namespace zanth {

// Before the first trajectory, when the run file asks for periodic sides: the period
// chosen and checked on the target file as it stands, so that a period the target does
// not fill stops the run before anything is written. True when the sides are open, and
// when the target file cannot be read (the trajectory's reading says why).
bool CheckPeriodicSides(SimulationState& state);

// Sets state.Period (m) from the target's atoms as read (Å, atom i as element i - 1) and
// moves the projectile by whole periods so that its impact point lies in the cell. On
// open sides it clears the period and does nothing else. False, with the log line, the
// box and the input problem, when the period cannot be found, is shorter than twice the
// cut-off radius, or the target does not tile with it.
bool SetUpPeriodicSides(SimulationState& state, const std::vector<TargetSite>& asRead);

}  // namespace zanth
