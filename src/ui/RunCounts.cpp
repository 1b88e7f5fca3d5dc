#include "ui/RunCounts.h"

#include <algorithm>

#include "simulation/FileClash.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

int CountImpactPoints(const std::string& impactFile) {
  return static_cast<int>(CountImpactPoints(impactFile, ImpactSlice{}));
}

std::vector<bool> ItemsThatRun(const std::vector<BatchItem>& items, const std::string& batchFile) {
  BatchClashCheck clashes(items, batchFile);
  std::vector<bool> runs(items.size());
  for (std::size_t k = 0; k < items.size(); ++k)
    runs[k] = BatchItemIsRunnable(items[k]) && !clashes.ItemClash(k);
  return runs;
}

int CountRunnableItems(const std::string& batchFile) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  const std::vector<bool> runs = ItemsThatRun(reader.ReadAllItems(), batchFile);
  return static_cast<int>(std::count(runs.begin(), runs.end(), true));
}

}  // namespace zanth::ui
