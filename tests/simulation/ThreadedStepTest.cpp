// The force step and the partner rebuild on several workers give the serial results
// to the last bit: whole trajectories of the bundled example on 1 to 8 threads (open and
// periodic sides), and the team that runs them. tools/test.sh also runs these under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SilentHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/TargetPreparation.h"
#include "engine/WorkerTeam.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

// What a trajectory leaves: every particle's position and velocity, and its partner rows.
struct Outcome {
  std::vector<double> arrays[6];
  std::vector<int32_t> partners;
  std::vector<int32_t> rowStart;
  int32_t steps = 0;
};

// The embedded-atom copper of Debian's lammps-data, chosen on the model's line 19.
const char* const EamLine = "eam/alloy /usr/share/lammps/potentials/Cu_mishin1.eam.alloy\r\n";

// The example slab's 17 columns of 1.8762 Å a side as a lateral period: the atoms of
// its two edges meet across the seams (the slab does not tile with it; the workers'
// bytes are what counts here).
constexpr double ExamplePeriod = 17 * 1.8762e-10;  // m

// The bundled example's first impact for 12 fs, rebuilt every 4 steps, on `threads`
// workers; with `eam` held together by the embedded-atom copper instead of Morse, with
// `exact` through the exact predicted pass, with `periodic` sides.
Outcome RunOn(int32_t threads, bool eam = false, bool exact = false, bool periodic = false) {
  testing::TempDir dir;
  testing::ScopedCurrentDir inDir(dir.path());
  testing::SimulationInputs inputs = testing::ExampleSlabInputs(ZANTH_EXAMPLES);
  inputs.Run.PartnerRefresh = "3";
  inputs.Run.TerminationTime = "12";
  if (exact) inputs.Run.OptionLines = {"exact-predictor"};
  if (eam) {
    inputs.Model += EamLine;
    inputs.Run.Cutoff = "5.6";
  }
  ProgramContext program;
  program.Threads = threads;
  StepCountingHost host;
  SimulationState state(program, host);
  state.Files = inputs.Write(dir);
  const int32_t n = CountTargetLines(state, state.Files.TargetFile);
  EXPECT_FALSE(ReadProjectileFile(state, state.Files.ProjectileFile));
  EXPECT_FALSE(ReadRunFile(state, state.Files.RunFile));
  AllocateParticleArrays(state, n);
  AllocateMassAndType(state, n);
  AllocatePartnerArrays(state, n + 1);
  EXPECT_EQ(state.Workers.Size(), threads);
  state.RunCount = 1;
  EXPECT_TRUE(SetUpTarget(state));
  if (periodic) state.Period = {ExamplePeriod, ExamplePeriod};
  LaunchProjectile(state, n, state.ProjectileEnergy);
  EXPECT_TRUE(RunTrajectory(state, state.Box, n, state.InitialTimeStep));

  Outcome out;
  const std::vector<double>* arrays[6] = {&state.PosX, &state.PosY, &state.PosZ,
                                          &state.VelX, &state.VelY, &state.VelZ};
  for (int a = 0; a < 6; ++a) out.arrays[a] = *arrays[a];
  for (std::size_t p = 0; p < state.Partners.PairCount(); ++p)
    out.partners.push_back(state.Partners.Pairs[p].Partner);
  out.rowStart = state.Partners.RowStart;
  out.steps = host.steps;
  ReleasePartnerArrays(state);
  return out;
}

bool SameBytes(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ThreadedStep, EveryThreadCountGivesTheSerialTrajectoryToTheBit) {
  for (const auto [exact, periodic] : {std::pair{false, false}, std::pair{true, false},
                                       std::pair{false, true}, std::pair{true, true}}) {
    SCOPED_TRACE(periodic ? "periodic sides" : "open sides");
    const Outcome serial = RunOn(1, false, exact, periodic);
    ASSERT_GT(serial.steps, 0);
    ASSERT_FALSE(serial.partners.empty());
    if (exact) {
      ASSERT_FALSE(SameBytes(serial.arrays[0], RunOn(1, false, false, periodic).arrays[0]))
          << "the default pass ran";
    }
    if (periodic) {
      ASSERT_NE(serial.partners, RunOn(1, false, exact).partners) << "pairs across the seams";
    }
    for (const int32_t threads : {2, 3, 5, 8}) {
      const Outcome threaded = RunOn(threads, false, exact, periodic);
      EXPECT_EQ(threaded.steps, serial.steps) << threads;
      for (int a = 0; a < 6; ++a)
        EXPECT_TRUE(SameBytes(threaded.arrays[a], serial.arrays[a]))
            << threads << " threads, array " << a << (exact ? ", exact pass" : "");
      EXPECT_EQ(threaded.rowStart, serial.rowStart) << threads;
      EXPECT_EQ(threaded.partners, serial.partners) << threads;
    }
  }
}

// The density pass and the embedding slopes are summed in the serial order too.
TEST(ThreadedStep, EveryThreadCountGivesTheSerialEmbeddedAtomTrajectoryToTheBit) {
  if (!std::filesystem::exists("/usr/share/lammps/potentials/Cu_mishin1.eam.alloy"))
    GTEST_SKIP() << "no Cu_mishin1.eam.alloy (Debian package lammps-data)";
  const Outcome serial = RunOn(1, true);
  ASSERT_GT(serial.steps, 0);
  ASSERT_FALSE(SameBytes(serial.arrays[0], RunOn(1).arrays[0])) << "the Morse copper ran";
  for (const int32_t threads : {2, 3, 8}) {
    const Outcome threaded = RunOn(threads, true);
    EXPECT_EQ(threaded.steps, serial.steps) << threads;
    for (int a = 0; a < 6; ++a)
      EXPECT_TRUE(SameBytes(threaded.arrays[a], serial.arrays[a]))
          << threads << " threads, array " << a;
  }
}

// Each part of each job runs exactly once, whichever worker takes it, and sees what the
// parts of the jobs before wrote and the caller's writes: the sums live in plain
// memory, and every part checks its sum against the caller's expectation before it adds. Jobs of
// varying parts follow each other within microseconds, so that late workers meet later jobs.
TEST(WorkerTeam, RunsEveryPartOncePerJobAndShowsEachJobTheWorkBefore) {
  for (const int32_t size : {1, 2, 7}) {
    WorkerTeam team;
    team.Start(size);
    ASSERT_EQ(team.Size(), size);
    const int32_t most = size == 1 ? 40 : team.MostParts();
    std::vector<int64_t> sums(static_cast<std::size_t>(most), 0);  // no atomics
    std::vector<int32_t> runs(static_cast<std::size_t>(most), 0);
    std::vector<int64_t> expected(static_cast<std::size_t>(most), 0);
    for (int job = 1; job <= 2000; ++job) {
      const int32_t parts = job % 3 == 0 ? size : 1 + job % most;
      team.Share(parts, [&](int32_t p) {
        const auto k = static_cast<std::size_t>(p);
        if (sums[k] != expected[k]) ++runs[k];  // a stale view: counted as a wrong run
        sums[k] += job;
        ++runs[k];
      });
      for (int32_t p = 0; p < parts; ++p) expected[static_cast<std::size_t>(p)] += job;
    }
    int32_t ran = 0;
    for (int job = 1; job <= 2000; ++job) ran += job % 3 == 0 ? size : 1 + job % most;
    int32_t counted = 0;
    for (int32_t p = 0; p < most; ++p) {
      EXPECT_EQ(sums[static_cast<std::size_t>(p)], expected[static_cast<std::size_t>(p)])
          << size << " workers, part " << p;
      counted += runs[static_cast<std::size_t>(p)];
    }
    EXPECT_EQ(counted, ran) << size << " workers";
    team.Run([&](int32_t w) { sums[static_cast<std::size_t>(w)] = -1; });
    for (int32_t w = 0; w < size; ++w)
      EXPECT_EQ(sums[static_cast<std::size_t>(w)], -1) << "Run: part " << w;
    team.Stop();
    EXPECT_EQ(team.Size(), 1);
  }
}

}  // namespace
}  // namespace zanth
