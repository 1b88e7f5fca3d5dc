// Screened-Coulomb pair form, for both pair classes:
//   V(r)   =  K·Zi·Zj / r  · Σ c_k exp(−b_k r / a)
//   dV/dr  = −K·Zi·Zj / r  · Σ c_k exp(−b_k r / a) · (1/r + b_k / a)
//   F/r    =  K·Zi·Zj / r² · Σ c_k exp(−β_k r) · (1/r + β_k),   β_k = b_k / a
// K = e²/(4πε0). Kind 0 screens with the universal (ZBL) four-term function
// (c = UniversalC, b = ScreenExponents[0..3]); every other kind with Molière's
// three-term approximation to Thomas–Fermi (c = MoliereC, b = ScreenExponents[4..6]).
// r in m, a in m, β in 1/m; at r = 0 the energy and F/r are +inf, dV/dr is −inf.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/Constants.h"
#include "engine/PotentialModel.h"

namespace zanth {

// V (J) of a pair of atomic numbers zi, zj at distance r (m), screening kind and length a (m).
double ScreenedEnergy(double r, uint16_t zi, uint16_t zj, int32_t kind, double a);
// dV/dr (J/m), same arguments.
double ScreenedDerivative(double r, uint16_t zi, uint16_t zj, int32_t kind, double a);

namespace detail {
template <std::size_t Terms>
inline double ScreenedForceSum(double r, const double* c, const double* beta) {
  double sum = 0;
  for (std::size_t k = 0; k < Terms; ++k) sum += c[k] * std::exp(-beta[k] * r) * (1 / r + beta[k]);
  return sum;
}
}  // namespace detail

// F/r (N/m) with the precomputed exponent factors beta (1/m, Beta01 or Beta11).
inline double ScreenedForceOverR(double r, uint16_t zi, uint16_t zj, int32_t kind,
                                 const std::array<double, 7>& beta) {
  const double sum = kind == 0
      ? detail::ScreenedForceSum<4>(r, constants::UniversalC, beta.data())
      : detail::ScreenedForceSum<3>(r, constants::MoliereC, beta.data() + 4);
  return constants::CoulombK * zi * zj / (r * r) * sum;
}

// The model's screening of a pair class: a01, Beta01, ScreenKind01 for projectile-target
// pairs; a11, Beta11, ScreenKind11 for target-target pairs. J and N/m.
inline double ScreenedEnergy(const PotentialModel& model, PairClass pair, double r, uint16_t zi,
                             uint16_t zj) {
  return pair == PairClass::ProjectileTarget
      ? ScreenedEnergy(r, zi, zj, model.ScreenKind01, model.a01)
      : ScreenedEnergy(r, zi, zj, model.ScreenKind11, model.a11);
}
inline double ScreenedForceOverR(const PotentialModel& model, PairClass pair, double r,
                                 uint16_t zi, uint16_t zj) {
  return pair == PairClass::ProjectileTarget
      ? ScreenedForceOverR(r, zi, zj, model.ScreenKind01, model.Beta01)
      : ScreenedForceOverR(r, zi, zj, model.ScreenKind11, model.Beta11);
}

}  // namespace zanth
