// Distributions of the emitted atoms for the results window's plots: counts in bins of
// equal width.
#pragma once

#include <vector>

struct Histogram {
  double Low = 0, High = 0;  // the range of the bins
  std::vector<int> Counts;   // one per bin, from Low up
  double BinWidth() const { return Counts.empty() ? 0 : (High - Low) / static_cast<double>(Counts.size()); }
};

// `bins` bins over [low, high); a value at high falls in the last bin, values outside
// the range (and ones that are not numbers) in none.
Histogram BinValues(const std::vector<double>& values, double low, double high, int bins);

// The smallest of 1, 2 and 5 times a power of ten that is at least `largest` (1 for
// nothing positive): a round end for an axis.
double RoundUpperEnd(double largest);
