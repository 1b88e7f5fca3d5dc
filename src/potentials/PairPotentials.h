// Screened-Coulomb, Morse and splice pair forms. Every force routine returns F/r
// (N/m, positive when repulsive): the force on i from j is (r_i - r_j)·F/r.
#pragma once

#include <cstdint>

#include "engine/PotentialModel.h"
#include "potentials/Morse.h"
#include "potentials/ScreenedCoulomb.h"
#include "potentials/Splice.h"

namespace zanth {

// Unscaled screening length (m) of kind 0 (universal), 1 (Lindhard) or 2 (Firsov)
// for atomic numbers za, zb; 0 for any other kind.
//   0: 4.685e-11 / (Za^0.23 + Zb^0.23)
//   1: 4.685e-11 / (Za^(2/3) + Zb^(2/3))^(1/2)
//   2: 4.685e-11 / (Za^(1/2) + Zb^(1/2))^(2/3)
double ScreeningLength(int32_t kind, uint16_t za, uint16_t zb);
// False for a scaled screening length (m) that is not positive, or so short that its
// exponent factors overflow: it screens nothing, and the pair forces would be NaN.
bool IsUsableScreeningLength(double a);
// Beta01[k] = ScreenExponents[k] / a01, Beta11[k] = ScreenExponents[k] / a11 (1/m).
void PrepareExponentFactors(PotentialModel& model);

}  // namespace zanth
