#include "ui/RunCounts.h"

#include "inputs/TextFileReader.h"
#include "simulation/FileClash.h"

int CountImpactPoints(const std::string& impactFile) {
  zanth::TextFileReader reader;
  reader.OpenForReading(impactFile);
  if (reader.TakeStatus() != 0) return 0;
  int points = 0;
  do {
    ++points;
    reader.ReadReal();
    reader.ReadReal();
    reader.SkipLine();
    // A line that does not read ends the simulation at its trajectory.
    if (reader.TakeStatus() != 0) break;
  } while (!reader.AtEnd());
  reader.CloseInput();
  return points;
}

bool BatchItemRuns(const zanth::BatchItem& item, const std::string& batchFile) {
  return zanth::BatchItemIsRunnable(item) &&
         !zanth::FindSimulationClash(item.Files, {zanth::BatchFileRole(batchFile)});
}

int CountRunnableItems(const std::string& batchFile) {
  zanth::BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  int items = 0;
  do {
    if (BatchItemRuns(reader.ReadItem(), batchFile)) ++items;
  } while (!reader.AtEnd());
  reader.Close();
  return items;
}
