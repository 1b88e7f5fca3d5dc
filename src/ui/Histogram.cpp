#include "ui/Histogram.h"

#include <algorithm>
#include <cmath>

namespace {

// Bins over [low, high] of what `scale` makes of the values.
Histogram Bin(const std::vector<double>& values, double low, double high, int bins, bool logarithmic) {
  Histogram histogram{low, high, logarithmic, std::vector<int>(static_cast<std::size_t>(std::max(bins, 0)), 0), 0};
  const auto scale = [logarithmic](double v) { return logarithmic ? std::log10(v) : v; };
  const double from = scale(low), to = scale(high);
  if (bins <= 0 || !(to > from)) {
    histogram.Outside = static_cast<int>(values.size());
    return histogram;
  }
  const double width = (to - from) / bins;
  for (const double value : values) {
    if (!(value >= low && value <= high)) {
      ++histogram.Outside;
      continue;
    }
    const int bin = std::clamp(static_cast<int>((scale(value) - from) / width), 0, bins - 1);
    ++histogram.Counts[static_cast<std::size_t>(bin)];
  }
  return histogram;
}

}  // namespace

double Histogram::LowEdge(int bin) const {
  const double fraction = Counts.empty() ? 0 : static_cast<double>(bin) / static_cast<double>(Counts.size());
  if (!Logarithmic) return Low + (High - Low) * fraction;
  return Low * std::pow(High / Low, fraction);
}

Histogram BinValues(const std::vector<double>& values, double low, double high, int bins) {
  return Bin(values, low, high, bins, false);
}

Histogram BinLogValues(const std::vector<double>& values, double low, double high, int bins) {
  if (!(low > 0)) return Bin(values, 1, 0, 0, true);
  return Bin(values, low, high, bins, true);
}
