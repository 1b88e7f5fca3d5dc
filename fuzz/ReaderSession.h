// A fresh program context, host and simulation state per fuzz input, as a program
// start would give them.
#pragma once

#include "RecordingHost.h"
#include "engine/ProgramContext.h"
#include "engine/SimulationState.h"

namespace zanth::fuzz {

struct ReaderSession {
  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state{program, host};
};

}  // namespace zanth::fuzz
