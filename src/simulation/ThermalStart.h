// The thermal start at T (the run file's `thermal TEMPERATURE`): every impact on a
// crystal in equilibrium at T, with its positions and velocities. Before each impact the
// target, displaced as the model file says, gets Maxwell–Boltzmann velocities at T and is
// equilibrated with a Langevin bath on every atom, the projectile out of reach. Each
// impact's crystal is its own: a function of its impact point's displacements and
// trajectory number alone, so that the slices of a campaign start from the states of the
// serial run.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimulationState.h"

namespace zanth {

class ThermalStart {
 public:
  // After the projectile's launch: the target atoms take the thermal crystal's state,
  // the target box is that state's. Nothing when the thermal start is off. The crystal's
  // Einstein frequency must be known (KnowEinsteinFrequency). False, with its log lines
  // and an error box, when a partner row of the thermal crystal overflows.
  bool Prepare(SimulationState& state, int32_t n);

 private:
  // Runs the crystal for `steps` steps of dt (s) under the bath. False when a partner
  // row overflows.
  bool Equilibrate(SimulationState& state, int32_t n, int64_t steps, double dt) const;

  bool told_ = false;           // the log line of its cost, once per simulation
  std::vector<int32_t> atoms_;  // 1..n, the atoms the bath holds
};

}  // namespace zanth
