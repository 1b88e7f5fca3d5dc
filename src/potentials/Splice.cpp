#include "potentials/Splice.h"

#include <cmath>

#include "potentials/Morse.h"
#include "potentials/ScreenedCoulomb.h"

namespace zanth {

// Hermite join in absolute r. Demanding p(r1) = V1, p'(r1) = D1, p(r2) = V2,
// p'(r2) = D2 of p = A0 + A1 r + A2 r² + A3 r³ and eliminating with h = r2 − r1:
//   A3 h³ = 2(V1 − V2) + h(D1 + D2)
//   A2 h³ = −3(r1 + r2)(V1 − V2) + (r1² + r1r2 − 2r2²)D1 − (r2² + r1r2 − 2r1²)D2
//   A1 h³ = 6r1r2(V1 − V2) + r2(r2² + r1r2 − 2r1²)D1 − r1(r1² + r1r2 − 2r2²)D2
//   A0 h³ = r2²(r2 − 3r1)V1 − r1²(r1 − 3r2)V2 − h r1r2(r2D1 + r1D2)
// (the basis functions (r − r2)²(2r − 3r1 + r2)/h³ and its mirror for the values,
// (r − r1)(r − r2)²/h² and its mirror for the slopes, multiplied out).
// A splice that starts at or below r = 0 would join an infinite Coulomb energy there
// and fill every coefficient with inf or NaN.
bool IsSpliceRange(double r1, double r2) { return r2 > r1 && r1 > 0; }

bool FitSplice(uint16_t z, int32_t kind, double a, double r1, double r2, double depth, double alpha,
               double r0, SpliceCoefficients& coef) {
  if (!IsSpliceRange(r1, r2)) return false;
  const double v1 = ScreenedEnergy(r1, z, z, kind, a);
  const double d1 = ScreenedDerivative(r1, z, z, kind, a);
  const double v2 = MorseEnergy(r2, depth, alpha, r0);
  const double d2 = MorseDerivative(r2, depth, alpha, r0);
  const double h = r2 - r1;
  const double q = h * h * h;
  SpliceCoefficients fitted;
  fitted[3] = (2 * (v1 - v2) + h * (d1 + d2)) / q;
  fitted[2] = (-3 * (r1 + r2) * (v1 - v2) + (r1 * r1 + r1 * r2 - 2 * (r2 * r2)) * d1 -
               (r2 * r2 + r1 * r2 - 2 * (r1 * r1)) * d2) /
              q;
  fitted[1] = (6 * r1 * r2 * (v1 - v2) + r2 * (r2 * r2 + r1 * r2 - 2 * (r1 * r1)) * d1 -
               r1 * (r1 * r1 + r1 * r2 - 2 * (r2 * r2)) * d2) /
              q;
  fitted[0] = ((r2 * r2) * (r2 - 3 * r1) * v1 - (r1 * r1) * (r1 - 3 * r2) * v2 -
               h * r1 * r2 * (r2 * d1 + r1 * d2)) /
              q;
  // A join through an infinite value (a Morse term that overflows) gives NaN
  // coefficients, and with them NaN forces everywhere in the splice range.
  for (double value : fitted) {
    if (!std::isfinite(value)) return false;
  }
  coef = fitted;
  return true;
}

}  // namespace zanth
