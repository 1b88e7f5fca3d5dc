// The engine's only way out to whatever hosts it (main window, zanth-run, a test).
// Every call is synchronous: when it returns, the host has finished with the data.
// Texts are code page 437 bytes exactly as the engine built them; in message box
// texts "\r" separates the lines of the box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GraphSnapshot.h"
#include "engine/InputProblem.h"

namespace zanth {

struct SimulationState;
struct TrajectoryReport;

class HostChannel {
 public:
  virtual ~HostChannel() = default;

  // Notification 0x401: one log line of at most 100 bytes. A single blank is an empty line.
  virtual void LogLine(std::string_view line) = 0;
  // Notification 0x402: time steps executed in the current trajectory.
  virtual void StepCount(int steps) = 0;
  // Notification 0x403: atom positions for the graph window.
  virtual void Positions(const GraphSnapshot& snapshot) = 0;
  // Notification 0x404: a new trajectory begins.
  virtual void NewTrajectory() = 0;

  // Modal boxes: error and warning with OK, confirmation with Yes (true) and No.
  virtual void ShowError(std::string_view text) = 0;
  virtual void ShowWarning(std::string_view text) = 0;
  virtual bool Confirm(std::string_view text) = 0;

  // The one point where pending user input (Halt, Go to next run, ...) takes effect.
  virtual void ProcessPendingInput() = 0;
  // End of every trajectory.
  virtual void Beep() = 0;
  // Before every time step's force passes: the positions and the partner rows the step
  // takes, and whether the rows were rebuilt for it. For a host that checks the rows
  // against a search of its own (a test). Nothing by default.
  virtual void StepStarting(const SimulationState& /*state*/, bool /*rowsRebuilt*/) {}

  // After the closing reports, the surface barrier and the final sample of every
  // trajectory: its figures for a host that keeps tables of them. Nothing by default.
  virtual void TrajectoryEnded(const TrajectoryReport& /*report*/) {}
  // An output data file or STATS.TXT could not be written: told once per file and
  // simulation, with the log line that says so. error is the system's error number
  // (0 when none is known). For a host that must tell its caller. Nothing by default.
  virtual void OutputLost(std::string_view /*fileName*/, int /*error*/) {}

  // An input file that stops the simulation: it cannot be opened or read, breaks its
  // format, or holds a value the simulation cannot use. Sent beside the log lines and
  // boxes that say so, which stay as they are. Nothing by default.
  virtual void InputFailed(const InputProblem& /*problem*/) {}
  // A file that ends before its last value: the values named took 0. Once per file
  // and simulation. Nothing by default.
  virtual void InputCutShort(const std::string& /*file*/,
                             const std::vector<std::string>& /*values*/) {}
};

}  // namespace zanth
