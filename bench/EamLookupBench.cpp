// The table lookups of an embedded-atom potential in the time-step loop: the density
// and the pair term of one pair (both from the same distance), and one embedding, on
// Mishin's copper at distances and densities a cascade meets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "inputs/EamFileReader.h"

namespace {

using namespace zanth;

const char* const Mishin = "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy";

const EamPotential* Copper() {
  static const EamFileReading reading = ReadEamFile(Mishin, EamStyle::Setfl);
  return reading.Potential ? &*reading.Potential : nullptr;
}

// Distances 2-5.5 Å and densities 0-40 in a fixed scattered order.
std::vector<double> Spread(double low, double high) {
  std::vector<double> values(4096);
  for (std::size_t k = 0; k < values.size(); ++k) {
    values[k] = low + (high - low) * static_cast<double>((k * 2654435761u) % 4096) / 4096;
  }
  return values;
}

void PairLookups(benchmark::State& bench) {
  const EamPotential* eam = Copper();
  if (eam == nullptr) return bench.SkipWithError("no Cu_mishin1.eam.alloy (lammps-data)");
  const std::vector<double> r = Spread(2.0, 5.5);
  std::size_t k = 0;
  for (auto _ : bench) {
    const double x = r[k++ & 4095];
    benchmark::DoNotOptimize(eam->Density(0, 0, x));
    benchmark::DoNotOptimize(eam->PairEnergy(0, 0, x));
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(PairLookups);

void EmbeddingLookups(benchmark::State& bench) {
  const EamPotential* eam = Copper();
  if (eam == nullptr) return bench.SkipWithError("no Cu_mishin1.eam.alloy (lammps-data)");
  const std::vector<double> rho = Spread(0.0, 40.0);
  std::size_t k = 0;
  for (auto _ : bench) benchmark::DoNotOptimize(eam->Embedding(0, rho[k++ & 4095]));
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(EmbeddingLookups);

}  // namespace

BENCHMARK_MAIN();
