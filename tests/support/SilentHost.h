// A host that shows nothing and answers every question Yes: the base of hosts that
// only watch a run (benchmarks, the screenshot tool, tests) and override what they need.
#pragma once

#include <string>
#include <string_view>

#include "engine/HostChannel.h"

namespace zanth {

class SilentHost : public HostChannel {
 public:
  void LogLine(std::string_view) override {}
  void StepCount(int) override {}
  void Positions(const GraphSnapshot&) override {}
  void NewTrajectory() override {}
  void ShowError(std::string_view) override {}
  void ShowWarning(std::string_view) override {}
  bool Confirm(std::string_view) override { return true; }
  void ProcessPendingInput() override {}
  void Beep() override {}
};

// Keeps the step count of the latest trajectory's closing report.
class StepCountingHost : public SilentHost {
 public:
  void LogLine(std::string_view line) override {
    constexpr std::string_view head = ": No. of timesteps executed = ";
    if (line.substr(0, head.size()) == head)
      steps = std::stol(std::string(line.substr(head.size())));
  }

  long steps = 0;
};

}  // namespace zanth
