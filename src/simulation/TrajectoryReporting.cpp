#include "simulation/TrajectoryReporting.h"

#include "simulation/Trajectory.h"

namespace zanth {

TrajectoryReporter::TrajectoryReporter(const SimulationState& state, int32_t n)
    : initialX_(state.PosX.begin(), state.PosX.begin() + n + 1),
      initialY_(state.PosY.begin(), state.PosY.begin() + n + 1),
      initialZ_(state.PosZ.begin(), state.PosZ.begin() + n + 1) {}

void TrajectoryReporter::FinalAnalysis(const SimulationState& state, const TargetBox& box,
                                       ConfigurationAnalysis analysis) {
  if (!analysis.HasSputterStatistics) CountSputtered(state, analysis);
  report_.SputteredCount = analysis.SputteredCount;
  report_.SputteredFraction = analysis.SputteredFraction;
  report_.MeanSputteredEnergy = analysis.MeanSputteredEnergy;
  report_.Sputtered.clear();
  report_.Sputtered.reserve(static_cast<std::size_t>(analysis.SputteredCount));
  const int32_t n = static_cast<int32_t>(initialX_.size()) - 1;
  for (int32_t i = 1; i <= n; ++i) {
    if (!IsSputtered(state.PosZ[i], state.VelZ[i])) continue;
    SputteredAtom atom;
    atom.Index = i;
    atom.InitialX = initialX_[i];
    atom.InitialY = initialY_[i];
    atom.InitialZ = initialZ_[i];
    atom.BarrierApplied = IsEmitted(box, state.PosZ[i], state.VelZ[i]);
    report_.Sputtered.push_back(atom);
  }
}

void TrajectoryReporter::Send(SimulationState& state, const TrajectoryClosingFigures& figures) {
  report_.Run = state.RunCount;
  report_.ImpactX = state.ImpactX;
  report_.ImpactY = state.ImpactY;
  report_.StepCount = figures.StepCount;
  report_.ElapsedTime = figures.ElapsedTime;
  report_.InitialEnergy = figures.InitialEnergy;
  report_.FinalEnergy = figures.FinalEnergy;
  report_.EnergyError = figures.EnergyError;
  report_.LargestPartnerRow = figures.LargestPartnerRow;
  report_.EndedBy = figures.EndedBy;
  report_.DynamicalVariablesRecords = figures.DynamicalVariablesRecords;
  report_.ProjectileX = state.PosX[0];
  report_.ProjectileY = state.PosY[0];
  report_.ProjectileZ = state.PosZ[0];
  report_.ProjectileVelX = state.VelX[0];
  report_.ProjectileVelY = state.VelY[0];
  report_.ProjectileVelZ = state.VelZ[0];
  report_.ProjectileMass = state.Mass[0];
  for (SputteredAtom& atom : report_.Sputtered) {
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
