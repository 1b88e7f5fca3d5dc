// The program's one uniform generator: s <- s*134775813 + 1 (mod 2^32), value s/2^32.
#pragma once

#include <cstdint>

namespace zanth {

class UniformRandom {
 public:
  // Advances the sequence and returns the new state divided by 2^32, in [0, 1).
  double Next() {
    Seed = Seed * 134775813u + 1u;
    return static_cast<double>(Seed) / 4294967296.0;
  }

  uint32_t Seed = 0;
};

}  // namespace zanth
