// Projectile placement and launch, and the random thermal displacement of the target.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"
#include "engine/UniformRandom.h"

namespace zanth {

// Particle 0's type, mass (kg, from ProjectileMass in amu) and start position (m),
// 3 Å above atom 1 on the line of flight through the impact point (ImpactX/Y in Å).
// Atom 1 must still be in Å as read; IncidenceTheta and IncidencePhi in rad.
void PlaceProjectile(SimulationState& state);

// Normal deviate of mean 0 and the given variance (any unit squared; the result is in
// that unit): three uniform draws, in order.
double GaussianDeviate(UniformRandom& random, double variance);

// Displaces atom a (position still in Å) by the mean-square displacements (Å²) of the
// surface layer or the bulk. atom1Z is atom 1's z in Å: for a = 1 its own z as read,
// for a > 1 already displaced.
void ApplyThermalDisplacement(SimulationState& state, int32_t a, double atom1Z);

// Velocities (m/s): the projectile along the incidence direction at the speed of
// energy (keV) for Mass[0] (kg); target atoms 1..n at rest.
void LaunchProjectile(SimulationState& state, int32_t n, double energy);

}  // namespace zanth
