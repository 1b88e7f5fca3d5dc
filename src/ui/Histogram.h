// Distributions of the sputtered atoms for the results window's plots: counts in bins of
// equal width, on a linear or a logarithmic scale.
#pragma once

#include <vector>

struct Histogram {
  double Low = 0, High = 0;  // the range of the bins
  bool Logarithmic = false;  // bins of equal width in log10 of the value
  std::vector<int> Counts;   // one per bin, from Low up
  int Outside = 0;           // values below Low or above High, and ones that are not numbers
  // The edges of bin `bin` (0 to Counts.size() - 1).
  double LowEdge(int bin) const;
  double HighEdge(int bin) const { return LowEdge(bin + 1); }
};

// Counts one more value: in its bin, a value at High in the last one, or as outside.
void AddValue(Histogram& histogram, double value);

// `bins` bins over [low, high] with the values counted.
Histogram BinValues(const std::vector<double>& values, double low, double high, int bins);
// The same with bins of equal width in log10 (low > 0).
Histogram BinLogValues(const std::vector<double>& values, double low, double high, int bins);
