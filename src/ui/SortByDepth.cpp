/*
 * Sorts four parallel arrays in place by the first, so that one position keeps describing the same
 * atom in all of them. SortPassCount fixes the number of halvings, which makes the last pass run
 * at gap 1.
 */
#include "ui/SortByDepth.h"

#include <cmath>
#include <utility>

namespace zanth::ui {

namespace {

constexpr double ShellSortPassFactor = 1.442695022;  // 1/ln 2, passes = log2 N
constexpr double ShellSortPassMargin = 1e-5;

}  // namespace

int32_t SortPassCount(int32_t count) {
  if (count < 2) return 0;
  // The rounded factor puts 8 entries just below 3; the margin lifts the value over it, so
  // truncation gives 3 and the gaps run 4, 2, 1.
  return static_cast<int32_t>(
      std::trunc(std::log(static_cast<double>(count)) * ShellSortPassFactor + ShellSortPassMargin));
}

void SortByDepth(double* depth, double* horizontal, double* vertical, int32_t* index,
                 int32_t count) {
  const int32_t passes = SortPassCount(count);
  int32_t gap = count;
  for (int32_t pass = 0; pass < passes; ++pass) {
    gap /= 2;
    // Zero-based: position p here is position p + 1 of the one-based loop.
    for (int32_t j = 0; j < count - gap; ++j) {
      // Sinks a smaller depth back through its gap chain until the entry before it is no larger.
      for (int32_t i = j; i >= 0 && depth[i + gap] < depth[i]; i -= gap) {
        std::swap(depth[i], depth[i + gap]);
        std::swap(horizontal[i], horizontal[i + gap]);
        std::swap(vertical[i], vertical[i + gap]);
        std::swap(index[i], index[i + gap]);
      }
    }
  }
}

}  // namespace zanth::ui
