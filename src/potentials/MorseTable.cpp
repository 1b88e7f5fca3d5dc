/*
 * Samples the Morse F/r onto the fixed grid, then steps through the range in use to compare
 * interpolation with formula; the fill must come first, because the check reads the stored
 * entries.
 */
#include "potentials/MorseTable.h"

#include <cmath>

#include "potentials/Morse.h"

namespace zanth {

void FillMorseTable(PotentialModel& model) {
  for (int32_t i = constants::MorseTableFirstIndex; i <= constants::MorseTableLastIndex; ++i) {
    const double r = i * constants::MorseGridSpacing;
    model.MorseTable[static_cast<std::size_t>(i - constants::MorseTableFirstIndex)] =
        static_cast<float>(
            MorseForceOverR(r, model.MorseForceFactor, model.MorseAlpha, model.MorseR0));
  }
}

bool CheckMorseTable(const PotentialModel& model, HostChannel& host) {
  // These limits also keep the walk below on the grid: 8 Å lies below the last point, at about
  // 8.097 Å.
  if (model.CutoffRadius > constants::MorseHighestCutoff ||
      model.SplineOuter < constants::MorseLowestSplineOuter) {
    host.ShowWarning(
        "Allowed Morse potential limits are: \r1 \x8F < R < 8 \x8F.\rChange potential cut-off in .RUN file.");
    return false;
  }
  // Starts one step early because the loop adds the step before comparing, so the first radius
  // compared is SplineOuter; the body runs once even when SplineOuter exceeds the cut-off.
  double x = model.SplineOuter - constants::MorseCheckStep;
  do {
    x = x + constants::MorseCheckStep;
    const double table = MorseTableLookup(model, x);
    const double exact =
        MorseForceOverR(x, model.MorseForceFactor, model.MorseAlpha, model.MorseR0);
    const double ratio = exact / table;
    // Written so that NaN fails too: entries beyond the float range interpolate to NaN.
    // A table that is exactly right needs no ratio (a zero well depth gives 0/0).
    const bool exactlyRight = exact == table && std::isfinite(table);
    if (!exactlyRight &&
        !(ratio <= constants::MorseRatioHigh && ratio >= constants::MorseRatioLow)) {
      host.ShowError("Morse precision error detected in look-up tables");
      return false;
    }
  } while (model.CutoffRadius - constants::MorseCheckEndMargin > x);
  return true;
}

}  // namespace zanth
