// The force of a pair: F/r by the form that PairForms.h chooses for the force step.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/PotentialModel.h"
#include "potentials/PairForms.h"

namespace zanth {

// F/r (N/m) of a pair at distance r (m); zi, zk are the two atomic numbers. Coincident
// atoms (r = 0) have no line of centres: they get no force rather than an infinite one.
inline double PairForceOverR(const PotentialModel& model, PairClass pair, uint16_t zi, uint16_t zk,
                             double r) {
  if (r == 0) return 0;
  return EvaluatePair<PairUse::ForceStep, Terms::ForceOverR>({model}, pair, zi, zk, r).ForceOverR;
}

inline PairClass ClassOfPair(int32_t i, int32_t k) {
  return i == 0 || k == 0 ? PairClass::ProjectileTarget : PairClass::TargetTarget;
}

struct Force3 {
  double X = 0, Y = 0, Z = 0;  // N
};

// Force (N) on particle i at (xi, yi, zi) from particle k at (xk, yk, zk), positions in m,
// across sides of the lateral period (open by default).
inline Force3 PairForce(const PotentialModel& model, const uint16_t* atomType, int32_t i, int32_t k,
                        double xi, double yi, double zi, double xk, double yk, double zk,
                        const LateralPeriod& period = {}) {
  const Displacement d = WithSides(period, [&](const auto& sides) {
    return DisplacementBetween(sides, xi, yi, zi, xk, yk, zk);
  });
  const double g = PairForceOverR(model, ClassOfPair(i, k), atomType[i], atomType[k],
                                  std::sqrt(d.SquaredLength()));
  return {d.X * g, d.Y * g, d.Z * g};
}

}  // namespace zanth
