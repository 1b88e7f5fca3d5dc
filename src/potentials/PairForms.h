// The one place that chooses the form of a pair by its class and distance r, for the
// force step and for the analysis, and evaluates it (rc = CutoffRadius,
// r1 = SplineInner, r2 = SplineOuter):
//
//                      force step                     analysis
//   projectile-target  r ≤ rc         screened (a01)  r < rc         screened (a01)
//                      r > rc         beyond          r ≥ rc         beyond
//   target-target      r < r1         screened (a11)  r ≤ r1         screened (a11)
//                      r1 ≤ r ≤ r2    splice          r1 < r < r2    splice
//                      r2 < r ≤ rc    Morse           r2 ≤ r < rc    Morse
//                      r > r2, r > rc beyond          r ≥ rc         beyond
//
// The two sides meet the joins from opposite sides: the force step's splice is closed
// and its cut-off lets a pair at exactly rc in; the analysis' splice is open (r1 goes to
// the screened form, r2 to Morse) and its cut-off takes a pair at exactly rc out. Both
// keep the conventions of the program's reports, whose energies and trajectories would
// move whenever a pair sits exactly on a join.
// Two more differences:
// - In the force step the cut-off applies to target pairs only beyond r2: a target pair
//   between rc and r2 (possible when r2 > rc, and always so with the Morse option off,
//   where r1 and r2 are 2rc and 3rc) keeps the splice or screened form. The first pass
//   of the force step removes such pairs by its own distance test.
// - In the analysis the Morse option off makes every target pair inside the cut-off
//   screened, whatever r1 and r2.
//
// A new form is a header of its own (its formula in the header comment, a parameter
// struct with units, an evaluator returning PairTerms), a name in PairForm, its row in
// EvaluatePairForm and its range in ChoosePairForm.
#pragma once

#include <cstdint>

#include "engine/PotentialModel.h"
#include "potentials/BeyondCutoff.h"
#include "potentials/Morse.h"
#include "potentials/PairTerms.h"
#include "potentials/ScreenedCoulomb.h"
#include "potentials/Splice.h"

namespace zanth {

enum class PairForm { ScreenedCoulomb, Splice, Morse, BeyondCutoff };

// Who asks: each keeps its own conventions at the joins (above).
enum class PairUse { ForceStep, Analysis };

// The analysis' form of a pair at r (m) with the cut-off disregarded.
inline PairForm AnalysisFormInside(const PotentialModel& m, PairClass pair, double r) {
  if (pair == PairClass::ProjectileTarget || m.MorseOption == 1) return PairForm::ScreenedCoulomb;
  if (r >= m.SplineOuter) return PairForm::Morse;
  if (r > m.SplineInner) return PairForm::Splice;
  return PairForm::ScreenedCoulomb;
}

// The form of a pair at distance r (m). NaN takes the screened form.
template <PairUse Use>
inline PairForm ChoosePairForm(const PotentialModel& m, PairClass pair, double r) {
  if constexpr (Use == PairUse::ForceStep) {
    if (pair == PairClass::ProjectileTarget) {
      return r > m.CutoffRadius ? PairForm::BeyondCutoff : PairForm::ScreenedCoulomb;
    }
    if (r > m.SplineOuter) return r > m.CutoffRadius ? PairForm::BeyondCutoff : PairForm::Morse;
    if (r >= m.SplineInner) return PairForm::Splice;
    return PairForm::ScreenedCoulomb;
  } else {
    if (r >= m.CutoffRadius) return PairForm::BeyondCutoff;
    return AnalysisFormInside(m, pair, r);
  }
}

// The parameters of every form for one pass over the pairs: the model's, and the energy
// that pairs beyond the cut-off keep, per class (the analysis sets them; the force step,
// which asks for F/r only, needs none).
struct PairFormParameters {
  const PotentialModel& Model;
  BeyondCutoffParameters Beyond01{};  // projectile-target
  BeyondCutoffParameters Beyond11{};  // target-target
};

// The terms of form `form` for a pair of class `pair`, atomic numbers zi, zj, at r (m).
template <Terms T>
inline PairTerms EvaluatePairForm(PairForm form, const PairFormParameters& p, PairClass pair,
                                  uint16_t zi, uint16_t zj, double r) {
  switch (form) {
    case PairForm::ScreenedCoulomb:
      return EvaluateScreenedCoulomb<T>(ScreenedCoulombOf(p.Model, pair, zi, zj), r);
    case PairForm::Splice:
      return EvaluateSplice<T>(p.Model.SplineCoef, r);
    case PairForm::Morse:
      return EvaluateMorse<T>(MorseOf(p.Model), r);
    case PairForm::BeyondCutoff:
      return EvaluateBeyondCutoff<T>(pair == PairClass::ProjectileTarget ? p.Beyond01 : p.Beyond11,
                                     r);
  }
  return {};
}

// The terms of a pair by the form that `Use` chooses for it.
template <PairUse Use, Terms T>
inline PairTerms EvaluatePair(const PairFormParameters& p, PairClass pair, uint16_t zi, uint16_t zj,
                              double r) {
  return EvaluatePairForm<T>(ChoosePairForm<Use>(p.Model, pair, r), p, pair, zi, zj, r);
}

// V(rc) (J) of a pair of class `pair` with atomic numbers zi, zj: the energy of its form
// just inside the cut-off, which it keeps beyond it.
inline double CutoffEnergy(const PotentialModel& m, PairClass pair, uint16_t zi, uint16_t zj) {
  const double rc = m.CutoffRadius;
  return EvaluatePairForm<Terms::Energy>(AnalysisFormInside(m, pair, rc), {m}, pair, zi, zj, rc)
      .Energy;
}

}  // namespace zanth
