// Running one simulation or a batch information file for zanth-run, and the exit
// status that sums up how they ended.
#pragma once

#include <string>
#include <vector>

#include "cli/ConsoleHost.h"
#include "engine/ProgramContext.h"
#include "inputs/BatchFile.h"
#include "simulation/FileClash.h"
#include "simulation/Simulation.h"

namespace zanth::cli {

inline constexpr int ExitCompleted = 0;  // every simulation ran through its impact file
inline constexpr int ExitStopped = 1;    // input error, missing file or partner overflow
inline constexpr int ExitBadArguments = 2;
// every simulation ran through, but an output data file, STATS.TXT, a table or the log
// could not be written
inline constexpr int ExitOutputLost = 3;
// halted by Ctrl-C (as a shell reports SIGINT), SIGTERM or SIGHUP
inline constexpr int ExitHalted = 130;

int ExitStatusFor(SimulationOutcome outcome);

// One simulation as a batch item runs it: no confirmation question; the whole impact
// file unless the slice names part of it (zanth-run --impacts). A slice that the whole
// run never gets to runs no trajectory, says so on stderr and counts as completed.
// Lost output turns completion into ExitOutputLost; a halt or a stop outranks it.
int RunSingle(ProgramContext& program, ConsoleHost& host, const SimulationFiles& files,
              const ImpactSlice& slice);

// Every item of the batch information file (read whole beforehand) whose five input
// files exist and whose files do not clash; the others are skipped with a note on
// stderr. A signal ends the batch after the item it halts, or halts the next one
// before its first trajectory when it comes between items. The status is the gravest
// of the items', lost output counted as for one simulation; a skipped item counts as a
// stopped one, with a last line "N of M items skipped".
int RunBatch(ProgramContext& program, ConsoleHost& host, const std::string& batchFile,
             const std::vector<BatchItem>& items, const std::vector<FileRole>& tables);

}  // namespace zanth::cli
