// Whole trajectories of the bundled example (1536 Cu atoms, 1 keV Ar), one benchmark
// per impact point: wall time, steps, and the time per atom-step that the partner
// search, the force step and the sampling cost together.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "SilentHost.h"
#include "engine/SimulationState.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "inputs/TextFileReader.h"
#include "simulation/TargetSetUp.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

// Shows nothing; keeps the step count of the closing lines.

void ExampleTrajectory(benchmark::State& bench) {
  const std::filesystem::path example = std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev";
  const std::filesystem::path scratch = std::filesystem::temp_directory_path();
  ProgramContext program;
  StepCountingHost host;
  SimulationState state(program, host);
  state.Files = {(example / "ar1kev.prj").string(),
                 (example / "cu100.trg").string(),
                 (example / "cu.mdl").string(),
                 (example / "cu100.run").string(),
                 (example / "points.imp").string(),
                 (scratch / "zanth-bench-ini.znt").string(),
                 (scratch / "zanth-bench-dyn.znt").string()};
  const int32_t n = CountTargetLines(state, state.Files.TargetFile);
  // Both readers return true on failure, the opposite sense of SetUpTarget below. The atom count
  // comes first because it sizes the arrays.
  if (n < 1 || ReadProjectileFile(state, state.Files.ProjectileFile) ||
      ReadRunFile(state, state.Files.RunFile)) {
    bench.SkipWithError("the example's input files cannot be read");
    return;
  }
  AllocateParticleArrays(state, n);
  AllocateMassAndType(state, n);
  // One more than n because the projectile is a particle too, at index 0 ahead of the n target
  // atoms.
  AllocatePartnerArrays(state, n + 1);
  TextFileReader impacts;
  impacts.OpenForReading(state.Files.ImpactFile);
  // Each read replaces the impact point in the state, so argument 2 reads three points and runs
  // the third.
  for (int64_t point = 0; point <= bench.range(0); ++point) ReadImpactPoint(state, impacts);

  long steps = 0;
  for (auto _ : bench) {
    // A trajectory moves the atoms, so the target is set up and the projectile launched afresh for
    // each pass, outside the timed part.
    bench.PauseTiming();
    state.RunCount = static_cast<uint16_t>(state.RunCount + 1);
    if (!SetUpTarget(state)) {
      bench.SkipWithError("the example's target cannot be read");
      break;
    }
    LaunchProjectile(state, n, state.ProjectileEnergy);
    bench.ResumeTiming();
    RunTrajectory(state, state.Box, n, state.InitialTimeStep);
    steps += host.steps;
  }
  // Counts the projectile as well: 1000 steps with 1536 atoms make 1,537,000 atom-steps.
  const double atomSteps = static_cast<double>(steps) * (n + 1);
  bench.counters["steps"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  // The rate divides by the elapsed time and the inversion turns it over: 2 s for 100 million
  // atom-steps gives 2e-8 s.
  bench.counters["s_per_atom_step"] =
      benchmark::Counter(atomSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arguments 0, 1 and 2 select the first three impact points. Real time also covers work on other
// threads, which the main thread's CPU time would miss.
BENCHMARK(ExampleTrajectory)
    ->ArgName("impact")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace
}  // namespace zanth

BENCHMARK_MAIN();
