#include "potentials/MorseSetUp.h"

#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "potentials/MorseTable.h"
#include "potentials/PairPotentials.h"
#include "potentials/Splice.h"

namespace zanth {

namespace {

// A force (N) as "1.2E-10 N (0.000624 eV/A)".
std::string NewtonsAndEVPerAngstrom(double force) {
  return FormatScientific(force) + " N (" +
         FormatFixed8(force * constants::MetresPerAngstrom * constants::EVPerJoule) + " eV/A)";
}

bool SetUpSplicedMorse(SimulationState& state) {
  PotentialModel& model = state.Model;
  const bool verbose = state.Program.VerboseMode;
  model.MorseForceFactor = 2 * model.MorseDepth * model.MorseAlpha;
  // The magnitude of the Morse force at the cut-off: pairs that feel less than a tenth of
  // it keep their start-of-step force in the second pass of the step.
  const double e = std::exp((model.MorseR0 - model.CutoffRadius) * model.MorseAlpha);
  model.MinimumForce = std::fabs(model.MorseForceFactor * (e * e - e));
  if (verbose)
    SendLog(state,
            ":' << Force at cut-off distance: " + NewtonsAndEVPerAngstrom(model.MinimumForce));
  model.MinimumForce = model.MinimumForce * constants::MinimumForceFraction;
  if (verbose)
    SendLog(state,
            ":' << 'Minimum force' parameter: " + NewtonsAndEVPerAngstrom(model.MinimumForce));
  // Without a usable target-target screening length (the model reader has said ": Error
  // in a11") there is no screened form to join: only the radii themselves can be at fault,
  // and blaming them for the length would send the user to the wrong lines.
  const bool screened = IsUsableScreeningLength(model.a11);
  const bool spliceSound = screened
                               ? FitSplice(state.AtomType[1], model.ScreenKind11, model.a11,
                                           model.SplineInner, model.SplineOuter, model.MorseDepth,
                                           model.MorseAlpha, model.MorseR0, model.SplineCoef)
                               : IsSpliceRange(model.SplineInner, model.SplineOuter);
  if (!spliceSound) {
    // Without this line the user would see only the driver's initialisation error.
    SendLog(state, ": Error in spline range parameters");
    return false;
  }
  FillMorseTable(model);
  return CheckMorseTable(model, state.Host) && screened;
}

// With the Morse option off the splice and Morse ranges lie beyond the cut-off, so
// target pairs inside it feel the screened-Coulomb form only.
void SetNeutralMorse(PotentialModel& model) {
  model.SplineInner = constants::MorseOffSplineInnerFactor * model.CutoffRadius;
  model.SplineOuter = constants::MorseOffSplineOuterFactor * model.CutoffRadius;
  model.MorseForceFactor = 0;
  model.MinimumForce = 0;
  model.SplineCoef = {0, 0, 0, 0};
}

}  // namespace

bool SetUpMorse(SimulationState& state) {
  PotentialModel& model = state.Model;
  if (state.RunCount == state.FirstRun) model.MorseTable.assign(constants::MorseTableSize, 0.0f);
  if (model.MorseTable.empty()) return false;
  switch (model.MorseOption) {
    case 0:
      return SetUpSplicedMorse(state);
    case 1:
      SetNeutralMorse(model);
      return true;
    default:
      SendLog(state, ": Error in Morse option.");
      return false;
  }
}

}  // namespace zanth
