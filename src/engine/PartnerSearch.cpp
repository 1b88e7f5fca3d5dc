#include "engine/PartnerSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Constants.h"
#include "engine/Geometry.h"
#include "engine/PartnerPacking.h"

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
// On periodic sides the differences are the minimum images (Geometry.h).
template <typename Sides>
inline bool ArePartners(const Sides& sides, const Positions& p, int32_t i, int32_t k, double r,
                        double rSq) {
  const double dx = sides.ImageX(p.X[i] - p.X[k]);
  if (std::fabs(dx) > r) return false;
  const double dy = sides.ImageY(p.Y[i] - p.Y[k]);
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

CellAxis MakeAxis(double lowest, double highest, double minimumWidth, std::size_t maxCells) {
  CellAxis axis;
  axis.Lowest = lowest;
  const double cells = std::floor((highest - lowest) / minimumWidth);
  if (cells >= 2) {
    axis.Count = static_cast<int32_t>(std::min(cells, static_cast<double>(maxCells)));
    axis.Width = (highest - lowest) / axis.Count;
  }
  return axis;
}

// A periodic side's axis: as many cells as fit at least `minimumWidth` wide across one
// period. Fewer than three would list a neighbour cell twice: such a period gets one
// cell along the side, which finds every partner by its nearest image, only less
// cheaply. (A period of at least twice the cut-off, as the set-up demands, leaves at
// most one image of a partner within the cut-off, and the force passes take the
// nearest at their own positions.)
CellAxis PeriodicAxis(double period, double minimumWidth) {
  CellAxis axis;
  const double cells = std::floor(period / minimumWidth);
  if (!(cells >= 3)) return axis;
  axis.Period = period;
  axis.InversePeriod = 1 / period;
  axis.Count = static_cast<int32_t>(cells);
  axis.Width = period / axis.Count;
  return axis;
}

// The grid spans the finite particles' extent, cut to the target box when there is
// one: atoms flying off (or far outside by any error) then widen nothing. Periodic
// sides span their period.
void FitGrid(const SimulationState& state, const Positions& p, int32_t n, double r,
             std::size_t maxCells, CellAxis axes[3]) {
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
  if (state.Period.Periodic()) {
    axes[0] = PeriodicAxis(state.Period.X, minimumWidth);
    axes[1] = PeriodicAxis(state.Period.Y, minimumWidth);
  }
  // Halve the finest axis until the cells fit the workspace (a periodic one only while
  // it keeps three cells; the workspace holds far more than 3 x 3 cells).
  auto total = [&] {
    return static_cast<std::size_t>(axes[0].Count) * static_cast<std::size_t>(axes[1].Count) *
           static_cast<std::size_t>(axes[2].Count);
  };
  const auto halvable = [](const CellAxis& a) { return a.Period > 0 ? a.Count / 2 >= 3 : true; };
  // (An axis that halving would leave with fewer than three cells keeps its count.)
  while (total() > maxCells) {
    CellAxis& finest = *std::max_element(axes, axes + 3, [&](const CellAxis& a, const CellAxis& b) {
      return (halvable(a) ? a.Count : 0) < (halvable(b) ? b.Count : 0);
    });
    const double width = finest.Width * finest.Count / (finest.Count / 2);
    finest.Count /= 2;
    finest.Width = width;
  }
}

// Cuts a row of `count` accepted partners: a row that reaches MaxPartners keeps its
// first MaxPartners-1, as the direct search stops there. Returns the row's length.
int32_t CutRow(int32_t count, int32_t maxPartners, bool& overflowed) {
  if (count > 0 && count >= maxPartners) {
    overflowed = true;
    return std::max(maxPartners - 1, 0);
  }
  return count;
}

// Counting sort of the finite particles into the cells, by index within a cell,
// with copies of their positions in that order; the non-finite ones are listed
// apart. Returns how many of those there are.
int32_t SortIntoCells(PartnerCells& cells, const Positions& p, int32_t n, const CellAxis axes[3]) {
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
  std::copy(cells.CellStart.begin(), cells.CellStart.begin() + cellCount, cells.FirstAbove.begin());
  for (int32_t i = 0; i <= n; ++i) {
    const int32_t c = cells.CellOf[i];
    if (c < 0) continue;
    const int32_t m = cells.FirstAbove[c]++;
    cells.Members[m] = i;
    cells.X[m] = p.X[i];
    cells.Y[m] = p.Y[i];
    cells.Z[m] = p.Z[i];
  }
  std::copy(cells.CellStart.begin(), cells.CellStart.begin() + cellCount, cells.FirstAbove.begin());
  return nonFinite;
}

// The cells next to cell c along a periodic axis of three cells or more (c itself
// included), across the seam too.
struct Neighbours {
  int32_t Cell[3] = {0, 0, 0};
};
inline Neighbours NeighboursOf(int32_t c, const CellAxis& axis) {
  return {{c == 0 ? axis.Count - 1 : c - 1, c, c + 1 == axis.Count ? 0 : c + 1}};
}

// Collects into `accepted` the partners k > i of a finite particle i from the 27
// cells around its own and from the non-finite particles; returns their number.
// Rows must be built in increasing i.
template <typename Sides>
int32_t GatherFromCells(const Sides& sides, const PartnerCells& cells, const Positions& p,
                        int32_t i, int32_t nonFinite, const CellAxis axes[3], double r, double rSq,
                        int32_t* firstAbove, int32_t* accepted) {
  const int32_t nx = axes[0].Count, ny = axes[1].Count, nz = axes[2].Count;
  const int32_t c = cells.CellOf[i];
  const int32_t cx = c % nx, cy = (c / nx) % ny, cz = c / (nx * ny);
  const double xi = p.X[i], yi = p.Y[i], zi = p.Z[i];
  int32_t count = 0;
  // The cells within the grid; on a wrapped axis (periodic sides) across the seam too.
  bool wrapX = false, wrapY = false;
  Neighbours xs, ys;
  if constexpr (Sides::Periodic) {
    wrapX = axes[0].Period > 0;
    wrapY = axes[1].Period > 0;
    if (wrapX) xs = NeighboursOf(cx, axes[0]);
    if (wrapY) ys = NeighboursOf(cy, axes[1]);
  }
  const int32_t xFirst = wrapX ? 0 : std::max(cx - 1, 0);
  const int32_t xLast = wrapX ? 2 : std::min(cx + 1, nx - 1);
  const int32_t yFirst = wrapY ? 0 : std::max(cy - 1, 0);
  const int32_t yLast = wrapY ? 2 : std::min(cy + 1, ny - 1);
  for (int32_t z = std::max(cz - 1, 0); z <= std::min(cz + 1, nz - 1); ++z) {
    for (int32_t b = yFirst; b <= yLast; ++b) {
      const int32_t y = wrapY ? ys.Cell[b] : b;
      for (int32_t a = xFirst; a <= xLast; ++a) {
        const int32_t x = wrapX ? xs.Cell[a] : a;
        const int32_t cell = (z * ny + y) * nx + x;
        const int32_t end = cells.CellStart[cell + 1];
        // Each cell's first member above i only moves forward from row to row.
        int32_t m = firstAbove[cell];
        while (m < end && cells.Members[m] <= i) ++m;
        firstAbove[cell] = m;
        for (; m < end; ++m) {
          // Written always, kept only when it counts: the buffer has room for every
          // particle, so the one write past the last partner stays inside it.
          accepted[count] = cells.Members[m];
          const Displacement d =
              DisplacementBetween(sides, xi, yi, zi, cells.X[m], cells.Y[m], cells.Z[m]);
          count += AreFinitePartners(d.X, d.Y, d.Z, rSq);
        }
      }
    }
  }
  for (int32_t w = 0; w < nonFinite; ++w) {
    const int32_t k = cells.NonFinite[w];
    if (k > i && ArePartners(sides, p, i, k, r, rSq)) accepted[count++] = k;
  }
  std::sort(accepted, accepted + count);
  return count;
}

// Makes room in a builder for one more row of candidates after `filled` partners.
int32_t* RoomForRow(RowBuilder& builder, std::size_t filled, std::size_t particles) {
  if (builder.Staged.size() < filled + particles) {
    builder.Staged.resize(
        std::max(filled + particles, builder.Staged.size() + builder.Staged.size() / 2));
  }
  return builder.Staged.data() + filled;
}

// Every builder but the first builds no rows.
RowBuilder& OnlyBuilder(SimulationState& state, int32_t n) {
  std::vector<RowBuilder>& builders = state.PartnerSearchCells.Builders;
  for (RowBuilder& builder : builders) {
    builder.FirstRow = builder.EndRow = n + 1;
    builder.Longest = 0;
    builder.Overflowed = false;
  }
  builders[0].FirstRow = 0;
  return builders[0];
}

}  // namespace

PartnerSearchResult BuildPartnerListsDirect(SimulationState& state, int32_t n) {
  const Positions p{state.PosX.data(), state.PosY.data(), state.PosZ.data()};
  const double rSq = state.SearchRadiusSq;
  const double r = std::sqrt(rSq);
  const auto particles = static_cast<std::size_t>(n) + 1;
  RowBuilder& builder = OnlyBuilder(state, n);
  std::size_t filled = 0;
  WithSides(state.Period, [&](const auto& sides) {
    for (int32_t i = 0; i <= n; ++i) {
      int32_t* row = RoomForRow(builder, filled, particles);
      int32_t j = 0;
      for (int32_t k = i + 1; k <= n; ++k) {
        if (!ArePartners(sides, p, i, k, r, rSq)) continue;
        row[j] = k;
        ++j;
        if (j >= state.MaxPartners) {  // == for every valid MaxPartners; >= keeps 0 in bounds
          builder.Overflowed = true;
          --j;
          break;
        }
      }
      state.Partners.RowStart[i + 1] = j;
      filled += static_cast<std::size_t>(j);
      builder.Longest = std::max(builder.Longest, j);
    }
  });
  builder.EndRow = n + 1;
  return PackStagedRows(state, n);
}

NeighbourRows::NeighbourRows(SimulationState& state, int32_t n, double rSq)
    : x_(state.PosX.data()),
      y_(state.PosY.data()),
      z_(state.PosZ.data()),
      cells_(state.PartnerSearchCells),
      period_(state.Period),
      n_(n),
      rSq_(rSq),
      r_(std::sqrt(rSq)) {
  const Positions p{x_, y_, z_};
  // Done with the partner rows: a no-op.
  cells_.Reserve(static_cast<std::size_t>(n) + 1, std::max<std::size_t>(cells_.Builders.size(), 1));
  FitGrid(state, p, n, r_, cells_.CellCapacity(), axes_);
  nonFinite_ = SortIntoCells(cells_, p, n, axes_);
}

int32_t NeighbourRows::Gather(int32_t i) {
  return GatherInto(i, cells_.FirstAbove.data(), cells_.Accepted.data());
}

int32_t NeighbourRows::GatherInto(int32_t i, int32_t* firstAbove, int32_t* accepted) const {
  const Positions p{x_, y_, z_};
  return WithSides(period_, [&](const auto& sides) {
    if (cells_.CellOf[i] >= 0) {
      return GatherFromCells(sides, cells_, p, i, nonFinite_, axes_, r_, rSq_, firstAbove,
                             accepted);
    }
    // Differences with a non-finite coordinate escape any binning: test them all.
    int32_t count = 0;
    for (int32_t k = i + 1; k <= n_; ++k) {
      if (ArePartners(sides, p, i, k, r_, rSq_)) accepted[count++] = k;
    }
    return count;
  });
}

PartnerSearchResult BuildPartnerLists(SimulationState& state, int32_t n) {
  const double rSq = state.SearchRadiusSq;
  const double r = std::sqrt(rSq);
  // A radius that is zero, negative, infinite or NaN leaves no geometry to bin by.
  if (!(r > 0) || !std::isfinite(r) || n < 1) return BuildPartnerListsDirect(state, n);

  const NeighbourRows rows(state, n, rSq);
  const auto particles = static_cast<std::size_t>(n) + 1;
  const std::size_t cells = state.PartnerSearchCells.CellCapacity();
  const int32_t maxPartners = state.MaxPartners;
  int32_t* rowLength = state.Partners.RowStart.data() + 1;
  const int32_t workers = state.Workers.Size();
  // Each worker builds a stretch of rows with its own cursor into the cells.
  state.Workers.Run([&](int32_t w) {
    RowBuilder& builder = state.PartnerSearchCells.Builders[static_cast<std::size_t>(w)];
    builder.FirstRow = static_cast<int32_t>(static_cast<int64_t>(particles) * w / workers);
    builder.EndRow = static_cast<int32_t>(static_cast<int64_t>(particles) * (w + 1) / workers);
    builder.Longest = 0;
    builder.Overflowed = false;
    std::copy_n(state.PartnerSearchCells.CellStart.begin(), cells, builder.FirstAbove.begin());
    std::size_t filled = 0;
    for (int32_t i = builder.FirstRow; i < builder.EndRow; ++i) {
      int32_t* row = RoomForRow(builder, filled, particles);
      const int32_t j = CutRow(rows.GatherInto(i, builder.FirstAbove.data(), row), maxPartners,
                               builder.Overflowed);
      rowLength[i] = j;
      filled += static_cast<std::size_t>(j);
      builder.Longest = std::max(builder.Longest, j);
    }
  });
  return PackStagedRows(state, n);
}

}  // namespace zanth
