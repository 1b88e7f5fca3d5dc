// Quintic splice between an inner form at r1 and an outer form at r2, continuous with
// both through the second derivative:
//   p(r) = c0 + c1 t + c2 t² + c3 t³ + c4 t⁴ + c5 t⁵,   t = r − r1,  h = r2 − r1,
// where the inner form gives c0 = V(r1), c1 = V'(r1), c2 = V''(r1)/2, and the outer
// form's V, V', V'' at r2 leave
//   A = V(r2) − (c0 + c1 h + c2 h²),  B = V'(r2) − (c1 + 2 c2 h),  C = V''(r2) − 2 c2
// for the three conditions c3 h³ + c4 h⁴ + c5 h⁵ = A, 3 c3 h² + 4 c4 h³ + 5 c5 h⁴ = B,
// 6 c3 h + 12 c4 h² + 20 c5 h³ = C, whose solution is
//   c3 = (10A − 4Bh + Ch²/2)/h³,  c4 = (−15A + 7Bh − Ch²)/h⁴,  c5 = (6A − 3Bh + Ch²/2)/h⁵.
// Units are the caller's (here eV and Å).
#pragma once

#include <array>
#include <cmath>

namespace zanth {

// A function's value and first two derivatives at one point.
struct Curve {
  double Value = 0, Slope = 0, Curvature = 0;
};

class QuinticSplice {
 public:
  QuinticSplice() = default;
  // False, leaving the splice as it was, unless r1 < r2 and every coefficient is finite.
  bool Fit(double r1, const Curve& inner, double r2, const Curve& outer) {
    const double h = r2 - r1;
    if (!(h > 0)) return false;
    const double c0 = inner.Value, c1 = inner.Slope, c2 = inner.Curvature / 2;
    const double a = outer.Value - (c0 + c1 * h + c2 * h * h);
    const double b = outer.Slope - (c1 + 2 * c2 * h);
    const double c = outer.Curvature - 2 * c2;
    const std::array<double, 6> coef{c0,
                                     c1,
                                     c2,
                                     (10 * a - 4 * b * h + c * h * h / 2) / (h * h * h),
                                     (-15 * a + 7 * b * h - c * h * h) / (h * h * h * h),
                                     (6 * a - 3 * b * h + c * h * h / 2) / (h * h * h * h * h)};
    for (double v : coef) {
      if (!std::isfinite(v)) return false;
    }
    inner_ = r1;
    coef_ = coef;
    return true;
  }

  Curve Evaluate(double r) const {
    const double t = r - inner_;
    const auto& c = coef_;
    return {((((c[5] * t + c[4]) * t + c[3]) * t + c[2]) * t + c[1]) * t + c[0],
            (((5 * c[5] * t + 4 * c[4]) * t + 3 * c[3]) * t + 2 * c[2]) * t + c[1],
            ((20 * c[5] * t + 12 * c[4]) * t + 6 * c[3]) * t + 2 * c[2]};
  }

 private:
  double inner_ = 0;
  std::array<double, 6> coef_{};
};

}  // namespace zanth
