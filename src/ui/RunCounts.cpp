#include "ui/RunCounts.h"

#include "simulation/FileClash.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

int CountImpactPoints(const std::string& impactFile) {
  return static_cast<int>(CountImpactPoints(impactFile, ImpactSlice{}));
}

bool BatchItemRuns(const std::vector<BatchItem>& items, std::size_t k,
                   const std::string& batchFile) {
  return !BatchItemSkipReason(items, k, batchFile);
}

int CountRunnableItems(const std::string& batchFile) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  const std::vector<BatchItem> items = reader.ReadAllItems();
  int runnable = 0;
  for (std::size_t k = 0; k < items.size(); ++k) runnable += BatchItemRuns(items, k, batchFile);
  return runnable;
}

}  // namespace zanth::ui
