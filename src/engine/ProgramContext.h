// What lives for the whole program run and is shared by the engine and its host:
// the flags the windows write and the engine reads, the graph record, the uniform
// random sequence, the analysis' alternating flag and the escape rule's height. A host
// creates one at start-up; a test creates a fresh one and so starts exactly like a
// program start (seed 0).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/GraphSnapshot.h"
#include "engine/UniformRandom.h"

namespace zanth {

struct ProgramContext {
  // Atomic so that a signal handler (Ctrl-C in zanth-run) may set them.
  std::atomic<bool> HaltRequested{false};
  // Set by a host's handler of Ctrl-C, SIGTERM or SIGHUP and never cleared: the engine
  // takes HaltRequested from it at every service step and before every simulation, so
  // that a signal is never lost, whenever it arrives.
  std::atomic<bool> SignalReceived{false};
  std::atomic<bool> NextRunRequested{false};
  std::atomic<bool> VerboseMode{true};

  GraphSnapshot Graph;
  UniformRandom Random;    // one sequence from seed 0, continued by every trajectory
  bool FinalPass = false;  // inverted by every AnalyseConfiguration call, never reset

  // m above the initial lattice beyond which an atom has left the crystal (the escape
  // rule of the trajectory reports); the cut-off radius when not set.
  std::optional<double> EscapeHeight;
  // Workers of the force step and the partner rebuild; every count gives the same
  // results to the last bit. The windows keep one.
  int32_t Threads = 1;
  // The warning that fewer threads than asked could be started has been shown.
  bool FewerWorkersTold = false;
  // Every run read with the run file's option line exact-predictor (zanth-run's option).
  bool ExactPredictor = false;
};

}  // namespace zanth
