/*
 * Each call opens a particle record file, writes its records with momenta in place of velocities,
 * and closes it; a failure is noticed at Close and handed to ReportLostOutput.
 * EmptyDynamicalVariablesFile truncates the file that AppendFrame later extends, so it has to run
 * before the first frame. Those two share one loss flag, while the initial conditions have their
 * own.
 */
#include "simulation/Sampling.h"

#include <string>

#include "engine/OutputFiles.h"

namespace zanth {

void ReportLostOutput(SimulationState& state, bool& reported, std::string_view fileName,
                      int error) {
  // The flag is the caller's, so a loss already told for one file does not silence another's.
  if (reported) return;
  reported = true;
  std::string text = ": Cannot write ";
  text += fileName;
  text += " - output to it is lost";
  SendLog(state, text);
  state.Host.OutputLost(fileName, error);
}

void EmptyDynamicalVariablesFile(SimulationState& state) {
  ParticleRecordFile file(state.Files.DynamicalVariablesFile, ParticleRecordFile::Mode::Truncate,
                          &state.DynamicalVariablesIdentity);
  if (!file.Close()) {
    ReportLostOutput(state, state.DynamicalVariablesLossReported,
                     state.Files.DynamicalVariablesFile, file.Error());
  }
}

void WriteInitialConditions(SimulationState& state, int32_t n) {
  ParticleRecordFile file(state.Files.InitialConditionsFile, ParticleRecordFile::Mode::Truncate,
                          &state.InitialConditionsIdentity);
  // Index 0 is the projectile, so n = 3 gives four records.
  for (int32_t i = 0; i <= n; ++i) {
    const double m = state.Mass[i];
    WriteAllParticles(file, i, 0, state.PosX[i], state.PosY[i], state.PosZ[i], m * state.VelX[i],
                      m * state.VelY[i], m * state.VelZ[i], 0.0, m);
  }
  if (!file.Close()) {
    ReportLostOutput(state, state.InitialConditionsLossReported, state.Files.InitialConditionsFile,
                     file.Error());
  }
}

int64_t AppendFrame(SimulationState& state, int32_t n, double elapsedTime) {
  ParticleRecordFile file(state.Files.DynamicalVariablesFile, ParticleRecordFile::Mode::Append,
                          &state.DynamicalVariablesIdentity);
  for (int32_t i = 0; i <= n; ++i) {
    const double m = state.Mass[i];
    if (!state.OutputSelector(file, i, state.RunCount, state.PosX[i], state.PosY[i], state.PosZ[i],
                              m * state.VelX[i], m * state.VelY[i], m * state.VelZ[i], elapsedTime,
                              m)) {
      // A false return ends the frame early: later particles are not offered, but the file is
      // still closed and its loss reported.
      break;
    }
  }
  if (!file.Close()) {
    ReportLostOutput(state, state.DynamicalVariablesLossReported,
                     state.Files.DynamicalVariablesFile, file.Error());
  }
  return file.Appended();
}

}  // namespace zanth
