// What one finished trajectory hands to its host (HostChannel::TrajectoryEnded): the
// figures of its closing reports, exactly as the log shows them, and the target atoms
// that the final analysis counted as sputtered. Every figure belongs to this trajectory
// alone, so that reports of separate simulations can be pooled.
#pragma once

#include <cstdint>
#include <vector>

namespace zanth {

enum class TrajectoryStop {
  Time,     // the elapsed time reached the termination time
  Energy,   // the fastest particle inside the target fell below the termination energy
  Request,  // Go to next run, a confirmed halt or a partner-table overflow
};

// A target atom above 1 Å moving outward in the final analysis, before the surface
// barrier; its final state is the one after the barrier.
struct SputteredAtom {
  int32_t Index = 0;
  double InitialX = 0, InitialY = 0, InitialZ = 0;  // m, the initial-conditions state
  double X = 0, Y = 0, Z = 0;                       // m, final
  double VelX = 0, VelY = 0, VelZ = 0;              // m/s, final, after the surface barrier
  double Mass = 0;                                  // kg
  bool BarrierApplied = false;  // high and fast enough for the surface barrier to act
};

struct TrajectoryReport {
  uint16_t Run = 0;                  // RunCount of the trajectory
  double ImpactX = 0, ImpactY = 0;   // Å from atom 1
  int32_t StepCount = 0;
  double ElapsedTime = 0;            // s
  double InitialEnergy = 0;          // eV
  double FinalEnergy = 0;            // eV
  double EnergyError = 0;            // %, (final - initial) · 100 / initial; 0 for a zero start
  int32_t SputteredCount = 0;        // the final analysis' count, fraction and mean
  double SputteredFraction = 0;
  double MeanSputteredEnergy = 0;    // eV, normal motion only; 0 when none sputtered
  int32_t LargestPartnerRow = 0;     // longest partner row built in this trajectory
  TrajectoryStop EndedBy = TrajectoryStop::Time;
  // Records appended to the dynamical-variables file (frames of this run; lost ones too).
  int64_t DynamicalVariablesRecords = 0;
  double ProjectileX = 0, ProjectileY = 0, ProjectileZ = 0;           // m, final
  double ProjectileVelX = 0, ProjectileVelY = 0, ProjectileVelZ = 0;  // m/s, final
  double ProjectileMass = 0;                                          // kg
  std::vector<SputteredAtom> Sputtered;  // in increasing index; SputteredCount of them
};

}  // namespace zanth
