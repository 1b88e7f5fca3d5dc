// The share of wall time the graph window takes in a real run: the bundled example with
// its partner lists rebuilt every 11 steps (K = 10), drawn at every reported step as the
// main window does while the graph window is shown, against the same run undrawn.
// Usage: GraphShareBench [EXAMPLE_DIR or ""] [Icons1|Circles1|Points1]; the example is
// cu100-ar1kev at normal incidence.
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "SilentHost.h"
#include "engine/ProgramContext.h"
#include "simulation/Simulation.h"
#include "ui/GraphWin.h"

namespace {

using namespace zanth::ui;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int RunFileRefreshLine = 7;  // K, the partner-list refresh interval
constexpr const char* RefreshInterval = "10";

class DrawingHost : public zanth::SilentHost {
 public:
  explicit DrawingHost(TGraph* graph) : graph_(graph) {}

  void Positions(const zanth::GraphSnapshot& snapshot) override {
    ++drawings;
    if (!graph_) return;
    const auto start = Clock::now();
    graph_->DrawSnapshot(snapshot);
    drawing += Clock::now() - start;
  }
  void NewTrajectory() override {
    if (graph_) graph_->ClearPicture();
  }
  void ShowError(std::string_view text) override { std::cerr << "Error: " << text << "\n"; }
  void ShowWarning(std::string_view text) override { std::cerr << "Warning: " << text << "\n"; }
  void ProcessPendingInput() override {
    const auto start = Clock::now();
    QApplication::processEvents();  // repaints the drawing area on screen
    pending += Clock::now() - start;
  }

  long drawings = 0;
  Clock::duration drawing{};
  Clock::duration pending{};

 private:
  TGraph* graph_;
};

// The example's five input files, copied into `into` with K set to 10 in the run file.
zanth::SimulationFiles PrepareExample(const fs::path& example, const fs::path& into) {
  auto copy = [&](const char* name) {
    fs::copy_file(example / name, into / name, fs::copy_options::overwrite_existing);
    return (into / name).string();
  };
  zanth::SimulationFiles files;
  files.ProjectileFile = copy("ar1kev.prj");
  files.TargetFile = copy("cu100.trg");
  files.ModelFile = copy("cu.mdl");
  files.RunFile = copy("cu100.run");
  files.ImpactFile = copy("points.imp");
  std::ifstream in(files.RunFile, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  if (lines.size() >= RunFileRefreshLine) {
    std::string& line = lines[RunFileRefreshLine - 1];
    const std::size_t end = line.find_first_of(" \r");
    line = RefreshInterval + (end == std::string::npos ? std::string() : line.substr(end));
  }
  std::ofstream out(files.RunFile, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\n";
  return files;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const fs::path example = argc > 1 && *argv[1] ? fs::path(argv[1]) : fs::path(ZANTH_EXAMPLE_DIR);
  const char* symbols = argc > 2 ? argv[2] : "Icons1";

  char pattern[] = "/tmp/zanth-graph-share-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path work(pattern);
  const zanth::SimulationFiles files = PrepareExample(example, work);
  fs::current_path(work);  // STATS.TXT and the output files stay here

  TGraph graph;
  graph.show();
  graph.findChild<QAction*>(symbols)->trigger();

  struct Result {
    double Wall;
    DrawingHost Host;
  };
  auto run = [&](TGraph* drawTo) {
    zanth::ProgramContext program;
    DrawingHost host(drawTo);
    const auto start = Clock::now();
    zanth::RunSimulation(program, host, files, true);
    return Result{Seconds(Clock::now() - start), host};
  };
  const Result undrawn = run(nullptr);
  const Result drawn = run(&graph);

  std::printf("example %s, K = %s, symbols %s\n", example.c_str(), RefreshInterval, symbols);
  std::printf("drawings: %ld\n", drawn.Host.drawings);
  std::printf("wall time undrawn: %.3f s\n", undrawn.Wall);
  std::printf("wall time drawn:   %.3f s\n", drawn.Wall);
  std::printf("DrawSnapshot:      %.3f s (%.2f %% of the drawn run, %.1f us each)\n",
              Seconds(drawn.Host.drawing), 100 * Seconds(drawn.Host.drawing) / drawn.Wall,
              1e6 * Seconds(drawn.Host.drawing) / std::max(1L, drawn.Host.drawings));
  std::printf("pending input:     %.3f s (repaints on screen)\n", Seconds(drawn.Host.pending));
  fs::current_path("/");
  fs::remove_all(work);
  return 0;
}
