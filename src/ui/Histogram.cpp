/*
 * Sorts values into equal-width bins on a linear or log10 scale. BinValues and BinLogValues both
 * go through Bin, which starts with zeroed counts and passes each value to AddValue, so a
 * histogram can also be extended later one value at a time.
 */
#include "ui/Histogram.h"

#include <algorithm>
#include <cmath>

namespace zanth::ui {

namespace {

double Scaled(const Histogram& histogram, double value) {
  return histogram.Logarithmic ? std::log10(value) : value;
}

Histogram Bin(const std::vector<double>& values, double low, double high, int bins,
              bool logarithmic) {
  Histogram histogram{low, high, logarithmic,
                      std::vector<int>(static_cast<std::size_t>(std::max(bins, 0)), 0), 0};
  for (const double value : values) AddValue(histogram, value);
  return histogram;
}

}  // namespace

void AddValue(Histogram& histogram, double value) {
  const int bins = static_cast<int>(histogram.Counts.size());
  const double from = Scaled(histogram, histogram.Low), to = Scaled(histogram, histogram.High);
  // Both tests are negated so that a NaN value or edge fails them and is counted outside before
  // any division.
  if (bins == 0 || !(to > from) || !(value >= histogram.Low && value <= histogram.High)) {
    ++histogram.Outside;
    return;
  }
  const double width = (to - from) / bins;
  // On a log scale from 1 to 1000 with 3 bins, 10 falls in bin 1, while 1000 computes as 3 and is
  // clamped to bin 2.
  const int bin =
      std::clamp(static_cast<int>((Scaled(histogram, value) - from) / width), 0, bins - 1);
  ++histogram.Counts[static_cast<std::size_t>(bin)];
}

double Histogram::LowEdge(int bin) const {
  const double fraction =
      Counts.empty() ? 0 : static_cast<double>(bin) / static_cast<double>(Counts.size());
  if (!Logarithmic) return Low + (High - Low) * fraction;
  return Low * std::pow(High / Low, fraction);
}

Histogram BinValues(const std::vector<double>& values, double low, double high, int bins) {
  return Bin(values, low, high, bins, false);
}

Histogram BinLogValues(const std::vector<double>& values, double low, double high, int bins) {
  // Zero or less has no usable logarithm, so the result has no bins and each value counts as
  // outside.
  if (!(low > 0)) return Bin(values, 1, 0, 0, true);
  return Bin(values, low, high, bins, true);
}

}  // namespace zanth::ui
