// The row kernels of the force step: every kernel (scalar, AVX2 and AVX-512 where the
// processor has them) gives the bytes of the plain pair force, over rows that hold every
// form of the choice, the joins between them, coincident and NaN partners, and every
// remainder of four and of eight; the forces applied from them are the same bytes too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "PotentialFixture.h"
#include "potentials/PairLoop.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

constexpr double Rc = 5 * Angstrom;

bool SameBytes(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Atom 1 at the origin with partners at the distances below, along skew directions;
// atoms 2.. also carry rows of their own, of lengths 0 to 9.
struct Rows {
  static constexpr int32_t Atoms = 40;
  PotentialFixture f{Atoms};
  std::vector<double> predX, predY, predZ;

  Rows() {
    EXPECT_TRUE(f.SetUpCopper(0, Rc));
    const double r1 = 1.2, r2 = 1.8;  // Å, the splice range of the fixture
    const double distances[] = {0.5,
                                std::nextafter(r1, 0.0),
                                r1,
                                1.5,
                                r2,
                                std::nextafter(r2, 9.0),
                                2.55,
                                3.3,
                                4.99,
                                5,
                                std::nextafter(5.0, 9.0),
                                5.2,
                                7.9,
                                0,
                                2.2,
                                2.9,
                                3.1,
                                4.5,
                                6.5,
                                1.0,
                                2.0,
                                2.7,
                                3.6,
                                4.1,
                                4.8,
                                5.5};
    int32_t k = 2;
    for (const double d : distances) {
      const double u[3] = {0.6, -0.48, 0.64};
      if (k <= Atoms) f.Place(k++, u[0] * d * Angstrom, u[1] * d * Angstrom, u[2] * d * Angstrom);
    }
    for (; k <= Atoms; ++k)
      f.Place(k, 0.37 * k * Angstrom, -0.21 * k * Angstrom, 0.13 * k * Angstrom);
    f.state.PosY[Atoms] = std::numeric_limits<double>::quiet_NaN();
    // Row 1 lists everyone; row j >= 2 lists its next (j - 2) % 10 atoms.
    std::vector<std::vector<int32_t>> rows(Atoms + 1);
    for (int32_t j = 2; j <= Atoms; ++j) rows[1].push_back(j);
    for (int32_t j = 2; j <= Atoms; ++j) {
      for (int32_t m = 1; m <= (j - 2) % 10 && j + m <= Atoms; ++m) rows[j].push_back(j + m);
    }
    for (int32_t j = 1; j <= Atoms; ++j) f.SetRow(j, rows[j]);
    const SimulationState& s = f.state;
    for (int32_t j = 0; j <= Atoms; ++j) {
      predX.push_back(s.PosX[j] + 0.03 * Angstrom * std::sin(j));
      predY.push_back(s.PosY[j] - 0.02 * Angstrom * std::cos(j));
      predZ.push_back(s.PosZ[j] + 0.01 * Angstrom * j);
    }
  }
};

struct Outcome {
  std::vector<PartnerPair> pairs;
  std::vector<double> force[3];
};

// Both passes over rows 1..n with one kernel set, each row applied once stored, on
// the sides of `period`.
Outcome RunKernels(const TargetRowKernels& kernels, double minimumForce,
                   const LateralPeriod& period = {}) {
  Rows rows;
  SimulationState& s = rows.f.state;
  s.Model.MinimumForce = minimumForce;
  Outcome out;
  std::vector<ForceQuad> sums(Rows::Atoms + 1);
  const PairLoopInput start(s.Model, s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.AtomType.data(),
                            period);
  for (int32_t i = 1; i <= Rows::Atoms; ++i) {
    (period.Periodic() ? kernels.PeriodicStart : kernels.Start)(start, i, s.Partners.Row(i),
                                                                s.Partners.RowEnd(i));
    kernels.Apply(i, s.Partners.Row(i), s.Partners.RowEnd(i), sums.data());
  }
  const std::vector<PartnerPair> atStart(s.Partners.Pairs.begin(),
                                         s.Partners.Pairs.begin() + s.Partners.PairCount());
  const PairLoopInput predicted(s.Model, rows.predX.data(), rows.predY.data(), rows.predZ.data(),
                                s.AtomType.data(), period);
  for (int32_t i = 1; i <= Rows::Atoms; ++i) {
    (period.Periodic() ? kernels.PeriodicPredicted : kernels.Predicted)(
        predicted, i, s.Partners.Row(i), s.Partners.RowEnd(i));
    kernels.Apply(i, s.Partners.Row(i), s.Partners.RowEnd(i), sums.data());
  }
  for (auto& component : out.force) component.clear();
  for (const ForceQuad& sum : sums) {
    out.force[0].push_back(sum.X);
    out.force[1].push_back(sum.Y);
    out.force[2].push_back(sum.Z);
    EXPECT_TRUE(SameBytes(sum.Unused, 0.0)) << kernels.Name << ": the fourth lane stays +0.0";
  }
  out.pairs = atStart;
  out.pairs.insert(out.pairs.end(), s.Partners.Pairs.begin(),
                   s.Partners.Pairs.begin() + s.Partners.PairCount());
  return out;
}

TEST(PairLoop, TheScalarKernelsGiveThePlainPairForce) {
  Rows rows;
  const SimulationState& s = rows.f.state;
  const Outcome out = RunKernels(ScalarTargetRows(), 0);
  std::size_t p = 0;
  for (int32_t i = 1; i <= Rows::Atoms; ++i) {
    for (int32_t j = 0; j < s.Partners.Length(i); ++j, ++p) {
      const int32_t k = s.Partners.Row(i)[j].Partner;
      const double dx = s.PosX[i] - s.PosX[k], dy = s.PosY[i] - s.PosY[k],
                   dz = s.PosZ[i] - s.PosZ[k];
      const bool inside = !(dx * dx + dy * dy + dz * dz > Rc * Rc);
      const Force3 plain = PairForce(s.Model, s.AtomType.data(), i, k, s.PosX[i], s.PosY[i],
                                     s.PosZ[i], s.PosX[k], s.PosY[k], s.PosZ[k]);
      const PartnerPair& pair = out.pairs[p];
      EXPECT_TRUE(inside ? SameBytes(pair.ForceX, plain.X) : pair.ForceX == 0) << i << "-" << k;
      EXPECT_TRUE(inside ? SameBytes(pair.ForceZ, plain.Z) : pair.ForceZ == 0) << i << "-" << k;
    }
  }
}

TEST(PairLoop, EveryKernelGivesTheSameBytes) {
  std::vector<const TargetRowKernels*> vectorKernels;
  for (const TargetRowKernels* kernels : {Avx2TargetRows(), Avx512TargetRows()}) {
    if (kernels != nullptr) vectorKernels.push_back(kernels);
  }
  if (vectorKernels.empty()) GTEST_SKIP() << "no AVX2 on this processor";
  // MinimumForce 0: every pair with a force is evaluated again; 1e-9 N: some are not.
  // Periodic sides of 9 x 7 Å: many partners are nearer as an image, some at a tie.
  for (const LateralPeriod period : {LateralPeriod{}, LateralPeriod{9 * Angstrom, 7 * Angstrom}}) {
    for (const double minimumForce : {0.0, 1e-9}) {
      for (const TargetRowKernels* kernels : vectorKernels) {
        SCOPED_TRACE(std::string(kernels->Name) + (period.Periodic() ? ", periodic" : ""));
        const Outcome scalar = RunKernels(ScalarTargetRows(), minimumForce, period);
        const Outcome vector = RunKernels(*kernels, minimumForce, period);
        ASSERT_EQ(scalar.pairs.size(), vector.pairs.size());
        if (period.Periodic()) {
          const Outcome open = RunKernels(ScalarTargetRows(), minimumForce);
          EXPECT_NE(std::memcmp(open.force[0].data(), scalar.force[0].data(),
                                scalar.force[0].size() * sizeof(double)),
                    0)
              << "the images count";
        }
        for (std::size_t p = 0; p < scalar.pairs.size(); ++p) {
          EXPECT_TRUE(SameBytes(scalar.pairs[p].ForceX, vector.pairs[p].ForceX) &&
                      SameBytes(scalar.pairs[p].ForceY, vector.pairs[p].ForceY) &&
                      SameBytes(scalar.pairs[p].ForceZ, vector.pairs[p].ForceZ))
              << "pair " << p << ", MinimumForce " << minimumForce;
        }
        for (int c = 0; c < 3; ++c) {
          for (int32_t i = 0; i <= Rows::Atoms; ++i) {
            EXPECT_TRUE(SameBytes(scalar.force[c][i], vector.force[c][i]))
                << "atom " << i << " axis " << c;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zanth
