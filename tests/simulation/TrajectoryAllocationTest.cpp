// The time-step loop obtains no memory once the first rebuild has given the partner
// rows their room: every operator new between the second service step and the end of
// the loop (the beep) is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AllocationCounter.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/TargetPreparation.h"
#include "SilentHost.h"
#include "simulation/Trajectory.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"

namespace zanth {
namespace {

// Records nothing, so that its own work costs no memory; it notes the allocation count
// at the second service step and at the beep.
class CountingHost : public SilentHost {
 public:
  void StepCount(int) override {
    if (++serviceSteps == 2) atSecondServiceStep = testing::AllocationCount();
  }
  void Beep() override { atBeep = testing::AllocationCount(); }

  int serviceSteps = 0;
  long atSecondServiceStep = -1;
  long atBeep = -1;
};

std::string ReadExample(const char* name) {
  std::ifstream in(std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TrajectoryLoop, ObtainsNoMemoryAfterTheFirstRebuild) {
  testing::TempDir dir;
  testing::ScopedCurrentDir inDir(dir.path());
  // The bundled example's slab and model, for 20 fs with periodic frames.
  testing::SimulationInputs inputs;
  inputs.Target = ReadExample("cu100.trg");
  inputs.Model = ReadExample("cu.mdl");
  inputs.Run.PartnerRefresh = "10";
  inputs.Run.TerminationTime = "20";
  inputs.Run.SamplingMode = "3";
  inputs.Run.SamplingPeriod = "50";
  ProgramContext program;
  CountingHost host;
  SimulationState state(program, host);
  state.Files = inputs.Write(dir);
  const int32_t n = CountTargetLines(state, state.Files.TargetFile);
  ASSERT_FALSE(ReadProjectileFile(state, state.Files.ProjectileFile));
  ASSERT_FALSE(ReadRunFile(state, state.Files.RunFile));
  AllocateParticleArrays(state, n);
  AllocateMassAndType(state, n);
  AllocatePartnerArrays(state, n + 1);
  state.RunCount = 1;
  ASSERT_TRUE(ReadTargetFile(state));
  LaunchProjectile(state, n, state.ProjectileEnergy);

  EXPECT_TRUE(RunTrajectory(state, state.Box, n, state.InitialTimeStep));
  ASSERT_GE(host.atSecondServiceStep, 0);
  ASSERT_GE(host.atBeep, 0);
  EXPECT_EQ(host.atBeep - host.atSecondServiceStep, 0);
}

}  // namespace
}  // namespace zanth
