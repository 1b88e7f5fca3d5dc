// Times the trajectory loop of every trajectory of a simulation run as zanth-run runs it
// (the real driver, inputs read from the files, run-file option lines and model line 19
// included): from the first service step of a trajectory, just before its first partner
// rebuild, to the end of its last step. The energy analyses before and after the loop,
// the reports and the input reading are left out, as LAMMPS's "Loop time" leaves out its
// set-up. One line per trajectory on stdout:
//
//     trajectory N steps S loop_s T simulated_fs F initial_eV E0 final_eV E1 error_percent P
//         projectile_eV K
//
//     trajectory_loop_timer [--threads N] PRJ TRG MDL RUN IMP
//
// The initial-conditions and dynamical-variables files go to the system's scratch folder,
// STATS.TXT to the current directory.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "SilentHost.h"
#include "engine/Constants.h"
#include "engine/TrajectoryReport.h"
#include "simulation/Simulation.h"

namespace zanth {
namespace {

using Clock = std::chrono::steady_clock;

class LoopTimingHost : public SilentHost {
 public:
  void NewTrajectory() override { started_ = false; }
  void StepCount(int) override {
    if (started_) return;
    started_ = true;
    start_ = Clock::now();
  }
  void Beep() override { loop_ = std::chrono::duration<double>(Clock::now() - start_).count(); }
  // The first line of the box: why a simulation stopped.
  void ShowError(std::string_view text) override { error = text.substr(0, text.find('\r')); }
  void TrajectoryEnded(const TrajectoryReport& r) override {
    std::printf(
        "trajectory %llu steps %d loop_s %.6f simulated_fs %.4f initial_eV %.10g final_eV %.10g "
        "error_percent %.6g projectile_eV %.10g\n",
        static_cast<unsigned long long>(r.Trajectory), r.StepCount, loop_,
        r.ElapsedTime * constants::FemtosecondsPerSecond, r.InitialEnergy, r.FinalEnergy,
        r.EnergyError, r.ProjectileInitialEnergy);
    std::fflush(stdout);
  }

  std::string error;

 private:
  bool started_ = false;
  Clock::time_point start_;
  double loop_ = 0;
};

int Main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  ProgramContext program;
  program.VerboseMode = false;
  if (words.size() >= 2 && words[0] == "--threads") {
    program.Threads = std::atoi(words[1].c_str());
    words.erase(words.begin(), words.begin() + 2);
  }
  if (words.size() != 5 || program.Threads < 1) {
    std::fprintf(stderr, "usage: trajectory_loop_timer [--threads N] PRJ TRG MDL RUN IMP\n");
    return 2;
  }
  const std::filesystem::path scratch = std::filesystem::temp_directory_path();
  const std::string tag = std::to_string(::getpid());
  const SimulationFiles files{words[0],
                              words[1],
                              words[2],
                              words[3],
                              words[4],
                              (scratch / ("zanth-loop-" + tag + "-ini.znt")).string(),
                              (scratch / ("zanth-loop-" + tag + "-dyn.znt")).string()};
  LoopTimingHost host;
  const SimulationOutcome outcome = RunSimulation(program, host, files, true);
  std::filesystem::remove(files.InitialConditionsFile);
  std::filesystem::remove(files.DynamicalVariablesFile);
  if (outcome != SimulationOutcome::Completed) {
    std::fprintf(stderr, "trajectory_loop_timer: the simulation stopped early: %s\n",
                 host.error.empty() ? "no reason given" : host.error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace zanth

int main(int argc, char** argv) { return zanth::Main(argc, argv); }
