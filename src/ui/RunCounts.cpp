#include "ui/RunCounts.h"

#include "inputs/BatchFile.h"
#include "inputs/TextFileReader.h"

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

int CountRunnableItems(const std::string& batchFile) {
  zanth::BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  int items = 0;
  do {
    if (zanth::BatchItemIsRunnable(reader.ReadItem())) ++items;
  } while (!reader.AtEnd());
  reader.Close();
  return items;
}
