// Morse pair form of target-target pairs at long range:
//   V(r)   =  D (exp(−2α(r − r0)) − 2 exp(−α(r − r0)))     minimum −D at r = r0
//   dV/dr  = −2Dα (exp(−2α(r − r0)) − exp(−α(r − r0)))
//   F/r    =  2Dα (E² − E) / r,   E = exp(α(r0 − r))
// D in J, α in 1/m, r and r0 in m; forceFactor is 2Dα in N.
// The evaluator takes V from the formula and F/r from the Morse table (MorseTable.h):
// F/r at grid points, filled from the formula once per model, which the force step
// interpolates instead of evaluating exponentials for most of its pairs.
#pragma once

#include <cmath>

#include "engine/PotentialModel.h"
#include "potentials/MorseTable.h"
#include "potentials/PairTerms.h"

namespace zanth {

struct MorseParameters {
  double Depth = 0;              // J, D
  double Alpha = 0;              // 1/m, α
  double R0 = 0;                 // m, r0
  const float* Table = nullptr;  // the 7013 entries of the Morse table (N/m)
};

inline MorseParameters MorseOf(const PotentialModel& model) {
  return {model.MorseDepth, model.MorseAlpha, model.MorseR0, model.MorseTable.data()};
}

inline double MorseEnergy(double r, double depth, double alpha, double r0) {  // J
  return depth * (std::exp(-2 * alpha * (r - r0)) - 2 * std::exp(-alpha * (r - r0)));
}

// dV/dr (J/m): the slope the splice fit joins.
inline double MorseDerivative(double r, double depth, double alpha, double r0) {
  return -2 * depth * alpha * (std::exp(-2 * alpha * (r - r0)) - std::exp(-alpha * (r - r0)));
}

// F/r (N/m) by the formula: what the table holds at its grid points.
inline double MorseForceOverR(double r, double forceFactor, double alpha, double r0) {
  const double e = std::exp(alpha * (r0 - r));
  return forceFactor * (e * e - e) / r;
}

template <Terms T = Terms::Both>
inline PairTerms EvaluateMorse(const MorseParameters& p, double r) {
  PairTerms terms;
  if constexpr (T != Terms::ForceOverR) terms.Energy = MorseEnergy(r, p.Depth, p.Alpha, p.R0);
  if constexpr (T != Terms::Energy) terms.ForceOverR = MorseTableLookup(p.Table, r);
  return terms;
}

}  // namespace zanth
