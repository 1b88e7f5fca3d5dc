// Small input sets on disk for window tests, and the program's windows for a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "TempDir.h"
#include "UiDriver.h"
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
  ui::ProgramWindows windows{context};
  ui::TMainForm& form = *windows.MainForm;
};

// The input files of `set` chosen, as an earlier Ok of Specify input files leaves them.
void SelectInputs(ui::TMainForm& form, const InputSet& set);

// The program's windows working in a folder of the test's own (STATS.TXT and the outputs
// go there), with a driver for the boxes and dialogs the test's steps bring up.
class ProgramInFolderTest : public ::testing::Test {
 protected:
  TempDir dir;
  ScopedCurrentDir inDir{dir.path()};
  Program program;
  ui::TMainForm& form = program.form;
  UiDriver driver;
};

}  // namespace zanth::testing
