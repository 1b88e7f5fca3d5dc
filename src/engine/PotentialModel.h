// The potential parameters of one simulation. Filled by the model and run readers,
// completed by the model set-up (SetUpMorse, PrepareExponentFactors).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Interaction.h"

namespace zanth {

// The two kinds of pair the model tells apart: the projectile with a target atom, and
// two target atoms.
enum class PairClass { ProjectileTarget, TargetTarget };

struct PotentialModel {
  int32_t ScreenKind01 =
      0;  // projectile-target screening: 0 universal, 1 Lindhard/Moliere, 2 Firsov/Moliere
  int32_t ScreenKind11 = 0;            // target-target screening, same codes
  double a01 = 0;                      // m, projectile-target screening length (scaled)
  double a11 = 0;                      // m, target-target screening length (scaled)
  std::array<double, 7> Beta01{};      // 1/m, ScreenExponents[k] / a01
  std::array<double, 7> Beta11{};      // 1/m, ScreenExponents[k] / a11
  int32_t MorseOption = 0;             // 0 Morse spliced onto target-target pairs, 1 no Morse
  double MorseDepth = 0;               // J, well depth D
  double MorseAlpha = 0;               // 1/m, steepness
  double MorseR0 = 0;                  // m, equilibrium distance
  double MorseForceFactor = 0;         // N, 2·D·alpha (0 with the Morse option off)
  double SplineInner = 0;              // m, r1
  double SplineOuter = 0;              // m, r2
  std::array<double, 4> SplineCoef{};  // A0 (J), A1 (J/m), A2 (J/m²), A3 (J/m³)
  double CutoffRadius = 0;  // m, from the run file; also the base of the partner search radius
  double MinimumForce = 0;  // N, pairs below it keep their start-of-step force in the second pass
  bool ExactPredictor = false;  // every pair re-evaluated in the second pass, MinimumForce unused
  std::vector<float> MorseTable;  // 7013 values of Morse F/r (N/m); empty means no table
  // The interaction of a many-body potential chosen by the model file; none: the pair forms.
  std::shared_ptr<Interaction> ManyBody;
};

}  // namespace zanth
