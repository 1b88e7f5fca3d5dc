/*
 * Swaps the target's start state for one taken from a bath-held run of the crystal itself. Prepare
 * sets the projectile aside, draws velocities for atoms 1..n, lets Equilibrate run force and bath
 * steps, then puts the projectile back and recomputes the box. The result stays in the particle
 * arrays of the state. The search radius and partner rows left behind belong to the thermal run;
 * FollowTrajectory sets its own radius before the impact.
 */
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
#include "simulation/RebuildWatch.h"
#include "simulation/TargetSetUp.h"

namespace zanth {

namespace c = constants;

namespace {

// The projectile waits this many search radii above the highest atom while the thermal
// crystal runs: no row ever reaches it.
constexpr double ParkingRadii = 4;

// Maxwell–Boltzmann velocities at temperature (K) for atoms 1..n, without drift of the
// whole crystal and rescaled to exactly that temperature.
void GiveMaxwellBoltzmannVelocities(ParticleArrays& p, int32_t n, double temperature,
                                    const BathNoise& noise) {
  double px = 0, py = 0, pz = 0, mass = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double spread = std::sqrt(c::BoltzmannConstant * temperature / p.Mass[i]);
    p.VelX[i] = spread * noise.Gaussian(0, i, 0);
    p.VelY[i] = spread * noise.Gaussian(0, i, 1);
    p.VelZ[i] = spread * noise.Gaussian(0, i, 2);
    px += p.Mass[i] * p.VelX[i], py += p.Mass[i] * p.VelY[i], pz += p.Mass[i] * p.VelZ[i];
    mass += p.Mass[i];
  }
  // Subtracting the centre-of-mass velocity needs the finished sums, hence a second loop; the
  // total momentum is then zero.
  for (int32_t i = 1; i <= n; ++i) {
    p.VelX[i] -= px / mass, p.VelY[i] -= py / mass, p.VelZ[i] -= pz / mass;
  }
  // Kinetic energy goes with the square of speed, hence the root: 330 K measured for 300 K wanted
  // gives a factor of about 0.953. It comes after the drift removal, which itself takes energy
  // out, and a common factor keeps the momentum at zero.
  const double scale = std::sqrt(temperature / KineticTemperature(p, n));
  for (int32_t i = 1; i <= n; ++i) p.VelX[i] *= scale, p.VelY[i] *= scale, p.VelZ[i] *= scale;
}

}  // namespace

bool ThermalStart::Equilibrate(SimulationState& s, int32_t n, int64_t steps, double dt) const {
  s.SearchRadius = s.Model.CutoffRadius * (1 + c::ThermalSkinPerCutoff);
  s.SearchRadiusSq = s.SearchRadius * s.SearchRadius;
  const HeatBath bath{s.Boundaries.ThermalTemperature, BathFriction(s.EinsteinFrequency)};
  const BathNoise noise(BathPurpose::ThermalBath, s.Trajectory);
  if (BuildPartnerLists(s, n).Overflowed) return false;
  RebuildWatch rows(s, n);
  for (int64_t step = 0; step < steps; ++step) {
    ForceStep(s, s.Model, n, dt);
    ApplyLangevinStep(s, atoms_, bath, dt, noise, static_cast<uint64_t>(step));
    // Checked after the atoms have moved, so the next force step works on fresh rows. Two atoms
    // approaching by half a skin each can just close the margin added to the cut-off.
    if (rows.MovedPastHalfSkin(s)) {
      if (BuildPartnerLists(s, n).Overflowed) return false;
      rows.Rebuilt(s);
    }
  }
  return true;
}

bool ThermalStart::Prepare(SimulationState& s, int32_t n) {
  // Cleared first, so that a trajectory without a thermal start reports 0 steps.
  s.ThermalStartSteps = 0;
  if (!s.Boundaries.ThermalStart) return true;
  const double dt = 2 * std::numbers::pi / s.EinsteinFrequency / c::ThermalStepsPerPeriod;
  const auto steps =
      static_cast<int64_t>(std::llround(c::EquilibrationPeriods * c::ThermalStepsPerPeriod));
  if (atoms_.size() != static_cast<std::size_t>(n)) {
    atoms_.resize(static_cast<std::size_t>(n));
    std::iota(atoms_.begin(), atoms_.end(), 1);
  }

  // The projectile, placed and launched, waits out of reach.
  const double placed[6] = {s.PosX[0], s.PosY[0], s.PosZ[0], s.VelX[0], s.VelY[0], s.VelZ[0]};
  const double highest = *std::max_element(s.PosZ.begin() + 1, s.PosZ.begin() + n + 1);
  s.PosZ[0] = highest + ParkingRadii * (1 + c::ThermalSkinPerCutoff) * s.Model.CutoffRadius;
  // At rest and beyond the reach of every atom, the projectile stays parked.
  s.VelX[0] = s.VelY[0] = s.VelZ[0] = 0;

  GiveMaxwellBoltzmannVelocities(s, n, s.Boundaries.ThermalTemperature,
                                 BathNoise(BathPurpose::ThermalVelocities, s.Trajectory));
  if (!Equilibrate(s, n, steps, dt)) {
    SendLog(s, ": ++++ Error ++++");
    SendLog(s, ": Too many partners required in the thermal crystal: aborting.");
    s.Host.ShowError(
        "Too many collision partners in the thermal crystal - aborting.\r"
        "Increase 'No. of partners' parameter in .RUN file.");
    return false;
  }
  if (!told_) {
    SendLog(s, ": Thermal start at " + FormatFixed(s.Boundaries.ThermalTemperature, 2) +
                   " K: " + FormatInteger(static_cast<int32_t>(steps)) + " steps (" +
                   FormatFixed(static_cast<double>(steps) * dt * c::FemtosecondsPerSecond, 1) +
                   " fs) of equilibration before each impact");
    told_ = true;
  }
  s.ThermalStartSteps = steps;

  s.PosX[0] = placed[0], s.PosY[0] = placed[1], s.PosZ[0] = placed[2];
  s.VelX[0] = placed[3], s.VelY[0] = placed[4], s.VelZ[0] = placed[5];
  // The box includes the projectile's start, so it must follow the restoring; the parked height
  // would stretch it.
  ComputeTargetBox(s);
  return true;
}

}  // namespace zanth
