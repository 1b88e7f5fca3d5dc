/*
 * Each particle's squared displacement is measured from a copy of the positions taken at
 * construction and again by Rebuilt. RowsDue compares against that copy between rebuilds and
 * latches rowsLate_, which Rebuilt turns into a count.
 */
#include "simulation/RebuildWatch.h"

#include <algorithm>

namespace zanth {

RebuildWatch::RebuildWatch(const SimulationState& state, int32_t n)
    : n_(n),
      x_(static_cast<std::size_t>(n) + 1),
      y_(static_cast<std::size_t>(n) + 1),
      z_(static_cast<std::size_t>(n) + 1) {
  Start(state);
}

void RebuildWatch::Start(const SimulationState& state) {
  std::copy_n(state.PosX.begin(), n_ + 1, x_.begin());
  std::copy_n(state.PosY.begin(), n_ + 1, y_.begin());
  std::copy_n(state.PosZ.begin(), n_ + 1, z_.begin());
  // Rows searched within less than the cut-off miss pairs before anything moves.
  const double skin = state.SearchRadius - state.Model.CutoffRadius;
  // Squared distances are never below 0, so -1 makes the test true even when nothing has moved. A
  // skin of 2 gives 1: a move beyond 1.
  halfSkinSq_ = skin < 0 ? -1 : 0.25 * skin * skin;
  rowsLate_ = false;
}

bool RebuildWatch::MovedPastHalfSkin(const SimulationState& state) const {
  const double* px = state.PosX.data();
  const double* py = state.PosY.data();
  const double* pz = state.PosZ.data();
  double farthestSq = 0;
  for (int32_t i = 0; i <= n_; ++i) {
    const double dx = px[i] - x_[i], dy = py[i] - y_[i], dz = pz[i] - z_[i];
    farthestSq = std::max(farthestSq, dx * dx + dy * dy + dz * dz);
  }
  return farthestSq > halfSkinSq_;
}

bool RebuildWatch::RowsDue(const SimulationState& state, bool mayRebuild) {
  // Late rows stay late until Rebuilt, so the scan is skipped.
  if (rowsLate_ || !MovedPastHalfSkin(state)) return false;
  if (state.Boundaries.RebuildOnDisplacement && mayRebuild) return true;
  rowsLate_ = true;
  return false;
}

void RebuildWatch::Rebuilt(const SimulationState& state) {
  // Must precede Start, which clears the flag.
  if (rowsLate_) ++late_;
  Start(state);
}

}  // namespace zanth
