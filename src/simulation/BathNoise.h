// The random kicks of the heat bath: a counter-based stream, each normal deviate a pure
// function of (stream, step, atom, component). No sequence is carried from one draw to
// the next, so the kicks are the same whatever the thread count and the order in which
// atoms are visited, and the program's own uniform sequence (impact set-up, thermal
// displacements) is never touched.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace zanth {

// The finaliser of SplitMix64: every bit of the input reaches every bit of the output.
constexpr uint64_t MixBits(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// What a stream serves; streams of different purposes never share a key.
enum class BathPurpose : uint64_t { Border = 1, ThermalVelocities = 2, ThermalBath = 3 };

class BathNoise {
 public:
  // The stream of one purpose and one run of it (a trajectory, an interval).
  BathNoise(BathPurpose purpose, uint64_t run)
      : key_(MixBits(MixBits(static_cast<uint64_t>(purpose)) ^ run)) {}

  // A deviate of mean 0 and variance 1 (Box–Muller from two 53-bit uniforms).
  double Gaussian(uint64_t step, int32_t atom, int component) const {
    const uint64_t draw = MixBits(MixBits(key_ ^ step) ^ (static_cast<uint64_t>(atom) << 2 |
                                                          static_cast<uint64_t>(component)));
    // (0, 1]: the logarithm stays finite.
    const double u1 = (static_cast<double>(draw >> 11) + 1) * 0x1p-53;
    const double u2 = static_cast<double>(MixBits(draw) >> 11) * 0x1p-53;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
  }

 private:
  uint64_t key_;
};

}  // namespace zanth
