// The force passes and the analysis with periodic sides: a pair across the seam feels
// what the same pair feels in the middle of the cell, a perfect crystal is at rest
// with the bulk's energy per atom, and every worker count gives the serial bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CopperSlab.h"
#include "PotentialFixture.h"
#include "engine/PartnerSearch.h"
#include "potentials/Analysis.h"
#include "potentials/ForceStep.h"
#include "potentials/Morse.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::CopperLattice;
using testing::PotentialFixture;

constexpr double EVPerAngstrom = constants::JoulesPerEV / Angstrom;  // N
constexpr double SearchRadius = 5.6 * Angstrom;

double Wrap(double x, double period) { return x - period * std::floor(x / period); }

// A copper (100) slab of cells x cells x layers in a cell of cells·a a side, thermally
// displaced by `rms`, the projectile 100 Å above it; rows by the search.
struct PeriodicSlab {
  PeriodicSlab(int cells, int layers, double rms = 0, int32_t threads = 1)
      : f(2 * cells * cells * layers, 500, threads) {
    testing::Slab slab = testing::CopperSlab(cells, cells, layers);
    if (rms > 0) slab = testing::ThermallyDisplaced(slab, rms, 3);
    for (int32_t i = 1; i <= f.state.AtomCount; ++i) f.Place(i, slab.X[i], slab.Y[i], slab.Z[i]);
    f.Place(0, 0.25 * CopperLattice, 0.25 * CopperLattice, 100 * Angstrom);
    f.state.Period = {cells * CopperLattice, cells * CopperLattice};
    EXPECT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    f.state.SearchRadius = SearchRadius;
    f.state.SearchRadiusSq = SearchRadius * SearchRadius;
    EXPECT_FALSE(BuildPartnerLists(f.state, f.state.AtomCount).Overflowed);
  }
  PotentialFixture f;
};

TEST(PeriodicForces, APerfectCrystalIsAtRestAndHasTheBulksEnergyPerAtom) {
  const int cells = 5, layers = 12;
  PeriodicSlab slab(cells, layers);
  SimulationState& s = slab.f.state;
  const int32_t n = s.AtomCount;
  ForceStep(s, s.Model, n, 1e-20);  // the start-of-step forces of the crystal as it is
  const double tolerance = 1e-10 * EVPerAngstrom;
  const double surfaceReach = 5 * Angstrom;  // the cut-off: deeper atoms see bulk around them
  const double bottom = -(layers - 1) * 0.5 * CopperLattice;
  int32_t interior = 0;
  for (int32_t i = 1; i <= n; ++i) {
    EXPECT_LT(std::fabs(s.ForceX[i]), tolerance) << i;
    EXPECT_LT(std::fabs(s.ForceY[i]), tolerance) << i;
    if (s.PosZ[i] < -surfaceReach && s.PosZ[i] > bottom + surfaceReach) {
      ++interior;
      EXPECT_LT(std::fabs(s.ForceZ[i]), tolerance) << i;
    }
  }
  EXPECT_GT(interior, 0);

  // Two more layers add two layers' worth of bulk: their energy per atom is the lattice
  // sum of the Morse copper over the three shells within the cut-off, each pair shifted
  // by its energy at the cut-off. (The target pairs only: the projectile's pairs beyond
  // the cut-off keep their energy there, one per atom.)
  const auto targetEnergy = [](SimulationState& state) {
    return PotentialEnergy(state) - ProjectilePairsEnergy(state);
  };
  PeriodicSlab thicker(cells, layers + 2);
  const double perLayer = 2.0 * cells * cells;
  const double perAtom = (targetEnergy(thicker.f.state) - targetEnergy(s)) / (2 * perLayer);  // J
  const PotentialModel& m = s.Model;
  const double vc = MorseEnergy(m.CutoffRadius, m.MorseDepth, m.MorseAlpha, m.MorseR0);
  const double a = CopperLattice;
  const struct {
    int count;
    double r;
  } shells[] = {{12, a / std::sqrt(2.0)}, {6, a}, {24, a * std::sqrt(1.5)}};
  double bulk = 0;
  for (const auto& shell : shells)
    bulk += 0.5 * shell.count * (MorseEnergy(shell.r, m.MorseDepth, m.MorseAlpha, m.MorseR0) - vc);
  // The sums add every pair beyond the cut-off one by one: some 1e-8 of the total.
  EXPECT_NEAR(perAtom / bulk, 1, 1e-7) << perAtom / constants::JoulesPerEV << " eV";
  // The same crystal in a cell twice as wide: the same energy per atom.
  PeriodicSlab wider(2 * cells, layers);
  EXPECT_NEAR(targetEnergy(wider.f.state) / (4 * n), targetEnergy(s) / n,
              1e-8 * std::fabs(targetEnergy(s) / n));
}

// A cluster of twelve atoms and the projectile around atom 1, placed once in the middle
// of a 20 x 18 Å cell and once with atom 1 0.2 Å from its corner, every coordinate
// wrapped into the cell: the seam runs through the cluster in x and y.
TEST(PeriodicForces, APairAcrossTheSeamFeelsWhatItFeelsInTheMiddle) {
  const LateralPeriod period{20 * Angstrom, 18 * Angstrom};
  const double offsets[13][3] = {
      {1.5, 1.0, 2.0},   {0, 0, 0},        {2.5, 0.3, -0.2},   {-2.4, 0.5, 0.1}, {0.2, 2.6, -0.3},
      {-0.4, -2.5, 0.2}, {1.8, 1.9, -1.0}, {-1.7, -1.8, -0.9}, {3.6, -0.2, 0.4}, {-3.5, 0.1, -0.5},
      {0.3, -3.7, -1.2}, {-2.9, 2.8, 0.6}, {1.0, -1.2, -4.2}};  // Å, the projectile first
  const auto run = [&](double x1, double y1, int32_t threads) {
    PotentialFixture f(12, 40, threads);
    EXPECT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    f.state.Period = period;
    for (int32_t i = 0; i <= 12; ++i) {
      f.Place(i, Wrap(x1 + offsets[i][0] * Angstrom, period.X),
              Wrap(y1 + offsets[i][1] * Angstrom, period.Y), offsets[i][2] * Angstrom, 0, 0,
              i == 0 ? -2e4 : 0);
    }
    f.ListAllPairs();
    ForceStep(f.state, f.state.Model, 12, 0.5e-15);
    std::vector<double> forces;
    for (const auto* a : {&f.state.ForceX, &f.state.ForceY, &f.state.ForceZ, &f.state.PredForceX,
                          &f.state.PredForceY, &f.state.PredForceZ})
      forces.insert(forces.end(), a->begin(), a->end());
    return forces;
  };
  const std::vector<double> middle = run(10 * Angstrom, 9 * Angstrom, 1);
  double largest = 0;
  for (const double f : middle) largest = std::max(largest, std::fabs(f));
  ASSERT_GT(largest, 0);
  for (const int32_t threads : {1, 4}) {
    const std::vector<double> seam = run(0.2 * Angstrom, 17.8 * Angstrom, threads);
    for (std::size_t c = 0; c < middle.size(); ++c)
      EXPECT_NEAR(seam[c], middle[c], 1e-9 * largest) << "component " << c << ", " << threads;
  }
}

// A thermal slab only three search cells wide, so that every atom has partners across
// both seams, through rebuilds and steps: every worker count gives the serial bytes.
TEST(PeriodicForces, EveryWorkerCountGivesTheSerialBytes) {
  const auto run = [](int32_t threads) {
    PeriodicSlab slab(5, 6, 0.15 * Angstrom, threads);
    SimulationState& s = slab.f.state;
    s.Model.MinimumForce = 1e-11;
    for (int32_t i = 1; i <= s.AtomCount; ++i) s.VelX[i] = s.VelZ[i] = 300.0 * std::sin(i);
    s.VelZ[0] = -4e4;
    s.PosZ[0] = 4 * Angstrom;
    for (int step = 0; step < 12; ++step) {
      if (step % 4 == 0) BuildPartnerLists(s, s.AtomCount);
      ForceStep(s, s.Model, s.AtomCount, 0.5e-15);
    }
    std::vector<double> all;
    for (const auto* a : {&s.PosX, &s.PosY, &s.PosZ, &s.VelX, &s.VelY, &s.VelZ})
      all.insert(all.end(), a->begin(), a->end());
    return all;
  };
  const std::vector<double> serial = run(1);
  for (const int32_t threads : {2, 3, 4, 8}) {
    const std::vector<double> threaded = run(threads);
    ASSERT_EQ(threaded.size(), serial.size());
    EXPECT_EQ(std::memcmp(threaded.data(), serial.data(), serial.size() * sizeof(double)), 0)
        << threads << " threads";
  }
}

}  // namespace
}  // namespace zanth
