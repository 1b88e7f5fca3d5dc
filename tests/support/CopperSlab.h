// A copper fcc (100) slab for tests and benchmarks: particle 0 is a projectile 3 Å
// above atom 1, atoms 1..n fill `layers` layers a/2 apart going down from z = 0.
// Header-only so that bench/ can use it without the test library.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace zanth::testing {

struct Slab {
  std::vector<double> X, Y, Z;  // m, particle 0 first
  int32_t AtomCount() const { return static_cast<int32_t>(X.size()) - 1; }
};

inline constexpr double CopperLattice = 3.615e-10;  // m

// 2 · cellsX · cellsY · layers atoms.
inline Slab CopperSlab(int cellsX, int cellsY, int layers, double a = CopperLattice) {
  Slab slab;
  slab.X.push_back(0);
  slab.Y.push_back(0);
  slab.Z.push_back(3e-10);
  for (int layer = 0; layer < layers; ++layer) {
    // Even layers hold the corners and face centres (0,0), (½,½); odd ones (½,0), (0,½).
    const double shift = (layer % 2) * 0.5;
    for (int j = 0; j < cellsY; ++j) {
      for (int i = 0; i < cellsX; ++i) {
        const double sites[2][2] = {{i + shift, j + 0.0}, {i + shift + 0.5, j + 0.5}};
        for (const auto& site : sites) {
          slab.X.push_back(site[0] * a);
          slab.Y.push_back(site[1] * a);
          slab.Z.push_back(-layer * 0.5 * a);
        }
      }
    }
  }
  return slab;
}

// The target atoms displaced by a Gaussian of `rms` (m) per component, the same for a
// given seed; the projectile stays.
inline Slab ThermallyDisplaced(Slab slab, double rms, unsigned seed) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> displacement(0.0, rms);
  for (std::size_t i = 1; i < slab.X.size(); ++i) {
    slab.X[i] += displacement(random);
    slab.Y[i] += displacement(random);
    slab.Z[i] += displacement(random);
  }
  return slab;
}

}  // namespace zanth::testing
