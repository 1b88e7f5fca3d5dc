// Completes the potential model after the model file is read: Morse prefactor,
// 'Minimum force', splice fit, Morse force table and its precision check, or the
// neutral values with the Morse option off.
#pragma once

#include "engine/SimulationState.h"

namespace zanth {

// False when the model set-up has failed (its own messages already given).
// Allocates the Morse table at the simulation's first impact (RunCount 1, or the first
// of a slice of the impact file). With the Morse option on, an a11 that screens nothing
// (IsUsableScreeningLength) fails it without a message of its own, since the model reader
// reports that length: the splice is not fitted (only its radii are checked), the table
// is still filled and checked.
bool SetUpMorse(SimulationState& state);

}  // namespace zanth
