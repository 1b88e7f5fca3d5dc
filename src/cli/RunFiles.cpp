/*
 * Collects the files that one invocation names and looks for clashes among them. A batch needs
 * ReadBatchItems first, as FindRunClash takes the inputs to compare from the items it read.
 */
#include "cli/RunFiles.h"

#include "inputs/InputProblems.h"
#include "simulation/BatchNames.h"

namespace zanth::cli {

std::vector<FileRole> TableRoles(const CommandLine& line) {
  std::vector<FileRole> tables;
  if (!line.ResultsFile.empty()) tables.push_back({"the results table", line.ResultsFile});
  if (!line.EmittedFile.empty()) tables.push_back({"the emitted table", line.EmittedFile});
  return tables;
}

// On failure items is left as the caller passed it.
bool ReadBatchItems(const std::string& batchFile, std::vector<BatchItem>& items,
                    InputProblem& problem) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) {
    problem = DescribeReadFailure(batchFile, reader.OpenFailure());
    return false;
  }
  items = reader.ReadAllItems();
  FindBatchInputs(items, batchFile);
  return true;
}

// Returns the first clash found, or nothing. Outside a batch items is ignored; in one, the batch
// file is checked before the items' inputs.
std::optional<FileClash> FindRunClash(const CommandLine& line,
                                      const std::vector<BatchItem>& items) {
  const std::vector<FileRole> tables = TableRoles(line);
  if (line.What != CommandLine::Action::Batch) return FindSimulationClash(line.Files, {}, tables);
  if (auto clash = FindBatchClash(line.BatchFile, tables)) return clash;
  return FindFileClash(BatchItemInputRoles(items), tables);
}

}  // namespace zanth::cli
