#include "impacts/ImpactPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zanth::impacts {

namespace {

// SplitMix64 (Steele, Lea and Flood 2014): a whole 64-bit state per step, so that every
// seed, 0 included, starts a good sequence.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1), from the top 53 bits.
  double Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // 53 bits fit a double exactly, so the largest value is 1 - 2^-53 and never rounds up to 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
  }

 private:
  uint64_t state_;
};

ImpactPoint InCell(const SurfaceCell& cell, double u, double v) {
  return {u * cell.A1x + v * cell.A2x, u * cell.A1y + v * cell.A2y};
}

}  // namespace

std::vector<ImpactPoint> UniformPoints(const SurfaceCell& cell, uint64_t count, uint64_t seed) {
  SplitMix64 random(seed);
  std::vector<ImpactPoint> points;
  points.reserve(count);
  for (uint64_t k = 0; k < count; ++k) {
    const double u = random.Next();
    const double v = random.Next();
    points.push_back(InCell(cell, u, v));
  }
  return points;
}

std::vector<ImpactPoint> StratifiedPoints(const SurfaceCell& cell, uint64_t count, uint64_t seed) {
  const auto root = static_cast<uint64_t>(std::sqrt(static_cast<double>(count)));
  uint64_t rows = root;
  while (rows > 1 && (rows * rows > count || count % rows != 0)) --rows;
  if (rows == 0) rows = 1;
  // A count with no divisor near its square root (a prime) would give strips: rows of
  // near-equal cells instead, the first count % rows rows one column wider.
  const bool even = 4 * rows * rows >= count;
  if (!even) rows = std::max<uint64_t>(root, 1);
  SplitMix64 random(seed);
  std::vector<ImpactPoint> points;
  points.reserve(count);
  for (uint64_t row = 0; row < rows; ++row) {
    const uint64_t columns = even ? count / rows : count / rows + (row < count % rows ? 1 : 0);
    for (uint64_t column = 0; column < columns; ++column) {
      const double u = (static_cast<double>(column) + random.Next()) / static_cast<double>(columns);
      const double v = (static_cast<double>(row) + random.Next()) / static_cast<double>(rows);
      points.push_back(InCell(cell, u, v));
    }
  }
  return points;
}

std::string ImpactFileText(const std::vector<ImpactPoint>& points) {
  std::string text;
  char line[64];
  for (const ImpactPoint& point : points) {
    // Without the added 0.0 a negative zero would print as -0.000000.
    std::snprintf(line, sizeof line, "%.6f %.6f\r\n", point.X + 0.0, point.Y + 0.0);
    text += line;
  }
  return text;
}

}  // namespace zanth::impacts
