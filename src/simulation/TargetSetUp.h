// The target of one trajectory: the atoms of the target file, the projectile placed above
// atom 1, the model and its potentials, the thermal displacements and the target box.
#pragma once

#include "engine/SimulationState.h"

namespace zanth {

// What follows the reading of atom 1 (still in Å and amu as read): places the projectile,
// reads the model file and sets up the potentials. True on success.
bool PrepareAtAtomOne(SimulationState& state);

// Resets atoms 1..n from the target file (positions in m, masses in kg), runs
// PrepareAtAtomOne once atom 1 is read, applies thermal displacements, sets up periodic
// sides (SetUpPeriodicSides) and computes the target box (m). Uses ProjectileZ, ProjectileMass,
// AtomCount, the run parameters and the target and model file names of state.Files; the particle
// arrays must exist. True on success.
bool SetUpTarget(SimulationState& state);

// The target box of the particles as they are now: the extremes of all of them, the
// projectile's start included, then widened (m).
void ComputeTargetBox(ParticleArrays& particles);

}  // namespace zanth
