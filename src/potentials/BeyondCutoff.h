// Beyond the cut-off: a pair keeps the energy it has at the cut-off radius rc and feels
// no force.
//   V(r)  = V(rc)
//   F/r   = 0
// V(rc) is the energy of the form the pair has just inside rc (PairForms.h,
// CutoffEnergy). The analysis adds it for every pair beyond the cut-off and takes it off
// again once for each target pair, so that target pairs count V(r) − V(rc) inside and
// nothing beyond; projectile pairs keep it.
#pragma once

#include "potentials/PairTerms.h"

namespace zanth {

struct BeyondCutoffParameters {
  double Energy = 0;  // J, V(rc)
};

template <Terms T = Terms::Both>
inline PairTerms EvaluateBeyondCutoff(const BeyondCutoffParameters& p, double /*r*/) {
  PairTerms terms;
  if constexpr (T != Terms::ForceOverR) terms.Energy = p.Energy;
  return terms;
}

}  // namespace zanth
