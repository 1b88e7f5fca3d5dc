/*
 * Counts impact points and runnable batch items with the simulation's own readers and checks; an
 * item without a skip reason counts as runnable.
 */
#include "ui/RunCounts.h"

#include <algorithm>

#include "simulation/BatchNames.h"
#include "simulation/FileClash.h"
#include "simulation/ImpactSlice.h"

namespace zanth::ui {

int CountImpactPoints(const std::string& impactFile) {
  // The second argument selects the other overload; without it this function would call itself.
  return static_cast<int>(CountImpactPoints(impactFile, ImpactSlice{}));
}

std::vector<std::optional<std::string>> BatchSkipReasons(const std::vector<BatchItem>& items,
                                                         const std::string& batchFile) {
  BatchClashCheck clashes(items, batchFile);
  std::vector<std::optional<std::string>> reasons;
  for (std::size_t k = 0; k < items.size(); ++k)
    reasons.push_back(BatchItemSkipReason(items, k, clashes));
  return reasons;
}

int CountRunnableItems(const std::string& batchFile) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) return 0;
  std::vector<BatchItem> items = reader.ReadAllItems();
  // Fills in the items in place, so it must precede the skip reasons.
  FindBatchInputs(items, batchFile);
  const auto reasons = BatchSkipReasons(items, batchFile);
  return static_cast<int>(std::count(reasons.begin(), reasons.end(), std::nullopt));
}

}  // namespace zanth::ui
