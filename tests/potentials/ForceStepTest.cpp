#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "PotentialFixture.h"
#include "potentials/ForceStep.h"
#include "potentials/PairForce.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

constexpr double Femtosecond = 1e-15;

// PairForce picks the form by pair class and distance; the boundaries belong to the
// inner form (a pair exactly at the cut-off is not cut off, exactly at either splice
// end it takes the splice).
TEST(PairForce, ChoosesTheFormByPairClassAndDistance) {
  PotentialFixture f(2);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  PotentialModel& m = f.state.Model;
  // A splice that joins neither neighbour, so that each boundary shows which form it took.
  m.SplineCoef = {0, -1e-9, 0, 0};
  const auto screened = [&](PairClass c, double r) {
    const uint16_t zi = c == PairClass::ProjectileTarget ? 18 : 29;
    return EvaluateScreenedCoulomb(ScreenedCoulombOf(m, c, zi, 29), r).ForceOverR;
  };
  const auto spline = [&](double r) { return SplineForceOverR(m.SplineCoef, r); };
  const auto table = [&](double r) { return MorseTableLookup(m, r); };
  const auto none = [](double) { return 0.0; };
  struct Case {
    int32_t i, k;
    double r;  // Å
    std::function<double(double)> expected;
  };
  const double rc = 5, r1 = 1.2, r2 = 1.8;
  const Case cases[] = {
      {0, 1, 0.3, [&](double r) { return screened(PairClass::ProjectileTarget, r); }},
      {0, 2, rc, [&](double r) { return screened(PairClass::ProjectileTarget, r); }},
      {0, 1, 5.0001, none},
      {1, 2, 0.9, [&](double r) { return screened(PairClass::TargetTarget, r); }},
      {1, 2, std::nextafter(r1, 0.0),
       [&](double r) { return screened(PairClass::TargetTarget, r); }},
      {1, 2, r1, spline},
      {2, 1, 1.5, spline},
      {1, 2, r2, spline},
      {1, 2, 1.8001, table},
      {1, 2, 2.5, table},
      {1, 2, rc, table},
      {1, 2, 5.0001, none},
  };
  for (const Case& c : cases) {
    const double r = c.r * Angstrom;
    // Along a skew direction, so that each component is checked.
    const double ux = 0.6, uy = -0.48, uz = 0.64;
    const double g = c.expected(r);
    const Force3 force = PairForce(m, f.state.AtomType.data(), c.i, c.k, 1e-10 + ux * r, uy * r,
                                   uz * r, 1e-10, 0, 0);
    const double tolerance = 1e-9 * std::fabs(g * r) + 1e-30;
    EXPECT_NEAR(force.X, ux * r * g, tolerance) << c.i << "-" << c.k << " at " << c.r;
    EXPECT_NEAR(force.Y, uy * r * g, tolerance) << c.i << "-" << c.k << " at " << c.r;
    EXPECT_NEAR(force.Z, uz * r * g, tolerance) << c.i << "-" << c.k << " at " << c.r;
  }
  EXPECT_GT(screened(PairClass::ProjectileTarget, 5 * Angstrom), 0) << "cut-off case not trivial";
}

TEST(PairForce, TargetPairsInsideTheSpliceRangeIgnoreTheCutoff) {
  PotentialFixture f(2);
  ASSERT_TRUE(f.SetUpCopper(1, 4 * Angstrom));  // Morse off: splice range 8-12 Å
  const PotentialModel& m = f.state.Model;
  const uint16_t* z = f.state.AtomType.data();
  const ScreenedCoulombParameters screened = ScreenedCoulombOf(m, PairClass::TargetTarget, 29, 29);
  EXPECT_DOUBLE_EQ(PairForce(m, z, 1, 2, 3 * Angstrom, 0, 0, 0, 0, 0).X,
                   3 * Angstrom * EvaluateScreenedCoulomb(screened, 3 * Angstrom).ForceOverR);
  // Beyond the cut-off but below SplineInner: still screened Coulomb inside PairForce.
  EXPECT_GT(PairForce(m, z, 1, 2, 6 * Angstrom, 0, 0, 0, 0, 0).X, 0);
  EXPECT_EQ(PairForce(m, z, 0, 2, 6 * Angstrom, 0, 0, 0, 0, 0).X, 0);
  EXPECT_EQ(PairForce(m, z, 1, 2, 12.5 * Angstrom, 0, 0, 0, 0, 0).X, 0);
}

TEST(PairForce, CoincidentAtomsFeelNoForce) {
  PotentialFixture f(2);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  for (int32_t i : {0, 1}) {
    const Force3 force = PairForce(f.state.Model, f.state.AtomType.data(), i, 2, 1e-10, 2e-10,
                                   3e-10, 1e-10, 2e-10, 3e-10);
    EXPECT_EQ(force.X, 0);
    EXPECT_EQ(force.Y, 0);
    EXPECT_EQ(force.Z, 0);
  }
}

TEST(ForceStep, WithoutForcesParticlesFlyStraight) {
  // Atom 3 is listed with atom 1 but beyond the cut-off throughout.
  PotentialFixture f(3);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  f.Place(0, 0, 0, 20 * Angstrom, 100, -50, -60000);
  f.Place(1, 1e-10, 2e-10, 0, 300, 0, 0);
  f.Place(2, -40 * Angstrom, 0, 0, 0, 0, 0);
  f.Place(3, 8 * Angstrom, 2e-10, 0, 0, 0, 120);
  f.SetPartners(1, {3});
  const double dt = 0.5 * Femtosecond;
  for (int step = 0; step < 3; ++step) {
    SimulationState& s = f.state;
    const std::vector<double> x = s.PosX, y = s.PosY, z = s.PosZ;
    const std::vector<double> vx = s.VelX, vy = s.VelY, vz = s.VelZ;
    ForceStep(s, s.Model, 3, dt);
    for (int32_t i = 0; i <= 3; ++i) {
      EXPECT_EQ(s.PosX[i], vx[i] * dt + x[i]) << i;
      EXPECT_EQ(s.PosY[i], vy[i] * dt + y[i]) << i;
      EXPECT_EQ(s.PosZ[i], vz[i] * dt + z[i]) << i;
      EXPECT_EQ(s.VelX[i], vx[i]);
      EXPECT_EQ(s.VelY[i], vy[i]);
      EXPECT_EQ(s.VelZ[i], vz[i]);
    }
  }
}

// A linear splice V = A0 + A1·r pushes two atoms apart with the constant force −A1
// along their line, so one step must give x + v·dt + F·dt²/(2m) and v + F·dt/m.
TEST(ForceStep, ConstantForceGivesTheExactUniformAcceleration) {
  PotentialFixture f(2);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  PotentialModel& m = f.state.Model;
  m.SplineInner = 1 * Angstrom;
  m.SplineOuter = 2 * Angstrom;
  const double force = 2e-9;  // N, repulsive
  m.SplineCoef = {1e-18, -force, 0, 0};
  SimulationState& s = f.state;
  s.Mass[2] = 2.5 * testing::CopperMass;
  f.Place(1, 0, 0, 0, -1000, 0, 0);
  f.Place(2, 1.5 * Angstrom, 0, 0, 2000, 0, 0);
  f.SetPartners(1, {2});
  const double dt = 0.1 * Femtosecond;
  ForceStep(s, s.Model, 2, dt);
  const struct {
    int32_t i;
    double x, v, f;
  } expected[] = {{1, 0, -1000, -force}, {2, 1.5 * Angstrom, 2000, force}};
  for (const auto& e : expected) {
    const double mass = s.Mass[e.i];
    const double displacement = e.v * dt + e.f * dt * dt / (2 * mass);
    EXPECT_NEAR(s.PosX[e.i], e.x + displacement, 1e-12 * std::fabs(displacement)) << e.i;
    EXPECT_NEAR(s.VelX[e.i], e.v + e.f * dt / mass, 1e-12 * std::fabs(e.v)) << e.i;
    EXPECT_EQ(s.PosY[e.i], 0);
    EXPECT_EQ(s.PosZ[e.i], 0);
    EXPECT_EQ(s.VelY[e.i], 0);
    EXPECT_EQ(s.VelZ[e.i], 0);
  }
  EXPECT_DOUBLE_EQ(s.ForceX[1], -force);
  EXPECT_DOUBLE_EQ(s.PredForceX[2], force);
}

// Argon striking a small copper cluster (one fcc cube: 8 corners, 6 face centres, each
// displaced a little): every pair force is applied with opposite signs, so the total
// force vanishes in both passes.
TEST(ForceStep, TotalForceVanishes) {
  const int32_t n = 14;
  PotentialFixture f(n);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  const double a = 3.615 * Angstrom;
  const double sites[n][3] = {{0, 0, 0},    {1, 0, 0},    {0, 1, 0},    {1, 1, 0},   {0, 0, -1},
                              {1, 0, -1},   {0, 1, -1},   {1, 1, -1},   {.5, .5, 0}, {.5, .5, -1},
                              {.5, 0, -.5}, {.5, 1, -.5}, {0, .5, -.5}, {1, .5, -.5}};
  for (int32_t i = 1; i <= n; ++i) {
    const double* p = sites[i - 1];
    f.Place(i, p[0] * a + 0.03e-10 * i, p[1] * a - 0.02e-10 * i, p[2] * a + 0.01e-10 * i, 50.0 * i,
            -30.0 * i, 10);
  }
  f.Place(0, 0.4 * a, 0.5 * a, 1.0 * Angstrom, 0, 0, -60000);
  f.ListAllPairs();
  const long before = testing::AllocationCount();
  ForceStep(f.state, f.state.Model, n, 0.2 * Femtosecond);
  EXPECT_EQ(testing::AllocationCount() - before, 0) << "the step allocates nothing";
  const SimulationState& s = f.state;
  for (const auto* arrays :
       {&s.ForceX, &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ}) {
    double sum = 0, magnitude = 0;
    for (double component : *arrays) {
      sum += component;
      magnitude += std::fabs(component);
    }
    EXPECT_GT(magnitude, 0);
    EXPECT_LT(std::fabs(sum), 1e-13 * magnitude);
  }
}

// Copper and silver atoms in a tight cluster, several pairs inside the splice and the
// screened-Coulomb range, struck by the argon: the workers compute each pair from both
// of its atoms (on three or more) or once (on two), and every count gives the serial
// step's bytes, in the default and the exact predicted pass.
TEST(ForceStep, EveryWorkerCountGivesTheSerialBytesWithTwoElementsAndClosePairs) {
  const int32_t n = 24;
  const auto run = [n](int32_t threads, bool exact) {
    PotentialFixture f(n, 40, threads);
    for (int32_t i = 2; i <= n; i += 3) f.state.AtomType[i] = 47;
    EXPECT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    f.state.Model.ExactPredictor = exact;
    f.state.Model.MinimumForce = 1e-10;
    for (int32_t i = 1; i <= n; ++i) {
      // A spiral of steps 0.9 to 1.6 Å: neighbours in every form's range.
      const double t = 0.7 * i;
      f.Place(i, (1 + 0.1 * i) * std::cos(t) * Angstrom, (1 + 0.1 * i) * std::sin(t) * Angstrom,
              -0.45 * i * Angstrom, 300.0 * std::sin(3.0 * i), 200.0 * std::cos(5.0 * i), 100);
    }
    f.Place(0, 0.3 * Angstrom, -0.2 * Angstrom, 1.1 * Angstrom, 0, 0, -60000);
    f.ListAllPairs();
    EXPECT_EQ(f.state.Workers.Size(), threads);
    for (int step = 0; step < 3; ++step) ForceStep(f.state, f.state.Model, n, 0.1 * Femtosecond);
    const SimulationState& s = f.state;
    std::vector<double> all;
    for (const auto* a : {&s.PosX, &s.PosY, &s.PosZ, &s.VelX, &s.VelY, &s.VelZ, &s.ForceX,
                          &s.ForceY, &s.ForceZ, &s.PredForceX, &s.PredForceY, &s.PredForceZ})
      all.insert(all.end(), a->begin(), a->end());
    return all;
  };
  for (const bool exact : {false, true}) {
    const std::vector<double> serial = run(1, exact);
    for (const int32_t threads : {2, 3, 4, 8}) {
      const std::vector<double> threaded = run(threads, exact);
      ASSERT_EQ(threaded.size(), serial.size());
      EXPECT_EQ(std::memcmp(threaded.data(), serial.data(), serial.size() * sizeof(double)), 0)
          << threads << " threads" << (exact ? ", exact pass" : "");
    }
  }
}

// A pair just beyond the cut-off at the start of the step contributes nothing, even
// when the prediction brings it well inside.
TEST(ForceStep, PairCutOffAtTheStartStaysCutOff) {
  for (const int32_t i : {0, 1}) {
    PotentialFixture f(2);
    ASSERT_TRUE(f.SetUpCopper(1, 3 * Angstrom));
    const double gap = 3.0001 * Angstrom;
    f.Place(i, 0, 0, gap, 0, 0, -1e5);
    f.Place(2, 0, 0, 0);
    f.SetPartners(i, {2});
    const double dt = 1 * Femtosecond;  // predicted gap 2.0 Å
    ForceStep(f.state, f.state.Model, 2, dt);
    EXPECT_EQ(f.state.PosZ[i], -1e5 * dt + gap) << i;
    EXPECT_EQ(f.state.VelZ[i], -1e5) << i;
    EXPECT_EQ(f.state.PredForceZ[i], 0) << i;
    EXPECT_EQ(f.state.PosZ[2], 0) << i;
    EXPECT_GT(
        std::fabs(
            PairForce(f.state.Model, f.state.AtomType.data(), i, 2, 0, 0, 2 * Angstrom, 0, 0, 0).Z),
        0);
  }
}

// The second pass re-evaluates a pair only when the sum of the absolute components of
// its start-of-step force exceeds MinimumForce, at the predicted positions; otherwise
// the start-of-step force stands in for both atoms.
TEST(ForceStep, MinimumForceDecidesWhichPairsAreReevaluated) {
  struct Case {
    double minimumOverLength;  // MinimumForce / |F| at the start
    bool reevaluated;
  };
  // Along (1,1,1) the sum of absolute components is √3·|F|.
  for (const Case c : {Case{0.5, true}, Case{1.5, true}, Case{1.8, false}, Case{10, false}}) {
    PotentialFixture f(2);
    ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    const double d = 3.6 * Angstrom / std::sqrt(3.0);
    f.Place(1, 0, 0, 0, 0, 0, 0);
    f.Place(2, d, d, d, 2000, 1000, -3000);
    f.SetPartners(1, {2});
    const Force3 start = PairForce(f.state.Model, f.state.AtomType.data(), 1, 2, 0, 0, 0, d, d, d);
    const double length = std::sqrt(start.X * start.X + start.Y * start.Y + start.Z * start.Z);
    f.state.Model.MinimumForce = c.minimumOverLength * length;
    ForceStep(f.state, f.state.Model, 2, 2 * Femtosecond);
    const SimulationState& s = f.state;
    EXPECT_EQ(s.ForceX[1], start.X);
    const Force3 predicted = PairForce(s.Model, s.AtomType.data(), 1, 2, s.PredX[1], s.PredY[1],
                                       s.PredZ[1], s.PredX[2], s.PredY[2], s.PredZ[2]);
    ASSERT_NE(predicted.X, start.X) << "the prediction moves the pair";
    const Force3 applied = c.reevaluated ? predicted : start;
    EXPECT_EQ(s.PredForceX[1], applied.X) << c.minimumOverLength;
    EXPECT_EQ(s.PredForceY[1], applied.Y) << c.minimumOverLength;
    EXPECT_EQ(s.PredForceZ[1], applied.Z) << c.minimumOverLength;
    EXPECT_EQ(s.PredForceX[2], -applied.X) << c.minimumOverLength;
    EXPECT_EQ(s.PredForceZ[2], -applied.Z) << c.minimumOverLength;
    EXPECT_EQ(s.Partners.Row(1)->ForceX, applied.X) << "the row holds the force applied last";
  }
}

TEST(ForceStep, CoincidentAtomsStayFinite) {
  PotentialFixture f(3);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  f.Place(0, 0, 0, 2e-10, 0, 0, -1e4);
  f.Place(1, 0, 0, 0, 100, 0, 0);
  f.Place(2, 0, 0, 0, 100, 0, 0);
  f.Place(3, 2.5e-10, 0, 0);
  f.ListAllPairs();
  for (int step = 0; step < 5; ++step) ForceStep(f.state, f.state.Model, 3, 0.5 * Femtosecond);
  for (int32_t i = 0; i <= 3; ++i) {
    EXPECT_TRUE(std::isfinite(f.state.PosX[i]) && std::isfinite(f.state.PosZ[i])) << i;
    EXPECT_TRUE(std::isfinite(f.state.VelX[i]) && std::isfinite(f.state.VelZ[i])) << i;
  }
  EXPECT_EQ(f.state.PosX[1], f.state.PosX[2]) << "the pair moves on together";
  EXPECT_EQ(f.state.PosZ[1], f.state.PosZ[2]);
}

}  // namespace
}  // namespace zanth
