/*
 * Evaluates the screened-Coulomb energy and its slope as a Coulomb factor times a short sum of
 * exponentials, whose coefficients, exponents and term count both functions take from one
 * selection by kind.
 */
#include "potentials/ScreenedCoulomb.h"

namespace zanth {

namespace {

// Coefficients and exponents of the screening function of a kind.
struct ScreeningTerms {
  const double* c;
  const double* b;
  std::size_t count;
};

ScreeningTerms TermsOf(int32_t kind) {
  if (kind == 0) return {constants::UniversalC, constants::ScreenExponents, 4};
  return {constants::MoliereC, constants::ScreenExponents + 4, 3};
}

}  // namespace

double ScreenedEnergy(double r, uint16_t zi, uint16_t zj, int32_t kind, double a) {
  const ScreeningTerms t = TermsOf(kind);
  double sum = 0;
  for (std::size_t k = 0; k < t.count; ++k) sum += t.c[k] * std::exp(-t.b[k] * r / a);
  return constants::CoulombK * zi * zj / r * sum;
}

double ScreenedDerivative(double r, uint16_t zi, uint16_t zj, int32_t kind, double a) {
  const ScreeningTerms t = TermsOf(kind);
  double sum = 0;
  // Each term's extra factor comes from the product rule: 1/r from differentiating 1/r, b/a from
  // the exponential.
  for (std::size_t k = 0; k < t.count; ++k)
    sum += t.c[k] * std::exp(-t.b[k] * r / a) * (1 / r + t.b[k] / a);
  return -constants::CoulombK * zi * zj / r * sum;
}

}  // namespace zanth
