#include "cli/RunFiles.h"

#include "inputs/InputProblems.h"

namespace zanth::cli {

std::vector<FileRole> TableRoles(const CommandLine& line) {
  std::vector<FileRole> tables;
  if (!line.ResultsFile.empty()) tables.push_back({"the results table", line.ResultsFile});
  if (!line.EmittedFile.empty()) tables.push_back({"the emitted table", line.EmittedFile});
  return tables;
}

bool ReadBatchItems(const std::string& batchFile, std::vector<BatchItem>& items,
                    InputProblem& problem) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) {
    problem = DescribeReadFailure(batchFile, reader.OpenFailure());
    return false;
  }
  do {
    items.push_back(reader.ReadItem());
  } while (!reader.AtEnd());
  reader.Close();
  return true;
}

std::optional<FileClash> FindRunClash(const CommandLine& line,
                                      const std::vector<BatchItem>& items) {
  const std::vector<FileRole> tables = TableRoles(line);
  if (line.What != CommandLine::Action::Batch) return FindSimulationClash(line.Files, {}, tables);
  if (auto clash = FindBatchClash(line.BatchFile, tables)) return clash;
  std::vector<FileRole> itemInputs;
  for (std::size_t k = 0; k < items.size(); ++k) {
    for (FileRole input : SimulationInputRoles(items[k].Files)) {
      input.Role += " of batch item " + std::to_string(k + 1);
      itemInputs.push_back(std::move(input));
    }
  }
  return FindFileClash(itemInputs, tables);
}

}  // namespace zanth::cli
