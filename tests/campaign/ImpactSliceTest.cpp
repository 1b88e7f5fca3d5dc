// Slices of an impact file run by the real engine, each from a fresh program context
// as a separate process would: together they give the whole run's trajectories, log
// lines and records, and say where the whole run ends.
#include "simulation/ImpactSlice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "simulation/Simulation.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::SimulationInputs;

// The log lines of one trajectory, ": Run count:" to the dE line (or to where a failed
// impact point ends), without the figures that run over the whole simulation.
using TrajectoryLog = std::vector<std::string>;

struct Ran {
  SimulationOutcome Outcome = SimulationOutcome::Completed;
  ImpactProgress Progress;
  std::vector<TrajectoryLog> Trajectories;
  std::vector<std::string> Errors;
  std::vector<std::string> Logs;
  std::string Records;  // the dynamical-variables file
  std::string Stats;
};

std::vector<TrajectoryLog> TrajectoryLogs(const std::vector<std::string>& logs) {
  std::vector<TrajectoryLog> trajectories;
  bool inside = false;
  for (std::string line : logs) {
    if (line.starts_with(": Run count: ")) {
      trajectories.emplace_back();
      inside = true;
    }
    if (!inside || line.starts_with(": Cumulative error in system energy:")) continue;
    if (line.starts_with(": Maximum no. of collision partners required was: ")) continue;
    const bool last = line.starts_with(": dE = ");
    if (last) line = line.substr(0, line.find("  (Cumulative: "));
    trajectories.back().push_back(line);
    inside = !last;
  }
  return trajectories;
}

class ImpactSliceTest : public ::testing::Test {
 protected:
  Ran Run(const SimulationInputs& inputs, const ImpactSlice& slice) {
    dir.Write("STATS.TXT", "");
    dir.Write("dynvars.znt", "stale records");
    ProgramContext program;  // a fresh process: seed 0
    testing::RecordingHost host;
    Ran ran;
    ran.Outcome = RunSimulation(program, host, inputs.Write(dir), true, slice, ran.Progress);
    ran.Logs = host.Logs();
    ran.Trajectories = TrajectoryLogs(ran.Logs);
    ran.Errors = host.Boxes(testing::HostEvent::Kind::Error);
    ran.Records = dir.Read("dynvars.znt");
    ran.Stats = dir.Read("STATS.TXT");
    return ran;
  }

  // Slices of `size` from 1 on until one says the whole run ends before it; their
  // trajectories and records joined, and the outcome of the slice that ended the run.
  Ran RunInSlices(const SimulationInputs& inputs, uint64_t size) {
    Ran joined;
    for (uint64_t first = 1;; first += size) {
      const Ran slice = Run(inputs, {first, size});
      if (slice.Progress.BeyondWholeRun) {
        EXPECT_TRUE(slice.Trajectories.empty());
        EXPECT_EQ(slice.Records, "");
        return joined;
      }
      joined.Trajectories.insert(joined.Trajectories.end(), slice.Trajectories.begin(),
                                 slice.Trajectories.end());
      joined.Records += slice.Records;
      joined.Errors.insert(joined.Errors.end(), slice.Errors.begin(), slice.Errors.end());
      if (slice.Outcome != SimulationOutcome::Completed || slice.Progress.ImpactFileEnded) {
        joined.Outcome = slice.Outcome;
        joined.Progress.Started = first + slice.Progress.Started - 1;
      }
    }
  }

  testing::TempDir dir;
  testing::ScopedCurrentDir inDir{dir.path()};
};

// Thermal copper, every particle sampled every 5 steps and at termination.
SimulationInputs ThermalInputs(std::string impacts) {
  SimulationInputs inputs;
  inputs.Model = testing::CopperModelText({{11, "0 static lattice"}});
  inputs.Run.SamplingMode = "3";
  inputs.Run.SamplingPeriod = "5";
  inputs.Run.TerminationTime = "2";
  inputs.Impact = std::move(impacts);
  return inputs;
}

TEST_F(ImpactSliceTest, SlicesOfAnySizeGiveTheWholeRun) {
  struct Case {
    const char* what;
    std::string impacts;
    std::string lattice;
    uint64_t trajectories;  // of the whole run
  };
  const std::string seven =
      CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45", "1.2 1.0", "-0.4 0.7", "0.1 -0.8", "0.6 0.6"});
  const Case cases[] = {
      {"seven points, thermal", seven, "0 static lattice", 7},
      {"seven points, static lattice", seven, "1 static lattice", 7},
      {"no line end after the last point", "0.0 0.0\r\n0.3 0.2\r\n0.9 0.45", "0 static lattice", 3},
      {"LF line ends", "0.0 0.0\n0.3 0.2\n0.9 0.45\n", "0 static lattice", 3},
      // Empty lines after the last point are no points (no trajectory at (0, 0)); one
      // between points is skipped as the reads skip every line end.
      {"trailing empty line", CrLf({"0.3 0.2", "0.9 0.45", ""}), "0 static lattice", 2},
      {"trailing blanks and empty lines", "0.3 0.2\n0.9 0.45\n\n \t\n\n", "0 static lattice", 2},
      {"empty line between points", CrLf({"0.3 0.2", "", "0.9 0.45"}), "0 static lattice", 2},
      // The end test comes after a trajectory: an empty file still runs one at (0, 0).
      {"empty file", "", "0 static lattice", 1},
  };
  for (const Case& c : cases) {
    SimulationInputs inputs = ThermalInputs(c.impacts);
    inputs.Model = testing::CopperModelText({{11, c.lattice}});
    const Ran whole = Run(inputs, {});
    ASSERT_EQ(whole.Outcome, SimulationOutcome::Completed) << c.what;
    ASSERT_EQ(whole.Trajectories.size(), c.trajectories) << c.what;
    EXPECT_TRUE(whole.Progress.ImpactFileEnded) << c.what;
    EXPECT_FALSE(whole.Records.empty()) << c.what;
    for (uint64_t size : {uint64_t{1}, uint64_t{2}, uint64_t{3}, c.trajectories + 5}) {
      const Ran sliced = RunInSlices(inputs, size);
      EXPECT_EQ(sliced.Outcome, SimulationOutcome::Completed) << c.what << ", slices of " << size;
      EXPECT_EQ(sliced.Progress.Started, c.trajectories) << c.what << ", slices of " << size;
      EXPECT_EQ(sliced.Trajectories, whole.Trajectories) << c.what << ", slices of " << size;
      EXPECT_TRUE(sliced.Records == whole.Records) << c.what << ", slices of " << size;
    }
  }
}

TEST_F(ImpactSliceTest, ASliceRunsAsTheWholeRunDoesThere) {
  const Ran whole = Run(ThermalInputs(CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45", "1.2 1.0"})), {});
  const Ran slice = Run(ThermalInputs(CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45", "1.2 1.0"})), {2, 2});
  EXPECT_EQ(slice.Outcome, SimulationOutcome::Completed);
  EXPECT_EQ(slice.Progress.Started, 2u);
  EXPECT_FALSE(slice.Progress.ImpactFileEnded);  // line 4 follows
  ASSERT_EQ(slice.Trajectories.size(), 2u);
  EXPECT_EQ(slice.Trajectories[0].front(), ": Run count: 2");
  EXPECT_EQ(slice.Trajectories[1].front(), ": Run count: 3");
  EXPECT_EQ(slice.Trajectories[0], whole.Trajectories[1]);
  EXPECT_EQ(slice.Trajectories[1], whole.Trajectories[2]);
  // The running figures are the slice's own: the mean of its errors, not its sum over
  // RunCount.
  std::vector<double> own, cumulative;
  for (const std::string& line : slice.Logs) {
    if (!line.starts_with(": dE = ")) continue;
    const std::size_t at = line.find("dE/(KE+PE) = ") + 13;
    own.push_back(std::stod(line.substr(at)));
    cumulative.push_back(std::stod(line.substr(line.find("(Cumulative: ") + 13)));
  }
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], own[1]);
  EXPECT_EQ(cumulative[0], own[0]);
  EXPECT_NEAR(cumulative[1], (own[0] + own[1]) / 2, 1e-4);
  // STATS.TXT as for any simulation: the names, then the angles.
  EXPECT_EQ(slice.Stats,
            "\r\nar.prj cu.trg cu.mdl\r\ncu.run cu.imp inivars.znt dynvars.znt\r\n"
            "\xE9 = 90.00\xF8; \xED = 0.00\xF8\r\n");
}

TEST_F(ImpactSliceTest, ASliceBeyondTheWholeRunRunsNothing) {
  struct Case {
    const char* what;
    std::string impacts;
    ImpactSlice slice;
    uint64_t wholeRunLast;
  };
  const Case cases[] = {
      {"just past the last point", CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45"}), {4, 1}, 3},
      {"far past it", CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45"}), {1000000, 7}, 3},
      // A trailing empty line is no point: the slice from it is past the whole run.
      {"at the trailing empty line", CrLf({"0.0 0.0", ""}), {2, 1}, 1},
      {"past an empty file", "", {2, 1}, 1},
      // The whole run stops at a line that does not read.
      {"past a bad line", CrLf({"0.0 0.0", "0,3 0.2", "0.9 0.45"}), {3, 1}, 2},
  };
  for (const Case& c : cases) {
    const Ran ran = Run(ThermalInputs(c.impacts), c.slice);
    EXPECT_EQ(ran.Outcome, SimulationOutcome::Completed) << c.what;
    EXPECT_TRUE(ran.Progress.BeyondWholeRun) << c.what;
    EXPECT_EQ(ran.Progress.WholeRunLast, c.wholeRunLast) << c.what;
    EXPECT_EQ(ran.Progress.Started, 0u) << c.what;
    EXPECT_TRUE(ran.Trajectories.empty()) << c.what;
    EXPECT_TRUE(ran.Errors.empty()) << c.what;
    EXPECT_EQ(ran.Records, "") << c.what;  // emptied, as every sampling simulation does
    // No impact point started: no cumulative line and no angles in STATS.TXT.
    EXPECT_EQ(ran.Logs.back(), ": ==> Ready to run calculations in earnest.") << c.what;
    EXPECT_EQ(ran.Stats, "\r\nar.prj cu.trg cu.mdl\r\ncu.run cu.imp inivars.znt dynvars.znt\r\n")
        << c.what;
  }
}

TEST_F(ImpactSliceTest, ASliceStopsWhereTheWholeRunStops) {
  struct Case {
    const char* what;
    SimulationInputs inputs;
    uint64_t stopsAt;  // impact point
    std::size_t rows;  // trajectories that ran to their end
  };
  SimulationInputs badLine = ThermalInputs(CrLf({"0.0 0.0", "0.3 0.2", "0,9 0.45", "1.2 1.0"}));
  SimulationInputs overflow = ThermalInputs(CrLf({"0.0 0.0", "0.3 0.2", "0.9 0.45", "1.2 1.0"}));
  overflow.Run.MaxPartners = "1";  // overflows at the first rebuild of every trajectory
  const Case cases[] = {
      {"bad third line", badLine, 3, 2},
      {"partner overflow", overflow, 1, 1},
  };
  for (const Case& c : cases) {
    const Ran whole = Run(c.inputs, {});
    EXPECT_EQ(whole.Outcome, SimulationOutcome::StoppedOnError) << c.what;
    EXPECT_EQ(whole.Progress.Started, c.stopsAt) << c.what;
    ASSERT_EQ(whole.Trajectories.size(), c.stopsAt) << c.what;
    // The slice holding the stop ends there as the whole run does.
    const Ran slice = Run(c.inputs, {c.stopsAt, 2});
    EXPECT_EQ(slice.Outcome, SimulationOutcome::StoppedOnError) << c.what;
    EXPECT_EQ(slice.Progress.Started, 1u) << c.what;
    EXPECT_EQ(slice.Errors, whole.Errors) << c.what;
    ASSERT_EQ(slice.Trajectories.size(), 1u) << c.what;
    EXPECT_EQ(slice.Trajectories[0], whole.Trajectories.back()) << c.what;
  }
}

}  // namespace
}  // namespace zanth

namespace zanth {
namespace {

// The cumulative energy error divides by the trajectories of the simulation, counted in
// full: the 16-bit run number of the records wraps after 65535 (after 65537 trajectories
// it reads 1), the count must not.
TEST(RunsInSimulation, CountsPastTheWrapOfTheRunNumber) {
  struct Case {
    uint64_t first, trajectory;
    uint16_t firstRun, runCount;
    uint64_t runs;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1},
      {1, 65535, 1, 65535, 65535},
      {1, 65537, 1, 1, 65537},
      {65530, 65540, 65530, 4, 11},
      {70000, 200000, 4464, 3392, 130001},
  };
  for (const Case& c : cases) {
    TrajectoryBookkeeping bookkeeping;
    bookkeeping.FirstTrajectory = c.first;
    bookkeeping.Trajectory = c.trajectory;
    bookkeeping.FirstRun = c.firstRun;
    bookkeeping.RunCount = c.runCount;
    EXPECT_EQ(RunsInSimulation(bookkeeping), c.runs) << c.trajectory;
  }
}

}  // namespace
}  // namespace zanth
