// What one finished trajectory hands to its host (HostChannel::TrajectoryEnded): the
// figures of its closing reports, exactly as the log shows them, the escape rule's
// verdict on every particle (engine/EscapeRule.h), and the target atoms that left the
// crystal or that the final analysis counted as sputtered. Every figure belongs to this
// trajectory alone, so that reports of separate simulations can be pooled.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/BoundaryOptions.h"
#include "engine/EscapeRule.h"

namespace zanth {

enum class TrajectoryStop {
  Time,     // the elapsed time reached the termination time
  Energy,   // the fastest particle inside the target fell below the termination energy
  Request,  // Go to next run, a confirmed halt or a partner-table overflow
};

// A target atom that left through the surface or the bottom by the escape rule, or
// that the final analysis counted as sputtered (above 1 Å moving outward), or both.
// Its final state is the one after the surface barrier; VelZBeforeBarrier the one before.
struct EmittedAtom {
  int32_t Index = 0;
  uint16_t AtomicNumber = 0;
  int32_t Layer = 0;  // of the initial lattice, 1 at the top
  // m, the initial-conditions state; with periodic sides x and y wrapped into the cell.
  double InitialX = 0, InitialY = 0, InitialZ = 0;
  double X = 0, Y = 0, Z = 0;                       // m, final
  double VelX = 0, VelY = 0, VelZ = 0;              // m/s, final, after the surface barrier
  double VelZBeforeBarrier = 0;                     // m/s
  double Mass = 0;                                  // kg
  bool Sputtered = false;                           // left through the surface
  bool LeftThroughBottom = false;                   // left through the bottom
  bool CountedByAnalysis = false;                   // the final analysis' rule
  // s: first crossing of the limit it left through; for one that left through neither,
  // of the upper limit moving outward (an atom that came back). NaN when none.
  double CrossingTime = std::numeric_limits<double>::quiet_NaN();
  bool BarrierApplied = false;  // high and fast enough for the surface barrier to act
};

struct TrajectoryReport {
  uint16_t Run = 0;                           // RunCount of the trajectory
  uint64_t Trajectory = 0;                    // its impact point, from 1, without the 16-bit wrap
  double ImpactX = 0, ImpactY = 0;            // Å from atom 1
  double ImpactPointX = 0, ImpactPointY = 0;  // m: where the line of flight meets atom 1's height
  LateralPeriod Period;                       // of periodic sides; none when they are open
  int32_t StepCount = 0;
  double ElapsedTime = 0;              // s
  double InitialEnergy = 0;            // eV
  double FinalEnergy = 0;              // eV
  double EnergyError = 0;              // %, (final - initial) · 100 / initial; 0 for a zero start
  double ProjectileInitialEnergy = 0;  // eV, as launched
  double SurfaceBindingEnergy = 0;     // eV, the planar barrier of the model file
  // The final analysis' count, fraction and mean: above 1 Å moving outward.
  int32_t AnalysisSputteredCount = 0;
  double AnalysisSputteredFraction = 0;
  double AnalysisMeanNormalEnergy = 0;  // eV, normal motion only; 0 when none counted
  // The escape rule.
  EscapeLimits Limits;                 // m
  int32_t SputteredCount = 0;          // target atoms that left through the surface
  int32_t BottomSputteredCount = 0;    // target atoms that left through the bottom
  bool ProjectileReflected = false;    // the projectile left through the surface
  bool ProjectileTransmitted = false;  // the projectile left through the bottom
  double ProjectileCrossingTime = std::numeric_limits<double>::quiet_NaN();  // s, of that limit
  int32_t LargestPartnerRow = 0;  // longest partner row built in this trajectory
  TrajectoryStop EndedBy = TrajectoryStop::Time;
  // Records appended to the dynamical-variables file (frames of this run; lost ones too).
  int64_t DynamicalVariablesRecords = 0;
  // Partner rebuilds that came after the rows were used with some particle moved more
  // than half the skin (rows that may have missed a pair), the last rows counted too
  // when the trajectory ended so.
  int32_t LateRebuilds = 0;
  // eV the damped border took out of the crystal, counted in EnergyError; NaN without
  // a border.
  double BorderEnergy = std::numeric_limits<double>::quiet_NaN();
  // Steps the thermal crystal ran to give this trajectory its start state; 0 without a
  // thermal start.
  int64_t ThermalStartSteps = 0;
  double ProjectileX = 0, ProjectileY = 0, ProjectileZ = 0;           // m, final
  double ProjectileVelX = 0, ProjectileVelY = 0, ProjectileVelZ = 0;  // m/s, final
  double ProjectileMass = 0;                                          // kg
  std::vector<EmittedAtom> Emitted;                                   // in increasing index
};

}  // namespace zanth
