/*
 * Keeps the calls of a run in one event list, so a test can check how logs, boxes and input points
 * interleave; trajectory reports and lost outputs go to separate lists, without their place among
 * the events.
 */
#include "RecordingHost.h"

namespace zanth::testing {

using Kind = HostEvent::Kind;

void RecordingHost::LogLine(std::string_view line) {
  // Copied, since a view does not keep its characters alive.
  events.push_back({Kind::Log, std::string(line)});
}
void RecordingHost::StepCount(int steps) {
  events.push_back({Kind::StepCount, std::to_string(steps)});
}
void RecordingHost::Positions(const GraphSnapshot& snapshot) {
  // Only the fact is recorded; the snapshot reaches a test through the callback alone.
  events.push_back({Kind::Positions, {}});
  if (onPositions) onPositions(snapshot);
}
void RecordingHost::NewTrajectory() { events.push_back({Kind::NewTrajectory, {}}); }
void RecordingHost::ShowError(std::string_view text) {
  events.push_back({Kind::Error, std::string(text)});
}
void RecordingHost::ShowWarning(std::string_view text) {
  events.push_back({Kind::Warning, std::string(text)});
}
bool RecordingHost::Confirm(std::string_view text) {
  events.push_back({Kind::Question, std::string(text)});
  // Checked first because front() on an empty deque is undefined. A script of {false} answers No
  // once, then Yes.
  if (answers.empty()) return true;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}
void RecordingHost::ProcessPendingInput() {
  // Recorded before the callback, which on the first call already counts one Pending.
  events.push_back({Kind::Pending, {}});
  if (onPendingInput) onPendingInput();
}
void RecordingHost::Beep() { events.push_back({Kind::Beep, {}}); }

void RecordingHost::TrajectoryEnded(const TrajectoryReport& report) { reports.push_back(report); }
void RecordingHost::OutputLost(std::string_view fileName, int error) {
  lostOutputs.emplace_back(fileName, error);
}

std::vector<std::string> RecordingHost::Logs() const { return Boxes(Kind::Log); }

std::vector<std::string> RecordingHost::Boxes(Kind kind) const {
  std::vector<std::string> texts;
  for (const HostEvent& e : events)
    if (e.kind == kind) texts.push_back(e.text);
  return texts;
}

int RecordingHost::Count(Kind kind) const {
  int count = 0;
  // The comparison adds 1 or 0.
  for (const HostEvent& e : events) count += e.kind == kind;
  return count;
}

}  // namespace zanth::testing
