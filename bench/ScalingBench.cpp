// How the cost of a trajectory grows with the target: for each target file, the partner
// rebuild (binned, and the direct search for comparison), the force step (per step and
// per listed pair) and a whole trajectory (per atom-step), as one table. tools/bench.sh
// runs it on copper slabs of 500 to 8000 atoms.
//
//     scaling_bench [--repetitions N] [--threads N] PRJ MDL RUN IMP TRG...
//
// Each figure is the fastest of several repetitions (10N binned and 2N direct rebuilds,
// 4N force steps, 3N/5 whole trajectories; N defaults to 5): other work on the machine
// only ever adds time. Every trajectory starts from a fresh program, so each repetition
// follows the same one (the first impact point of IMP).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LaunchedTrajectory.h"
#include "engine/Constants.h"
#include "engine/PartnerSearch.h"
#include "engine/SimulationState.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "inputs/TextFileReader.h"
#include "potentials/ForceStep.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Row {
  int32_t atoms = 0;
  long pairs = 0;
  double rebuild = 1e300;    // s, the binned search the trajectory loop uses
  double direct = 1e300;     // s, the direct search over all pairs
  double forceStep = 1e300;  // s per step
  long steps = 0;
  double atomStep = 1e300;  // s per atom-step of a whole trajectory
};

// The launched state of one target, with its partner rows built and the positions and
// velocities to restore before each timed force step.
struct Prepared {
  Prepared(const SimulationFiles& files, int32_t threads) : launched(files, threads) {
    launched.SetFirstSearchRadius();
    SimulationState& s = launched.state;
    if (BuildPartnerLists(s, launched.n).Overflowed) Fail("partner rows overflowed");
    x = s.PosX, y = s.PosY, z = s.PosZ, vx = s.VelX, vy = s.VelY, vz = s.VelZ;
  }
  void Restore() {
    SimulationState& s = launched.state;
    s.PosX = x, s.PosY = y, s.PosZ = z, s.VelX = vx, s.VelY = vy, s.VelZ = vz;
  }
  Launched launched;
  std::vector<double> x, y, z, vx, vy, vz;
};

// The repetitions run in turns over all targets, so that a busy spell of the machine
// falls on every target alike and the ratios between them hold within one run.
std::vector<Row> Measure(const std::vector<SimulationFiles>& targets, int repetitions,
                         int32_t threads) {
  std::vector<Row> rows(targets.size());
  {
    std::vector<std::unique_ptr<Prepared>> prepared;
    for (const SimulationFiles& files : targets)
      prepared.push_back(std::make_unique<Prepared>(files, threads));
    for (std::size_t t = 0; t < targets.size(); ++t) {
      const SimulationState& s = prepared[t]->launched.state;
      rows[t].atoms = prepared[t]->launched.n;
      rows[t].pairs = static_cast<long>(s.Partners.PairCount());
    }
    for (int r = 0; r < 10 * repetitions; ++r) {
      for (std::size_t t = 0; t < targets.size(); ++t) {
        Launched& l = prepared[t]->launched;
        Clock::time_point start = Clock::now();
        BuildPartnerLists(l.state, l.n);
        rows[t].rebuild = std::min(rows[t].rebuild, Seconds(start));
        if (r % 5 != 0) continue;
        start = Clock::now();
        BuildPartnerListsDirect(l.state, l.n);
        rows[t].direct = std::min(rows[t].direct, Seconds(start));
      }
    }
    for (int r = 0; r < 4 * repetitions; ++r) {
      for (std::size_t t = 0; t < targets.size(); ++t) {
        Launched& l = prepared[t]->launched;
        // A step untimed first: within a trajectory the tables are warm from the last one.
        prepared[t]->Restore();
        ForceStep(l.state, l.state.Model, l.n, l.state.InitialTimeStep);
        prepared[t]->Restore();
        const Clock::time_point start = Clock::now();
        ForceStep(l.state, l.state.Model, l.n, l.state.InitialTimeStep);
        rows[t].forceStep = std::min(rows[t].forceStep, Seconds(start));
      }
    }
  }
  for (int r = 0; r < std::max(1, repetitions * 3 / 5); ++r) {
    for (std::size_t t = 0; t < targets.size(); ++t) {
      Launched launched(targets[t], threads);
      SimulationState& s = launched.state;
      const Clock::time_point start = Clock::now();
      FollowTrajectory(s, s.Box, launched.n, s.InitialTimeStep);
      const double elapsed = Seconds(start);
      Row& row = rows[t];
      row.steps = launched.host.steps;
      row.atomStep =
          std::min(row.atomStep, elapsed / (static_cast<double>(row.steps) * (launched.n + 1)));
    }
  }
  return rows;
}

}  // namespace
}  // namespace zanth

int main(int argc, char** argv) {
  using namespace zanth;
  std::vector<std::string> words(argv + 1, argv + argc);
  int repetitions = 5;
  int32_t threads = 1;
  while (words.size() >= 2 && (words[0] == "--repetitions" || words[0] == "--threads")) {
    (words[0] == "--threads" ? threads : repetitions) = std::max(1, std::atoi(words[1].c_str()));
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.size() < 5) {
    std::fprintf(stderr,
                 "usage: scaling_bench [--repetitions N] [--threads N] PRJ MDL RUN IMP TRG...\n");
    return 2;
  }
  const std::filesystem::path scratch = std::filesystem::temp_directory_path();
  std::printf("%7s %8s %12s %11s %15s %14s %7s %16s\n", "atoms", "pairs", "rebuild ms", "direct ms",
              "force step ms", "per pair ns", "steps", "per atom-step ns");
  std::vector<SimulationFiles> targets;
  for (std::size_t t = 4; t < words.size(); ++t) {
    targets.push_back({words[0], words[t], words[1], words[2], words[3],
                       (scratch / "zanth-scaling-ini.znt").string(),
                       (scratch / "zanth-scaling-dyn.znt").string()});
  }
  const std::vector<Row> rows = Measure(targets, repetitions, threads);
  for (const Row& row : rows) {
    std::printf("%7d %8ld %12.3f %11.2f %15.3f %14.1f %7ld %16.1f\n", row.atoms, row.pairs,
                row.rebuild * 1e3, row.direct * 1e3, row.forceStep * 1e3,
                row.forceStep / static_cast<double>(row.pairs) * 1e9, row.steps,
                row.atomStep * 1e9);
  }
  // The slabs nearest 2000 and 8000 atoms give the growth of the rebuild.
  auto nearest = [&](int32_t atoms) {
    return *std::min_element(rows.begin(), rows.end(), [atoms](const Row& a, const Row& b) {
      return std::abs(a.atoms - atoms) < std::abs(b.atoms - atoms);
    });
  };
  const Row small = nearest(2000), large = nearest(8000);
  if (small.atoms != large.atoms) {
    std::printf("rebuild(%d)/rebuild(%d) = %.2f, direct search %.2f (linear growth: %.2f)\n",
                large.atoms, small.atoms, large.rebuild / small.rebuild,
                large.direct / small.direct, static_cast<double>(large.atoms) / small.atoms);
  }
  return 0;
}
