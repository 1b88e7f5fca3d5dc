// Figures derived from a trajectory report for the results and emitted tables and the
// summary.
#pragma once

#include "engine/TrajectoryReport.h"

namespace zanth::results {

// Kinetic energy (eV) of mass (kg) at velocity (m/s).
double KineticEnergyEV(double mass, double vx, double vy, double vz);

// Angle (degrees, 0..180) between the velocity and the outward surface normal +z.
double PolarAngleDegrees(double vx, double vy, double vz);

// Direction of the motion parallel to the surface (degrees, 0 to below 360), from +x
// towards +y, as the incidence azimuth is measured; 0 for motion along the normal.
double AzimuthDegrees(double vx, double vy);

// The surface barrier left the atom with no outward motion: it will not escape.
bool OutwardMotionRemoved(const EmittedAtom& atom);

// Final minus initial total energy (eV), the damped border's take counted as the
// crystal's as in the log's dE, and the same in percent of the projectile's energy: the
// energy-conservation figures that do not depend on the size of the crystal.
double EnergyChange(const TrajectoryReport& report);
double EnergyChangeRelative(const TrajectoryReport& report);

// Å below the top of the initial lattice where the atom started.
double DepthOfOrigin(const TrajectoryReport& report, const EmittedAtom& atom);

// A planar surface barrier U (eV) crossed by an atom of mass (kg) with velocity (m/s):
// the normal energy left over, E⊥ - U (eV, negative when the barrier holds it back),
// and, when that is positive and the atom moves outward, its energy E - U (eV) and its
// refracted polar angle (degrees), from cos²θ' = (E⊥ - U)/(E - U).
struct PlanarRefraction {
  double NormalEnergyOverBarrier = 0;
  bool Passes = false;
  double Energy = 0;
  double Polar = 0;
};
PlanarRefraction RefractAtPlanarBarrier(double mass, double vx, double vy, double vz,
                                        double barrier);

}  // namespace zanth::results
