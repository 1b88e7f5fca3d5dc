// The thermal start at T (the run file's `thermal TEMPERATURE`): every impact on a
// crystal in equilibrium at T, with its positions and velocities. Once per simulation
// the target, displaced as the model file says, gets Maxwell–Boltzmann velocities at T
// and is equilibrated with a Langevin bath on every atom; before each later impact the
// same crystal runs on for a decorrelation interval, so that each impact meets a thermal
// state of its own. The projectile stays out of these runs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimulationState.h"

namespace zanth {

class ThermalStart {
 public:
  // After the projectile's launch: the target atoms take the thermal crystal's next
  // state, the target box is that state's. Nothing when the thermal start is off. The
  // crystal's Einstein frequency must be known (KnowEinsteinFrequency). False, with its
  // log lines, when a partner row of the thermal crystal overflows.
  bool Prepare(SimulationState& state, int32_t n);

 private:
  // Runs the crystal for `steps` steps of dt (s) under the bath, the interval-th run of
  // the simulation. False when a partner row overflows.
  bool Run(SimulationState& state, int32_t n, int64_t steps, double dt, uint64_t interval);
  void GiveMaxwellBoltzmannVelocities(SimulationState& state, int32_t n) const;

  bool equilibrated_ = false;
  uint64_t intervals_ = 0;                        // runs made so far in this simulation
  double temperature_ = 0;                        // K
  std::vector<double> x_, y_, z_, vx_, vy_, vz_;  // the thermal crystal, atoms 1..n
  std::vector<int32_t> atoms_;                    // 1..n, the atoms the bath holds
  std::vector<double> builtX_, builtY_, builtZ_;  // m, positions at the last rebuild
};

}  // namespace zanth
