// The potential-energy sum of the analysis against the direct sum over every pair.
// Both make the same additions in the same order, so they agree to the last bit: no
// tolerance. The cases reach the binned rows' corners: pairs exactly at the cut-off,
// cut-offs inside the splice and the screened range, atoms far outside the target box,
// targets of one and two atoms, and positions that are not finite.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CopperSlab.h"
#include "PotentialFixture.h"
#include "potentials/Analysis.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

testing::Slab ThermalSlab(int cells, int layers) {
  return testing::ThermallyDisplaced(testing::CopperSlab(cells, cells, layers), 0.1 * Angstrom, 7);
}

// n atoms uniformly in a cube of `side` (m) around the origin; the projectile above.
testing::Slab RandomCloud(int32_t n, double side, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> coordinate(-side / 2, side / 2);
  testing::Slab cloud;
  cloud.X = {0};
  cloud.Y = {0};
  cloud.Z = {side};
  for (int32_t i = 1; i <= n; ++i) {
    cloud.X.push_back(coordinate(random));
    cloud.Y.push_back(coordinate(random));
    cloud.Z.push_back(coordinate(random));
  }
  return cloud;
}

double Distance(const SimulationState& s, int32_t i, int32_t j) {
  const double dx = s.PosX[i] - s.PosX[j], dy = s.PosY[i] - s.PosY[j], dz = s.PosZ[i] - s.PosZ[j];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Case {
  std::string what;
  testing::Slab atoms;
  int32_t morseOption = 0;
  double cutoff = 5 * Angstrom;  // m
  // Changes made after the model set-up: a cut-off on a pair's distance, a box, infinities.
  std::function<void(SimulationState&)> adjust = [](SimulationState&) {};
};

TEST(PotentialEnergy, EqualsTheDirectSumToTheLastBit) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"thermal slab, Morse spliced on", ThermalSlab(10, 6)},
      {"thermal slab, screened Coulomb only", ThermalSlab(10, 6), 1},
      {"cut-off inside the splice", ThermalSlab(6, 4), 0, 1.5 * Angstrom},
      {"cut-off inside the screened range", RandomCloud(800, 12 * Angstrom, 3), 0, 1.0 * Angstrom},
      {"lattice with pairs exactly at the cut-off", testing::CopperSlab(8, 8, 6), 0, 5 * Angstrom,
       [](SimulationState& s) { s.Model.CutoffRadius = Distance(s, 1, 20); }},
      {"dense cloud", RandomCloud(1500, 15 * Angstrom, 1)},
      {"sparse cloud, no pair inside the cut-off", RandomCloud(300, 400 * Angstrom, 2)},
      {"atoms far outside the target box", ThermalSlab(8, 5), 0, 5 * Angstrom,
       [](SimulationState& s) {
         s.Box = {15 * Angstrom, -1 * Angstrom, 15 * Angstrom,
                  -1 * Angstrom, 2 * Angstrom,  -10 * Angstrom};
         for (int32_t i = 3; i <= s.AtomCount; i += 37) s.PosZ[i] += 200 * Angstrom * (i % 5);
       }},
      {"one atom", RandomCloud(1, 3 * Angstrom, 4)},
      {"two atoms", RandomCloud(2, 3 * Angstrom, 5)},
      // Two atoms at infinity, far apart in y: no binned row offers their pair, yet
      // its distance is NaN, and so is the direct sum.
      {"positions that are not finite", ThermalSlab(5, 3), 0, 5 * Angstrom,
       [inf](SimulationState& s) {
         s.PosX[17] = s.PosX[18] = inf;
         s.PosY[18] += 1000 * Angstrom;
       }},
  };
  for (const Case& c : cases) {
    PotentialFixture f(c.atoms.AtomCount());
    ASSERT_TRUE(f.SetUpCopper(c.morseOption, c.cutoff)) << c.what;
    f.state.PosX = c.atoms.X;
    f.state.PosY = c.atoms.Y;
    f.state.PosZ = c.atoms.Z;
    c.adjust(f.state);
    const double direct = PotentialEnergyDirect(f.state);
    const double binned = PotentialEnergy(f.state);
    EXPECT_EQ(std::bit_cast<uint64_t>(binned), std::bit_cast<uint64_t>(direct))
        << c.what << ": " << binned << " J against " << direct << " J";
  }
}

}  // namespace
}  // namespace zanth
