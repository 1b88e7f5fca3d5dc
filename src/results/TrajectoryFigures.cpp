/*
 * Turns the SI velocities, masses and lengths of a trajectory report into the eV, degrees and
 * ångströms of the tables. The functions keep no state; the barrier refraction and the relative
 * energy change build on the simpler figures here.
 */
#include "results/TrajectoryFigures.h"

#include <algorithm>
#include <cmath>

#include "engine/Constants.h"

namespace zanth::results {

namespace c = constants;

double KineticEnergyEV(double mass, double vx, double vy, double vz) {
  return 0.5 * mass * (vx * vx + vy * vy + vz * vz) * c::EVPerJoule;
}

double PolarAngleDegrees(double vx, double vy, double vz) {
  // The first argument is never negative, so atan2 stays within 0 to 180 degrees, and an atom at
  // rest needs no special case.
  return std::atan2(std::sqrt(vx * vx + vy * vy), vz) * c::DegreesPerRadian;
}

double AzimuthDegrees(double vx, double vy) {
  const double degrees = std::atan2(vy, vx) * c::DegreesPerRadian;
  // atan2 gives -180 to 180 degrees, so -90 becomes 270.
  return degrees < 0 ? degrees + c::FullTurnDegrees : degrees + 0.0;  // no -0
}

bool OutwardMotionRemoved(const EmittedAtom& atom) { return atom.BarrierApplied && atom.VelZ <= 0; }

double EnergyChange(const TrajectoryReport& report) {
  // The damped border's take is still the crystal's energy, as the log's dE counts it.
  if (std::isnan(report.BorderEnergy)) return report.FinalEnergy - report.InitialEnergy;
  return report.FinalEnergy + report.BorderEnergy - report.InitialEnergy;
}

double EnergyChangeRelative(const TrajectoryReport& report) {
  return EnergyChange(report) * c::Percent / report.ProjectileInitialEnergy;
}

double DepthOfOrigin(const TrajectoryReport& report, const EmittedAtom& atom) {
  return (report.Limits.Top - atom.InitialZ) * c::AngstromsPerMetre;
}

PlanarRefraction RefractAtPlanarBarrier(double mass, double vx, double vy, double vz,
                                        double barrier) {
  PlanarRefraction refraction;
  const double normal = 0.5 * mass * vz * vz * c::EVPerJoule;
  refraction.NormalEnergyOverBarrier = normal - barrier;
  refraction.Passes = vz > 0 && refraction.NormalEnergyOverBarrier > 0;
  // Energy and Polar stay 0 when the atom does not pass, so Passes must be tested before they are
  // used.
  if (!refraction.Passes) return refraction;
  // The barrier takes only normal energy. An atom of 10 eV with 5 eV along the normal leaves at 45
  // degrees; a barrier of 3 eV leaves 2 of 7 eV, a cosine of 0.53 and about 58 degrees.
  refraction.Energy = KineticEnergyEV(mass, vx, vy, vz) - barrier;
  // Along the normal the ratio is 1 but may round past it.
  const double cosine = std::sqrt(refraction.NormalEnergyOverBarrier / refraction.Energy);
  refraction.Polar = std::acos(std::min(cosine, 1.0)) * c::DegreesPerRadian;
  return refraction;
}

}  // namespace zanth::results
