// The one displacement between two atoms: the plain differences on open sides, the
// minimum image on periodic ones, and the periods a partner search cannot serve.
#include "engine/Geometry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zanth {
namespace {

constexpr double Angstrom = 1e-10;

bool SameBytes(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each lateral difference lands within half a period of zero, the same distance from
// either atom (the image of −d is the negated image of d, ties included), and z is
// never wrapped.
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

TEST(Geometry, APeriodTooSmallForTheSearchIsNamed) {
  const double r = 5 * Angstrom;  // three cells at least 5.005 Å wide: 15.015 Å
  struct Case {
    LateralPeriod period;
    bool refused;
  };
  const Case cases[] = {
      {{0, 0}, false},                             // open sides
      {{15.02 * Angstrom, 30 * Angstrom}, false},  // three cells
      {{40 * Angstrom, 15.01 * Angstrom}, true},   // y a hair short of three
      {{12 * Angstrom, 40 * Angstrom}, true},      // twice the radius, two cells
      {{9 * Angstrom, 9 * Angstrom}, true},        // less than twice the radius
      {{20 * Angstrom, -20 * Angstrom}, true},     // a side not positive
  };
  for (const Case& c : cases) {
    const std::string why = PeriodTooSmall(c.period, r);
    EXPECT_EQ(!why.empty(), c.refused) << c.period.X << " x " << c.period.Y << ": " << why;
    if (c.refused) {
      EXPECT_NE(why.find("too small for the partner search radius 5 A"), std::string::npos) << why;
      EXPECT_NE(why.find("each side must be at least 15.0"), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace zanth
