// The files of one zanth-run invocation as a whole: its tables, the items of its batch
// information file, and the clash that refuses it before anything is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/InputProblem.h"
#include "inputs/BatchFile.h"
#include "simulation/FileClash.h"

namespace zanth::cli {

// The results and emitted tables asked for.
std::vector<FileRole> TableRoles(const CommandLine& line);

// Every item of the batch information file, read before anything runs; false, with
// the reason in problem, when the file cannot be opened. The end test follows each
// item, so an empty file reads one (empty) item. An input not found in the current
// folder is looked for beside the batch file (FindBatchInputs).
bool ReadBatchItems(const std::string& batchFile, std::vector<BatchItem>& items,
                    InputProblem& problem);

// One simulation: its own clash. A batch: its batch information file, the tables and
// STATS.TXT against each other, and the tables against the inputs of every item, since
// the tables are created before the first item runs. The clash of an item's own files
// only skips that item (RunBatch).
std::optional<FileClash> FindRunClash(const CommandLine& line, const std::vector<BatchItem>& items);

}  // namespace zanth::cli
