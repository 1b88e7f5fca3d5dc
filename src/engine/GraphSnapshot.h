// What the graph window reads at notification 0x403: the engine's live position
// arrays (m), the highest particle index and the trajectory's elapsed time.
#pragma once

#include <cstdint>

namespace zanth {

struct GraphSnapshot {
  const double* PosX = nullptr;
  const double* PosY = nullptr;
  const double* PosZ = nullptr;
  int32_t AtomCount = 0;    // n: particles 0..n are valid
  float ElapsedTime = 0.f;  // s, single precision as the label shows it
};

}  // namespace zanth
