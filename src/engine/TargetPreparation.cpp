#include "engine/TargetPreparation.h"

#include <cmath>

#include "engine/Constants.h"

namespace zanth {

namespace c = constants;

void PlaceProjectile(SimulationState& state) {
  state.AtomType[0] = static_cast<uint16_t>(state.ProjectileZ);
  state.Mass[0] = state.ProjectileMass * c::KilogramsPerAmu;

  const double x1 = state.PosX[1] * c::MetresPerAngstrom;
  const double y1 = state.PosY[1] * c::MetresPerAngstrom;
  const double z1 = state.PosZ[1] * c::MetresPerAngstrom;
  const double h = c::ProjectileStartHeight;
  // Lateral distance covered while descending h along the line of flight.
  const double lateral = h * std::cos(state.IncidenceTheta) / std::sin(state.IncidenceTheta);

  state.PosX[0] =
      lateral * std::cos(state.IncidencePhi) + x1 + c::MetresPerAngstrom * state.ImpactX;
  state.PosY[0] =
      lateral * std::sin(state.IncidencePhi) + y1 + c::MetresPerAngstrom * state.ImpactY;
  state.PosZ[0] = z1 + h;
}

double GaussianDeviate(UniformRandom& random, double variance) {
  const double sigma = std::sqrt(variance);
  const double sign = random.Next() < c::GaussianSignThreshold ? 1.0 : -1.0;
  const double w = 1.0 - random.Next();
  double u3 = random.Next();
  // Once in 2^32 draws the sequence passes through 0; its logarithm would make the
  // displacement infinite (or NaN for a zero variance), so the smallest step stands in.
  if (u3 == 0.0) u3 = c::SmallestUniformStep;
  const double rho = std::sqrt(-2.0 * std::log(u3));
  return std::cos(c::GaussianTwoPi * w) * sigma * sign * rho;
}

void ApplyThermalDisplacement(SimulationState& state, int32_t a, double atom1Z) {
  if (a == 1 && state.Program.VerboseMode) SendLog(state, ": Getting thermal displacements...");

  UniformRandom& random = state.Program.Random;
  // Atom 1 always lies in the surface layer: for a = 1, atom1Z is its own z.
  const bool surface = state.PosZ[a] >= atom1Z - c::SurfaceLayerThickness;
  if (surface) {
    state.PosX[a] += GaussianDeviate(random, state.MsdSurfaceParallel);
    state.PosY[a] += GaussianDeviate(random, state.MsdSurfaceParallel);
    state.PosZ[a] += GaussianDeviate(random, state.MsdSurfaceNormal);
  } else {
    state.PosX[a] += GaussianDeviate(random, state.MsdBulk);
    state.PosY[a] += GaussianDeviate(random, state.MsdBulk);
    state.PosZ[a] += GaussianDeviate(random, state.MsdBulk);
  }
}

void LaunchProjectile(SimulationState& state, int32_t n, double energy) {
  const double v = std::sqrt(c::TwiceJoulesPerKeV * energy / state.Mass[0]);
  const double theta = state.IncidenceTheta;
  const double phi = state.IncidencePhi;
  state.VelX[0] = -std::cos(theta) * std::cos(phi) * v;
  state.VelY[0] = -std::cos(theta) * std::sin(phi) * v;
  state.VelZ[0] = -std::sin(theta) * v;
  for (int32_t i = 1; i <= n; ++i) {
    state.VelX[i] = 0;
    state.VelY[i] = 0;
    state.VelZ[i] = 0;
  }
}

}  // namespace zanth
