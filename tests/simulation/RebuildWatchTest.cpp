// The partner rows against a search of their own: before every time step of a 1 keV
// argon cascade in a small copper slab, every pair within the cut-off is looked for in
// the rows by brute force, and the late rebuilds are counted again from the positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CopperSlab.h"
#include "FirstImpact.h"
#include "SilentHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/TrajectoryReport.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

// Checks the rows before every step, keeping the positions and the skin of the last
// rebuild as it saw them.
class RowCheckingHost : public SilentHost {
 public:
  void StepStarting(const SimulationState& s, bool rebuilt) override {
    const int32_t n = s.AtomCount;
    if (rebuilt || atRebuild.empty()) {
      if (usedPastHalfSkin) ++lateRebuilds;
      usedPastHalfSkin = false;
      atRebuild = {s.PosX, s.PosY, s.PosZ};
      skin = s.SearchRadius - s.Model.CutoffRadius;
      ++rebuilds;
    } else {
      double farthest = 0;
      for (int32_t i = 0; i <= n; ++i) {
        farthest =
            std::max(farthest, std::hypot(s.PosX[i] - atRebuild[0][i], s.PosY[i] - atRebuild[1][i],
                                          s.PosZ[i] - atRebuild[2][i]));
      }
      usedPastHalfSkin = usedPastHalfSkin || farthest > skin / 2;
    }
    int32_t missing = 0;
    const double cutoffSq = s.Model.CutoffRadius * s.Model.CutoffRadius;
    for (int32_t i = 0; i <= n; ++i) {
      for (int32_t k = i + 1; k <= n; ++k) {
        const double dx = s.PosX[k] - s.PosX[i], dy = s.PosY[k] - s.PosY[i],
                     dz = s.PosZ[k] - s.PosZ[i];
        if (dx * dx + dy * dy + dz * dz >= cutoffSq) continue;
        const bool listed = std::any_of(s.Partners.Row(i), s.Partners.RowEnd(i),
                                        [k](const PartnerPair& p) { return p.Partner == k; });
        if (!listed) ++missing;
      }
    }
    lastStepRebuilt = rebuilt;
    missingPairSteps += missing;
    if (missing > 0 && !usedPastHalfSkin) ++missingWithinHalfSkin;
    ++steps;
  }
  void StepCount(int executed) override {
    serviced.push_back(executed);
    // Go to next run, as pressed during the service step.
    if (static_cast<int>(serviced.size()) == nextRunAtService) program->NextRunRequested = true;
  }
  void TrajectoryEnded(const TrajectoryReport& report) override {
    reported = report.LateRebuilds;
    if (usedPastHalfSkin) ++lateRebuilds;  // the last rows, never rebuilt
  }

  std::vector<std::vector<double>> atRebuild;
  double skin = 0;  // m
  bool usedPastHalfSkin = false;
  int32_t rebuilds = 0, lateRebuilds = 0, steps = 0;
  long missingPairSteps = 0;
  int32_t missingWithinHalfSkin = 0;  // steps that missed a pair with no atom past half the skin
  int32_t reported = -1;
  std::vector<int> serviced;  // steps executed at each service step
  bool lastStepRebuilt = false;
  ProgramContext* program = nullptr;
  int nextRunAtService = 0;  // from 1; 0 never
};

// A slab of 4 x 4 cells and 4 layers (128 atoms) at the bundled example's lattice and
// model, its thermal displacements on, struck at its middle.
testing::SimulationInputs SmallSlabInputs(const std::vector<std::string>& options) {
  testing::SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
  const testing::Slab slab = testing::CopperSlab(4, 4, 4, 3.7524e-10);
  inputs.Target.clear();
  for (int32_t i = 1; i <= slab.AtomCount(); ++i) {
    char line[100];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f 29 63.546\r\n", slab.X[i] * 1e10,
                  slab.Y[i] * 1e10, slab.Z[i] * 1e10);
    inputs.Target += line;
  }
  inputs.Run.PartnerRefresh = "10";
  inputs.Run.TerminationTime = "300";
  inputs.Run.OptionLines = options;
  return inputs;
}

RowCheckingHost RunChecked(const std::vector<std::string>& options, int nextRunAtService = 0) {
  testing::TempDir dir;
  testing::ScopedCurrentDir inDir(dir.path());
  ProgramContext program;
  RowCheckingHost host;
  host.program = &program;
  host.nextRunAtService = nextRunAtService;
  SimulationState state(program, host);
  EXPECT_TRUE(testing::PrepareFirstImpact(state, SmallSlabInputs(options), dir, 5.6, 6.9));
  EXPECT_TRUE(RunTrajectory(state, state.Box, state.AtomCount, state.InitialTimeStep));
  ReleasePartnerArrays(state);
  return host;
}

TEST(RebuildWatch, OnTheFixedScheduleCountsTheRebuildsThatCameLate) {
  const RowCheckingHost host = RunChecked({});
  ASSERT_GT(host.steps, 100);
  EXPECT_GT(host.missingPairSteps, 0) << "the schedule alone misses pairs here";
  EXPECT_EQ(host.missingWithinHalfSkin, 0)
      << "a pair was missed before any atom moved half the skin";
  EXPECT_GT(host.lateRebuilds, 0);
  EXPECT_EQ(host.reported, host.lateRebuilds);
}

TEST(RebuildWatch, RebuildingOnDisplacementNeverMissesAPair) {
  const RowCheckingHost scheduled = RunChecked({});
  const RowCheckingHost host = RunChecked({"rebuild-on-displacement"});
  ASSERT_GT(host.steps, 100);
  EXPECT_EQ(host.missingPairSteps, 0);
  EXPECT_EQ(host.lateRebuilds, 0);
  EXPECT_EQ(host.reported, 0);
  EXPECT_GT(host.rebuilds, scheduled.rebuilds);
  // The host is serviced every K+1 = 11 steps still, the extra rebuilds in between.
  ASSERT_GT(host.serviced.size(), 10u);
  for (std::size_t k = 0; k < host.serviced.size(); ++k) {
    EXPECT_EQ(host.serviced[k], 11 * static_cast<int>(k));
  }
}

// Go to next run ends the trajectory after the step of its service step, with the rows
// it had: no rebuild on displacement in that step either (at the 19th service step an
// atom has moved past half the skin), and rows used so count as late still.
TEST(RebuildWatch, NoRebuildOnDisplacementInTheStepBeforeTheNextRun) {
  const RowCheckingHost host = RunChecked({"rebuild-on-displacement"}, 19);
  EXPECT_EQ(host.steps, 199);
  EXPECT_FALSE(host.lastStepRebuilt);
  EXPECT_EQ(host.reported, host.lateRebuilds);
}

}  // namespace
}  // namespace zanth
