#include "ui/RunCounts.h"

#include "simulation/FileClash.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

int CountImpactPoints(const std::string& impactFile) {
  return static_cast<int>(CountImpactPoints(impactFile, ImpactSlice{}));
}

bool BatchItemRuns(const BatchItem& item, const std::string& batchFile) {
  return BatchItemIsRunnable(item) && !FindSimulationClash(item.Files, {BatchFileRole(batchFile)});
}

int CountRunnableItems(const std::string& batchFile) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  int items = 0;
  do {
    if (BatchItemRuns(reader.ReadItem(), batchFile)) ++items;
  } while (!reader.AtEnd());
  reader.Close();
  return items;
}

}  // namespace zanth::ui
