// What the graph window reads at notification 0x403: the engine's live position
// arrays (m), the highest particle index, the trajectory's elapsed time and the lateral
// period of periodic sides, into whose cell the window wraps the positions it draws.
#pragma once

#include <cstdint>

#include "engine/BoundaryOptions.h"

namespace zanth {

struct GraphSnapshot {
  const double* PosX = nullptr;
  const double* PosY = nullptr;
  const double* PosZ = nullptr;
  int32_t AtomCount = 0;    // n: particles 0..n are valid
  float ElapsedTime = 0.f;  // s, single precision as the label shows it
  LateralPeriod Period;     // none on open sides
};

}  // namespace zanth
