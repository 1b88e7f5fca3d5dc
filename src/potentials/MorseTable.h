// The Morse force table: F/r of the Morse form (N/m) in single precision at grid point
// i = 988..8000, r_i = i × 1.012145748987854250990825e-13 m (1 Å to about 8.097 Å),
// element i − 988. The force step interpolates it instead of evaluating exponentials.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Constants.h"
#include "engine/HostChannel.h"
#include "engine/PotentialModel.h"

namespace zanth {

// Refills the 7013 entries of model.MorseTable (which must exist) from MorseForceFactor,
// MorseAlpha and MorseR0.
void FillMorseTable(PotentialModel& model);

// Linear interpolation of the table at r (m), N/m. Valid for 1 Å ≤ r < 8000 grid steps;
// outside the grid the end interval is extrapolated, so the table is never read past
// either end (NaN stays NaN).
// `table` holds the 7013 entries.
inline double MorseTableLookup(const float* table, double r) {
  const double t = r * constants::MorseGridPerMetre;
  double cell = t;
  if (!(cell >= constants::MorseTableFirstIndex)) cell = constants::MorseTableFirstIndex;
  if (cell >= constants::MorseTableLastIndex) cell = constants::MorseTableLastIndex - 1;
  const int32_t i = static_cast<int32_t>(cell);
  const double f = t - i;
  const float* entry = table + (i - constants::MorseTableFirstIndex);
  return double(entry[0]) + f * (double(entry[1]) - double(entry[0]));
}
inline double MorseTableLookup(const PotentialModel& model, double r) {
  return MorseTableLookup(model.MorseTable.data(), r);
}

// Compares the interpolated table with the exact Morse F/r every 1e-11 m from SplineOuter
// up to CutoffRadius. Shows the limits warning (cut-off above 8 Å or SplineOuter below 1 Å)
// or the precision error (ratio exact/table outside 0.9999..1.0001) and returns false.
bool CheckMorseTable(const PotentialModel& model, HostChannel& host);

}  // namespace zanth
