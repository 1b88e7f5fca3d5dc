// Rebuild time of the partner rows on thermally displaced copper (100) slabs of ten
// layers, direct and binned, and how the binned one grows from 2000 to 8000 atoms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "CopperSlab.h"
#include "SilentHost.h"
#include "engine/PartnerSearch.h"

namespace {

using namespace zanth;

constexpr double CutoffRadius = 5e-10;  // m
// 1 keV argon (69 km/s) at a 0.1 fs step, partners refreshed every 10 steps:
// the radius of UpdateSearchRadius, 0.7 · v · dt · (K − 1) + cut-off.
constexpr double SearchRadius = 0.7 * 6.94e4 * 1e-16 * 9 + CutoffRadius;
constexpr int32_t MaxPartners = 200;

// Slabs of ten layers, 2 · cellsX · cellsY · 10 atoms.
testing::Slab SlabOf(int64_t atoms) {
  const int cellsX = atoms <= 500 ? 5 : atoms <= 4000 ? 10 : 20;
  const int cellsY = static_cast<int>(atoms / (20 * cellsX));
  return testing::ThermallyDisplaced(testing::CopperSlab(cellsX, cellsY, 10), 0.1e-10, 1);
}

template <PartnerSearchResult (*Search)(SimulationState&, int32_t)>
void Rebuild(benchmark::State& bench) {
  const testing::Slab slab = SlabOf(bench.range(0));
  ProgramContext program;
  SilentHost host;
  SimulationState state(program, host);
  const int32_t n = slab.AtomCount();
  AllocateParticleArrays(state, n);
  AllocatePartnerArrays(state, n + 1);
  state.PosX = slab.X;
  state.PosY = slab.Y;
  state.PosZ = slab.Z;
  state.MaxPartners = MaxPartners;
  state.SearchRadiusSq = SearchRadius * SearchRadius;
  PartnerSearchResult result;
  for (auto _ : bench) {
    result = Search(state, n);
    benchmark::DoNotOptimize(state.Partners.Pairs.data());
  }
  if (result.Overflowed) bench.SkipWithError("partner rows overflowed");
  bench.counters["atoms"] = n;
  bench.counters["longest"] = result.Longest;
}

// Other work on the machine only ever adds time: the fastest of five repetitions
// is the one compared.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}
// Slabs of 500 to 8000 atoms, each search timed five times.
void SlabSizes(benchmark::internal::Benchmark* search) {
  search->Arg(500)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
  search->Repetitions(5)->ComputeStatistics("min", Fastest);
}
BENCHMARK_TEMPLATE(Rebuild, BuildPartnerListsDirect)->Apply(SlabSizes);
BENCHMARK_TEMPLATE(Rebuild, BuildPartnerLists)->Apply(SlabSizes);

// Keeps each benchmark's fastest repetition to report how the binned search grows.
class GrowthReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
        fastest[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> fastest;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.fastest;
  const std::string binned = "Rebuild<BuildPartnerLists>/";
  const std::string direct = "Rebuild<BuildPartnerListsDirect>/";
  if (t.count(binned + "2000") && t.count(binned + "8000")) {
    std::printf("Binned rebuild(8000)/rebuild(2000) = %.2f (linear growth: 4)\n",
                t.at(binned + "8000") / t.at(binned + "2000"));
  }
  for (const char* atoms : {"500", "2000", "4000", "8000"}) {
    if (t.count(direct + atoms) && t.count(binned + atoms)) {
      std::printf("Direct/binned at %s atoms = %.1f\n", atoms,
                  t.at(direct + atoms) / t.at(binned + atoms));
    }
  }
  benchmark::Shutdown();
  return 0;
}
