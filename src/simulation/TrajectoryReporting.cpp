/*
 * Gathers the report of one trajectory in stages and hands it to the host at the end. The
 * constructor fixes the starting positions and escape limits, the watch then follows each step,
 * FinalAnalysis decides which atoms left, and Send adds their final motion. The order matters:
 * FollowTrajectory applies the surface barrier between the last two, so the verdicts rest on
 * velocities before the barrier and the reported motion on those after it.
 */
#include "simulation/TrajectoryReporting.h"

#include <cmath>

#include "engine/Constants.h"
#include "simulation/Trajectory.h"

namespace zanth {

namespace c = constants;

// The limits are computed from the copied heights, which works because initialZ_ is declared
// before limits_ and so is initialised first. The n + 1 entries include the projectile at index 0.
TrajectoryReporter::TrajectoryReporter(const SimulationState& state, int32_t n)
    : initialX_(state.PosX.begin(), state.PosX.begin() + n + 1),
      initialY_(state.PosY.begin(), state.PosY.begin() + n + 1),
      initialZ_(state.PosZ.begin(), state.PosZ.begin() + n + 1),
      limits_(FindEscapeLimits(initialZ_, EscapeHeight(state))) {
  watch_.Start(limits_, n);
  watch_.Observe(state, 0);
  // The projectile starts on the line of flight, ProjectileStartHeight above atom 1.
  const double lateral =
      c::ProjectileStartHeight * std::cos(state.IncidenceTheta) / std::sin(state.IncidenceTheta);
  // Going back along the flight line gives the aimed point at the height of atom 1. With theta 45°
  // and phi 0 it lies one start height below the projectile's X; at 90° the shift vanishes.
  report_.ImpactPointX = initialX_[0] - lateral * std::cos(state.IncidencePhi);
  report_.ImpactPointY = initialY_[0] - lateral * std::sin(state.IncidencePhi);
  report_.Period = state.Period;
}

void TrajectoryReporter::FinalAnalysis(const SimulationState& state, const TargetBox& box,
                                       ConfigurationAnalysis analysis) {
  // The analysis is taken by value, so counts filled in here stay out of the caller's copy.
  if (!analysis.HasSputterStatistics) CountSputtered(state, analysis);
  report_.AnalysisSputteredCount = analysis.SputteredCount;
  report_.AnalysisSputteredFraction = analysis.SputteredFraction;
  report_.AnalysisMeanNormalEnergy = analysis.MeanSputteredEnergy;
  report_.Limits = limits_;
  report_.SputteredCount = 0;
  report_.BottomSputteredCount = 0;
  report_.Emitted.clear();

  const std::vector<int32_t> layers = InitialLayers(initialZ_);
  const int32_t n = static_cast<int32_t>(initialX_.size()) - 1;
  for (int32_t i = 1; i <= n; ++i) {
    const double z = state.PosZ[i];
    const double vz = state.VelZ[i];
    EmittedAtom atom;
    atom.Sputtered = LeftThroughSurface(limits_, z, vz);
    atom.LeftThroughBottom = LeftThroughBottom(limits_, z, vz);
    atom.CountedByAnalysis = IsSputtered(z, vz);
    // One verdict of the three is enough to be listed, so Emitted can hold more atoms than the two
    // counters add up to: an atom counted by the analysis alone adds an entry but nothing to
    // either.
    if (!atom.Sputtered && !atom.LeftThroughBottom && !atom.CountedByAnalysis) continue;
    atom.Index = i;
    atom.AtomicNumber = state.AtomType[i];
    atom.Layer = layers[i];
    const LateralPeriod& period = report_.Period;
    atom.InitialX = period.Periodic() ? period.WrapX(initialX_[i]) : initialX_[i];
    atom.InitialY = period.Periodic() ? period.WrapY(initialY_[i]) : initialY_[i];
    atom.InitialZ = initialZ_[i];
    atom.VelZBeforeBarrier = vz;
    // An atom listed only through the analysis rule also takes this surface branch.
    atom.CrossingTime =
        atom.LeftThroughBottom ? watch_.BottomCrossing(i) : watch_.SurfaceCrossing(i);
    // The same test on the same height and velocity that ApplySurfaceBarrier makes next, so the
    // flag marks exactly the atoms it slows.
    atom.BarrierApplied = IsEmitted(box, z, vz);
    report_.SputteredCount += atom.Sputtered;
    report_.BottomSputteredCount += atom.LeftThroughBottom;
    report_.Emitted.push_back(atom);
  }

  report_.ProjectileReflected = LeftThroughSurface(limits_, state.PosZ[0], state.VelZ[0]);
  report_.ProjectileTransmitted = LeftThroughBottom(limits_, state.PosZ[0], state.VelZ[0]);
  // NaN marks a projectile that left through neither side.
  report_.ProjectileCrossingTime = report_.ProjectileTransmitted ? watch_.BottomCrossing(0)
                                   : report_.ProjectileReflected ? watch_.SurfaceCrossing(0)
                                                                 : std::nan("");
}

void TrajectoryReporter::Send(SimulationState& state, const TrajectoryClosingFigures& figures) {
  report_.Run = state.RunCount;
  report_.Trajectory = state.Trajectory;
  report_.ImpactX = state.ImpactX;
  report_.ImpactY = state.ImpactY;
  report_.StepCount = figures.StepCount;
  report_.ElapsedTime = figures.ElapsedTime;
  report_.InitialEnergy = figures.InitialEnergy;
  report_.FinalEnergy = figures.FinalEnergy;
  report_.EnergyError = figures.EnergyError;
  report_.ProjectileInitialEnergy = state.ProjectileEnergy * c::ElectronvoltsPerKeV;
  report_.SurfaceBindingEnergy = state.SurfaceBindingEnergy * c::EVPerJoule;
  report_.LargestPartnerRow = figures.LargestPartnerRow;
  report_.EndedBy = figures.EndedBy;
  report_.DynamicalVariablesRecords = figures.DynamicalVariablesRecords;
  report_.LateRebuilds = figures.LateRebuilds;
  report_.BorderEnergy = figures.BorderEnergy;
  report_.ThermalStartSteps = state.ThermalStartSteps;
  report_.ProjectileX = state.PosX[0];
  report_.ProjectileY = state.PosY[0];
  report_.ProjectileZ = state.PosZ[0];
  report_.ProjectileVelX = state.VelX[0];
  report_.ProjectileVelY = state.VelY[0];
  report_.ProjectileVelZ = state.VelZ[0];
  report_.ProjectileMass = state.Mass[0];
  // Read again by index instead of kept from FinalAnalysis, since the barrier has meanwhile
  // lowered VelZ of the atoms flagged BarrierApplied; VelZBeforeBarrier still holds the earlier
  // value.
  for (EmittedAtom& atom : report_.Emitted) {
    const int32_t i = atom.Index;
    atom.X = state.PosX[i];
    atom.Y = state.PosY[i];
    atom.Z = state.PosZ[i];
    atom.VelX = state.VelX[i];
    atom.VelY = state.VelY[i];
    atom.VelZ = state.VelZ[i];
    atom.Mass = state.Mass[i];
  }
  state.Host.TrajectoryEnded(report_);
}

}  // namespace zanth
