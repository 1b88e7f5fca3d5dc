#include "simulation/ThermalStart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "engine/PartnerSearch.h"
#include "potentials/ForceStep.h"
#include "simulation/BathNoise.h"
#include "simulation/HeatBath.h"
#include "simulation/TargetSetUp.h"

namespace zanth {

namespace c = constants;

namespace {

// The projectile waits this many search radii above the highest atom while the thermal
// crystal runs: no row ever reaches it.
constexpr double ParkingRadii = 4;

void Store(const ParticleArrays& p, int32_t n, std::vector<double>& x, std::vector<double>& y,
           std::vector<double>& z, std::vector<double>& vx, std::vector<double>& vy,
           std::vector<double>& vz) {
  std::copy_n(p.PosX.begin() + 1, n, x.begin());
  std::copy_n(p.PosY.begin() + 1, n, y.begin());
  std::copy_n(p.PosZ.begin() + 1, n, z.begin());
  std::copy_n(p.VelX.begin() + 1, n, vx.begin());
  std::copy_n(p.VelY.begin() + 1, n, vy.begin());
  std::copy_n(p.VelZ.begin() + 1, n, vz.begin());
}

void Load(ParticleArrays& p, int32_t n, const std::vector<double>& x, const std::vector<double>& y,
          const std::vector<double>& z, const std::vector<double>& vx,
          const std::vector<double>& vy, const std::vector<double>& vz) {
  std::copy_n(x.begin(), n, p.PosX.begin() + 1);
  std::copy_n(y.begin(), n, p.PosY.begin() + 1);
  std::copy_n(z.begin(), n, p.PosZ.begin() + 1);
  std::copy_n(vx.begin(), n, p.VelX.begin() + 1);
  std::copy_n(vy.begin(), n, p.VelY.begin() + 1);
  std::copy_n(vz.begin(), n, p.VelZ.begin() + 1);
}

// Steps of the given number of Einstein periods.
int64_t StepsOf(double periods) {
  return static_cast<int64_t>(std::llround(periods * c::ThermalStepsPerPeriod));
}

}  // namespace

void ThermalStart::GiveMaxwellBoltzmannVelocities(SimulationState& s, int32_t n) const {
  const BathNoise noise(BathPurpose::ThermalVelocities, 0);
  double px = 0, py = 0, pz = 0, mass = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double spread = std::sqrt(c::BoltzmannConstant * temperature_ / s.Mass[i]);
    s.VelX[i] = spread * noise.Gaussian(0, i, 0);
    s.VelY[i] = spread * noise.Gaussian(0, i, 1);
    s.VelZ[i] = spread * noise.Gaussian(0, i, 2);
    px += s.Mass[i] * s.VelX[i], py += s.Mass[i] * s.VelY[i], pz += s.Mass[i] * s.VelZ[i];
    mass += s.Mass[i];
  }
  // No drift of the whole crystal, and exactly T.
  for (int32_t i = 1; i <= n; ++i) {
    s.VelX[i] -= px / mass, s.VelY[i] -= py / mass, s.VelZ[i] -= pz / mass;
  }
  const double scale = std::sqrt(temperature_ / KineticTemperature(s, n));
  for (int32_t i = 1; i <= n; ++i) s.VelX[i] *= scale, s.VelY[i] *= scale, s.VelZ[i] *= scale;
}

bool ThermalStart::Run(SimulationState& s, int32_t n, int64_t steps, double dt, uint64_t interval) {
  const double skin = c::ThermalSkinPerCutoff * s.Model.CutoffRadius;
  s.SearchRadius = s.Model.CutoffRadius + skin;
  s.SearchRadiusSq = s.SearchRadius * s.SearchRadius;
  const double rebuildAtSq = 0.25 * skin * skin;
  const HeatBath bath{temperature_, BathFriction(s.EinsteinFrequency)};
  const BathNoise noise(BathPurpose::ThermalBath, interval);
  auto rebuild = [&] {
    if (BuildPartnerLists(s, n).Overflowed) return false;
    std::copy_n(s.PosX.begin() + 1, n, builtX_.begin());
    std::copy_n(s.PosY.begin() + 1, n, builtY_.begin());
    std::copy_n(s.PosZ.begin() + 1, n, builtZ_.begin());
    return true;
  };
  bool rowsFit = rebuild();
  for (int64_t step = 0; rowsFit && step < steps; ++step) {
    ForceStep(s, s.Model, n, dt);
    ApplyLangevinStep(s, atoms_, bath, dt, noise, static_cast<uint64_t>(step));
    double moved = 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double dx = s.PosX[i] - builtX_[i - 1], dy = s.PosY[i] - builtY_[i - 1],
                   dz = s.PosZ[i] - builtZ_[i - 1];
      moved = std::max(moved, dx * dx + dy * dy + dz * dz);
    }
    if (moved > rebuildAtSq) rowsFit = rebuild();
  }
  if (!rowsFit) {
    SendLog(s, ": ++++ Error ++++");
    SendLog(s, ": Too many partners required in the thermal crystal: aborting.");
    s.Host.ShowError(
        "Too many collision partners in the thermal crystal - aborting.\r"
        "Increase 'No. of partners' parameter in .RUN file.");
  }
  return rowsFit;
}

bool ThermalStart::Prepare(SimulationState& s, int32_t n) {
  s.ThermalStartSteps = 0;
  if (!s.Boundaries.ThermalStart) return true;
  const double period = 2 * std::numbers::pi / s.EinsteinFrequency;
  const double dt = period / c::ThermalStepsPerPeriod;

  // The projectile, placed and launched, waits out of reach.
  const double placed[6] = {s.PosX[0], s.PosY[0], s.PosZ[0], s.VelX[0], s.VelY[0], s.VelZ[0]};
  const double highest = *std::max_element(s.PosZ.begin() + 1, s.PosZ.begin() + n + 1);
  s.PosZ[0] = highest + ParkingRadii * (1 + c::ThermalSkinPerCutoff) * s.Model.CutoffRadius;
  s.VelX[0] = s.VelY[0] = s.VelZ[0] = 0;

  int64_t steps;
  if (!equilibrated_) {
    temperature_ = s.Boundaries.ThermalTemperature;
    const auto count = static_cast<std::size_t>(n);
    for (std::vector<double>* a : {&x_, &y_, &z_, &vx_, &vy_, &vz_, &builtX_, &builtY_, &builtZ_})
      a->assign(count, 0.0);
    atoms_.resize(count);
    std::iota(atoms_.begin(), atoms_.end(), 1);
    GiveMaxwellBoltzmannVelocities(s, n);
    steps = StepsOf(c::EquilibrationPeriods);
  } else {
    Load(s, n, x_, y_, z_, vx_, vy_, vz_);
    steps = StepsOf(c::DecorrelationPeriods);
  }
  if (!Run(s, n, steps, dt, intervals_++)) return false;
  Store(s, n, x_, y_, z_, vx_, vy_, vz_);
  if (!equilibrated_) {
    const auto fs = [&](int64_t k) {
      return FormatFixed(static_cast<double>(k) * dt * c::FemtosecondsPerSecond, 1);
    };
    SendLog(s, ": Thermal start at " + FormatFixed(temperature_, 2) +
                   " K: " + FormatInteger(static_cast<int32_t>(steps)) + " steps (" + fs(steps) +
                   " fs) to equilibrate, " +
                   FormatInteger(static_cast<int32_t>(StepsOf(c::DecorrelationPeriods))) + " (" +
                   fs(StepsOf(c::DecorrelationPeriods)) + " fs) between impacts");
    equilibrated_ = true;
  }
  s.ThermalStartSteps = steps;

  s.PosX[0] = placed[0], s.PosY[0] = placed[1], s.PosZ[0] = placed[2];
  s.VelX[0] = placed[3], s.VelY[0] = placed[4], s.VelZ[0] = placed[5];
  ComputeTargetBox(s);
  return true;
}

}  // namespace zanth
