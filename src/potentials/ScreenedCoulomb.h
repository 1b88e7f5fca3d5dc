// Screened-Coulomb pair form, for both pair classes:
//   V(r)   =  K·Zi·Zj / r  · Σ c_k exp(−b_k r / a)
//   dV/dr  = −K·Zi·Zj / r  · Σ c_k exp(−b_k r / a) · (1/r + b_k / a)
//   F/r    =  K·Zi·Zj / r² · Σ c_k exp(−β_k r) · (1/r + β_k),   β_k = b_k / a
// K = e²/(4πε0). Kind 0 screens with the universal (ZBL) four-term function
// (c = UniversalC, b = ScreenExponents[0..3]); every other kind with Molière's
// three-term approximation to Thomas–Fermi (c = MoliereC, b = ScreenExponents[4..6]).
// r in m, a in m, β in 1/m; at r = 0 the energy and F/r are +inf, dV/dr is −inf.
// The energy divides by a where the force multiplies by the prepared β: the two round
// differently, and each keeps its own arithmetic.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/Constants.h"
#include "engine/PotentialModel.h"
#include "potentials/PairTerms.h"

namespace zanth {

// The screening of one pair class, and the atoms of one pair.
struct ScreenedCoulombParameters {
  int32_t Kind = 0;              // 0 universal, any other Molière
  double Length = 0;             // m, screening length a (a01 or a11)
  const double* Beta = nullptr;  // 1/m, the 7 factors ScreenExponents[k] / a (Beta01 or Beta11)
  uint16_t Zi = 0, Zj = 0;       // atomic numbers
};

// a01, Beta01, ScreenKind01 for projectile-target pairs; a11, Beta11, ScreenKind11 for
// target-target pairs; zi, zj the pair's atomic numbers.
inline ScreenedCoulombParameters ScreenedCoulombOf(const PotentialModel& model, PairClass pair,
                                                   uint16_t zi, uint16_t zj) {
  return pair == PairClass::ProjectileTarget
             ? ScreenedCoulombParameters{model.ScreenKind01, model.a01, model.Beta01.data(), zi, zj}
             : ScreenedCoulombParameters{model.ScreenKind11, model.a11, model.Beta11.data(), zi,
                                         zj};
}

namespace detail {
template <std::size_t Count>
inline double ScreeningSum(double r, const double* c, const double* b, double a) {
  double sum = 0;
  for (std::size_t k = 0; k < Count; ++k) sum += c[k] * std::exp(-b[k] * r / a);
  return sum;
}
template <std::size_t Count>
inline double ScreeningSlopeSum(double r, const double* c, const double* b, double a) {
  double sum = 0;
  for (std::size_t k = 0; k < Count; ++k)
    sum += c[k] * std::exp(-b[k] * r / a) * (1 / r + b[k] / a);
  return sum;
}
template <std::size_t Count>
inline double ScreenedForceSum(double r, const double* c, const double* beta) {
  double sum = 0;
  for (std::size_t k = 0; k < Count; ++k) sum += c[k] * std::exp(-beta[k] * r) * (1 / r + beta[k]);
  return sum;
}
}  // namespace detail

// V (J) of a pair of atomic numbers zi, zj at distance r (m), screening kind and length a (m).
inline double ScreenedEnergy(double r, uint16_t zi, uint16_t zj, int32_t kind, double a) {
  using namespace constants;
  const double sum = kind == 0 ? detail::ScreeningSum<4>(r, UniversalC, ScreenExponents, a)
                               : detail::ScreeningSum<3>(r, MoliereC, ScreenExponents + 4, a);
  return CoulombK * zi * zj / r * sum;
}

// dV/dr (J/m), same arguments: the slope the splice fit joins.
inline double ScreenedDerivative(double r, uint16_t zi, uint16_t zj, int32_t kind, double a) {
  using namespace constants;
  const double sum = kind == 0 ? detail::ScreeningSlopeSum<4>(r, UniversalC, ScreenExponents, a)
                               : detail::ScreeningSlopeSum<3>(r, MoliereC, ScreenExponents + 4, a);
  return -CoulombK * zi * zj / r * sum;
}

// d²V/dr² (J/m²), same arguments: what a splice continuous in the curvature joins.
//   V'' = K·Zi·Zj · (S''/r − 2S'/r² + 2S/r³),  S = Σ c_k exp(−b_k r / a)
inline double ScreenedSecondDerivative(double r, uint16_t zi, uint16_t zj, int32_t kind, double a) {
  using namespace constants;
  const std::size_t count = kind == 0 ? 4 : 3;
  const double* c = kind == 0 ? UniversalC : MoliereC;
  const double* b = kind == 0 ? ScreenExponents : ScreenExponents + 4;
  double s = 0, s1 = 0, s2 = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double q = b[k] / a, term = c[k] * std::exp(-q * r);
    s += term;
    s1 -= q * term;
    s2 += q * q * term;
  }
  return CoulombK * zi * zj * (s2 / r - 2 * s1 / (r * r) + 2 * s / (r * r * r));
}

// F/r (N/m) with the 7 prepared exponent factors beta (1/m, Beta01 or Beta11).
inline double ScreenedForceOverR(double r, uint16_t zi, uint16_t zj, int32_t kind,
                                 const double* beta) {
  const double sum = kind == 0 ? detail::ScreenedForceSum<4>(r, constants::UniversalC, beta)
                               : detail::ScreenedForceSum<3>(r, constants::MoliereC, beta + 4);
  return constants::CoulombK * zi * zj / (r * r) * sum;
}

template <Terms T = Terms::Both>
inline PairTerms EvaluateScreenedCoulomb(const ScreenedCoulombParameters& p, double r) {
  PairTerms terms;
  if constexpr (T != Terms::ForceOverR)
    terms.Energy = ScreenedEnergy(r, p.Zi, p.Zj, p.Kind, p.Length);
  if constexpr (T != Terms::Energy)
    terms.ForceOverR = ScreenedForceOverR(r, p.Zi, p.Zj, p.Kind, p.Beta);
  return terms;
}

}  // namespace zanth
