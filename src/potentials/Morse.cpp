/*
 * Evaluates the Morse energy, slope and F/r in closed form, without shared state.
 */
#include "potentials/Morse.h"

#include <cmath>

namespace zanth {

double MorseEnergy(double r, double depth, double alpha, double r0) {
  return depth * (std::exp(-2 * alpha * (r - r0)) - 2 * std::exp(-alpha * (r - r0)));
}

double MorseDerivative(double r, double depth, double alpha, double r0) {
  return -2 * depth * alpha * (std::exp(-2 * alpha * (r - r0)) - std::exp(-alpha * (r - r0)));
}

double MorseForceOverR(double r, double forceFactor, double alpha, double r0) {
  // One exponential serves both terms: its square is the repulsive one. r must be nonzero.
  const double e = std::exp(alpha * (r0 - r));
  return forceFactor * (e * e - e) / r;
}

}  // namespace zanth
