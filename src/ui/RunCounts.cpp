#include "ui/RunCounts.h"

#include "simulation/FileClash.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

int CountImpactPoints(const std::string& impactFile) {
  return static_cast<int>(zanth::CountImpactPoints(impactFile, zanth::ImpactSlice{}));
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

}  // namespace zanth::ui
