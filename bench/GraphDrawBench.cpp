// One DrawSnapshot of 2000 atoms, as the graph window draws it at every reported step,
// in each symbol mode. The counter "allocations" is operator new calls per drawing.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "ui/GraphWin.h"

namespace {

using namespace zanth::ui;

std::atomic<long> Allocations{0};

// An fcc (100) slab of 8 × 8 cells (a = 3.75 Å), 16 layers of 128 atoms cut at 2000, with
// the projectile above it: the bundled example's view, every atom on the picture.
struct Lattice {
  std::vector<double> X, Y, Z;
  Lattice() {
    constexpr double a = 3.75e-10;  // m
    X.push_back(0);
    Y.push_back(0);
    Z.push_back(3e-10);
    for (int layer = 0; X.size() < 2000; ++layer)
      for (int i = 0; i < 8 && X.size() < 2000; ++i)
        for (int j = 0; j < 16 && X.size() < 2000; ++j) {
          // Each layer is a square net of spacing a/2 with every other site filled.
          const int column = 2 * i + ((j + layer) % 2);
          X.push_back((column - 8) * a / 2);
          Y.push_back((j - 8) * a / 2);
          Z.push_back(-layer * a / 2);
        }
  }
  zanth::GraphSnapshot Snapshot() const {
    return {X.data(), Y.data(), Z.data(), static_cast<int32_t>(X.size()) - 1, 1.5e-13f, {}};
  }
};

void DrawIn(benchmark::State& state, const char* symbols) {
  TGraph graph;
  graph.show();
  graph.findChild<QAction*>(symbols)->trigger();
  const Lattice lattice;
  const zanth::GraphSnapshot snapshot = lattice.Snapshot();
  graph.DrawSnapshot(snapshot);  // glyph caches warm, as after the first step
  const long before = Allocations.load();
  for (auto _ : state) graph.DrawSnapshot(snapshot);
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(Allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_DrawIcons(benchmark::State& state) { DrawIn(state, "Icons1"); }
void BM_DrawCircles(benchmark::State& state) { DrawIn(state, "Circles1"); }
void BM_DrawPoints(benchmark::State& state) { DrawIn(state, "Points1"); }
BENCHMARK(BM_DrawIcons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawCircles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPoints)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
