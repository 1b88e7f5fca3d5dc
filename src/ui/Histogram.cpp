#include "ui/Histogram.h"

#include <algorithm>
#include <cmath>

Histogram BinValues(const std::vector<double>& values, double low, double high, int bins) {
  Histogram histogram{low, high, std::vector<int>(static_cast<std::size_t>(std::max(bins, 0)), 0)};
  if (bins <= 0 || !(high > low)) return histogram;
  const double width = (high - low) / bins;
  for (const double value : values) {
    if (!(value >= low && value <= high)) continue;
    const int bin = std::min(bins - 1, static_cast<int>((value - low) / width));
    ++histogram.Counts[static_cast<std::size_t>(bin)];
  }
  return histogram;
}

double RoundUpperEnd(double largest) {
  if (!(largest > 0) || !std::isfinite(largest)) return 1;
  const double decade = std::pow(10.0, std::floor(std::log10(largest)));
  for (const double step : {1.0, 2.0, 5.0, 10.0}) {
    if (step * decade >= largest) return step * decade;
  }
  return 10 * decade;
}
