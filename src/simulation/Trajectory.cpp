#include "simulation/Trajectory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "engine/PartnerSearch.h"
#include "potentials/Analysis.h"
#include "potentials/ForceStep.h"
#include "simulation/DampedBorder.h"
#include "simulation/ImpactSlice.h"
#include "simulation/RebuildWatch.h"
#include "simulation/Sampling.h"
#include "simulation/TrajectoryReporting.h"

namespace zanth {

namespace c = constants;

namespace {

constexpr const char* HaltQuestion = "Do you really wish to abort the simulation?";
constexpr const char* OverflowBox =
    "Too many collision partners - aborting.\r"
    "Increase 'No. of partners' parameter in .RUN file,\r"
    "or decrease the timestep (if feasible).";
constexpr const char* HeadOnWarning =
    "Termination energy is too high to ensure satisfactory handling of direct impact "
    "collisions (see Zanth 1.0 Help). Recommend you abort.";

// The working variables of one trajectory; all start afresh at each call.
struct Trajectory {
  SimulationState& state;
  const TargetBox& box;
  int32_t n;
  int32_t K;               // PartnerRefreshInterval
  double TimeStep;         // s
  double ElapsedTime = 0;  // s
  int32_t StepCount = 0;
  int32_t FastestIndex = 0;     // particle whose kinetic energy decides termination
  double MaxSpeed = 0;          // m/s, that particle's speed as last measured
  double StepLength = 0;        // m the fastest particle is meant to cover per step
  uint16_t RebuildCounter = 0;  // steps since the last partner rebuild
  TrajectoryEnd End = TrajectoryEnd::Continue;
  int32_t LargestPartnerRow = 0;  // of this trajectory, for its report
  TrajectoryStop StoppedBy = TrajectoryStop::Time;
  int64_t DynamicalRecords = 0;  // appended to the dynamical-variables file, for its report
};

double SquaredSpeed(const ParticleArrays& s, int32_t i) {
  return s.VelX[i] * s.VelX[i] + s.VelY[i] * s.VelY[i] + s.VelZ[i] * s.VelZ[i];
}

// The search radius relaxes towards the cut-off plus 0.7 of the distance the fastest
// particle covers in K-1 steps.
void UpdateSearchRadius(Trajectory& t) {
  SimulationState& s = t.state;
  s.SearchRadius =
      c::SearchRadiusKeep * s.SearchRadius +
      c::SearchRadiusRelax *
          (c::SearchRadiusSpeedShare * t.MaxSpeed * t.TimeStep * (t.K - 1) + s.Model.CutoffRadius);
  s.SearchRadiusSq = s.SearchRadius * s.SearchRadius;
}

// The partner rebuild at the current search radius; an overflow ends the trajectory.
void RebuildPartners(Trajectory& t) {
  SimulationState& s = t.state;
  ProgramContext& program = s.Program;
  const PartnerSearchResult built = BuildPartnerLists(s, t.n);
  if (built.Longest > s.MaxPartnersUsed) s.MaxPartnersUsed = static_cast<uint16_t>(built.Longest);
  t.LargestPartnerRow = std::max(t.LargestPartnerRow, built.Longest);
  if (built.Overflowed) {
    program.NextRunRequested = true;
    s.Host.ShowError(OverflowBox);
    SendLog(s, ": Too many partners required: aborting.");
    program.HaltRequested = true;
    t.End = TrajectoryEnd::PartnerOverflow;
  }
}

// The service step: the halt question, the host's pending input, the step counter and
// graph notifications, then the partner rebuild. True when the rows were rebuilt.
bool ServiceWindowAndRebuildPartners(Trajectory& t) {
  SimulationState& s = t.state;
  ProgramContext& program = s.Program;
  if (program.SignalReceived) program.HaltRequested = true;
  if (program.HaltRequested) {
    if (s.Host.Confirm(HaltQuestion)) {
      program.NextRunRequested = true;
      t.End = TrajectoryEnd::HaltConfirmed;
      SendLog(s, "Aborting simulation after next cycle...");
      program.HaltRequested = false;
      return false;
    }
    // No also cancels a Go to next run pressed before the question.
    program.HaltRequested = false;
    program.NextRunRequested = false;
  }

  s.Host.ProcessPendingInput();
  s.Host.StepCount(t.StepCount);
  program.Graph.ElapsedTime = static_cast<float>(t.ElapsedTime);
  s.Host.Positions(program.Graph);

  // The trajectory ends after this step with the old tables.
  if (program.NextRunRequested) return false;

  RebuildPartners(t);
  return true;
}

// Moves the time step a third of the way towards the one at which the fastest particle
// inside the target box covers StepLength.
void AdaptTimeStep(Trajectory& t) {
  const SimulationState& s = t.state;
  double best = 0;
  int32_t candidate = t.FastestIndex;
  const bool anyPartners = s.Partners.PairCount() > 0;
  bool found = false;
  for (int32_t i = 0; i <= t.n; ++i) {
    const double v2 = SquaredSpeed(s, i);
    // Strictly greater: among equal speeds the lowest index wins, and a particle at
    // rest never qualifies.
    if (v2 > best && InsideTargetBox(t.box, s.PosX[i], s.PosY[i], s.PosZ[i])) {
      found = true;
      best = v2;
      candidate = i;
    }
  }
  if (found && anyPartners) {
    t.MaxSpeed = std::sqrt(best);
    t.FastestIndex = candidate;
    t.TimeStep = (c::TimeStepKeep * t.TimeStep + t.StepLength / t.MaxSpeed) * c::TimeStepRelax;
  }
}

bool TrajectoryFinished(Trajectory& t) {
  const SimulationState& s = t.state;
  if (t.ElapsedTime >= s.TerminationTime) {
    t.StoppedBy = TrajectoryStop::Time;
    return true;
  }
  if (0.5 * s.Mass[t.FastestIndex] * (t.MaxSpeed * t.MaxSpeed) < s.TerminationEnergy) {
    t.StoppedBy = TrajectoryStop::Energy;
    return true;
  }
  if (!s.Program.NextRunRequested) return false;
  t.StoppedBy = TrajectoryStop::Request;
  return true;
}

// The energy a head-on collision hands from the projectile to a target atom at rest
// must reach the termination energy, or direct impacts end too early.
void WarnIfHeadOnCannotTerminate(const Trajectory& t) {
  const SimulationState& s = t.state;
  const double m0 = s.Mass[0];
  const double m1 = s.Mass[1];
  if (0.5 * m0 * (t.MaxSpeed * t.MaxSpeed) * 0.5 * 4 * m0 * m1 / ((m0 + m1) * (m0 + m1)) <
      s.TerminationEnergy) {
    s.Host.ShowWarning(HeadOnWarning);
  }
}

void LogVerboseClosingLines(Trajectory& t) {
  SimulationState& s = t.state;
  SendLog(s, ":                * TERMINATED *");
  SendLog(s,
          ": Maximum no. of collision partners required was: " + FormatInteger(s.MaxPartnersUsed));
  const double maxSpeedSq = t.MaxSpeed * t.MaxSpeed;
  if (InsideTargetBox(t.box, s.PosX[0], s.PosY[0], s.PosZ[0]) && SquaredSpeed(s, 0) >= maxSpeedSq) {
    SendLog(s, ": Projectile energy inside lattice fell to " +
                   FormatFixed8(0.5 * s.Mass[0] * maxSpeedSq * c::EVPerJoule) + " eV");
  } else {
    // The mass of target atom 1 stands for whichever target atom is fastest.
    SendLog(s, ": Maximum kinetic energy inside lattice fell to " +
                   FormatFixed8(0.5 * s.Mass[1] * maxSpeedSq * c::EVPerJoule) + " eV");
  }
  SendLog(s, ": No. of timesteps executed = " + FormatInteger(t.StepCount));
}

// Emitted target atoms lose the planar surface barrier from their outward velocity.
void ApplySurfaceBarrier(Trajectory& t) {
  SimulationState& s = t.state;
  for (int32_t i = 1; i <= t.n; ++i) {
    if (IsEmitted(t.box, s.PosZ[i], s.VelZ[i])) {
      s.VelZ[i] = s.VelZ[i] - std::sqrt(2 * s.SurfaceBindingEnergy / s.Mass[i]);
    }
  }
}

}  // namespace

bool InsideTargetBox(const TargetBox& box, double x, double y, double z) {
  const bool laterally =
      box.LaterallyUnbounded || (box.XMin < x && x < box.XMax && box.YMin < y && y < box.YMax);
  return laterally && box.ZMin < z && z < box.ZMax;
}

bool IsEmitted(const TargetBox& box, double z, double vz) {
  return z > box.ZMax + c::EmissionHeight && vz > c::EmissionSpeed;
}

double RelativeEnergyError(double initialEnergy, double finalEnergy) {
  // Without an initial energy there is nothing to be relative to; 0 keeps the
  // cumulative figure of the simulation finite.
  if (initialEnergy == 0) return 0;
  return (finalEnergy - initialEnergy) * c::Percent / initialEnergy;
}

TrajectoryEnd FollowTrajectory(SimulationState& state, const TargetBox& box, int32_t n,
                               double initialTimeStep) {
  ProgramContext& program = state.Program;
  if (program.VerboseMode) SendLog(state, ":                 * INITIALISED *  ");

  const int32_t K = state.PartnerRefreshInterval;
  Trajectory t{state, box, n, K, initialTimeStep};
  t.RebuildCounter = static_cast<uint16_t>(K);
  program.NextRunRequested = false;

  t.MaxSpeed = std::sqrt(SquaredSpeed(state, 0));
  t.StepLength = t.MaxSpeed * t.TimeStep;
  state.SearchRadius = t.MaxSpeed * t.TimeStep * (K - 1) + state.Model.CutoffRadius;

  WarnIfHeadOnCannotTerminate(t);

  DampedBorder border;
  border.Start(state, n);
  const double initialEnergy = AnalyseConfiguration(state).TotalEnergy;
  TrajectoryReporter reporter(state, n);

  const uint16_t samplingPeriod =
      state.SamplingPeriod == 0 ? c::NoSamplingPeriod : state.SamplingPeriod;
  if (state.SamplingPeriod != 0) WriteInitialConditions(state, n);

  RebuildWatch rows(state, n);
  for (;;) {
    bool rebuilt = false;
    if (t.RebuildCounter == K) {
      UpdateSearchRadius(t);
      rebuilt = ServiceWindowAndRebuildPartners(t);
      t.RebuildCounter = 0;
    } else {
      ++t.RebuildCounter;
    }
    // Between service steps, the host serviced and the search radius relaxed on the
    // schedule as ever; none in a trajectory that ends after this step.
    if (!rebuilt && rows.RowsDue(state, !program.NextRunRequested)) {
      RebuildPartners(t);
      rebuilt = true;
    }
    if (rebuilt) rows.Rebuilt(state);
    state.Host.StepStarting(state, rebuilt);
    ForceStep(state, state.Model, n, t.TimeStep);
    border.Apply(state, t.TimeStep, static_cast<uint64_t>(t.StepCount));
    t.ElapsedTime = t.ElapsedTime + t.TimeStep;
    ++t.StepCount;
    reporter.Observe(state, t.ElapsedTime);
    if (state.SamplingMode > 1 && t.StepCount % samplingPeriod == 0) {
      t.DynamicalRecords += AppendFrame(state, n, t.ElapsedTime);
    }
    if (t.StepCount % c::TimeStepAdaptPeriod == 0) AdaptTimeStep(t);
    if (TrajectoryFinished(t)) break;
  }

  state.Host.Beep();
  if (program.VerboseMode) LogVerboseClosingLines(t);
  SendLog(state,
          ": Time elapsed = " + FormatFixed(t.ElapsedTime * c::FemtosecondsPerSecond, 2) + " fs.");

  const ConfigurationAnalysis finalAnalysis = AnalyseConfiguration(state);
  const double finalEnergy = finalAnalysis.TotalEnergy;
  // The energy the border took out is still the crystal's for the energy balance.
  const double borderEnergy = border.EnergyTaken();
  const double accountedEnergy = border.Active() ? finalEnergy + borderEnergy : finalEnergy;
  if (border.Active()) {
    SendLog(state, ": Energy taken out by the damped border = " + FormatFixed8(borderEnergy) +
                       " eV (in dE)");
  }
  const double energyError = RelativeEnergyError(initialEnergy, accountedEnergy);
  state.EnergyErrorSum = state.EnergyErrorSum + energyError;
  SendLog(state, ": dE = " + FormatFixed8(accountedEnergy - initialEnergy) + " eV; dE/(KE+PE) = " +
                     FormatFixed(energyError, 4) + " %; " + " (Cumulative: " +
                     FormatFixed(state.EnergyErrorSum / RunsInSimulation(state), 4) + " %)");
  SendLog(state, " ");

  reporter.FinalAnalysis(state, box, finalAnalysis);
  ApplySurfaceBarrier(t);
  if ((state.SamplingMode & 1) != 0) t.DynamicalRecords += AppendFrame(state, n, t.ElapsedTime);
  reporter.Send(state, {t.StepCount, t.ElapsedTime, initialEnergy, finalEnergy, energyError,
                        t.LargestPartnerRow, t.StoppedBy, t.DynamicalRecords, rows.LateRebuilds(),
                        border.Active() ? borderEnergy : std::nan("")});
  return t.End;
}

bool RunTrajectory(SimulationState& state, const TargetBox& box, int32_t n,
                   double initialTimeStep) {
  return FollowTrajectory(state, box, n, initialTimeStep) == TrajectoryEnd::Continue;
}

}  // namespace zanth
