// The one place that picks the pair form by pair class and distance r (m):
//   projectile-target:  r > CutoffRadius                    0
//                       otherwise                           screened Coulomb (a01)
//   target-target:      r > SplineOuter and r > CutoffRadius 0
//                       r > SplineOuter                     Morse table
//                       SplineInner ≤ r ≤ SplineOuter       splice
//                       r < SplineInner                     screened Coulomb (a11)
// A target pair between the cut-off and SplineOuter keeps the splice or screened form;
// the first pass of the force step removes such pairs by its own distance test.
#pragma once

#include <cstdint>

#include "potentials/MorseTable.h"
#include "engine/PotentialModel.h"
#include "potentials/ScreenedCoulomb.h"
#include "potentials/Splice.h"

namespace zanth {

// F/r (N/m) of a pair at distance r (m); zi, zk are the two atomic numbers. Coincident
// atoms (r = 0) have no line of centres: they get no force rather than an infinite one.
inline double PairForceOverR(const PotentialModel& model, PairClass pair, uint16_t zi,
                             uint16_t zk, double r) {
  if (r == 0) return 0;
  if (pair == PairClass::ProjectileTarget) {
    if (r > model.CutoffRadius) return 0;
    return ScreenedForceOverR(r, zi, zk, model.ScreenKind01, model.Beta01);
  }
  if (r > model.SplineOuter) {
    if (r > model.CutoffRadius) return 0;
    return MorseTableLookup(model, r);
  }
  if (r >= model.SplineInner) return SplineForceOverR(model.SplineCoef, r);
  return ScreenedForceOverR(r, zi, zk, model.ScreenKind11, model.Beta11);
}

inline PairClass ClassOfPair(int32_t i, int32_t k) {
  return i == 0 || k == 0 ? PairClass::ProjectileTarget : PairClass::TargetTarget;
}

struct Force3 {
  double X = 0, Y = 0, Z = 0;  // N
};

// Force (N) on particle i at (xi, yi, zi) from particle k at (xk, yk, zk), positions in m.
inline Force3 PairForce(const PotentialModel& model, const uint16_t* atomType, int32_t i,
                        int32_t k, double xi, double yi, double zi, double xk, double yk,
                        double zk) {
  const double dx = xi - xk, dy = yi - yk, dz = zi - zk;
  const double g = PairForceOverR(model, ClassOfPair(i, k), atomType[i], atomType[k],
                                  std::sqrt(dx * dx + dy * dy + dz * dz));
  return {dx * g, dy * g, dz * g};
}

}  // namespace zanth
