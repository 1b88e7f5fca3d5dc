// The seven current file names, shared by the main window, the two file dialogs and
// batch runs for the whole program run. The input names start as masks, so nothing
// can run before real files are chosen.
#pragma once

#include "engine/SimulationState.h"

namespace zanth::ui {

struct FileSelection : SimulationFiles {
  FileSelection()
      : SimulationFiles{"*.prj", "*.trg", "*.mdl", "*.run", "*.imp", "inivars.znt", "dynvars.znt"} {
  }
};

}  // namespace zanth::ui
