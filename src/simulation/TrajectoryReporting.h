// Builds the report of the trajectory in progress for HostChannel::TrajectoryEnded.
// The trajectory loop calls it at the initial-conditions state, after every time step
// (the escape watch), after the final analysis (before the surface barrier) and after
// the final sample.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/EscapeRule.h"
#include "engine/SimulationState.h"
#include "engine/TrajectoryReport.h"
#include "potentials/Analysis.h"

namespace zanth {

// The trajectory loop's own figures of a finished trajectory.
struct TrajectoryClosingFigures {
  int32_t StepCount = 0;
  double ElapsedTime = 0;    // s
  double InitialEnergy = 0;  // eV
  double FinalEnergy = 0;    // eV
  double EnergyError = 0;    // %
  int32_t LargestPartnerRow = 0;
  TrajectoryStop EndedBy = TrajectoryStop::Time;
  int64_t DynamicalVariablesRecords = 0;
  int32_t LateRebuilds = 0;  // RebuildWatch::LateRebuilds
  double BorderEnergy = std::numeric_limits<double>::quiet_NaN();  // eV, of the damped border
};

class TrajectoryReporter {
 public:
  // At the initial-conditions state: keeps the positions (m) of particles 0..n, sets
  // the escape limits and looks at the state as it is (time 0).
  TrajectoryReporter(const SimulationState& state, int32_t n);

  // After every time step, at time (s): one pass over the particles, no memory obtained.
  void Observe(const SimulationState& state, double time) { watch_.Observe(state, time); }

  // After the final analysis, before the surface barrier: the analysis' sputtering
  // figures (counted by its own rule when it did not compute them, in terse mode), the
  // escape rule's verdicts and the atoms that left, with the barrier's emission test.
  void FinalAnalysis(const SimulationState& state, const TargetBox& box,
                     ConfigurationAnalysis analysis);

  // After the final sample: the final motion of the emitted atoms and the projectile,
  // then the report to the host.
  void Send(SimulationState& state, const TrajectoryClosingFigures& figures);

 private:
  std::vector<double> initialX_, initialY_, initialZ_;  // m
  EscapeLimits limits_;
  EscapeWatch watch_;
  TrajectoryReport report_;
};

}  // namespace zanth
