// How much work a run holds, counted before it starts for the progress field: the
// trajectories of a simulation and the items of a batch that will run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "inputs/BatchFile.h"

namespace zanth::ui {

// The impact points of the impact file, read as the simulation reads them: two numbers
// and the rest of the line per trajectory, until the end of the file follows one (an
// empty file still gives one trajectory). 0 when the file cannot be read or is no
// regular file (a FIFO would be used up).
int CountImpactPoints(const std::string& impactFile);

// For each item of a batch, why it is skipped (none when it runs: its five input files
// exist and none of its outputs is one of its inputs, another item's input or the batch
// information file), from one check of the whole batch: time in proportion to its items.
std::vector<std::optional<std::string>> BatchSkipReasons(const std::vector<BatchItem>& items,
                                                         const std::string& batchFile);

// The items of a batch information file that would run now.
int CountRunnableItems(const std::string& batchFile);

}  // namespace zanth::ui
