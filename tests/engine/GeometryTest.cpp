// The one displacement between two atoms: the plain differences on open sides, the
// minimum image on periodic ones.
#include "engine/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace zanth {
namespace {

constexpr double Angstrom = 1e-10;

bool SameBytes(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each lateral difference lands within half a period of zero, the same distance from
// either atom (the image of −d is the negated image of d, ties included), and z is
// never wrapped.
// The rounding of the image is nearbyint's to the bit, ties and the sign of zero
// included, so that the vector kernels' rounding instructions give the same images.
TEST(Geometry, NearestIntegerRoundsAsNearbyint) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,    -0.0,       0.3,          -0.3,      0.5,
                           -0.5,   1.5,        -1.5,         2.5,       -2.5,
                           2.4999, 1e15 + 0.5, 0x1p52 - 0.5, 0x1p52,    3e300,
                           -3e300, inf,        -inf,         0x1p-1074, -0.49999999999999994};
  for (const double t : values) {
    EXPECT_TRUE(SameBytes(NearestInteger(t), std::nearbyint(t))) << t;
  }
  EXPECT_TRUE(std::isnan(NearestInteger(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Geometry, TheMinimumImageLiesWithinHalfAPeriodAndIsOdd) {
  const LateralPeriod period{10 * Angstrom, 7 * Angstrom};
  const PeriodicSides sides(period);
  const double differences[] = {0, 0.3, 4.9, 5, 5.1, 7, 9.99, 10, 14, 15, -3.5, 23.4, 1e3};
  for (const double d : differences) {
    for (const double sign : {1.0, -1.0}) {
      const double x = sign * d * Angstrom;
      const Displacement there = DisplacementBetween(sides, x, x, x, 0, 0, 0);
      const Displacement back = DisplacementBetween(sides, 0, 0, 0, x, x, x);
      EXPECT_LE(std::fabs(there.X), period.X / 2 * (1 + 1e-15)) << x;
      EXPECT_LE(std::fabs(there.Y), period.Y / 2 * (1 + 1e-15)) << x;
      // Bit for bit but for the sign of a zero difference (+0.0 either way), which
      // no sum that starts from +0.0 tells apart.
      EXPECT_TRUE(back.X == -there.X && (back.X == 0 || SameBytes(back.X, -there.X))) << x;
      EXPECT_TRUE(back.Y == -there.Y && (back.Y == 0 || SameBytes(back.Y, -there.Y))) << x;
      EXPECT_EQ(there.Z, x);
      const Displacement open = DisplacementBetween(OpenSides{}, x, x, x, 0, 0, 0);
      EXPECT_TRUE(SameBytes(open.X, x) && SameBytes(open.Y, x) && SameBytes(open.Z, x));
    }
  }
  EXPECT_NEAR(DisplacementBetween(sides, 9.5 * Angstrom, 0, 0, 0.5 * Angstrom, 0, 0).X,
              -1 * Angstrom, 1e-25);
}

}  // namespace
}  // namespace zanth
