// The geometry between two atoms: the one displacement that the partner search, every
// pair kernel, the many-body passes and the analysis take. On open sides it is the
// difference of the coordinates; on sides that repeat with the lateral period each
// lateral difference is taken to its nearest image, d − L·nearbyint(d·(1/L)). The
// vector kernels compute the same operations lane by lane (round to nearest, even on
// ties, then a product and a difference, no fused multiply-add), so that every width
// gives the same bytes; the image of −d is exactly the negated image of d, so that a
// pair's two rows hold exactly opposite forces.
#pragma once

#include <cmath>

#include "engine/BoundaryOptions.h"

namespace zanth {

struct Displacement {
  double X = 0, Y = 0, Z = 0;  // m, from the second atom to the first
  double SquaredLength() const { return X * X + Y * Y + Z * Z; }
};

// Open sides: the coordinates' differences as they are.
struct OpenSides {
  static constexpr bool Periodic = false;
  double ImageX(double d) const { return d; }
  double ImageY(double d) const { return d; }
};

// nearbyint(t) in the default rounding (to nearest, ties to even), sign of zero
// included, without a call into the library where the processor has no rounding
// instruction: below 2^52 the sum with 2^52 rounds |t| to a whole number; from there on
// every double is one already, and a NaN stays NaN.
inline double NearestInteger(double t) {
  const double a = std::fabs(t);
  return a < 0x1p52 ? std::copysign((a + 0x1p52) - 0x1p52, t) : t;
}

// Sides repeating in x and y with the lateral period (both lengths positive).
struct PeriodicSides {
  static constexpr bool Periodic = true;
  explicit PeriodicSides(const LateralPeriod& period)
      : X(period.X), Y(period.Y), InverseX(1 / period.X), InverseY(1 / period.Y) {}
  double X, Y;                // m
  double InverseX, InverseY;  // 1/m
  double ImageX(double d) const { return d - X * NearestInteger(d * InverseX); }
  double ImageY(double d) const { return d - Y * NearestInteger(d * InverseY); }
};

// r_i − r_k (m) of atoms at (xi, yi, zi) and (xk, yk, zk), in m.
template <typename Sides>
inline Displacement DisplacementBetween(const Sides& sides, double xi, double yi, double zi,
                                        double xk, double yk, double zk) {
  return {sides.ImageX(xi - xk), sides.ImageY(yi - yk), zi - zk};
}

// Calls visit(sides) with the sides of `period`: OpenSides when it has none, so that
// open sides run the plain differences and keep their bytes.
template <typename Visit>
inline decltype(auto) WithSides(const LateralPeriod& period, Visit&& visit) {
  if (period.Periodic()) return visit(PeriodicSides(period));
  return visit(OpenSides{});
}

}  // namespace zanth
