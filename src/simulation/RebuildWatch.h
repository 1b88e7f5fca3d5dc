// The watch over the partner rows between rebuilds. A rebuild's rows hold every pair
// within its search radius, so they still hold every pair within the cut-off as long as
// no two atoms have closed in by more than the skin (search radius - cut-off): certainly
// while no atom has moved more than half the skin since. A rebuild that comes after the
// rows were used past that point is late: they may have missed a pair.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimulationState.h"

namespace zanth {

class RebuildWatch {
 public:
  // Room for particles 0..n; the positions of the state (m) as the rows' first ones,
  // with the skin of its search radius.
  RebuildWatch(const SimulationState& state, int32_t n);

  // Before a step that would keep the rows, at the state's positions: true when some
  // particle has moved past half the skin and the run rebuilds on displacement, if it
  // `mayRebuild` (the rows are due); otherwise the step's use of the rows marks them
  // late in that case.
  bool RowsDue(const SimulationState& state, bool mayRebuild);

  // The rows were rebuilt at the state's positions and search radius: counts the
  // previous rows when they were late and starts watching the new ones.
  void Rebuilt(const SimulationState& state);

  // Late rebuilds so far, with rows that are late now and whose rebuild never came
  // counted as one more, since they may have missed a pair too.
  int32_t LateRebuilds() const { return late_ + (rowsLate_ ? 1 : 0); }

  // Whether some particle has moved more than half the skin since the last rebuild,
  // by its own movement (unwrapped positions), over particles 0..n.
  bool MovedPastHalfSkin(const SimulationState& state) const;

 private:
  void Start(const SimulationState& state);

  int32_t n_;
  std::vector<double> x_, y_, z_;  // m, the positions at the last rebuild
  double halfSkinSq_ = 0;          // m², (skin/2)²; -1 for a negative skin
  bool rowsLate_ = false;
  int32_t late_ = 0;
};

}  // namespace zanth
