// The interpolation of the tables: through the knots, exact for cubics inside the table,
// value and slope continuous, the slope the derivative of the value, and the ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "potentials/EamPotential.h"

namespace zanth {
namespace {

// One element whose F, f and r·φ are `g` on 41 knots: ρ_k = 0.25 k, r_k = 0.125 k Å.
EamPotential Tabulated(const std::function<double(double)>& g) {
  EamTables t;
  t.Style = EamStyle::Setfl;
  t.Elements.push_back({29, 63.546, 3.615, "fcc", "Cu"});
  t.DensityPoints = t.DistancePoints = 41;
  t.DensityStep = 0.25;
  t.DistanceStep = 0.125;
  t.Cutoff = 5.0;
  std::vector<double> f, rf;
  for (int k = 0; k < 41; ++k) {
    f.push_back(g(k * 0.25));
    rf.push_back(g(k * 0.125));
  }
  t.Embedding = {f};
  t.Density = {rf};
  t.ScaledPair = {rf};
  return EamPotential(t);
}

double Cubic(double x) { return ((0.5 * x - 2) * x + 0.25) * x + 3; }
double CubicSlope(double x) { return (1.5 * x - 4) * x + 0.25; }

TEST(EamPotential, ReproducesACubicBetweenTheSecondKnotFromEachEnd) {
  const EamPotential eam = Tabulated(Cubic);
  for (double rho = 0.5; rho <= 9.5; rho += 0.0625 + 1e-3) {
    SCOPED_TRACE(rho);
    const EamValueSlope f = eam.Embedding(0, rho);
    EXPECT_NEAR(f.Value, Cubic(rho), 1e-12 * (1 + std::fabs(Cubic(rho))));
    EXPECT_NEAR(f.Slope, CubicSlope(rho), 1e-11 * (1 + std::fabs(CubicSlope(rho))));
  }
  for (double r = 0.25; r <= 4.75; r += 0.03) {
    SCOPED_TRACE(r);
    const EamValueSlope d = eam.Density(0, 0, r);
    EXPECT_NEAR(d.Value, Cubic(r), 1e-12 * (1 + std::fabs(Cubic(r))));
    EXPECT_NEAR(d.Slope, CubicSlope(r), 1e-11 * (1 + std::fabs(CubicSlope(r))));
    // φ = (r·φ)/r and its derivative by the quotient rule.
    const EamValueSlope phi = eam.PairEnergy(0, 0, r);
    EXPECT_NEAR(phi.Value, Cubic(r) / r, 1e-11 * (1 + std::fabs(Cubic(r) / r)));
    EXPECT_NEAR(phi.Slope, (CubicSlope(r) * r - Cubic(r)) / (r * r), 1e-10);
  }
}

// On a function no cubic matches, across every knot including the ends: the value and
// the slope join continuously, and the slope is the derivative of the value.
TEST(EamPotential, ValueAndSlopeJoinAtEveryKnotAndTheSlopeIsTheDerivative) {
  const EamPotential eam = Tabulated([](double x) { return std::sin(3 * x) * std::exp(-x / 4); });
  const double h = 1e-6;
  for (int k = 1; k < 40; ++k) {
    SCOPED_TRACE(k);
    const double r = k * 0.125;
    const EamValueSlope below = eam.Density(0, 0, r - 1e-12), above = eam.Density(0, 0, r + 1e-12);
    EXPECT_NEAR(below.Value, above.Value, 1e-10);
    EXPECT_NEAR(below.Slope, above.Slope, 1e-8);
    const double x = r + 0.3 * 0.125;  // inside the next interval
    const double difference =
        (eam.Density(0, 0, x + h).Value - eam.Density(0, 0, x - h).Value) / (2 * h);
    EXPECT_NEAR(eam.Density(0, 0, x).Slope, difference, 1e-7);
    const double rho = k * 0.25 + 0.7 * 0.25;
    const double embeddingDifference =
        (eam.Embedding(0, rho + h).Value - eam.Embedding(0, rho - h).Value) / (2 * h);
    EXPECT_NEAR(eam.Embedding(0, rho).Slope, embeddingDifference, 1e-7);
  }
}

TEST(EamPotential, BeyondTheTables) {
  const EamPotential eam = Tabulated(Cubic);
  // ρ past ρmax = 10 continues along the slope at ρmax.
  const EamValueSlope end = eam.Embedding(0, 10.0);
  for (double excess : {1e-9, 0.5, 40.0}) {
    const EamValueSlope f = eam.Embedding(0, 10.0 + excess);
    EXPECT_DOUBLE_EQ(f.Value, end.Value + end.Slope * excess);
    EXPECT_EQ(f.Slope, end.Slope);
  }
  // A distance past the last knot (5 Å) keeps the last knot's value and slope.
  const EamValueSlope last = eam.Density(0, 0, 5.0);
  EXPECT_EQ(last.Value, Cubic(5.0));
  for (double r : {5.0 + 1e-9, 6.0, 1e6}) {
    const EamValueSlope d = eam.Density(0, 0, r);
    EXPECT_EQ(d.Value, last.Value);
    EXPECT_EQ(d.Slope, last.Slope);
  }
  // A negative density continues the first interval's cubic; no density is out of reach.
  EXPECT_TRUE(std::isfinite(eam.Embedding(0, -0.1).Value));
  EXPECT_TRUE(std::isfinite(eam.Embedding(0, 1e300).Slope));
  EXPECT_TRUE(std::isnan(eam.Embedding(0, std::nan("")).Value));
  EXPECT_TRUE(std::isnan(eam.Density(0, 0, std::nan("")).Slope));
  EXPECT_TRUE(std::isnan(eam.PairEnergy(0, 0, std::nan("")).Value));
}

}  // namespace
}  // namespace zanth
