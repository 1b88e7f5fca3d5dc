// Projectile placement and launch, and the random thermal displacement of the target.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"
#include "engine/UniformRandom.h"

namespace zanth {

// Particle 0's type, mass (kg) and start position, 3 Å above atom 1 on the line of
// flight through the impact point. Atom 1 must still be in Å as read.
void PlaceProjectile(SimulationState& state);

// Normal deviate of mean 0 and the given variance: three uniform draws, in order.
double GaussianDeviate(UniformRandom& random, double variance);

// Displaces atom a (still in Å). atom1Z is atom 1's z in Å, already displaced for a > 1
// (for a = 1 the atom's own z as read).
void ApplyThermalDisplacement(SimulationState& state, int32_t a, double atom1Z);

// Velocities: the projectile along the incidence direction at the speed of energy (keV),
// the target at rest.
void LaunchProjectile(SimulationState& state, int32_t n, double energy);

}  // namespace zanth
