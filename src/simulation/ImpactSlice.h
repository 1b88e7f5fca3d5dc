// A slice of the impact file: the trajectories FIRST .. FIRST+COUNT-1 of a simulation,
// exactly as the whole run gives them. The impacts are independent but for the uniform
// sequence, which continues from one trajectory to the next by a known number of
// draws, so a slice starts from the generator jumped ahead past the trajectories
// before it. This holds while the input files stay as they are.
#pragma once

#include <cstdint>
#include <string>

#include "engine/SimulationState.h"
#include "inputs/TextFileReader.h"

namespace zanth {

struct ImpactSlice {
  uint64_t First = 1;  // impact line of the first trajectory, counting from 1
  uint64_t Count = 0;  // trajectories at most; 0: up to the end of the impact file
  bool Whole() const { return First == 1 && Count == 0; }
};

// How the impact points of one simulation went, for the host's records.
struct ImpactProgress {
  uint64_t Started = 0;          // impact points started (each a step of RunCount)
  bool ImpactFileEnded = false;  // the end-of-file test after a trajectory ended the loop
  // The whole run never gets to the slice's first impact point; nothing was started.
  bool BeyondWholeRun = false;
  uint64_t WholeRunLast = 0;  // then: the last impact point the whole run starts
};

// Reads the impact lines before slice.First as the whole run reads them, sets RunCount
// and FirstRun so that the next trajectory counts as slice.First, and advances the
// uniform sequence past the draws of the trajectories skipped (none for a static
// lattice, which draws nothing, so the jump is harmless there). False, with progress
// saying where the whole run ends, when a line before First ends the whole run: the
// end of the file after it, or a line that does not read.
bool EnterImpactSlice(SimulationState& state, TextFileReader& impactFile, const ImpactSlice& slice,
                      ImpactProgress& progress);

// The trajectories a simulation runs on this impact file, the slice's share of them,
// counted by reading the file as the loop reads it (a line that does not read is the
// last one started; an empty file still runs one); 0 when it is no regular file (a
// FIFO would be used up) or cannot be opened. For a progress display.
uint64_t CountImpactPoints(const std::string& fileName, const ImpactSlice& slice);

// Trajectories started so far in this simulation (RunCount in a whole run, but counted
// in full: RunCount wraps after 65535), for the cumulative energy error: a slice
// averages over its own trajectories.
uint64_t RunsInSimulation(const TrajectoryBookkeeping& bookkeeping);

}  // namespace zanth
