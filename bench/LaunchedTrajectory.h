// The state of a trajectory just launched, as the driver leaves it before RunTrajectory:
// a fresh program (seed 0), the first impact point of the impact file, the target read,
// thermally displaced and struck. Shared by the benchmarks that start from it.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "SilentHost.h"
#include "engine/SimulationState.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "inputs/TextFileReader.h"
#include "simulation/TargetSetUp.h"

namespace zanth {

[[noreturn]] inline void Fail(const char* why) {
  std::fprintf(stderr, "bench: %s\n", why);
  std::exit(1);
}

// Shows nothing; keeps the step count of the closing lines.
// Counts the steps and says what went wrong.
class QuietHost : public StepCountingHost {
 public:
  void ShowError(std::string_view text) override {
    std::fprintf(stderr, "Error: %.*s\n", int(text.size()), text.data());
  }
  void ShowWarning(std::string_view text) override {
    std::fprintf(stderr, "Warning: %.*s\n", int(text.size()), text.data());
  }
};

// A fresh program with the state of the first trajectory just launched, as the driver
// leaves it before RunTrajectory.
struct Launched {
  ProgramContext program;
  QuietHost host;
  SimulationState state{program, host};
  int32_t n = 0;

  explicit Launched(const SimulationFiles& files, int32_t threads = 1) {
    program.Threads = threads;
    state.Files = files;
    n = CountTargetLines(state, files.TargetFile);
    if (n < 1 || ReadProjectileFile(state, files.ProjectileFile) ||
        ReadRunFile(state, files.RunFile)) {
      Fail("the input files cannot be read");
    }
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    AllocatePartnerArrays(state, n + 1);
    TextFileReader impacts;
    impacts.OpenForReading(files.ImpactFile);
    if (ReadImpactPoint(state, impacts) != 0) Fail("the impact file cannot be read");
    state.RunCount = 1;
    if (!SetUpTarget(state)) Fail("the target file cannot be read");
    LaunchProjectile(state, n, state.ProjectileEnergy);
  }

  // The search radius of the first rebuild of a trajectory (m²).
  void SetFirstSearchRadius() {
    const double speed = std::sqrt(state.VelX[0] * state.VelX[0] + state.VelY[0] * state.VelY[0] +
                                   state.VelZ[0] * state.VelZ[0]);
    const double span = speed * state.InitialTimeStep * (state.PartnerRefreshInterval - 1);
    const double start = span + state.Model.CutoffRadius;
    state.SearchRadius = 2.0 / 3.0 * start + 1.0 / 3.0 * (0.7 * span + state.Model.CutoffRadius);
    state.SearchRadiusSq = state.SearchRadius * state.SearchRadius;
  }
};

}  // namespace zanth
