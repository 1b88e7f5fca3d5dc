// The driver with a recording host: the question before the run, how a simulation
// ends, the graph record's life and STATS.TXT when it cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "simulation/Simulation.h"

namespace zanth {
namespace {

using testing::HostEvent;
using Kind = HostEvent::Kind;

class SimulationTest : public ::testing::Test {
 protected:
  // The inputs are written afresh on each call, but program and host live as long as the test. A
  // test that calls this twice must clear host.events itself, or the counts of both simulations
  // add up.
  SimulationOutcome Run(const testing::SimulationInputs& inputs, bool batchMode) {
    return RunSimulation(program, host, inputs.Write(dir), batchMode);
  }
  long RunCounts() const {
    const std::vector<std::string> logs = host.Logs();
    // A search that may match only at position 0 is a starts-with test, so the number after the
    // prefix does not matter.
    return std::count_if(logs.begin(), logs.end(),
                         [](const std::string& l) { return l.rfind(": Run count: ", 0) == 0; });
  }

  testing::TempDir dir;
  // Declared after dir because its initializer reads dir.path(). Destruction runs in reverse, so
  // this member goes before the directory does.
  testing::ScopedCurrentDir inDir{dir.path()};
  ProgramContext program;
  testing::RecordingHost host;
};

TEST_F(SimulationTest, DecliningTheSummaryLeavesThreeStatsLinesAndNoTrajectory) {
  // The earlier line must survive, which shows that the file is appended to and not replaced. The
  // three new lines are the empty one and the two with file names.
  dir.Write("STATS.TXT", "earlier\r\n");
  host.answers = {false};
  EXPECT_EQ(Run({}, false), SimulationOutcome::Declined);
  EXPECT_EQ(host.Boxes(Kind::Question),
            std::vector<std::string>{"Proceed with simulation(s) now?"});
  const std::vector<std::string> logs = host.Logs();
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back(), ": ...Aborted");
  EXPECT_EQ(logs[logs.size() - 2], ": ==> Ready to run calculations in earnest.");
  EXPECT_EQ(host.Count(Kind::NewTrajectory), 0);
  EXPECT_EQ(dir.Read("STATS.TXT"),
            "earlier\r\n\r\nar.prj cu.trg cu.mdl\r\ncu.run cu.imp inivars.znt dynvars.znt\r\n");
}

TEST_F(SimulationTest, TheQuestionIsAskedOnlyOutsideBatchRuns) {
  for (const bool batchMode : {false, true}) {
    // Without this the question of the first pass would still be counted in the batch pass, where
    // none is expected.
    host.events.clear();
    EXPECT_EQ(Run({}, batchMode), SimulationOutcome::Completed) << batchMode;
    EXPECT_EQ(host.Count(Kind::Question), batchMode ? 0 : 1) << batchMode;
    EXPECT_EQ(RunCounts(), 1);
  }
}

TEST_F(SimulationTest, HowTheSimulationEndsIsTheOutcome) {
  struct Case {
    const char* what;
    testing::SimulationInputs inputs;
    std::function<void()> onPendingInput;
    SimulationOutcome outcome;
    long runs;
  };
  testing::SimulationInputs twoPoints;
  // Two impact points let the run count tell a simulation that stopped in the first trajectory (1)
  // from one that went on to the second (2).
  twoPoints.Impact = testing::CrLf({"0.0 0.0", "0.5 0.5"});
  twoPoints.Run.TerminationTime = "2";
  testing::SimulationInputs overflow = twoPoints;
  overflow.Run.MaxPartners = "1";
  testing::SimulationInputs badSecondPoint = twoPoints;
  // The comma makes the second line unreadable. The expected count is still 2, because the new
  // trajectory is announced before its impact line is rejected.
  badSecondPoint.Impact = testing::CrLf({"0.0 0.0", "0,5 0.5"});
  const Case cases[] = {
      {"all impact points", twoPoints, nullptr, SimulationOutcome::Completed, 2},
      {"halt confirmed in the first", twoPoints, [this] { program.HaltRequested = true; },
       SimulationOutcome::Halted, 1},
      {"partner overflow in the first", overflow, nullptr, SimulationOutcome::StoppedOnError, 1},
      {"bad second impact line", badSecondPoint, nullptr, SimulationOutcome::StoppedOnError, 2},
  };
  for (const Case& c : cases) {
    host.events.clear();
    // Assigning nullptr also removes the callback of the case before. Otherwise the halt request
    // would be raised again in the overflow case.
    host.onPendingInput = c.onPendingInput;
    EXPECT_EQ(Run(c.inputs, true), c.outcome) << c.what;
    EXPECT_EQ(RunCounts(), c.runs) << c.what;
    EXPECT_EQ(host.Count(Kind::NewTrajectory), c.runs) << c.what;
  }
}

TEST_F(SimulationTest, FlagsLeftOverFromBeforeAreClearedAtTheStart) {
  // Each flag would leave its own trace if it survived: a halt request would bring up the abort
  // question, and a next-run request would end the trajectory at its first step. Batch mode keeps
  // the question before the run out of the count.
  program.HaltRequested = true;
  program.NextRunRequested = true;
  testing::SimulationInputs inputs;
  inputs.Run.TerminationTime = "2";
  EXPECT_EQ(Run(inputs, true), SimulationOutcome::Completed);
  EXPECT_EQ(host.Count(Kind::Question), 0);
  EXPECT_GT(host.Count(Kind::StepCount), 1);  // not ended at its first step
}

TEST_F(SimulationTest, TheGraphRecordPointsAtTheArraysOnlyDuringTheSimulation) {
  testing::SimulationInputs inputs;
  inputs.Run.TerminationTime = "2";
  int shown = 0;
  host.onPositions = [&](const GraphSnapshot& snapshot) {
    ++shown;
    EXPECT_EQ(snapshot.AtomCount, 3);
    // Inside a lambda a failed ASSERT returns only from the lambda. That is enough here to keep a
    // null pointer from being indexed below.
    ASSERT_NE(snapshot.PosZ, nullptr);
    if (shown == 1) {  // before the first step: the projectile 3 Å above atom 1
      EXPECT_DOUBLE_EQ(snapshot.PosZ[0], 3e-10);
      EXPECT_DOUBLE_EQ(snapshot.PosZ[1], 0.0);
    }
  };
  EXPECT_EQ(Run(inputs, true), SimulationOutcome::Completed);
  // Without this the test would pass even if the callback, and all its checks, had never run.
  EXPECT_GT(shown, 0);
  // The program context outlives the simulation, so pointers left in its graph record would refer
  // to arrays that are no longer in use.
  EXPECT_EQ(program.Graph.PosX, nullptr);
  EXPECT_EQ(program.Graph.PosZ, nullptr);
  EXPECT_EQ(program.Graph.AtomCount, 0);
}

TEST_F(SimulationTest, AnUnwritableStatsFileIsSaidOnceAndTheSimulationGoesOn) {
  // A directory of that name makes opening the file for writing fail with EISDIR, whatever rights
  // the user running the test has.
  std::filesystem::create_directory(dir.path() / "STATS.TXT");
  testing::SimulationInputs inputs;
  inputs.Run.TerminationTime = "2";
  EXPECT_EQ(Run(inputs, true), SimulationOutcome::Completed);
  const std::vector<std::string> logs = host.Logs();
  EXPECT_EQ(std::count(logs.begin(), logs.end(), ": Cannot write STATS.TXT - output to it is lost"),
            1);
  // Being the first log line of all, the message belongs to the first attempt to write, before any
  // trajectory starts.
  EXPECT_EQ(logs.front(), ": Cannot write STATS.TXT - output to it is lost");
  // The host is told too, once, with the reason.
  EXPECT_EQ(host.lostOutputs, (std::vector<std::pair<std::string, int>>{{"STATS.TXT", EISDIR}}));
  EXPECT_EQ(RunCounts(), 1);
}

}  // namespace
}  // namespace zanth
