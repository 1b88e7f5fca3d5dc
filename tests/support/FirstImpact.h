// A state prepared as the driver prepares impact point 1: inputs read, arrays obtained,
// target read and displaced, projectile launched; the impact point (Å from atom 1) is
// given here rather than read from the impact file.
#pragma once

#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"

namespace zanth::testing {

// False when a reader failed.
inline bool PrepareFirstImpact(SimulationState& state, const SimulationInputs& inputs,
                               const TempDir& dir, double impactX = 0, double impactY = 0) {
  state.Files = inputs.Write(dir);
  const int32_t n = CountTargetLines(state, state.Files.TargetFile);
  if (n <= 0 || ReadProjectileFile(state, state.Files.ProjectileFile) ||
      ReadRunFile(state, state.Files.RunFile)) {
    return false;
  }
  AllocateParticleArrays(state, n);
  AllocateMassAndType(state, n);
  AllocatePartnerArrays(state, n + 1);
  state.RunCount = 1;
  state.ImpactX = impactX;
  state.ImpactY = impactY;
  if (!SetUpTarget(state)) return false;
  LaunchProjectile(state, n, state.ProjectileEnergy);
  return true;
}

}  // namespace zanth::testing
