// One projectile impact followed from the prepared initial state to termination.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

// Why a trajectory tells the simulation to stop, or that it may go on.
enum class TrajectoryEnd {
  Continue,         // ended by time, energy or Go to next run
  HaltConfirmed,    // the user answered Yes to the halt question
  PartnerOverflow,  // a partner row ran full
};

// Runs the time-step loop with its partner rebuilds, sampling, time-step adaptation
// and reports. box in m, initialTimeStep in s; n target atoms.
TrajectoryEnd FollowTrajectory(SimulationState& state, const TargetBox& box, int32_t n,
                               double initialTimeStep);

// As FollowTrajectory; false when the user confirmed a halt or a partner table overflowed.
bool RunTrajectory(SimulationState& state, const TargetBox& box, int32_t n, double initialTimeStep);

// Strictly inside the box on all three axes (m); along z alone when it is laterally
// unbounded (periodic sides).
bool InsideTargetBox(const TargetBox& box, double x, double y, double z);

// Leaving the surface: more than 2 Å above the box top (z in m) and moving outward
// faster than 100 m/s (vz in m/s).
bool IsEmitted(const TargetBox& box, double z, double vz);

// dE/(KE+PE) in percent of the initial energy (eV in, % out); 0 when that energy is 0.
double RelativeEnergyError(double initialEnergy, double finalEnergy);

}  // namespace zanth
