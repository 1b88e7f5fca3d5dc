// zanth-run's host: log lines on stdout, boxes on stderr, the step counter on one
// updating stderr line when stderr is a terminal. Questions are answered Yes.
#pragma once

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
  // showProgress: keep "Timesteps executed: N" on one updating stderr line.
  ConsoleHost(std::FILE* out, std::FILE* err, bool raw, bool showProgress);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  void LogLine(std::string_view line) override;
  void StepCount(int steps) override;
  void Positions(const GraphSnapshot&) override {}
  void NewTrajectory() override {}
  void ShowError(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool Confirm(std::string_view text) override;
  // Ctrl-C reaches the engine through the signal handler, not through here.
  void ProcessPendingInput() override {}
  // No sound from a headless run.
  void Beep() override {}

  // Rows of the results and emitted tables, when they were asked for.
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
  // "zanth-run: FILE: [line N: ]REASON" for the problem kept, if any; then forgets it.
  void TellInputProblem();

 private:
  std::string Shown(std::string_view text) const;
  void ClearProgress();
  void Box(std::string_view kind, std::string_view text);
  void WarnOfLoss(const std::string& text);

  std::FILE* out_;
  std::FILE* err_;
  bool raw_;
  bool showProgress_;
  bool progressShown_ = false;
  bool logLost_ = false;
  bool outputLost_ = false;
  results::ResultsRecorder* recorder_ = nullptr;
  std::optional<InputProblem> inputProblem_;
};

}  // namespace zanth::cli
