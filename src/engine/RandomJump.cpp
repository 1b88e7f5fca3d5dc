#include "engine/RandomJump.h"

#include "engine/Constants.h"

namespace zanth {

namespace c = constants;

uint32_t AdvanceUniformRandom(uint32_t seed, uint64_t draws) {
  // All maps here are powers of the one step, so they commute: the order in which the
  // squared steps are taken into the product does not matter. Unsigned arithmetic wraps
  // modulo 2^32 exactly as the generator does.
  uint32_t multiplier = 1, increment = 0;  // the product so far: s -> multiplier*s + increment
  uint32_t stepMultiplier = c::RandomMultiplier, stepIncrement = c::RandomIncrement;
  for (; draws != 0; draws >>= 1) {
    if ((draws & 1u) != 0) {
      multiplier *= stepMultiplier;
      increment = increment * stepMultiplier + stepIncrement;
    }
    // The step applied twice: s -> m*(m*s + c) + c.
    stepIncrement = stepIncrement * stepMultiplier + stepIncrement;
    stepMultiplier *= stepMultiplier;
  }
  return multiplier * seed + increment;
}

uint64_t UniformDrawsPerTrajectory(int32_t n, bool staticLattice) {
  if (staticLattice || n < 1) return 0;
  return static_cast<uint64_t>(n) * c::ThermalDeviatesPerAtom * c::UniformDrawsPerDeviate;
}

}  // namespace zanth
