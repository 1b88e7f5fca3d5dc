// zanth-run's host: log lines on stdout, boxes on stderr, the progress (batch item,
// impact point, step counter, elapsed time and time left) on one updating stderr line
// when stderr is a terminal. Questions are answered Yes.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/HostChannel.h"
#include "results/ResultsRecorder.h"

namespace zanth::cli {

class ConsoleHost : public HostChannel {
 public:
  // raw: write the engine's code page 437 bytes unchanged instead of UTF-8.
  // showProgress: keep the progress, "Timesteps executed: N" among it, on one updating
  // stderr line.
  ConsoleHost(std::FILE* out, std::FILE* err, bool raw, bool showProgress);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  void LogLine(std::string_view line) override;
  void StepCount(int steps) override;
  void Positions(const GraphSnapshot&) override {}
  void NewTrajectory() override;

  bool ShowsProgress() const { return showProgress_; }
  // Before each simulation: its batch item and the item count (0, 0 outside a batch),
  // and the impact points it will run (0 when not known). The clock starts with the
  // first trajectory.
  void BeginProgress(std::size_t item, std::size_t items, uint64_t impactPoints);
  void ShowError(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool Confirm(std::string_view text) override;
  // Ctrl-C reaches the engine through the signal handler, not through here.
  void ProcessPendingInput() override {}
  // No sound from a headless run.
  void Beep() override {}

  // Rows of the results and emitted tables, when they were asked for; the time of the
  // end for the progress line's estimate.
  void TrajectoryEnded(const TrajectoryReport& report) override;
  void RecordResultsIn(results::ResultsRecorder* recorder) { recorder_ = recorder; }
  results::ResultsRecorder* Recorder() const { return recorder_; }
  // A warning on stderr for each table that has failed since the last call.
  void TellTableLosses();

  // An output data file or STATS.TXT that the engine could not write: a warning on
  // stderr, besides the engine's log line.
  void OutputLost(std::string_view fileName, int error) override;
  // True once any output (a data file, STATS.TXT, a table, the log) was lost.
  bool AnyOutputLost() const { return outputLost_; }

  // A line of the runner's own on stderr, after any progress line is cleared.
  void Note(std::string_view line);

  // The first input problem of a simulation is kept, to be told after its boxes.
  void InputFailed(const InputProblem& problem) override;
  // Told at once, as a warning.
  void InputCutShort(const std::string& file, const std::vector<std::string>& values) override;
  // "zanth-run: FILE, given as the ROLE file (argument K): [line N: ]REASON" (in a batch
  // "... ROLE file of batch item I: ...") for the problem kept, if any; then forgets it.
  void TellInputProblem();

 private:
  std::string Shown(std::string_view text) const;
  void ClearProgress();
  // "[item i of m, ]impact point k[ of N], Timesteps executed: S, T elapsed[, T left]"
  std::string ProgressLine(int steps) const;
  void Box(std::string_view kind, std::string_view text);
  void WarnOfLoss(const std::string& text);

  std::FILE* out_;
  std::FILE* err_;
  bool raw_;
  bool showProgress_;
  bool progressShown_ = false;
  std::size_t item_ = 0, items_ = 0;
  uint64_t impactPoints_ = 0;
  uint64_t trajectory_ = 0;  // impact points started in this simulation
  uint64_t completed_ = 0;   // trajectories ended
  std::chrono::steady_clock::time_point started_{}, lastEnded_{};
  bool logLost_ = false;
  bool outputLost_ = false;
  results::ResultsRecorder* recorder_ = nullptr;
  std::optional<InputProblem> inputProblem_;
};

}  // namespace zanth::cli
