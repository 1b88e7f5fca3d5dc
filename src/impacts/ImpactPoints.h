// Impact points over a surface cell, in Å from atom 1 (the cell's corner at atom 1):
// uniform random, or stratified (one random point in each of N equal cells of a grid
// over the cell). The random numbers are SplitMix64's from the seed, the same on every
// machine: the same seed gives the same points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SurfaceCell.h"

namespace zanth::impacts {

struct ImpactPoint {
  double X = 0, Y = 0;  // Å
};

std::vector<ImpactPoint> UniformPoints(const SurfaceCell& cell, uint64_t count, uint64_t seed);

// A grid of rows × columns = count strata, rows the largest divisor of count not above
// its square root, when that is at least half the root; otherwise (a prime count) the
// root's number of rows of near-equal cells, the first count % rows rows one column
// wider. A point in each, row by row.
std::vector<ImpactPoint> StratifiedPoints(const SurfaceCell& cell, uint64_t count, uint64_t seed);

// The lines of an impact file, "X Y" with six decimals, each ended by CR LF.
std::string ImpactFileText(const std::vector<ImpactPoint>& points);

}  // namespace zanth::impacts
