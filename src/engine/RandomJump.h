// Jumping the uniform generator ahead, so that a slice of an impact file starts from
// the state the serial run has at its first trajectory.
#pragma once

#include <cstdint>

namespace zanth {

// The state after `draws` values of the sequence s <- s*134775813 + 1 (mod 2^32) from
// `seed`: the affine step composed with itself by squaring, O(log draws).
uint32_t AdvanceUniformRandom(uint32_t seed, uint64_t draws);

// Uniform values one trajectory takes for the thermal displacement of n target atoms:
// three Gaussian deviates of three draws each per atom, none for a static lattice.
uint64_t UniformDrawsPerTrajectory(int32_t n, bool staticLattice);

}  // namespace zanth
