// The time-step loop obtains no memory once the first rebuild has given the partner
// rows their room: every operator new between the second service step and the end of
// the loop (the beep) is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "FirstImpact.h"
#include "SilentHost.h"
#include "simulation/Trajectory.h"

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

TEST(TrajectoryLoop, ObtainsNoMemoryAfterTheFirstRebuild) {
  // The rebuilds on displacement between the service steps obtain nothing either.
  const std::vector<std::string> optionSets[] = {{}, {"rebuild-on-displacement"}};
  for (const std::vector<std::string>& options : optionSets) {
    SCOPED_TRACE(options.empty() ? "the fixed schedule" : options.front());
    testing::TempDir dir;
    testing::ScopedCurrentDir inDir(dir.path());
    // The bundled example's slab and model, for 20 fs with periodic frames.
    testing::SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
    inputs.Run.PartnerRefresh = "10";
    inputs.Run.TerminationTime = "20";
    inputs.Run.SamplingMode = "3";
    inputs.Run.SamplingPeriod = "50";
    inputs.Run.OptionLines = options;
    ProgramContext program;
    CountingHost host;
    SimulationState state(program, host);
    ASSERT_TRUE(testing::PrepareFirstImpact(state, inputs, dir));

    EXPECT_TRUE(RunTrajectory(state, state.Box, state.AtomCount, state.InitialTimeStep));
    ASSERT_GE(host.atSecondServiceStep, 0);
    ASSERT_GE(host.atBeep, 0);
    EXPECT_EQ(host.atBeep - host.atSecondServiceStep, 0);
  }
}

}  // namespace
}  // namespace zanth
