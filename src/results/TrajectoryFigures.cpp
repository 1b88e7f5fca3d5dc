#include "results/TrajectoryFigures.h"

#include <cmath>

#include "engine/Constants.h"

namespace zanth::results {

double KineticEnergyEV(double mass, double vx, double vy, double vz) {
  return 0.5 * mass * (vx * vx + vy * vy + vz * vz) * constants::EVPerJoule;
}

double PolarAngleDegrees(double vx, double vy, double vz) {
  return std::atan2(std::sqrt(vx * vx + vy * vy), vz) * constants::DegreesPerRadian;
}

double AzimuthDegrees(double vx, double vy) {
  const double degrees = std::atan2(vy, vx) * constants::DegreesPerRadian;
  return degrees < 0 ? degrees + constants::FullTurnDegrees : degrees + 0.0;  // no -0
}

bool IsReflected(const TrajectoryReport& report) {
  return report.ProjectileZ > constants::SputterHeight && report.ProjectileVelZ > 0;
}

bool OutwardMotionRemoved(const SputteredAtom& atom) {
  return atom.BarrierApplied && atom.VelZ <= 0;
}

}  // namespace zanth::results
