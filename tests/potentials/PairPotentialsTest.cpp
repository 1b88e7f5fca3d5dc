#include <gtest/gtest.h>

#include <cmath>

#include "PotentialFixture.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

using testing::Angstrom;

// Against the physics, not the code: each length is the Thomas–Fermi length
// (9π²/128)^(1/3) a0 with the kind's combination of the two atomic numbers (the universal
// length of Ziegler, Biersack and Littmark; Lindhard's; Firsov's). The program keeps the
// product as 0.4685 Å, so the lengths agree to the four figures it carries.
TEST(ScreeningLength, AgreesWithTheThomasFermiLengthsOfEachKind) {
  const double pi = std::acos(-1.0);
  const double bohrRadius = 0.529177210903e-10;  // m, CODATA 2018
  const double thomasFermi = std::cbrt(9 * pi * pi / 128) * bohrRadius;
  struct Case {
    const char* name;
    int32_t kind;
    double (*combination)(double, double);
  };
  const Case kinds[] = {
      {"universal", 0, [](double a, double b) { return std::pow(a, 0.23) + std::pow(b, 0.23); }},
      {"Lindhard", 1,
       [](double a, double b) { return std::sqrt(std::pow(a, 2.0 / 3) + std::pow(b, 2.0 / 3)); }},
      {"Firsov", 2,
       [](double a, double b) { return std::pow(std::sqrt(a) + std::sqrt(b), 2.0 / 3); }},
  };
  const std::pair<uint16_t, uint16_t> pairs[] = {{18, 29}, {29, 29}, {1, 1}, {79, 6}, {54, 14}};
  for (const Case& k : kinds) {
    for (const auto& [za, zb] : pairs) {
      const double expected = thomasFermi / k.combination(za, zb);
      EXPECT_NEAR(ScreeningLength(k.kind, za, zb), expected, 2e-4 * expected)
          << k.name << " Z " << za << "," << zb;
      EXPECT_EQ(ScreeningLength(k.kind, za, zb), ScreeningLength(k.kind, zb, za)) << k.name;
    }
  }
  // Values of the literature: the universal length of Ar on Cu is 0.1139 Å, the
  // Lindhard length of two hydrogen atoms 0.3313 Å.
  EXPECT_NEAR(ScreeningLength(0, 18, 29), 0.1139e-10, 0.0001e-10);
  EXPECT_NEAR(ScreeningLength(1, 1, 1), 0.3313e-10, 0.0001e-10);
  // An unknown kind has no length (the model reader reports it).
  EXPECT_EQ(ScreeningLength(3, 18, 29), 0.0);
  EXPECT_EQ(ScreeningLength(-1, 18, 29), 0.0);
}

TEST(PrepareExponentFactors, DividesEveryExponentByItsLength) {
  PotentialModel m;
  m.a01 = 0.11e-10;
  m.a11 = 0.09e-10;
  PrepareExponentFactors(m);
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_DOUBLE_EQ(m.Beta01[k] * m.a01, constants::ScreenExponents[k]) << k;
    EXPECT_DOUBLE_EQ(m.Beta11[k] * m.a11, constants::ScreenExponents[k]) << k;
  }
}

// For every kind and both pair classes, 0.1-8 Å: F/r = −(dV/dr)/r, and a central
// difference of V reproduces dV/dr.
TEST(ScreenedCoulomb, ForceDerivativeAndEnergyAgree) {
  for (int32_t kind : {0, 1, 2}) {
    for (PairClass pair : {PairClass::ProjectileTarget, PairClass::TargetTarget}) {
      PotentialModel m;
      m.ScreenKind01 = m.ScreenKind11 = kind;
      m.a01 = ScreeningLength(kind, 18, 29) * 1.1;
      m.a11 = ScreeningLength(kind, 29, 29) * 0.9;
      PrepareExponentFactors(m);
      const uint16_t zi = pair == PairClass::ProjectileTarget ? 18 : 29;
      const uint16_t zj = 29;
      const double a = pair == PairClass::ProjectileTarget ? m.a01 : m.a11;
      const ScreenedCoulombParameters p = ScreenedCoulombOf(m, pair, zi, zj);
      for (double r = 0.1 * Angstrom; r <= 8.0001 * Angstrom; r *= 1.05) {
        const double derivative = ScreenedDerivative(r, zi, zj, kind, a);
        const PairTerms terms = EvaluateScreenedCoulomb(p, r);
        const double forceOverR = terms.ForceOverR;
        EXPECT_NEAR(forceOverR, -derivative / r, 1e-12 * std::fabs(forceOverR))
            << "kind " << kind << " r " << r;
        const double h = r * 1e-5;
        const double numeric =
            (EvaluateScreenedCoulomb(p, r + h).Energy - EvaluateScreenedCoulomb(p, r - h).Energy) /
            (2 * h);
        EXPECT_NEAR(numeric, derivative, 1e-7 * std::fabs(derivative))
            << "kind " << kind << " r " << r;
        EXPECT_GT(terms.Energy, 0);
        EXPECT_GT(forceOverR, 0);  // always repulsive
      }
    }
  }
}

TEST(ScreenedCoulomb, KindsOneAndTwoShareMolieresFunction) {
  const double a = 0.1 * Angstrom;
  for (double r : {0.2 * Angstrom, 1.0 * Angstrom, 3.0 * Angstrom}) {
    EXPECT_EQ(ScreenedEnergy(r, 29, 29, 1, a), ScreenedEnergy(r, 29, 29, 2, a));
    EXPECT_NE(ScreenedEnergy(r, 29, 29, 0, a), ScreenedEnergy(r, 29, 29, 1, a));
  }
  // At short range both screening functions tend to 1 (the universal coefficients, with
  // 0.0281, sum to exactly 1): the bare Coulomb energy.
  for (int32_t kind : {0, 1, 2})
    EXPECT_NEAR(ScreenedEnergy(1e-30, 1, 1, kind, a) * 1e-30 / constants::CoulombK, 1.0, 1e-12);
}

TEST(ScreenedCoulomb, PairPrefactorUsesTheAtomsOfThePair) {
  PotentialModel m;
  m.a11 = ScreeningLength(0, 29, 29);
  PrepareExponentFactors(m);
  const double r = 1 * Angstrom;
  const auto forceOverR = [&](uint16_t zj) {
    const ScreenedCoulombParameters p = ScreenedCoulombOf(m, PairClass::TargetTarget, 29, zj);
    return EvaluateScreenedCoulomb(p, r).ForceOverR;
  };
  EXPECT_DOUBLE_EQ(forceOverR(47), forceOverR(29) * 47 / 29);
}

TEST(Morse, MinimumAtR0AndConsistentForce) {
  const double depth = 0.34 * constants::JoulesPerEV, alpha = 1.36e10, r0 = 2.87 * Angstrom;
  const double factor = 2 * depth * alpha;
  EXPECT_EQ(MorseEnergy(r0, depth, alpha, r0), -depth);
  EXPECT_EQ(MorseForceOverR(r0, factor, alpha, r0), 0);
  EXPECT_EQ(MorseDerivative(r0, depth, alpha, r0), 0);
  for (double r = 1 * Angstrom; r <= 8 * Angstrom; r += 0.13 * Angstrom) {
    const double forceOverR = MorseForceOverR(r, factor, alpha, r0);
    const double derivative = MorseDerivative(r, depth, alpha, r0);
    EXPECT_NEAR(forceOverR, -derivative / r, 1e-12 * std::fabs(forceOverR)) << r;
    const double h = r * 1e-6;
    const double numeric =
        (MorseEnergy(r + h, depth, alpha, r0) - MorseEnergy(r - h, depth, alpha, r0)) / (2 * h);
    EXPECT_NEAR(numeric, derivative, 1e-6 * std::fabs(derivative)) << r;
    if (r < r0) {
      EXPECT_GT(forceOverR, 0) << r;  // repulsive inside the well
    } else {
      EXPECT_LT(forceOverR, 0) << r;  // attractive outside
    }
  }
}

TEST(Splice, ForceIsMinusTheSlopeOfTheEnergy) {
  const SpliceCoefficients a = {2e-17, -3e-7, 1e3, -2e12};
  for (double r = 1 * Angstrom; r <= 2 * Angstrom; r += 0.1 * Angstrom) {
    const double h = r * 1e-6;
    const double slope = (SplineEnergy(a, r + h) - SplineEnergy(a, r - h)) / (2 * h);
    EXPECT_NEAR(SplineForceOverR(a, r), -slope / r, 1e-6 * std::fabs(slope / r)) << r;
  }
  EXPECT_EQ(SplineEnergy({1, 2, 3, 4}, 2.0), 1 + 4 + 12 + 32);
}

}  // namespace
}  // namespace zanth
