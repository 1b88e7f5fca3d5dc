// The many-body interaction of the force step: its energy and start-of-step forces
// against LAMMPS's (tests/potentials/data/eam) and the direct sum (EamDirect), the
// interior of a perfect crystal at rest, the splice to the screened Coulomb continuous
// through the curvature, and forces that are minus the slopes of its energy where pairs
// come close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "EamReference.h"
#include "PotentialFixture.h"
#include "engine/Constants.h"
#include "engine/PartnerSearch.h"
#include "inputs/EamFileReader.h"
#include "potentials/Analysis.h"
#include "potentials/EamInteraction.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

namespace c = constants;
using testing::Angstrom;

constexpr double NewtonsPerEVPerAngstrom = c::JoulesPerEV * c::AngstromsPerMetre;

#define SKIP_WITHOUT_POTENTIALS()                                \
  if (!std::filesystem::is_directory(testing::LammpsPotentials)) \
  GTEST_SKIP() << "no " << testing::LammpsPotentials << " (Debian package lammps-data)"

// Atoms at positions (Å) of the potential's element types, the projectile far beyond
// the cut-off, the model's screening universal and its splice from r1 to r2 (Å).
struct EamState {
  testing::PotentialFixture fixture;
  SimulationState& state = fixture.state;
  std::shared_ptr<EamInteraction> eam;

  EamState(std::shared_ptr<const EamPotential> potential, const std::vector<EamVector>& x,
           const std::vector<int>& types, double r1 = 1.0, double r2 = 1.8,
           const LateralPeriod& period = {})
      : fixture(static_cast<int32_t>(x.size()), static_cast<int32_t>(x.size()) + 1) {
    state.Period = period;
    const auto n = static_cast<int32_t>(x.size());
    for (int32_t i = 1; i <= n; ++i) {
      const EamVector& a = x[static_cast<std::size_t>(i - 1)];
      fixture.Place(i, a[0] * Angstrom, a[1] * Angstrom, a[2] * Angstrom);
      state.AtomType[i] = static_cast<uint16_t>(
          potential->Element(types[static_cast<std::size_t>(i - 1)]).AtomicNumber);
    }
    fixture.Place(0, 0, 0, -1000 * Angstrom);
    PotentialModel& m = state.Model;
    m.a01 = ScreeningLength(0, state.AtomType[0], state.AtomType[1]);
    m.a11 = ScreeningLength(0, state.AtomType[1], state.AtomType[1]);
    m.CutoffRadius = potential->Cutoff() * Angstrom;
    PrepareExponentFactors(m);
    eam = std::make_shared<EamInteraction>(potential, m, r1 * Angstrom, r2 * Angstrom);
    EXPECT_TRUE(eam->Fitted());
    m.ManyBody = eam;
    EXPECT_EQ(eam->TakeTargetAtoms(state, n), 0);
    state.SearchRadius = m.CutoffRadius + Angstrom;
    state.SearchRadiusSq = state.SearchRadius * state.SearchRadius;
    state.MaxPartners = n + 1;
    BuildPartnerLists(state, n);
  }

  // The start-of-step forces (eV/Å) of atoms 1..n, as the serial step forms them.
  std::vector<EamVector> Forces() {
    const int32_t n = state.AtomCount;
    for (auto* a : {&state.ForceX, &state.ForceY, &state.ForceZ})
      std::fill(a->begin(), a->end(), 0.0);
    eam->AtomPasses(state, state.Workers, state.Model, n, ForcePass::Start);
    eam->StoreAndApplyRows(state, state.Model, n, ForcePass::Start,
                           {state.ForceX.data(), state.ForceY.data(), state.ForceZ.data()});
    std::vector<EamVector> f;
    for (int32_t i = 1; i <= n; ++i) {
      f.push_back({state.ForceX[i] / NewtonsPerEVPerAngstrom,
                   state.ForceY[i] / NewtonsPerEVPerAngstrom,
                   state.ForceZ[i] / NewtonsPerEVPerAngstrom});
    }
    return f;
  }

  // The target's potential energy (eV) as the analysis takes it.
  double Energy() {
    return (eam->PotentialEnergy(state) - ProjectilePairsEnergy(state)) / c::JoulesPerEV;
  }
};

double LargestDifference(const std::vector<EamVector>& a, const std::vector<EamVector>& b) {
  EXPECT_EQ(a.size(), b.size());
  double worst = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(a[i][k] - b[i][k]));
  return worst;
}

TEST(EamInteraction, AgreesWithLammpsAndTheDirectSumOnEveryReference) {
  SKIP_WITHOUT_POTENTIALS();
  for (const std::string& name : testing::EamReferenceCases()) {
    SCOPED_TRACE(name);
    testing::EamReference ref = testing::LoadEamReference(name);
    ASSERT_TRUE(ref.Potential);
    auto potential = std::make_shared<const EamPotential>(std::move(*ref.Potential));
    EamState eam(potential, ref.Positions, ref.Types);
    const double energy = eam.Energy();
    const std::vector<EamVector> forces = eam.Forces();
    EXPECT_NEAR(energy, ref.Energy, 1e-8 * std::fabs(ref.Energy));
    EXPECT_LE(LargestDifference(forces, ref.Forces), 1e-6) << "eV/A, against LAMMPS";
    const EamEnergyAndForces direct = EvaluateEamDirect(*potential, ref.Positions, ref.Types);
    EXPECT_NEAR(energy, direct.Energy, 1e-11 * std::fabs(direct.Energy));
    EXPECT_LE(LargestDifference(forces, direct.Forces), 1e-9) << "eV/A, against the direct sum";
  }
}

// Periodic sides (tests/potentials/data/eam-periodic): slabs repeating along x and y
// with atoms displaced near the seams and pushed across them, against LAMMPS with
// periodic x and y, within the same tolerances; the rows by the wrapped cell search.
TEST(EamInteraction, AgreesWithLammpsWithPeriodicSides) {
  SKIP_WITHOUT_POTENTIALS();
  for (const char* name :
       {"relaxed-periodic-cu100", "seam-displaced-cu100", "seam-displaced-cu100-u3"}) {
    SCOPED_TRACE(name);
    testing::EamReference ref = testing::LoadEamReference(name, testing::PeriodicEamReferences);
    ASSERT_TRUE(ref.Potential);
    ASSERT_GT(ref.PeriodX, 0);
    auto potential = std::make_shared<const EamPotential>(std::move(*ref.Potential));
    const LateralPeriod period{ref.PeriodX * Angstrom, ref.PeriodY * Angstrom};
    EamState eam(potential, ref.Positions, ref.Types, 1.0, 1.8, period);
    EXPECT_NEAR(eam.Energy(), ref.Energy, 1e-8 * std::fabs(ref.Energy));
    EXPECT_LE(LargestDifference(eam.Forces(), ref.Forces), 1e-6) << "eV/A, against LAMMPS";
    // The same atoms with open sides miss the pairs across the seams.
    EamState open(potential, ref.Positions, ref.Types);
    EXPECT_GT(LargestDifference(open.Forces(), ref.Forces), 1e-2);
  }
}

std::shared_ptr<const EamPotential> Read(const char* file, EamStyle style) {
  EamFileReading reading = ReadEamFile(testing::LammpsPotentials / file, style);
  EXPECT_TRUE(reading.Potential) << reading.Problem.Reason;
  return reading.Potential ? std::make_shared<const EamPotential>(std::move(*reading.Potential))
                           : nullptr;
}

// Far from every face of a block the crystal is perfect: no force at all.
TEST(EamInteraction, InteriorOfAPerfectCrystalFeelsNoForce) {
  SKIP_WITHOUT_POTENTIALS();
  const auto potential = Read("Cu_mishin1.eam.alloy", EamStyle::Setfl);
  ASSERT_TRUE(potential);
  const double a = 3.615, cells = 7, rc = potential->Cutoff();
  std::vector<EamVector> x;
  const double basis[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j)
      for (int k = 0; k < cells; ++k)
        for (const auto& b : basis) x.push_back({(i + b[0]) * a, (j + b[1]) * a, (k + b[2]) * a});
  EamState eam(potential, x, std::vector<int>(x.size(), 0));
  const std::vector<EamVector> forces = eam.Forces();
  const double far = 2 * rc;  // the densities of its partners are the bulk's too
  const double edge = (cells - 0.5) * a;
  int interior = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::min({x[i][0], x[i][1], x[i][2]}) < far - 0.5 * a ||
        std::max({x[i][0], x[i][1], x[i][2]}) > edge - far + 0.5 * a)
      continue;
    ++interior;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(forces[i][k], 0, 1e-10) << "atom " << i;
  }
  EXPECT_GT(interior, 0);
}

// The pair term one ulp either side of each join of the splice, and the curvature from
// differences of the slope on each side: a splice continuous only in the slope fails
// the last.
TEST(EamInteraction, SpliceJoinsTheScreenedCoulombAndThePotentialThroughTheCurvature) {
  SKIP_WITHOUT_POTENTIALS();
  const auto potential = Read("CuNi.eam.alloy", EamStyle::Setfl);
  ASSERT_TRUE(potential);
  const double r1 = 1.0, r2 = 1.9;
  EamState eam(potential, {{0, 0, 0}, {3, 0, 0}}, {0, 1}, r1, r2);
  const double h = 1e-5;
  for (const auto& [a, b] : {std::pair{0, 0}, {0, 1}, {1, 1}}) {
    for (const double join : {r1, r2}) {
      SCOPED_TRACE(::testing::Message() << "types " << a << "-" << b << " at " << join);
      const auto term = [&](double r) { return eam.eam->PairTerm(a, b, r); };
      const EamValueSlope below = term(std::nextafter(join, 0.0)), at = term(join);
      EXPECT_NEAR(below.Value, at.Value, 1e-9 * std::fabs(at.Value));
      EXPECT_NEAR(below.Slope, at.Slope, 1e-9 * std::fabs(at.Slope));
      const double left = (below.Slope - term(join - h).Slope) / h;
      const double right = (term(join + h).Slope - at.Slope) / h;
      EXPECT_NEAR(left, right, 1e-3 * std::max(1.0, std::fabs(right)));
    }
  }
}

// Deterministic numbers in [0, 1).
class Uniform {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_ = 2027;
};

// A random cluster whose closest pairs lie in the screened range, the splice and the
// tables: each force component against the central difference of the energy.
TEST(EamInteraction, ForcesAreMinusTheSlopesOfTheEnergyOnClosePairs) {
  SKIP_WITHOUT_POTENTIALS();
  const auto potential = Read("CuNi.eam.alloy", EamStyle::Setfl);
  ASSERT_TRUE(potential);
  Uniform u;
  std::vector<EamVector> x;
  std::vector<int> types;
  while (x.size() < 14) {
    const EamVector p{4 * u.Next(), 4 * u.Next(), 4 * u.Next()};
    bool apart = true;
    for (const EamVector& q : x)
      apart = apart && std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) > 0.7;
    if (!apart) continue;
    x.push_back(p);
    types.push_back(static_cast<int>(x.size() % 2));
  }
  EamState eam(potential, x, types);
  double closest = 1e9;
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t k = i + 1; k < x.size(); ++k)
      closest =
          std::min(closest, std::hypot(x[i][0] - x[k][0], x[i][1] - x[k][1], x[i][2] - x[k][2]));
  ASSERT_LT(closest, 1.0) << "no pair in the screened range";
  const std::vector<EamVector> forces = eam.Forces();
  const double h = 1e-5;  // Å
  std::vector<double>* axes[3] = {&eam.state.PosX, &eam.state.PosY, &eam.state.PosZ};
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      double& coordinate = (*axes[k])[i + 1];
      const double at = coordinate;
      coordinate = at + h * Angstrom;
      const double up = eam.Energy();
      coordinate = at - h * Angstrom;
      const double down = eam.Energy();
      coordinate = at;
      const double slope = -(up - down) / (2 * h);
      EXPECT_NEAR(forces[i][k], slope, 1e-6 * std::max(1.0, std::fabs(slope)))
          << "atom " << i + 1 << " axis " << k;
    }
  }
}

}  // namespace
}  // namespace zanth
