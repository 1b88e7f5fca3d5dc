// Cubic splice between the screened-Coulomb form at r1 and the Morse form at r2 for
// target-target pairs:
//   V(r)  = A0 + A1 r + A2 r² + A3 r³
//   F/r   = −(A1/r + 2A2 + 3A3 r)
// A0 in J, A1 in J/m, A2 in J/m², A3 in J/m³; r in m. FitSplice finds the coefficients.
#pragma once

#include <array>
#include <cstdint>

#include "potentials/PairTerms.h"

namespace zanth {

using SpliceCoefficients = std::array<double, 4>;  // A0..A3, the model's SplineCoef

inline double SplineEnergy(const SpliceCoefficients& a, double r) {  // J
  return a[0] + a[1] * r + a[2] * (r * r) + a[3] * (r * r * r);
}

inline double SplineForceOverR(const SpliceCoefficients& a, double r) {  // N/m
  return -(a[1] / r + 2 * a[2] + 3 * a[3] * r);
}

template <Terms T = Terms::Both>
inline PairTerms EvaluateSplice(const SpliceCoefficients& a, double r) {
  PairTerms terms;
  if constexpr (T != Terms::ForceOverR) terms.Energy = SplineEnergy(a, r);
  if constexpr (T != Terms::Energy) terms.ForceOverR = SplineForceOverR(a, r);
  return terms;
}

// True when 0 < r1 < r2 (m): a range the splice can span.
bool IsSpliceRange(double r1, double r2);

// Fits the cubic that takes value and slope of the screened-Coulomb form (atomic number z
// for both atoms, screening kind and length a in m) at r1 and of the Morse form (D in J,
// α in 1/m, r0 in m) at r2 (m). False, with coef untouched, unless 0 < r1 < r2 and all
// four coefficients are finite.
bool FitSplice(uint16_t z, int32_t kind, double a, double r1, double r2, double depth, double alpha,
               double r0, SpliceCoefficients& coef);

}  // namespace zanth
