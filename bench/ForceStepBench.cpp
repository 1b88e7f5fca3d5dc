// Times ForceStep on a copper slab struck by argon: fcc copper (a = 3.615 Å, 4 atoms per
// cell) with its (001) surface at z = 0, small random displacements and thermal
// velocities, the projectile 3 Å above the surface at 1 keV, Morse spliced onto the
// screened-Coulomb form, partner lists built once at the 5 Å cut-off. Positions and
// velocities are restored before every step, so each step sees the same configuration.
// Reports the time per listed partner pair and step (per_pair, in seconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SilentHost.h"
#include "engine/Constants.h"
#include "engine/PartnerSearch.h"
#include "engine/SimulationState.h"
#include "potentials/ForceStep.h"
#include "potentials/MorseSetUp.h"
#include "potentials/PairPotentials.h"

namespace {

using namespace zanth;

constexpr double Angstrom = 1e-10;

// Deterministic uniform numbers in [-1, 1).
class Jitter {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1;
  }

 private:
  uint64_t state_ = 12345;
};

struct Slab {
  ProgramContext program;
  SilentHost host;
  SimulationState state{program, host};
  std::vector<double> x, y, z, vx, vy, vz;
  int64_t pairs = 0;

  // cells × cells × layers fcc cells: 4·cells²·layers copper atoms.
  Slab(int32_t cells, int32_t layers) {
    const double a = 3.615 * Angstrom;
    const int32_t n = 4 * cells * cells * layers;
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    state.MaxPartners = 100;
    AllocatePartnerArrays(state, n + 1);
    const double basis[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    Jitter jitter;
    int32_t i = 1;
    for (int32_t ix = 0; ix < cells; ++ix)
      for (int32_t iy = 0; iy < cells; ++iy)
        for (int32_t iz = 0; iz < layers; ++iz)
          for (const auto& b : basis) {
            state.PosX[i] = (ix + b[0]) * a + 0.1 * Angstrom * jitter.Next();
            state.PosY[i] = (iy + b[1]) * a + 0.1 * Angstrom * jitter.Next();
            state.PosZ[i] = -(iz + b[2]) * a + 0.1 * Angstrom * jitter.Next();
            state.VelX[i] = 400 * jitter.Next();
            state.VelY[i] = 400 * jitter.Next();
            state.VelZ[i] = 400 * jitter.Next();
            state.Mass[i] = 63.546 * constants::KilogramsPerAmu;
            state.AtomType[i] = 29;
            ++i;
          }
    state.Mass[0] = 39.948 * constants::KilogramsPerAmu;
    state.AtomType[0] = 18;
    state.PosX[0] = state.PosY[0] = cells * a / 2;
    state.PosZ[0] = 3 * Angstrom;
    state.VelZ[0] = -std::sqrt(2 * 1000 * constants::JoulesPerEV / state.Mass[0]);

    PotentialModel& m = state.Model;
    m.a01 = ScreeningLength(0, 18, 29);
    m.a11 = ScreeningLength(0, 29, 29);
    m.MorseDepth = 0.34 * constants::JoulesPerEV;
    m.MorseAlpha = 1.36e10;
    m.MorseR0 = 2.87 * Angstrom;
    m.SplineInner = 1.2 * Angstrom;
    m.SplineOuter = 1.8 * Angstrom;
    m.CutoffRadius = 5 * Angstrom;
    state.RunCount = 1;
    program.VerboseMode = false;
    if (!SetUpMorse(state)) std::abort();
    PrepareExponentFactors(m);

    const auto [xMin, xMax] = std::minmax_element(state.PosX.begin(), state.PosX.end());
    const auto [yMin, yMax] = std::minmax_element(state.PosY.begin(), state.PosY.end());
    const auto [zMin, zMax] = std::minmax_element(state.PosZ.begin(), state.PosZ.end());
    state.Box = {*xMax + 1.5 * Angstrom, *xMin - 1.5 * Angstrom,  *yMax + 1.5 * Angstrom,
                 *yMin - 1.5 * Angstrom, *zMax + 2.01 * Angstrom, *zMin - 1.5 * Angstrom};
    state.SearchRadius = m.CutoffRadius;
    state.SearchRadiusSq = m.CutoffRadius * m.CutoffRadius;
    if (BuildPartnerLists(state, n).Overflowed) std::abort();
    pairs = static_cast<int64_t>(state.Partners.PairCount());

    x = state.PosX, y = state.PosY, z = state.PosZ;
    vx = state.VelX, vy = state.VelY, vz = state.VelZ;
  }

  void Restore() {
    std::copy(x.begin(), x.end(), state.PosX.begin());
    std::copy(y.begin(), y.end(), state.PosY.begin());
    std::copy(z.begin(), z.end(), state.PosZ.begin());
    std::copy(vx.begin(), vx.end(), state.VelX.begin());
    std::copy(vy.begin(), vy.end(), state.VelY.begin());
    std::copy(vz.begin(), vz.end(), state.VelZ.begin());
  }
};

void BM_ForceStep(benchmark::State& bench) {
  Slab slab(static_cast<int32_t>(bench.range(0)), 5);
  const double dt = 0.1e-15;
  for (auto _ : bench) {
    bench.PauseTiming();
    slab.Restore();
    bench.ResumeTiming();
    ForceStep(slab.state, slab.state.Model, slab.state.AtomCount, dt);
    benchmark::DoNotOptimize(slab.state.PosX.data());
    benchmark::ClobberMemory();
  }
  bench.counters["atoms"] = slab.state.AtomCount;
  bench.counters["pairs"] = static_cast<double>(slab.pairs);
  // Seconds per pair and step, shown with its SI prefix (e.g. 20n = 20 ns).
  bench.counters["per_pair"] = benchmark::Counter(
      static_cast<double>(slab.pairs),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10×10×5 cells: 2000 atoms; 20×20×5 cells: 8000 atoms.
BENCHMARK(BM_ForceStep)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
