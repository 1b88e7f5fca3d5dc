// Where a batch item's input files are looked for: the names in a batch information
// file are taken relative to the current folder, as the letter has them, and one that
// is not found there is taken relative to the batch file's own folder, so that a batch
// run from elsewhere (zanth-run --batch ../other/batch.txt) finds the inputs that lie
// beside it. The outputs (INI, DYN) and STATS.TXT stay relative to the current folder.
#pragma once

#include <string>
#include <vector>

#include "inputs/BatchFile.h"

namespace zanth {

// Rewrites each relative input name of the items that names no file in the current
// folder but one in the batch file's folder to that file's path (the folder joined to
// the name). Names found in the current folder, absolute names, and names found in
// neither stay as written.
void FindBatchInputs(std::vector<BatchItem>& items, const std::string& batchFile);

}  // namespace zanth
