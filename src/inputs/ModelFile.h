// The .MDL file: screening, Morse, lattice-vibration and energy parameters, and on
// line 19 the choice of a many-body potential (ManyBodyChoice.h).
#pragma once

#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Reads the eighteen lines into the potential model (J, 1/m, m) and the state
// (StaticLattice, energies in J, mean-square displacements in Å²), derives a01/a11 (m),
// runs SetUpMorse (or, with a many-body potential on line 19, reads its file and sets up
// its interaction instead) and PrepareExponentFactors. Expects AtomType[0], AtomType[1],
// Mass[1] (amu, as read), CutoffRadius (m) and RunCount to be set. True on success;
// failures have given their own log lines or boxes.
bool ReadModelFile(SimulationState& state, const std::string& fileName);

}  // namespace zanth
