#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PotentialFixture.h"
#include "potentials/Analysis.h"
#include "potentials/ForceStep.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

constexpr double Femtosecond = 1e-15;

struct Collision {
  double relativeError;    // |E_end − E_start| / E_start
  double worstDuring;      // largest |E − E_start| / E_start, sampled every 10 steps
  double closestApproach;  // m
  double finalSeparation;  // m
};

// 1 keV argon fired along −z from 6 Å above a copper atom at rest, offset sideways by
// the impact parameter b, followed for 30 fs with the fixed step dt.
Collision Collide(double b, double dt) {
  PotentialFixture f(1);
  f.program.VerboseMode = false;
  EXPECT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  const double speed = std::sqrt(2 * 1000 * constants::JoulesPerEV / testing::ArgonMass);
  f.Place(0, b, 0, 6 * Angstrom, 0, 0, -speed);
  f.Place(1, 0, 0, 0);
  f.SetPartners(0, {1});
  SimulationState& s = f.state;
  const double start = AnalyseConfiguration(s).TotalEnergy;
  const int steps = static_cast<int>(std::lround(30 * Femtosecond / dt));
  const auto separation = [&s] {
    return std::hypot(s.PosX[0] - s.PosX[1], s.PosY[0] - s.PosY[1], s.PosZ[0] - s.PosZ[1]);
  };
  Collision c{0, 0, separation(), 0};
  for (int step = 1; step <= steps; ++step) {
    ForceStep(s, s.Model, 1, dt);
    c.closestApproach = std::min(c.closestApproach, separation());
    if (step % 10 == 0)
      c.worstDuring =
          std::max(c.worstDuring, std::fabs(AnalyseConfiguration(s).TotalEnergy - start) / start);
  }
  c.relativeError = std::fabs(AnalyseConfiguration(s).TotalEnergy - start) / start;
  c.finalSeparation = separation();
  return c;
}

// Observed, head-on (and b = 0.3 Å): after the collision 4.2e-5 (2.3e-5) at 0.04 fs and
// 5.3e-6 (2.8e-6) at 0.02 fs, a factor of about 8 per halving (third order in dt); the
// largest deviation during the collision, closest approach about 0.6 Å, 3.6e-4 (2.0e-4)
// and 8.9e-5 (5.0e-5), a factor of about 4 (second order). Below about 0.01 fs the error
// after the collision levels off near 5e-9, where reusing the start-of-step force of the
// weak pairs far out dominates.
TEST(EnergyConservation, TwoAtomCollisionConservesEnergyAndConvergesWithTheStep) {
  for (const double b : {0.0, 0.3 * Angstrom}) {
    const Collision coarse = Collide(b, 0.04 * Femtosecond);
    const Collision fine = Collide(b, 0.02 * Femtosecond);
    EXPECT_LT(fine.closestApproach, 0.7 * Angstrom) << "a hard collision, b " << b;
    EXPECT_GT(fine.finalSeparation, 5 * Angstrom) << "the collision is over, b " << b;
    EXPECT_LT(coarse.relativeError, 1e-4) << "b " << b;
    EXPECT_LT(fine.relativeError, 1e-5) << "b " << b;
    EXPECT_GT(coarse.relativeError / fine.relativeError, 6) << "b " << b;
    EXPECT_LT(coarse.worstDuring, 5e-4) << "b " << b;
    EXPECT_LT(fine.worstDuring, 1.5e-4) << "b " << b;
    EXPECT_GT(coarse.worstDuring / fine.worstDuring, 3) << "b " << b;
  }
}

}  // namespace
}  // namespace zanth
