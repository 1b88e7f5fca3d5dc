// The .TRG file: one atom per line (x, y, z in Å, Z, mass in amu), name on line 1.
#pragma once

#include <cstdint>
#include <string>

#include "engine/SimulationState.h"

namespace zanth {

// Number of atoms, 0..8190, also stored in AtomCount; 0 when the file is unusable (its
// box already shown).
int32_t CountTargetLines(SimulationState& state, const std::string& fileName);

// Resets atoms 1..n from the file (positions in m, masses in kg), places the projectile,
// reads the model file, applies thermal displacements and computes the target box (m).
// Uses ProjectileZ, ProjectileMass, AtomCount, the run parameters and the target and
// model file names of state.Files; the particle arrays must exist. True on success.
bool ReadTargetFile(SimulationState& state);

}  // namespace zanth
