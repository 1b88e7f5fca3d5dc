// A host for tests: records every notification and box in order, answers
// confirmation boxes from a script (Yes when the script is exhausted), and can run
// a callback at each pending-input point, as a user's click would.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/HostChannel.h"
#include "engine/TrajectoryReport.h"

namespace zanth::testing {

struct HostEvent {
  enum class Kind {
    Log,
    StepCount,
    Positions,
    NewTrajectory,
    Error,
    Warning,
    Question,
    Pending,
    Beep
  };
  Kind kind;
  std::string text;  // log line or box text; StepCount as decimal
};

class RecordingHost : public HostChannel {
 public:
  void LogLine(std::string_view line) override;
  void StepCount(int steps) override;
  void Positions(const GraphSnapshot& snapshot) override;
  void NewTrajectory() override;
  void ShowError(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool Confirm(std::string_view text) override;
  void ProcessPendingInput() override;
  void Beep() override;
  void TrajectoryEnded(const TrajectoryReport& report) override;
  void OutputLost(std::string_view fileName, int error) override;

  // Log lines only, in order.
  std::vector<std::string> Logs() const;
  // Texts of the boxes of one kind, in order.
  std::vector<std::string> Boxes(HostEvent::Kind kind) const;
  int Count(HostEvent::Kind kind) const;

  std::vector<HostEvent> events;
  std::vector<TrajectoryReport> reports;                 // every TrajectoryEnded, in order
  std::vector<std::pair<std::string, int>> lostOutputs;  // every OutputLost: name, error
  std::deque<bool> answers;                              // scripted answers to Confirm
  std::function<void()> onPendingInput;                  // runs at every ProcessPendingInput
  std::function<void(const GraphSnapshot&)> onPositions;
};

}  // namespace zanth::testing
