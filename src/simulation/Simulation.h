// The engine's one entry: a whole simulation, one trajectory per impact line.
#pragma once

#include "engine/HostChannel.h"
#include "engine/ProgramContext.h"
#include "engine/SimulationState.h"
#include "simulation/ImpactSlice.h"

namespace zanth {

// The simulation record, appended in the current directory.
inline constexpr char StatsFile[] = "STATS.TXT";

enum class SimulationOutcome {
  Completed,       // every impact point of the file ran
  Declined,        // the user answered No to the parameter summary
  StoppedOnError,  // an input error, a missing file or a partner overflow
  Halted,          // the user confirmed a halt
};

// Inputs before outputs: true when the five input files, and the potential file that a model's
// line 19 names, all open for reading. A simulation whose inputs do not leaves STATS.TXT and the
// output data files as they were (a misspelled name costs no earlier record); the readers still
// say which file it was.
bool AllInputsOpen(const SimulationFiles& files);

// Reads the inputs, confirms the parameters (unless batchMode), runs the trajectories,
// appends to STATS.TXT in the current directory and returns when all is over. An input
// that is a device is refused (an error box, StoppedOnError) before anything is read or
// written.
SimulationOutcome RunSimulation(ProgramContext& program, HostChannel& host,
                                const SimulationFiles& files, bool batchMode);

// The same for a slice of the impact file only, with the trajectories, run numbers and
// random sequence of the whole run there; progress tells how far it got.
SimulationOutcome RunSimulation(ProgramContext& program, HostChannel& host,
                                const SimulationFiles& files, bool batchMode,
                                const ImpactSlice& slice, ImpactProgress& progress);

}  // namespace zanth
