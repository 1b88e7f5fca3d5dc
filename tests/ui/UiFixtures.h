// Small input sets on disk for window tests, and the program's windows for a test.
#pragma once

#include <string>
#include <string_view>

#include "TempDir.h"
#include "engine/ProgramContext.h"
#include "ui/StartUp.h"
#include "ui/prezanth.h"

namespace zanth::testing {

struct InputSet {
  std::string projectile, target, model, run, impact;
};

// Argon on a three-atom copper target, a short run with partner rebuilds every few
// steps (so that the window is serviced often) and `impactLines` impact points.
InputSet WriteInputSet(const TempDir& dir, std::string_view stem, int impactLines = 1);

// The windows exactly as start-up creates them, with a fresh program context.
struct Program {
  ProgramContext context;
  ProgramWindows windows{context};
  TMainForm& form = *windows.MainForm;
};

}  // namespace zanth::testing
