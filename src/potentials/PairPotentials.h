// Screened-Coulomb, Morse and splice pair forms. Every force routine returns F/r
// (N/m, positive when repulsive): the force on i from j is (r_i - r_j)·F/r.
#pragma once

#include <cstdint>

#include "potentials/PotentialModel.h"

namespace zanth {

// Unscaled screening length (m) of kind 0 (universal), 1 (Lindhard) or 2 (Firsov).
double ScreeningLength(int32_t kind, uint16_t za, uint16_t zb);
// Beta01[k] = ScreenExponents[k] / a01, Beta11[k] = ScreenExponents[k] / a11.
void PrepareExponentFactors(PotentialModel& model);

}  // namespace zanth
