// Figures derived from a trajectory report for the results and emitted tables.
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

// The projectile counts as reflected by the rule that makes a target atom sputtered:
// it ends above z = 1 Å moving outward.
bool IsReflected(const TrajectoryReport& report);

// The surface barrier left the atom with no outward motion: it will not escape.
bool OutwardMotionRemoved(const SputteredAtom& atom);

}  // namespace zanth::results
