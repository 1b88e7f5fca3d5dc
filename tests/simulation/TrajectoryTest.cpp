// The trajectory loop on a state prepared exactly as the driver prepares it, with a
// recording host that plays the user: Halt, Go to next run and the answers to boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "RecordFiles.h"
#include "RecordingHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

using testing::HostEvent;
using Kind = HostEvent::Kind;

// A recording host that can also act while a warning box is open, as a user may click
// Halt or Go to next run while any modal box is shown.
class Host : public testing::RecordingHost {
 public:
  void ShowWarning(std::string_view text) override {
    RecordingHost::ShowWarning(text);
    if (onWarning) onWarning();
  }
  std::function<void()> onWarning;
};

using Record = ParticleRecord;

int StepsExecuted(const std::vector<std::string>& logs) {
  for (const std::string& line : logs) {
    const std::string head = ": No. of timesteps executed = ";
    if (line.rfind(head, 0) == 0) return std::stoi(line.substr(head.size()));
  }
  return -1;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class TrajectoryTest : public ::testing::Test {
 protected:
  // Reads the inputs and launches the projectile as the driver does for impact point 1.
  void Prepare(const testing::SimulationInputs& inputs) {
    state.Files = inputs.Write(dir);
    const int32_t n = CountTargetLines(state, state.Files.TargetFile);
    ASSERT_GT(n, 0);
    ASSERT_FALSE(ReadProjectileFile(state, state.Files.ProjectileFile));
    ASSERT_FALSE(ReadRunFile(state, state.Files.RunFile));
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    AllocatePartnerArrays(state, n + 1);
    program.Graph = {state.PosX.data(), state.PosY.data(), state.PosZ.data(), n, 0.f, {}};
    state.RunCount = 1;
    state.Trajectory = 1;  // the run number in full width, as the driver keeps it
    ASSERT_TRUE(SetUpTarget(state));
    LaunchProjectile(state, n, state.ProjectileEnergy);
    host.events.clear();
  }

  bool Run() { return RunTrajectory(state, state.Box, state.AtomCount, state.InitialTimeStep); }

  // Ends the trajectory (Go to next run) at the given service step, counting from 1.
  void GoToNextRunAtService(int service) {
    host.onPendingInput = [this, service, count = 0]() mutable {
      if (++count == service) program.NextRunRequested = true;
    };
  }

  std::vector<std::string> StepCounts() const { return host.Boxes(Kind::StepCount); }

  testing::TempDir dir;
  testing::ScopedCurrentDir inDir{dir.path()};
  ProgramContext program;
  Host host;
  SimulationState state{program, host};
};

TEST_F(TrajectoryTest, ServiceStepsComeEveryKPlusOneStepsAndGoToNextRunEndsAfterTheStep) {
  struct Case {
    const char* refresh;
    int stopAtService;
    std::vector<std::string> stepCounts;
    int steps;
  };
  for (const Case& c : {Case{"4", 3, {"0", "5", "10"}, 11}, Case{"0", 4, {"0", "1", "2", "3"}, 4},
                        Case{"1", 2, {"0", "2"}, 3}}) {
    testing::SimulationInputs inputs;
    inputs.Run.PartnerRefresh = c.refresh;
    inputs.Run.TerminationTime = "1000";
    Prepare(inputs);
    GoToNextRunAtService(c.stopAtService);
    EXPECT_TRUE(Run()) << c.refresh;
    EXPECT_EQ(StepCounts(), c.stepCounts) << c.refresh;
    EXPECT_EQ(host.Count(Kind::Positions), static_cast<int>(c.stepCounts.size()));
    EXPECT_EQ(host.Count(Kind::Pending), static_cast<int>(c.stepCounts.size()));
    EXPECT_EQ(StepsExecuted(host.Logs()), c.steps) << c.refresh;
    EXPECT_EQ(host.Count(Kind::Beep), 1);
    EXPECT_GT(state.MaxPartnersUsed, 0);
  }
}

TEST_F(TrajectoryTest, EachServiceStepOrdersInputStepCountAndPositions) {
  testing::SimulationInputs inputs;
  inputs.Run.PartnerRefresh = "2";
  inputs.Run.TerminationTime = "1000";
  Prepare(inputs);
  GoToNextRunAtService(2);
  std::vector<float> shownTimes;
  host.onPositions = [&](const GraphSnapshot& snapshot) {
    EXPECT_EQ(snapshot.PosX, state.PosX.data());
    EXPECT_EQ(snapshot.AtomCount, 3);
    shownTimes.push_back(snapshot.ElapsedTime);
  };
  ASSERT_TRUE(Run());
  std::vector<Kind> service;
  for (const HostEvent& e : host.events) {
    if (e.kind == Kind::Pending || e.kind == Kind::StepCount || e.kind == Kind::Positions) {
      service.push_back(e.kind);
    }
  }
  const std::vector<Kind> expected = {Kind::Pending, Kind::StepCount, Kind::Positions,
                                      Kind::Pending, Kind::StepCount, Kind::Positions};
  EXPECT_EQ(service, expected);
  ASSERT_EQ(shownTimes.size(), 2u);
  EXPECT_EQ(shownTimes[0], 0.f);
  EXPECT_GT(shownTimes[1], 2.9e-16f);  // three steps of about 1e-16 s
}

TEST_F(TrajectoryTest, HaltAnsweredYesEndsAfterTheCurrentStepWithItsReports) {
  testing::SimulationInputs inputs;
  inputs.Run.PartnerRefresh = "2";
  inputs.Run.TerminationTime = "1000";
  Prepare(inputs);
  host.answers = {true};
  host.onPendingInput = [this] { program.HaltRequested = true; };  // Halt clicked at step 1

  EXPECT_FALSE(Run());
  EXPECT_EQ(host.Boxes(Kind::Question),
            std::vector<std::string>{"Do you really wish to abort the simulation?"});
  // The question comes at the next service step (step 4); that step completes and the
  // trajectory ends without processing input or rebuilding again.
  EXPECT_EQ(StepsExecuted(host.Logs()), 4);
  EXPECT_EQ(host.Count(Kind::Pending), 1);
  EXPECT_EQ(StepCounts(), std::vector<std::string>{"0"});
  const std::vector<std::string> logs = host.Logs();
  const auto aborting =
      std::find(logs.begin(), logs.end(), "Aborting simulation after next cycle...");
  ASSERT_NE(aborting, logs.end());
  EXPECT_TRUE(std::any_of(aborting, logs.end(),
                          [](const std::string& l) { return l.rfind(": dE = ", 0) == 0; }));
  EXPECT_FALSE(program.HaltRequested);
  EXPECT_TRUE(program.NextRunRequested);
  EXPECT_EQ(host.Count(Kind::Beep), 1);
}

TEST_F(TrajectoryTest, HaltAnsweredNoClearsBothFlagsAndTheTrajectoryGoesOn) {
  testing::SimulationInputs inputs;
  inputs.Run.PartnerRefresh = "2";
  inputs.Run.TerminationTime = "1000";
  // A termination energy that a head-on collision cannot hand on: the warning box opens,
  // and the user clicks Go to next run and Halt while it is shown.
  inputs.Model = testing::CopperModelText({{17, "480 termination energy"}});
  Prepare(inputs);
  host.onWarning = [this] {
    program.NextRunRequested = true;
    program.HaltRequested = true;
  };
  host.answers = {false};
  bool flagsClearedAtFirstService = false;
  host.onPendingInput = [this, &flagsClearedAtFirstService, count = 0]() mutable {
    if (++count == 1) {
      flagsClearedAtFirstService = !program.HaltRequested && !program.NextRunRequested;
    } else {
      program.NextRunRequested = true;
    }
  };

  EXPECT_TRUE(Run());
  EXPECT_EQ(host.Boxes(Kind::Warning),
            std::vector<std::string>{
                "Termination energy is too high to ensure satisfactory handling of direct impact "
                "collisions (see Zanth 1.0 Help). Recommend you abort."});
  EXPECT_EQ(host.Count(Kind::Question), 1);
  EXPECT_TRUE(flagsClearedAtFirstService);
  EXPECT_FALSE(Contains(host.Logs(), "Aborting simulation after next cycle..."));
  // Not ended at step 1 by the cancelled Go to next run: it ran to the second service step.
  EXPECT_EQ(StepsExecuted(host.Logs()), 4);
}

TEST_F(TrajectoryTest, OnePartnerOverflowsAtTheFirstRebuildAndStopsTheSimulation) {
  testing::SimulationInputs inputs;
  inputs.Run.MaxPartners = "1";
  inputs.Run.TerminationTime = "1000";
  Prepare(inputs);

  EXPECT_FALSE(Run());
  EXPECT_EQ(host.Boxes(Kind::Error),
            std::vector<std::string>{"Too many collision partners - aborting.\r"
                                     "Increase 'No. of partners' parameter in .RUN file,\r"
                                     "or decrease the timestep (if feasible)."});
  EXPECT_TRUE(Contains(host.Logs(), ": Too many partners required: aborting."));
  EXPECT_EQ(StepsExecuted(host.Logs()), 1);
  EXPECT_TRUE(program.HaltRequested);
  EXPECT_TRUE(program.NextRunRequested);
  // Rows keep MaxPartners - 1 = 0 partners.
  EXPECT_EQ(state.MaxPartnersUsed, 0);
  for (int32_t i = 0; i <= state.AtomCount; ++i) EXPECT_EQ(state.Partners.Length(i), 0) << i;
}

TEST_F(TrajectoryTest, ClosingReportsInVerboseAndTerseMode) {
  struct Case {
    bool verbose;
    std::vector<std::string> patterns;  // every log line of the trajectory, in order
  };
  const std::string number = R"(-?[0-9.]+)";
  const std::string analysis[] = {
      ": Total System Energy: " + number + " eV",
      ": Potential: " + number + " eV; Kinetic : " + number + " eV",
      ": Px:" + number + " Py:" + number + " Pz:" + number + R"( \(\*1\.0E\+21 kg m/s\))",
      ": Lx:" + number + " Ly:" + number + " Lz:" + number + R"( \(\*1\.0E\+31 Js\))",
      ": Projectile \\(x,y,z\\) coordinates \\(A\\): " + number + " " + number + " " + number,
  };
  const std::string closing[] = {
      ": Time elapsed = 0\\.10 fs\\.",
      ": dE = " + number + " eV; dE/\\(KE\\+PE\\) = " + number + " %;  \\(Cumulative: " + number +
          " %\\)",
      " ",
  };
  std::vector<std::string> verbose = {":                 \\* INITIALISED \\*  "};
  verbose.insert(verbose.end(), std::begin(analysis), std::end(analysis));
  verbose.insert(verbose.end(), {":                \\* TERMINATED \\*",
                                 ": Maximum no\\. of collision partners required was: [1-9][0-9]*",
                                 // The projectile slowed in its step, so the speed measured at
                                 // the start stands, with the mass of target atom 1.
                                 ": Maximum kinetic energy inside lattice fell to 1590\\.717 eV",
                                 ": No\\. of timesteps executed = 1"});
  verbose.push_back(closing[0]);
  verbose.insert(verbose.end(), {":' Now getting final configuration\\.\\.\\.",
                                 ":' No\\. of sputtered atoms: 0   Sputtered fraction: 0\\.00"});
  verbose.insert(verbose.end(), std::begin(analysis), std::end(analysis));
  verbose.insert(verbose.end(), std::begin(closing) + 1, std::end(closing));
  const std::vector<std::string> terse(std::begin(closing), std::end(closing));

  for (const Case& c : {Case{true, verbose}, Case{false, terse}}) {
    testing::SimulationInputs inputs;
    // A termination time below one initial step: the trajectory ends at its first step.
    inputs.Run.TerminationTime = "0.05";
    Prepare(inputs);
    program.VerboseMode = c.verbose;
    EXPECT_TRUE(Run());
    const std::vector<std::string> logs = host.Logs();
    ASSERT_EQ(logs.size(), c.patterns.size()) << c.verbose;
    for (std::size_t k = 0; k < logs.size(); ++k) {
      EXPECT_TRUE(std::regex_match(logs[k], std::regex(c.patterns[k]))) << logs[k];
    }
    EXPECT_EQ(host.Count(Kind::Beep), 1);
    // The sum takes this trajectory's error, which is also the cumulative figure.
    std::smatch m;
    const std::string& dE = logs[logs.size() - 2];
    ASSERT_TRUE(
        std::regex_search(dE, m, std::regex(R"(= (-?[0-9.]+) %;  \(Cumulative: (-?[0-9.]+) %)")));
    EXPECT_EQ(m[1].str(), m[2].str());
    EXPECT_NE(state.EnergyErrorSum, 0.0);
  }
}

TEST_F(TrajectoryTest, OutputRecordsFollowSamplingModePeriodAndSelection) {
  struct Case {
    const char* what;
    std::string mode, period, selection;
    bool initialFile;
    std::vector<float> frameSteps;  // frames of the dynamical-variables file, by step
    std::size_t recordsPerFrame;
  };
  // The trajectory is ended after 21 steps (service steps at 1, 6, 11, 16, 21).
  const Case cases[] = {
      {"periodic and final", "3", "10", "0", true, {10, 20, 21}, 4},
      {"periodic only", "2", "10", "0", true, {10, 20}, 4},
      {"final only", "1", "10", "0", true, {21}, 4},
      {"final on a periodic step: written twice", "3", "7", "0", true, {7, 14, 21, 21}, 4},
      {"projectile only", "3", "10", "1", true, {10, 20, 21}, 1},
      {"period 0: no initial file, periodic every 65535", "3", "0", "0", false, {21}, 4},
      {"mode 0 with a period: initial file only", "0", "10", "0", true, {}, 0},
      {"nothing at all", "0", "0", "0", false, {}, 0},
  };
  for (const Case& c : cases) {
    testing::SimulationInputs inputs;
    inputs.Run.SamplingMode = c.mode;
    inputs.Run.SamplingPeriod = c.period;
    inputs.Run.OutputSelection = c.selection;
    inputs.Run.TerminationTime = "1000";
    Prepare(inputs);
    state.RunCount = 7;
    state.Trajectory = 7;
    dir.Write("inivars.znt", "old");
    dir.Write("dynvars.znt", "");
    const std::vector<double> startZ = state.PosZ;
    GoToNextRunAtService(5);
    ASSERT_TRUE(Run()) << c.what;
    ASSERT_EQ(StepsExecuted(host.Logs()), 21) << c.what;

    const std::vector<Record> initial = testing::ReadRecords(dir / "inivars.znt");
    if (c.initialFile) {
      ASSERT_EQ(initial.size(), 4u) << c.what;
      for (uint16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(initial[i].Index, i);
        EXPECT_EQ(initial[i].Run, 0);
        EXPECT_EQ(initial[i].Time, 0.f);
        EXPECT_EQ(initial[i].Z, static_cast<float>(startZ[i]));
      }
    } else {
      EXPECT_EQ(dir.Read("inivars.znt"), "old") << c.what;
    }

    const std::vector<std::vector<Record>> frames = testing::ReadFrames(dir / "dynvars.znt");
    ASSERT_EQ(frames.size(), c.frameSteps.size()) << c.what;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      ASSERT_EQ(frames[f].size(), c.recordsPerFrame) << c.what;
      EXPECT_EQ(frames[f][0].Index, 0);
      EXPECT_EQ(frames[f][0].Run, 7);
      // Steps start near 1e-16 s and adapt slowly over 21 steps.
      EXPECT_NEAR(frames[f][0].Time, c.frameSteps[f] * 1e-16f, 0.2e-16f * c.frameSteps[f])
          << c.what;
    }
    host.events.clear();
  }
}

TEST_F(TrajectoryTest, AnUnwritableOutputFileIsSaidOnceAndTheTrajectoryGoesOn) {
  testing::SimulationInputs inputs;
  inputs.Run.SamplingMode = "3";
  inputs.Run.SamplingPeriod = "2";
  inputs.Run.TerminationTime = "1000";
  Prepare(inputs);
  state.Files.InitialConditionsFile = "missing/ini.znt";
  state.Files.DynamicalVariablesFile = "missing/dyn.znt";
  // Two trajectories of one simulation: still one line per file.
  for (int run = 0; run < 2; ++run) {
    GoToNextRunAtService(3);
    ASSERT_TRUE(Run());
  }
  const std::vector<std::string> logs = host.Logs();
  EXPECT_EQ(
      std::count(logs.begin(), logs.end(), ": Cannot write missing/ini.znt - output to it is lost"),
      1);
  EXPECT_EQ(
      std::count(logs.begin(), logs.end(), ": Cannot write missing/dyn.znt - output to it is lost"),
      1);
  EXPECT_EQ(host.lostOutputs, (std::vector<std::pair<std::string, int>>{
                                  {"missing/ini.znt", ENOENT}, {"missing/dyn.znt", ENOENT}}));
  EXPECT_EQ(StepsExecuted(logs), 11);
}

TEST_F(TrajectoryTest, TheSurfaceBarrierSlowsOnlyEmittedTargetAtoms) {
  // Two identical trajectories of one step, without and with a surface binding energy;
  // a box low enough that atoms at z = 0 are more than 2 Å above its top.
  std::vector<double> velZ[2];
  const char* energies[2] = {"0 surface binding energy", "3.5 surface binding energy"};
  for (int run = 0; run < 2; ++run) {
    testing::SimulationInputs inputs;
    inputs.Run.TerminationTime = "0.05";
    inputs.Model = testing::CopperModelText({{16, energies[run]}});
    Prepare(inputs);
    state.VelZ[0] = 69000;  // the projectile outward, fast: never corrected
    state.VelZ[1] = 0;      // at rest: not emitted
    state.VelZ[2] = 2000;   // z = 0, outward: emitted
    state.VelZ[3] = 2000;   // z = -1.805 Å, below the emission height
    TargetBox box = state.Box;
    box.ZMax = -3.7e-10;
    EXPECT_TRUE(RunTrajectory(state, box, state.AtomCount, state.InitialTimeStep));
    velZ[run] = state.VelZ;
  }
  const double barrier =
      std::sqrt(2 * 3.5 * constants::JoulesPerEV / (63.546 * constants::KilogramsPerAmu));
  EXPECT_EQ(velZ[1][0], velZ[0][0]);
  EXPECT_EQ(velZ[1][1], velZ[0][1]);
  EXPECT_EQ(velZ[1][2], velZ[0][2] - barrier);
  EXPECT_EQ(velZ[1][3], velZ[0][3]);
}

TEST(TargetBoxTests, InsideIsStrictAndEmissionNeedsHeightAndOutwardSpeed) {
  const TargetBox box{2, -2, 3, -3, 4, -4};
  EXPECT_TRUE(InsideTargetBox(box, 0, 0, 0));
  EXPECT_TRUE(InsideTargetBox(box, 1.999, -2.999, 3.999));
  for (const auto& [x, y, z] : {std::tuple{2.0, 0.0, 0.0}, std::tuple{0.0, -3.0, 0.0},
                                std::tuple{0.0, 0.0, 4.0}, std::tuple{0.0, 0.0, -4.0}}) {
    EXPECT_FALSE(InsideTargetBox(box, x, y, z)) << x << " " << y << " " << z;
  }
  const double top = 4 + 2e-10;
  EXPECT_TRUE(IsEmitted(box, top + 1e-9, 100.5));
  EXPECT_FALSE(IsEmitted(box, top, 1000));        // exactly at the emission height
  EXPECT_FALSE(IsEmitted(box, top + 1e-9, 100));  // exactly 100 m/s
  EXPECT_FALSE(IsEmitted(box, top + 1e-9, -5000));
}

TEST(RelativeEnergyError, IsPercentOfTheInitialEnergyAndZeroWithoutOne) {
  struct Case {
    double initial, final, percent;
  };
  for (const Case c : {Case{-2000, -2001, 0.05}, Case{1000, 999, -0.1}, Case{0, 3.5, 0},
                       Case{0, 0, 0}, Case{-0.5, -0.5, 0}}) {
    EXPECT_DOUBLE_EQ(RelativeEnergyError(c.initial, c.final), c.percent) << c.initial;
  }
}

}  // namespace
}  // namespace zanth
