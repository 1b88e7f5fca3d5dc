// Workspace of the binned partner search: spatial cells over the particles, sized
// once per simulation so that a rebuild inside the time-step loop allocates nothing.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanth {

// Cells are a little wider than the search radius, so that rounding in the cell
// coordinates can never put two particles within r of each other two cells apart.
inline constexpr double CellWidthMargin = 1.001;

// One axis of the cell grid: `Count` cells of `Width` (m) from `Lowest`; on a periodic
// side the cells span one period from 0, and the first and the last are neighbours.
struct CellAxis {
  double Lowest = 0;
  double Width = 0;
  int32_t Count = 1;
  double Period = 0;         // m, 0 on an open side
  double InversePeriod = 0;  // 1/m

  // Clamping into the outer cells keeps neighbours within one cell of each other,
  // so particles outside the grid are still found, only less cheaply. On a periodic
  // side the coordinate is wrapped into the period first.
  int32_t CellOf(double coordinate) const {
    if (Period > 0) {
      const double wrapped = coordinate - Period * std::floor(coordinate * InversePeriod);
      const auto cell = static_cast<int32_t>(wrapped / Width);
      return cell < 0 ? 0 : cell >= Count ? Count - 1 : cell;
    }
    if (Count == 1) return 0;
    const double t = (coordinate - Lowest) / Width;
    if (!(t > 0)) return 0;
    if (t >= Count - 1) return Count - 1;
    return static_cast<int32_t>(t);
  }
};

// What one worker of a rebuild keeps: the partners of the rows it builds, back to back
// before they are packed, with room for a whole row of candidates beyond them, and its
// own cursor into each cell.
struct RowBuilder {
  int32_t FirstRow = 0, EndRow = 0;  // it builds rows [FirstRow, EndRow)
  std::vector<int32_t> Staged;
  std::vector<int32_t> FirstAbove;     // per cell: first member above the row being built
  std::vector<int32_t> EarlierCounts;  // per particle: its pairs in these rows, then where they go
  int32_t Longest = 0;
  bool Overflowed = false;
};

struct PartnerCells {
  std::vector<int32_t> CellStart;    // cell c holds Members[CellStart[c] .. CellStart[c+1])
  std::vector<int32_t> FirstAbove;   // per cell: first member above the row being built
  std::vector<int32_t> Members;      // finite particles ordered by cell, then by index
  std::vector<double> X, Y, Z;       // m, their positions in the same order
  std::vector<int32_t> CellOf;       // cell of each particle; -1 for a non-finite one
  std::vector<int32_t> NonFinite;    // particles with a coordinate that is NaN or infinite
  std::vector<int32_t> Accepted;     // partners of the row being built, before sorting
  std::vector<RowBuilder> Builders;  // one per worker of a rebuild

  // Room for `particles` particles, at most CellCapacity() cells and `workers`
  // builders; a no-op when the workspace is already that large.
  void Reserve(std::size_t particles, std::size_t workers = 1) {
    if (CellOf.size() >= particles && !CellStart.empty() && Builders.size() == workers) return;
    CellStart.assign(2 * particles + MinimumCells + 1, 0);
    FirstAbove.assign(CellStart.size(), 0);
    Members.assign(particles, 0);
    X.assign(particles, 0.0);
    Y.assign(particles, 0.0);
    Z.assign(particles, 0.0);
    CellOf.assign(particles, 0);
    NonFinite.assign(particles, 0);
    Accepted.assign(particles, 0);
    Builders.assign(workers, RowBuilder{});
    for (RowBuilder& builder : Builders) {
      builder.Staged.assign(2 * particles, 0);
      builder.FirstAbove.assign(CellStart.size(), 0);
      builder.EarlierCounts.assign(workers > 1 ? particles : 0, 0);
    }
  }
  void Release() { *this = PartnerCells(); }
  // Cells grow wider rather than more numerous beyond this count.
  std::size_t CellCapacity() const { return CellStart.empty() ? 0 : CellStart.size() - 1; }

  static constexpr std::size_t MinimumCells = 64;
};

}  // namespace zanth
