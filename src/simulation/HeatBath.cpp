/*
 * Couples atoms to a heat bath through friction and random kicks, and measures the crystal
 * vibration that sets the friction. KnowEinsteinFrequency has to succeed first, as it stores the
 * frequency that callers hand to BathFriction; the resulting HeatBath then drives
 * ApplyLangevinStep. Target atoms are numbered 1 to n, and index 0 is the projectile.
 */
#include "simulation/HeatBath.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Constants.h"
#include "potentials/Analysis.h"

namespace zanth {

namespace c = constants;

// Friction keeps the share `keep` of each velocity, and the kick restores the variance lost, so
// kT/m is preserved whatever the length of dt. With Friction * dt = ln 2, keep is 0.5 and
// kickShare 0.75: 0.25 + 0.75 = 1. The result is the kinetic energy gained in J, negative when the
// bath takes energy out.
double ApplyLangevinStep(ParticleArrays& p, std::span<const int32_t> atoms, const HeatBath& bath,
                         double dt, const BathNoise& noise, uint64_t step) {
  const double keep = std::exp(-bath.Friction * dt);
  const double kickShare = 1 - keep * keep;
  double change = 0;
  for (const int32_t i : atoms) {
    const double m = p.Mass[i];
    const double kick = std::sqrt(kickShare * c::BoltzmannConstant * bath.Temperature / m);
    double* velocity[3] = {&p.VelX[i], &p.VelY[i], &p.VelZ[i]};
    for (int axis = 0; axis < 3; ++axis) {
      double& v = *velocity[axis];
      const double before = v;
      v = keep * v + kick * noise.Gaussian(step, i, axis);
      change += 0.5 * m * (v * v - before * before);
    }
  }
  return change;
}

namespace {

// The target atom nearest the centre of the target: the one most surrounded by crystal.
int32_t CentralAtom(const ParticleArrays& p, int32_t n) {
  double x = 0, y = 0, z = 0;
  for (int32_t i = 1; i <= n; ++i) x += p.PosX[i], y += p.PosY[i], z += p.PosZ[i];
  x /= n, y /= n, z /= n;
  int32_t central = 1;
  double nearest = std::numeric_limits<double>::infinity();
  for (int32_t i = 1; i <= n; ++i) {
    const double dx = p.PosX[i] - x, dy = p.PosY[i] - y, dz = p.PosZ[i] - z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    // The strict comparison leaves the lowest-numbered atom in a tie.
    if (d2 < nearest) nearest = d2, central = i;
  }
  return central;
}

}  // namespace

double MeasureEinsteinFrequency(SimulationState& state, int32_t n) {
  const int32_t atom = CentralAtom(state, n);
  const double h = c::EinsteinProbeDisplacement;
  // The crystal's own vibration: the projectile waits a metre away meanwhile.
  const double projectileZ = state.PosZ[0];
  state.PosZ[0] = projectileZ + 1;
  // Measured after the projectile has moved, so that all the energies compared share the same
  // surroundings.
  const double rest = PotentialEnergy(state);
  double curvature = 0;  // J/m², summed over the three axes
  for (std::vector<double>* axis : {&state.PosX, &state.PosY, &state.PosZ}) {
    double& x = (*axis)[atom];
    const double at = x;
    x = at + h;
    const double ahead = PotentialEnergy(state);
    x = at - h;
    const double behind = PotentialEnergy(state);
    // Restored from the saved value, as adding and subtracting h could leave a rounding error.
    x = at;
    // Second central difference: for an energy of k x²/2 along each axis the terms sum to 3k, and
    // dividing by 3m below gives k/m, the squared frequency.
    curvature += (ahead + behind - 2 * rest) / (h * h);
  }
  state.PosZ[0] = projectileZ;
  const double omegaSq = curvature / (3 * state.Mass[atom]);
  return omegaSq > 0 ? std::sqrt(omegaSq) : std::numeric_limits<double>::quiet_NaN();
}

bool NeedsHeatBath(const BoundaryOptions& options) {
  return options.DampedBorder || options.ThermalStart;
}

bool KnowEinsteinFrequency(SimulationState& state, int32_t n) {
  if (!NeedsHeatBath(state.Boundaries)) return true;
  const double omega = MeasureEinsteinFrequency(state, n);
  // Written as a negation so that the NaN returned for a curvature not above zero is caught too.
  if (!(omega > 0) || !std::isfinite(omega)) {
    // A lone atom, or atoms out of each other's reach: the border and the thermal start
    // have no vibration period to set their bath and their runs by.
    SendLog(state, ": ++++ Error ++++");
    SendLog(state, ": The target is no bound crystal: no vibration to set the heat bath by");
    state.Host.ShowError(
        "The target is no bound crystal - aborting.\rThe damped border and the thermal start "
        "need a crystal that vibrates.");
    return false;
  }
  state.EinsteinFrequency = omega;
  return true;
}

double BathFriction(double einsteinFrequency) {
  return c::BathFrictionPerDebyeFrequency * std::sqrt(c::DebyePerEinsteinFrequencySq) *
         einsteinFrequency;
}

// Solves 2K = 3nkT, counting three degrees of freedom per atom without subtracting any common
// drift; n must be above zero.
double KineticTemperature(const ParticleArrays& p, int32_t n) {
  double twiceKinetic = 0;
  for (int32_t i = 1; i <= n; ++i) {
    twiceKinetic +=
        p.Mass[i] * (p.VelX[i] * p.VelX[i] + p.VelY[i] * p.VelY[i] + p.VelZ[i] * p.VelZ[i]);
  }
  return twiceKinetic / (3.0 * n * c::BoltzmannConstant);
}

}  // namespace zanth
