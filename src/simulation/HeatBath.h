// The heat bath shared by the damped border and the thermal start: Langevin dynamics
// applied to the velocities after each corrector, with the friction taken from the
// crystal's own vibration.
#pragma once

#include <cstdint>
#include <span>

#include "engine/SimulationState.h"
#include "simulation/BathNoise.h"

namespace zanth {

struct HeatBath {
  double Temperature = 0;  // K
  double Friction = 0;     // γ, 1/s
};

// The exact Ornstein–Uhlenbeck step of the Langevin equation over dt (s) for each atom
// listed, v ← c·v + √((1 − c²)·kT/m)·ξ with c = e^(−γ·dt): the friction and the kicks
// together sample the canonical ensemble at any step length. The kicks are
// noise.Gaussian(step, atom, axis). Returns the change of the atoms' kinetic energy (J).
double ApplyLangevinStep(ParticleArrays& particles, std::span<const int32_t> atoms,
                         const HeatBath& bath, double dt, const BathNoise& noise, uint64_t step);

// The Einstein frequency of the crystal (rad/s): the curvature of the potential energy
// at the target atom nearest the centre of atoms 1..n, displaced along x, y and z in
// turn, over its mass; the projectile takes no part. Every particle is put back where it
// was, to the bit. NaN when the curvature is not positive (no bound crystal around it).
double MeasureEinsteinFrequency(SimulationState& state, int32_t n);

// Whether the run's options hold a heat bath (the damped border, the thermal start).
bool NeedsHeatBath(const BoundaryOptions& options);

// Before each trajectory, once its target is set up: the state's Einstein frequency,
// measured on the trajectory's own lattice when the options need a heat bath, so that
// a trajectory's bath does not depend on the trajectories before it (a campaign's slice
// runs those of the serial run). False, with a log line and an error box, when the
// target has none.
bool KnowEinsteinFrequency(SimulationState& state, int32_t n);

// The bath friction γ (1/s) of the crystal of Einstein frequency omega (rad/s).
double BathFriction(double einsteinFrequency);

// The kinetic temperature of target atoms 1..n (K): 2·KE / (3·n·k).
double KineticTemperature(const ParticleArrays& particles, int32_t n);

}  // namespace zanth
