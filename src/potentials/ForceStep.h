// One predictor-corrector time step of all particles over their collision partners.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

// Advances particles 0..n by dt (s) using the current partner lists and the model's
// interaction (InteractionOf): its passes over the atoms and its pair forces at the
// start of the step, the prediction, the same at the predicted positions, the
// correction; on the workers when they are more than one. Allocates nothing.
void ForceStep(ParticleArrays& particles, WorkerTeam& workers, const PotentialModel& model,
               int32_t n, double dt);

// The same on the simulation's particles and workers.
inline void ForceStep(SimulationState& state, const PotentialModel& model, int32_t n, double dt) {
  ForceStep(state, state.Workers, model, n, dt);
}

}  // namespace zanth
