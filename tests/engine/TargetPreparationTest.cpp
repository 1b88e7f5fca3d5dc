/*
 * Checks how the projectile and target are set up: start point, launch velocity and random thermal
 * displacement of the atoms. Positions are set in Å; PlaceProjectile writes the projectile's own
 * in metres. The random tests step a second copy of the generator beside the real one and compare
 * both values and seeds, so a change in the number or order of draws fails as surely as a wrong
 * formula. Each Fixture starts from a new context, whose seed is 0.
 */
#include "engine/TargetPreparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "engine/SimulationState.h"

namespace zanth {
namespace {

// Degrees to radians as the run file converts them.
double Radians(double degrees) { return degrees * 2 * 3.141592654 / 360; }

// The generator's sequence, stepped here with 64-bit arithmetic.
uint32_t NextSeed(uint32_t s) {
  // The product stays below 2^60, so 64 bits hold it. From 0 the sequence runs 1, then 134775814.
  return static_cast<uint32_t>((static_cast<uint64_t>(s) * 134775813u + 1u) % 4294967296u);
}
// Advances s in place, so successive calls continue one sequence. The result lies in [0, 1), and 0
// can occur.
double Uniform(uint32_t& s) {
  s = NextSeed(s);
  return s / 4294967296.0;
}
// Box-Muller with a random sign: sign, then angle, then radius.
double Deviate(uint32_t& s, double variance) {
  // Each draw has its own statement because C++ leaves the order of operands within one expression
  // open. From seed 0 the first draw is 2^-32, giving sign +1, and the second is about 0.031,
  // giving an angle of about 6.09.
  const double sign = Uniform(s) < 0.5 ? 1.0 : -1.0;
  const double angle = 6.283185308 * (1 - Uniform(s));
  const double radius = std::sqrt(-2 * std::log(Uniform(s)));
  return std::cos(angle) * std::sqrt(variance) * sign * radius;
}

struct Fixture {
  ProgramContext program;
  testing::RecordingHost host;
  // Declared after program and host because it is constructed from them.
  SimulationState state{program, host};

  explicit Fixture(int32_t n = 3) {
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
  }
};

TEST(PlaceProjectile, StartsThreeAngstromAboveAtomOneOnTheLineOfFlight) {
  struct Case {
    double theta, phi;           // degrees
    double atomX, atomY, atomZ;  // Å
    double impactX, impactY;     // Å
    double x, y, z;              // expected start, Å
  };
  // Theta is measured from the surface, so a start 3 Å up lies 3/tan(theta) to the side: 5.196152
  // Å at 30 degrees, nothing at 90. Phi turns that offset from x towards y, and atom 1's position
  // and the impact point are added.
  const double lateral30 = 3 * std::cos(Radians(30)) / std::sin(Radians(30));
  const Case cases[] = {
      {30, 0, 0, 0, 0, 0, 0, 5.196152, 0, 3},       {90, 0, 1, 2, -1, 0, 0, 1, 2, 2},
      {90, 45, 0, 0, 0, 0.5, -1.25, 0.5, -1.25, 3}, {30, 90, 1, 1, 0, 2, 0, 3, 1 + lateral30, 3},
      {45, 180, 0, 0, 0, 0, 0, -3, 0, 3},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.ProjectileZ = 18;
    f.state.ProjectileMass = 39.948;
    f.state.IncidenceTheta = Radians(c.theta);
    f.state.IncidencePhi = Radians(c.phi);
    f.state.ImpactX = c.impactX;
    f.state.ImpactY = c.impactY;
    f.state.PosX[1] = c.atomX;
    f.state.PosY[1] = c.atomY;
    f.state.PosZ[1] = c.atomZ;
    PlaceProjectile(f.state);
    SCOPED_TRACE(std::to_string(c.theta) + " " + std::to_string(c.phi));
    // The tolerance is 1e-6 Å, enough for the expected 5.196152 being rounded to six decimals.
    EXPECT_NEAR(f.state.PosX[0], c.x * 1e-10, 1e-16);
    EXPECT_NEAR(f.state.PosY[0], c.y * 1e-10, 1e-16);
    EXPECT_NEAR(f.state.PosZ[0], c.z * 1e-10, 1e-16);
    EXPECT_EQ(f.state.AtomType[0], 18);
    EXPECT_DOUBLE_EQ(f.state.Mass[0], 39.948 * 1.66053e-27);
    // Atom 1 itself stays in Å for the reader to convert.
    EXPECT_EQ(f.state.PosX[1], c.atomX);
  }
}

TEST(LaunchProjectile, ProjectileFliesAlongTheIncidenceDirectionAndTargetRests) {
  // From v = sqrt(2E/m): the numerator is twice the kinetic energy in joules, the denominator the
  // mass in kilograms.
  const double argonSpeed = std::sqrt(3.204384e-16 / (39.948 * 1.66053e-27));
  EXPECT_NEAR(argonSpeed, 69503, 1);
  struct Case {
    double theta, phi;  // degrees
    double vx, vy, vz;  // in units of the speed
  };
  const double s30 = std::sin(Radians(30)), c30 = std::cos(Radians(30));
  const Case cases[] = {
      {90, 0, 0, 0, -1},
      {90, 123, 0, 0, -1},
      {30, 0, -c30, 0, -s30},
      {30, 90, 0, -c30, -s30},
  };
  for (const Case& c : cases) {
    Fixture f(2);
    f.state.Mass[0] = 39.948 * 1.66053e-27;
    f.state.IncidenceTheta = Radians(c.theta);
    f.state.IncidencePhi = Radians(c.phi);
    // A non-zero start shows that the zeros expected for the atoms are written by the call.
    for (int i = 0; i <= 2; ++i) f.state.VelX[i] = f.state.VelY[i] = f.state.VelZ[i] = 7;
    LaunchProjectile(f.state, 2, 1.0);
    SCOPED_TRACE(std::to_string(c.theta) + " " + std::to_string(c.phi));
    // Radians uses a rounded pi, so the cosine of 90 degrees comes out near -2e-10 instead of 0.
    // At this speed that is about 1.4e-5, within the tolerance.
    EXPECT_NEAR(f.state.VelX[0], c.vx * argonSpeed, 1e-4);
    EXPECT_NEAR(f.state.VelY[0], c.vy * argonSpeed, 1e-4);
    EXPECT_NEAR(f.state.VelZ[0], c.vz * argonSpeed, 1e-4);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(f.state.VelX[i], 0);
      EXPECT_EQ(f.state.VelY[i], 0);
      EXPECT_EQ(f.state.VelZ[i], 0);
    }
  }
}

TEST(GaussianDeviate, DrawsSignAngleAndRadiusInOrderFromSeedZero) {
  ProgramContext program;
  uint32_t s = 0;
  for (double variance : {0.007, 0.014, 1.0, 0.0, 2.5}) {
    const double expected = Deviate(s, variance);
    EXPECT_DOUBLE_EQ(GaussianDeviate(program.Random, variance), expected) << variance;
    // Equal seeds show that a deviate takes three draws even at variance 0, so the variance of one
    // atom cannot shift the values of the next.
    EXPECT_EQ(program.Random.Seed, s);
  }
}

// The thermal displacements must be normal with the mean-square displacement given:
// the moments of 10^5 deviates, each within five standard errors of a normal
// distribution's (mean 0, variance σ², fourth moment 3σ⁴), and half of them positive.
TEST(GaussianDeviate, IsNormalWithTheVarianceGiven) {
  ProgramContext program;
  constexpr int Count = 100000;
  for (double variance : {0.007, 2.5}) {
    double sum = 0, sum2 = 0, sum4 = 0;
    int positive = 0;
    for (int i = 0; i < Count; ++i) {
      const double d = GaussianDeviate(program.Random, variance);
      sum += d;
      sum2 += d * d;
      sum4 += d * d * d * d;
      positive += d > 0;
    }
    const double sigma2 = variance;
    EXPECT_NEAR(sum / Count, 0.0, 5 * std::sqrt(sigma2 / Count)) << variance;
    // The factors come from the normal moments: d² has variance 3σ⁴ - σ⁴ = 2σ⁴, and d⁴ has 105σ⁸ -
    // 9σ⁸ = 96σ⁸.
    EXPECT_NEAR(sum2 / Count, sigma2, 5 * std::sqrt(2.0 / Count) * sigma2) << variance;
    EXPECT_NEAR(sum4 / Count, 3 * sigma2 * sigma2, 5 * std::sqrt(96.0 / Count) * sigma2 * sigma2)
        << variance;
    EXPECT_NEAR(double(positive) / Count, 0.5, 5 * 0.5 / std::sqrt(double(Count))) << variance;
  }
}

TEST(GaussianDeviate, IsFiniteWhereTheSequencePassesThroughZero) {
  // The seed two steps before 0, found by stepping back with the multiplier's inverse.
  uint32_t inverse = 1;
  // Newton's iteration modulo 2^32 doubles the correct low bits each pass. The start value 1 is
  // right in two bits, so four passes already reach 32.
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  ASSERT_EQ(inverse * 134775813u, 1u);
  uint32_t seed = 0;
  // Undoes s * 134775813 + 1 three times from 0, so the deviate's third draw, the one under the
  // logarithm, is exactly 0.
  for (int i = 0; i < 3; ++i) seed = (seed - 1u) * inverse;
  for (double variance : {1.0, 0.0}) {
    UniformRandom random;
    random.Seed = seed;
    const double d = GaussianDeviate(random, variance);
    EXPECT_EQ(random.Seed, 0u);
    EXPECT_TRUE(std::isfinite(d)) << variance;
    // An unguarded log(0) would give an infinite radius, and NaN once multiplied by a zero
    // variance. The smallest non-zero draw, 2^-32, gives a radius of about 6.66, hence the bound
    // of 7. The 1e-300 lets the strict comparison hold at variance 0.
    EXPECT_LT(std::abs(d), 7 * std::sqrt(variance) + 1e-300);
  }
}

TEST(ApplyThermalDisplacement, SurfaceLayerReachesHalfAnAngstromBelowAtomOne) {
  // Only the variances of the class the atom falls in are non-zero for the axis tested,
  // so which coordinates move shows how the atom was classified.
  struct Case {
    double z;  // Å, atom 1 at 2.0
    bool surface;
  };
  uint32_t nineDraws = 0;
  for (int i = 0; i < 9; ++i) nineDraws = NextSeed(nineDraws);
  // With atom 1 at 2.0 the boundary is 1.5, which still counts as surface, as does an atom above
  // atom 1.
  for (const Case c : {Case{2.0, true}, Case{3.0, true}, Case{1.5, true}, Case{1.4999999, false},
                       Case{-4.0, false}}) {
    Fixture f;
    f.state.MsdSurfaceParallel = 0;
    f.state.MsdSurfaceNormal = 1;
    f.state.MsdBulk = 0.25;
    f.state.PosX[2] = 1;
    f.state.PosY[2] = 1;
    f.state.PosZ[2] = c.z;
    ApplyThermalDisplacement(f.state, 2, 2.0);
    SCOPED_TRACE(c.z);
    // Exact comparison works because a zero variance gives a zero deviate, which leaves the
    // coordinate at 1.
    EXPECT_EQ(f.state.PosX[2] == 1, c.surface);
    EXPECT_EQ(f.state.PosY[2] == 1, c.surface);
    EXPECT_NE(f.state.PosZ[2], c.z);
    // Three axes of three draws each, whichever class the atom is in.
    EXPECT_EQ(f.program.Random.Seed, nineDraws);
  }
}

TEST(ApplyThermalDisplacement, AddsTheDeviatesInAngstromInTheOrderXYZ) {
  Fixture f;
  f.state.MsdSurfaceParallel = 0.014;
  f.state.MsdSurfaceNormal = 0.007;
  f.state.MsdBulk = 0.003;
  f.state.PosX[1] = 1.805;
  f.state.PosY[1] = -1.805;
  f.state.PosZ[1] = 0.25;
  ApplyThermalDisplacement(f.state, 1, 0.25);
  f.state.PosZ[2] = -1.805;
  // Atom 1's height is already displaced here, but atom 2 lies about 2 Å below it, far past the
  // half ångström, so it takes the bulk variance.
  ApplyThermalDisplacement(f.state, 2, f.state.PosZ[1]);

  // One seed runs through all six checks, so their order must follow the order of the draws.
  uint32_t s = 0;
  EXPECT_DOUBLE_EQ(f.state.PosX[1], 1.805 + Deviate(s, 0.014));
  EXPECT_DOUBLE_EQ(f.state.PosY[1], -1.805 + Deviate(s, 0.014));
  EXPECT_DOUBLE_EQ(f.state.PosZ[1], 0.25 + Deviate(s, 0.007));
  // X and y of atom 2 were not set, so this also relies on allocation zeroing them.
  EXPECT_DOUBLE_EQ(f.state.PosX[2], Deviate(s, 0.003));
  EXPECT_DOUBLE_EQ(f.state.PosY[2], Deviate(s, 0.003));
  EXPECT_DOUBLE_EQ(f.state.PosZ[2], -1.805 + Deviate(s, 0.003));
}

TEST(ApplyThermalDisplacement, AnnouncesItselfAtAtomOneInVerboseModeOnly) {
  for (bool verbose : {true, false}) {
    Fixture f;
    f.program.VerboseMode = verbose;
    // Atoms 2 and 3 are displaced too, so a message repeated per atom would show up as extra log
    // entries.
    for (int32_t a = 1; a <= 3; ++a) ApplyThermalDisplacement(f.state, a, 0.0);
    const std::vector<std::string> expected =
        verbose ? std::vector<std::string>{": Getting thermal displacements..."}
                : std::vector<std::string>{};
    EXPECT_EQ(f.host.Logs(), expected) << verbose;
  }
}

}  // namespace
}  // namespace zanth
