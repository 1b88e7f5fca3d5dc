/*
 * Turns two atomic numbers into an unscaled screening length, tests whether a scaled length can be
 * used, and divides the screening exponents by a model's two lengths. The test forms the same
 * quotients as the preparation, so a length that passes gives finite factors. The factors do not
 * follow later changes of a01 or a11 and must be prepared again after one.
 */
#include "potentials/PairPotentials.h"

#include <cmath>

#include "engine/Constants.h"

namespace zanth {

namespace {
// Z^p as exp(p·ln Z), the way every screening length takes its powers.
double Power(double z, double p) { return std::exp(p * std::log(z)); }
}  // namespace

double ScreeningLength(int32_t kind, uint16_t za, uint16_t zb) {
  using constants::LindhardFirsovPower;
  using constants::ScreeningBase;
  switch (kind) {
    case 0:
      return ScreeningBase / (Power(za, constants::UniversalLengthPower) +
                              Power(zb, constants::UniversalLengthPower));
    case 1:
      return ScreeningBase /
             std::sqrt(Power(za, LindhardFirsovPower) + Power(zb, LindhardFirsovPower));
    case 2:
      return ScreeningBase /
             Power(std::sqrt(double(za)) + std::sqrt(double(zb)), LindhardFirsovPower);
    default:
      return 0;
  }
}

bool IsUsableScreeningLength(double a) {
  // Negated so that NaN, which fails every ordered comparison, is refused along with zero and
  // negative lengths.
  if (!(a > 0)) return false;
  for (double exponent : constants::ScreenExponents) {
    if (!std::isfinite(exponent / a)) return false;
  }
  return true;
}

void PrepareExponentFactors(PotentialModel& model) {
  for (std::size_t k = 0; k < model.Beta01.size(); ++k) {
    model.Beta01[k] = constants::ScreenExponents[k] / model.a01;
    model.Beta11[k] = constants::ScreenExponents[k] / model.a11;
  }
}

}  // namespace zanth
