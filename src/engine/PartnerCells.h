// Workspace of the binned partner search: spatial cells over the particles, sized
// once per simulation so that a rebuild inside the time-step loop allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanth {

struct PartnerCells {
  std::vector<int32_t> CellStart;  // cell c holds Members[CellStart[c] .. CellStart[c+1])
  std::vector<int32_t> FirstAbove;  // per cell: first member above the row being built
  std::vector<int32_t> Members;    // finite particles ordered by cell, then by index
  std::vector<double> X, Y, Z;     // m, their positions in the same order
  std::vector<int32_t> CellOf;     // cell of each particle; -1 for a non-finite one
  std::vector<int32_t> NonFinite;  // particles with a coordinate that is NaN or infinite
  std::vector<int32_t> Accepted;   // partners of the row being built, before sorting

  // Room for `particles` particles and at most CellCapacity() cells; a no-op when
  // the workspace is already that large.
  void Reserve(std::size_t particles) {
    if (CellOf.size() >= particles && !CellStart.empty()) return;
    CellStart.assign(2 * particles + MinimumCells + 1, 0);
    FirstAbove.assign(CellStart.size(), 0);
    Members.assign(particles, 0);
    X.assign(particles, 0.0);
    Y.assign(particles, 0.0);
    Z.assign(particles, 0.0);
    CellOf.assign(particles, 0);
    NonFinite.assign(particles, 0);
    Accepted.assign(particles, 0);
  }
  void Release() { *this = PartnerCells(); }
  // Cells grow wider rather than more numerous beyond this count.
  std::size_t CellCapacity() const { return CellStart.empty() ? 0 : CellStart.size() - 1; }

  static constexpr std::size_t MinimumCells = 64;
};

}  // namespace zanth
