#include "engine/PartnerSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Constants.h"

namespace zanth {

namespace {

struct Positions {
  const double* X;
  const double* Y;
  const double* Z;
};

// The pair test of both searches, on the same doubles in the same order: reject by
// each coordinate difference (m) against r, then by the squared distance (m²)
// against r². A NaN difference passes every rejection, so a particle with a NaN
// coordinate is a partner of all the others that its finite coordinates allow.
inline bool ArePartners(const Positions& p, int32_t i, int32_t k, double r, double rSq) {
  const double dx = p.X[i] - p.X[k];
  if (std::fabs(dx) > r) return false;
  const double dy = p.Y[i] - p.Y[k];
  if (std::fabs(dy) > r) return false;
  const double dz = p.Z[i] - p.Z[k];
  if (std::fabs(dz) > r) return false;
  return !(dx * dx + dy * dy + dz * dz >= rSq);
}

// The same test for two particles with finite coordinates, without branches (the
// binned search's candidates are rejected in no predictable order). For them the
// coordinate rejections never decide: with r the rounded square root of r², a
// difference d > r means d >= the next double above r, whose rounded square is at
// least r², so d² (and the sum holding it) is rejected anyway. No NaN can arise
// from finite coordinates: their differences are finite or infinite, their squares
// and sums too.
inline bool AreFinitePartners(double dx, double dy, double dz, double rSq) {
  return dx * dx + dy * dy + dz * dz < rSq;
}

bool IsFinite(const Positions& p, int32_t i) {
  return std::isfinite(p.X[i]) && std::isfinite(p.Y[i]) && std::isfinite(p.Z[i]);
}

// Cells are a little wider than the search radius, so that rounding in the cell
// coordinates can never put two particles within r of each other two cells apart.
constexpr double CellWidthMargin = 1.001;

// One axis of the grid: `Count` cells of `Width` (m) from `Lowest`.
struct GridAxis {
  double Lowest = 0;
  double Width = 0;
  int32_t Count = 1;

  // Clamping into the outer cells keeps neighbours within one cell of each other,
  // so particles outside the grid are still found, only less cheaply.
  int32_t CellOf(double coordinate) const {
    if (Count == 1) return 0;
    const double t = (coordinate - Lowest) / Width;
    if (!(t > 0)) return 0;
    if (t >= Count - 1) return Count - 1;
    return static_cast<int32_t>(t);
  }
};

GridAxis MakeAxis(double lowest, double highest, double minimumWidth, std::size_t maxCells) {
  GridAxis axis;
  axis.Lowest = lowest;
  const double cells = std::floor((highest - lowest) / minimumWidth);
  if (cells >= 2) {
    axis.Count = static_cast<int32_t>(std::min(cells, static_cast<double>(maxCells)));
    axis.Width = (highest - lowest) / axis.Count;
  }
  return axis;
}

// The grid spans the finite particles' extent, cut to the target box when there is
// one: atoms flying off (or far outside by any error) then widen nothing.
void FitGrid(const SimulationState& state, const Positions& p, int32_t n, double r,
             std::size_t maxCells, GridAxis axes[3]) {
  constexpr double Far = std::numeric_limits<double>::infinity();
  double lo[3] = {Far, Far, Far};
  double hi[3] = {-Far, -Far, -Far};
  for (int32_t i = 0; i <= n; ++i) {
    if (!IsFinite(p, i)) continue;
    const double c[3] = {p.X[i], p.Y[i], p.Z[i]};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], c[a]);
      hi[a] = std::max(hi[a], c[a]);
    }
  }
  const TargetBox& box = state.Box;
  const double boxLo[3] = {box.XMin, box.YMin, box.ZMin};
  const double boxHi[3] = {box.XMax, box.YMax, box.ZMax};
  for (int a = 0; a < 3; ++a) {
    const double cutLo = std::max(lo[a], boxLo[a]);
    const double cutHi = std::min(hi[a], boxHi[a]);
    if (boxLo[a] < boxHi[a] && cutLo < cutHi) {
      lo[a] = cutLo;
      hi[a] = cutHi;
    }
  }
  const double minimumWidth = r * CellWidthMargin;
  for (int a = 0; a < 3; ++a) axes[a] = MakeAxis(lo[a], hi[a], minimumWidth, maxCells);
  // Halve the finest axis until the cells fit the workspace.
  auto total = [&] {
    return static_cast<std::size_t>(axes[0].Count) * static_cast<std::size_t>(axes[1].Count) *
           static_cast<std::size_t>(axes[2].Count);
  };
  while (total() > maxCells) {
    GridAxis& finest = *std::max_element(
        axes, axes + 3, [](const GridAxis& a, const GridAxis& b) { return a.Count < b.Count; });
    const double width = finest.Width * finest.Count / (finest.Count / 2);
    finest.Count /= 2;
    finest.Width = width;
  }
}

// Writes row i from `count` accepted partners in increasing order. A row that
// reaches MaxPartners keeps its first MaxPartners-1, as the direct search stops there.
int32_t WriteRow(int32_t* row, const int32_t* accepted, int32_t count, int32_t maxPartners,
                 bool& overflowed) {
  int32_t j = count;
  if (count > 0 && count >= maxPartners) {
    overflowed = true;
    j = std::max(maxPartners - 1, 0);
  }
  std::copy(accepted, accepted + j, row);
  row[j] = constants::PartnerRowEnd;
  return j;
}

// Counting sort of the finite particles into the cells, by index within a cell,
// with copies of their positions in that order; the non-finite ones are listed
// apart. Returns how many of those there are.
int32_t SortIntoCells(PartnerCells& cells, const Positions& p, int32_t n, const GridAxis axes[3]) {
  const int32_t nx = axes[0].Count, ny = axes[1].Count;
  const std::size_t cellCount = static_cast<std::size_t>(nx) * ny * axes[2].Count;
  std::fill(cells.CellStart.begin(), cells.CellStart.begin() + cellCount + 1, 0);
  int32_t nonFinite = 0;
  for (int32_t i = 0; i <= n; ++i) {
    if (!IsFinite(p, i)) {
      cells.CellOf[i] = -1;
      cells.NonFinite[nonFinite++] = i;
      continue;
    }
    const int32_t c =
        (axes[2].CellOf(p.Z[i]) * ny + axes[1].CellOf(p.Y[i])) * nx + axes[0].CellOf(p.X[i]);
    cells.CellOf[i] = c;
    ++cells.CellStart[c + 1];
  }
  for (std::size_t c = 0; c < cellCount; ++c) cells.CellStart[c + 1] += cells.CellStart[c];
  // FirstAbove serves as each cell's fill cursor, then starts the rows at the cell's start.
  std::copy(cells.CellStart.begin(), cells.CellStart.begin() + cellCount,
            cells.FirstAbove.begin());
  for (int32_t i = 0; i <= n; ++i) {
    const int32_t c = cells.CellOf[i];
    if (c < 0) continue;
    const int32_t m = cells.FirstAbove[c]++;
    cells.Members[m] = i;
    cells.X[m] = p.X[i];
    cells.Y[m] = p.Y[i];
    cells.Z[m] = p.Z[i];
  }
  std::copy(cells.CellStart.begin(), cells.CellStart.begin() + cellCount,
            cells.FirstAbove.begin());
  return nonFinite;
}

// Collects into `accepted` the partners k > i of a finite particle i from the 27
// cells around its own and from the non-finite particles; returns their number.
// Rows must be built in increasing i.
int32_t GatherFromCells(PartnerCells& cells, const Positions& p, int32_t i, int32_t nonFinite,
                        const GridAxis axes[3], double r, double rSq, int32_t* accepted) {
  const int32_t nx = axes[0].Count, ny = axes[1].Count, nz = axes[2].Count;
  const int32_t c = cells.CellOf[i];
  const int32_t cx = c % nx, cy = (c / nx) % ny, cz = c / (nx * ny);
  const double xi = p.X[i], yi = p.Y[i], zi = p.Z[i];
  int32_t count = 0;
  for (int32_t z = std::max(cz - 1, 0); z <= std::min(cz + 1, nz - 1); ++z) {
    for (int32_t y = std::max(cy - 1, 0); y <= std::min(cy + 1, ny - 1); ++y) {
      for (int32_t x = std::max(cx - 1, 0); x <= std::min(cx + 1, nx - 1); ++x) {
        const int32_t cell = (z * ny + y) * nx + x;
        const int32_t end = cells.CellStart[cell + 1];
        // Each cell's first member above i only moves forward from row to row.
        int32_t m = cells.FirstAbove[cell];
        while (m < end && cells.Members[m] <= i) ++m;
        cells.FirstAbove[cell] = m;
        for (; m < end; ++m) {
          // Written always, kept only when it counts: the buffer has room for every
          // particle, so the one write past the last partner stays inside it.
          accepted[count] = cells.Members[m];
          count += AreFinitePartners(xi - cells.X[m], yi - cells.Y[m], zi - cells.Z[m], rSq);
        }
      }
    }
  }
  for (int32_t w = 0; w < nonFinite; ++w) {
    const int32_t k = cells.NonFinite[w];
    if (k > i && ArePartners(p, i, k, r, rSq)) accepted[count++] = k;
  }
  std::sort(accepted, accepted + count);
  return count;
}

}  // namespace

PartnerSearchResult BuildPartnerListsDirect(SimulationState& state, int32_t n) {
  const Positions p{state.PosX.data(), state.PosY.data(), state.PosZ.data()};
  const double rSq = state.SearchRadiusSq;
  const double r = std::sqrt(rSq);
  PartnerSearchResult result;
  for (int32_t i = 0; i <= n; ++i) {
    int32_t* row = state.PartnerList.Row(static_cast<std::size_t>(i));
    row[0] = constants::PartnerRowEnd;
    int32_t j = 0;
    for (int32_t k = i + 1; k <= n; ++k) {
      if (!ArePartners(p, i, k, r, rSq)) continue;
      row[j] = k;
      ++j;
      if (j >= state.MaxPartners) {  // == for every valid MaxPartners; >= keeps 0 in bounds
        result.Overflowed = true;
        --j;
        break;
      }
    }
    row[j] = constants::PartnerRowEnd;
    result.Longest = std::max(result.Longest, j);
  }
  return result;
}

PartnerSearchResult BuildPartnerLists(SimulationState& state, int32_t n) {
  const double rSq = state.SearchRadiusSq;
  const double r = std::sqrt(rSq);
  // A radius that is zero, negative, infinite or NaN leaves no geometry to bin by.
  if (!(r > 0) || !std::isfinite(r) || n < 1) return BuildPartnerListsDirect(state, n);

  const Positions p{state.PosX.data(), state.PosY.data(), state.PosZ.data()};
  PartnerCells& cells = state.PartnerSearchCells;
  cells.Reserve(static_cast<std::size_t>(n) + 1);  // done with the partner tables: a no-op
  GridAxis axes[3];
  FitGrid(state, p, n, r, cells.CellCapacity(), axes);
  const int32_t nonFinite = SortIntoCells(cells, p, n, axes);

  PartnerSearchResult result;
  int32_t* accepted = cells.Accepted.data();
  for (int32_t i = 0; i <= n; ++i) {
    int32_t count = 0;
    if (cells.CellOf[i] >= 0) {
      count = GatherFromCells(cells, p, i, nonFinite, axes, r, rSq, accepted);
    } else {
      // Differences with a non-finite coordinate escape any binning: test them all.
      for (int32_t k = i + 1; k <= n; ++k) {
        if (ArePartners(p, i, k, r, rSq)) accepted[count++] = k;
      }
    }
    const int32_t j = WriteRow(state.PartnerList.Row(static_cast<std::size_t>(i)), accepted,
                               count, state.MaxPartners, result.Overflowed);
    result.Longest = std::max(result.Longest, j);
  }
  return result;
}

}  // namespace zanth
