// The damped border of the target (the run file's `border WIDTH TEMPERATURE [fixed
// LAYERS]`): the atoms within WIDTH of the bottom, and of the sides while they are open,
// coupled to a heat bath that absorbs the cascade's pressure wave instead of reflecting
// it back to the surface; the lowest LAYERS layers held fixed. The energy the bath takes
// out is counted, so that the energy error of a damped trajectory stays honest.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimulationState.h"
#include "simulation/HeatBath.h"

namespace zanth {

class DampedBorder {
 public:
  // Chooses the border's atoms from the trajectory's start state, before its initial
  // analysis, and stops the fixed ones. Nothing when the border is off. The crystal's
  // Einstein frequency must be known (KnowEinsteinFrequency).
  void Start(SimulationState& state, int32_t n);

  bool Active() const { return active_; }

  // After each corrector of a step of dt (s), the step-th of the trajectory: the bath's
  // Langevin step on the border atoms, the fixed atoms put back at rest where they were.
  // Obtains nothing.
  void Apply(ParticleArrays& particles, double dt, uint64_t step);

  // The energy the bath has taken out of the crystal so far (eV): the sum of the
  // kinetic energy it removed, less what it gave.
  double EnergyTaken() const;

 private:
  bool active_ = false;
  HeatBath bath_;
  BathNoise noise_{BathPurpose::Border, 0};
  std::vector<int32_t> bathAtoms_;
  std::vector<int32_t> fixedAtoms_;
  std::vector<double> fixedX_, fixedY_, fixedZ_;  // m
  double kineticChange_ = 0;                      // J, given by the bath
};

}  // namespace zanth
