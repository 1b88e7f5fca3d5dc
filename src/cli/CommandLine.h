// The arguments of zanth-run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/SimulationState.h"
#include "simulation/ImpactSlice.h"

namespace zanth::cli {

extern const char Usage[];

struct CommandLine {
  enum class Action { Simulate, Batch, Help, Version, Invalid };
  Action What = Action::Invalid;
  bool Terse = false;  // start with verbose mode off
  bool Raw = false;    // code page 437 bytes unchanged on stdout and stderr
  SimulationFiles Files;
  ImpactSlice Slice;  // --impacts FIRST:COUNT; the whole impact file by default
  std::string BatchFile;
  std::string ResultsFile;             // one row per trajectory; "" when not asked for
  std::string EmittedFile;             // one row per emitted atom; "" when not asked for
  std::optional<double> EscapeHeight;  // Å above the initial lattice; the cut-off by default
  int32_t Threads = 1;                 // workers of the force step and the partner rebuild
  bool ExactPredictor = false;         // every run as with the run file's line exact-predictor
  std::string Problem;                 // why the arguments are invalid
};

// Options may stand anywhere before "--"; after it every argument is a file name.
// "--name=value" is taken for "--name value" wherever an option takes a value.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zanth::cli
