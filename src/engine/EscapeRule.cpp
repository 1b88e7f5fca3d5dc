/*
 * Works out the heights beyond which a particle counts as gone, notes when each particle first
 * passes them, and sorts the initial lattice into layers. The limits are computed once from the
 * starting heights and handed to the watch, whose Start must come before Observe because it sizes
 * the arrays.
 */
#include "engine/EscapeRule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/Constants.h"

namespace zanth {

EscapeLimits FindEscapeLimits(const std::vector<double>& initialZ, double height) {
  EscapeLimits limits;
  // Without a target atom the range below would be empty and its ends could not be dereferenced;
  // the limits stay 0.
  if (initialZ.size() < 2) return limits;
  const auto [lowest, highest] = std::minmax_element(initialZ.begin() + 1, initialZ.end());
  limits.Top = *highest;
  limits.Bottom = *lowest;
  limits.Above = limits.Top + height;
  limits.Below = limits.Bottom - height;
  return limits;
}

double EscapeHeight(const SimulationState& state) {
  return state.Program.EscapeHeight.value_or(state.Model.CutoffRadius);
}

void EscapeWatch::Start(const EscapeLimits& limits, int32_t n) {
  limits_ = limits;
  // NaN marks "not yet", as 0 s would be a valid time.
  const double never = std::numeric_limits<double>::quiet_NaN();
  surface_.assign(static_cast<std::size_t>(n) + 1, never);
  bottom_.assign(static_cast<std::size_t>(n) + 1, never);
}

void EscapeWatch::Observe(const SimulationState& state, double time) {
  const std::size_t particles = surface_.size();
  for (std::size_t i = 0; i < particles; ++i) {
    const double z = state.PosZ[i];
    const double vz = state.VelZ[i];
    // The NaN test keeps the first crossing when a particle returns and leaves again.
    if (LeftThroughSurface(limits_, z, vz) && std::isnan(surface_[i])) surface_[i] = time;
    if (LeftThroughBottom(limits_, z, vz) && std::isnan(bottom_[i])) bottom_[i] = time;
  }
}

std::vector<int32_t> InitialLayers(const std::vector<double>& initialZ) {
  std::vector<int32_t> layers(initialZ.size(), 0);
  if (initialZ.size() < 2) return layers;
  std::vector<std::size_t> order(initialZ.size() - 1);
  std::iota(order.begin(), order.end(), std::size_t{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return initialZ[a] > initialZ[b]; });
  int32_t layer = 1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // Neighbours are compared, not the layer's top: heights 0, -0.3 and -0.6 Å share layer 1, and
    // -1.9 Å starts layer 2.
    if (k > 0 && initialZ[order[k - 1]] - initialZ[order[k]] > constants::LayerGap) ++layer;
    layers[order[k]] = layer;
  }
  return layers;
}

}  // namespace zanth
