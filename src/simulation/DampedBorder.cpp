#include "simulation/DampedBorder.h"

#include <algorithm>

#include "engine/Constants.h"
#include "engine/EscapeRule.h"

namespace zanth {

void DampedBorder::Start(SimulationState& state, int32_t n) {
  const BoundaryOptions& options = state.Boundaries;
  active_ = options.DampedBorder;
  if (!active_) return;
  bath_ = {options.BorderTemperature, BathFriction(state.EinsteinFrequency)};
  noise_ = BathNoise(BathPurpose::Border, state.Trajectory);
  kineticChange_ = 0;

  // The extremes of the target atoms 1..n along one axis.
  auto extremes = [n](const std::vector<double>& a) {
    return std::minmax_element(a.begin() + 1, a.begin() + n + 1);
  };
  const auto [xMin, xMax] = extremes(state.PosX);
  const auto [yMin, yMax] = extremes(state.PosY);
  const double zMin = *extremes(state.PosZ).first;
  const double w = options.BorderWidth;
  const bool openSides = !state.Period.Periodic();

  // Layers counted from the top; the lowest FixedLayers of them stay where they are.
  const std::vector<int32_t> layers = InitialLayers(state.PosZ);
  const int32_t lowest = *std::max_element(layers.begin(), layers.end());

  bathAtoms_.clear();
  fixedAtoms_.clear();
  for (int32_t i = 1; i <= n; ++i) {
    if (options.FixedLayers > 0 && layers[i] > lowest - options.FixedLayers) {
      fixedAtoms_.push_back(i);
      continue;
    }
    const double x = state.PosX[i], y = state.PosY[i];
    const bool nearSide =
        openSides && (x < *xMin + w || x > *xMax - w || y < *yMin + w || y > *yMax - w);
    if (state.PosZ[i] < zMin + w || nearSide) bathAtoms_.push_back(i);
  }
  fixedX_.clear(), fixedY_.clear(), fixedZ_.clear();
  for (const int32_t i : fixedAtoms_) {
    fixedX_.push_back(state.PosX[i]);
    fixedY_.push_back(state.PosY[i]);
    fixedZ_.push_back(state.PosZ[i]);
    state.VelX[i] = state.VelY[i] = state.VelZ[i] = 0;
  }
}

void DampedBorder::Apply(ParticleArrays& p, double dt, uint64_t step) {
  if (!active_) return;
  kineticChange_ += ApplyLangevinStep(p, bathAtoms_, bath_, dt, noise_, step);
  // A rigid wall does no work: the small move the step gave a fixed atom and the
  // kinetic energy it gained with it cancel, so putting it back takes out nothing.
  for (std::size_t k = 0; k < fixedAtoms_.size(); ++k) {
    const int32_t i = fixedAtoms_[k];
    p.PosX[i] = fixedX_[k], p.PosY[i] = fixedY_[k], p.PosZ[i] = fixedZ_[k];
    p.VelX[i] = p.VelY[i] = p.VelZ[i] = 0;
  }
}

double DampedBorder::EnergyTaken() const { return -kineticChange_ * constants::EVPerJoule; }

}  // namespace zanth
