// The sums of the pair terms stored in the partner rows, in the one order every pass
// keeps: a particle's sum starts from +0.0, takes the pairs of the rows before its own
// in increasing row order, then its own row's pairs in slot order. The serial step
// forms them row by row (ApplyRow); on several workers each particle's sums are formed
// over its full row (SumFullRow), or from the rows and their transposed copy
// (SumInSerialOrder), which give the same bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/Interaction.h"
#include "engine/PartnerRows.h"

namespace zanth {

// Applies the forces stored in row i, in slot order: added to i's sum, which starts from
// what earlier rows left in sums[i], and subtracted from each partner's. The vector
// kernels do the same on whole quadruples (TargetRowKernels::Apply).
inline void ApplyRow(int32_t i, const PartnerPair* pair, const PartnerPair* end, ForceQuad* sums) {
  double x = sums[i].X, y = sums[i].Y, z = sums[i].Z;
  for (; pair != end; ++pair) {
    ForceQuad& partner = sums[pair->Partner];
    x += pair->ForceX;
    y += pair->ForceY;
    z += pair->ForceZ;
    partner.X -= pair->ForceX;
    partner.Y -= pair->ForceY;
    partner.Z -= pair->ForceZ;
  }
  sums[i].X = x;
  sums[i].Y = y;
  sums[i].Z = z;
}

// Adds the terms of [pair, end) to the sums, in slot order.
inline void AddRow(const PartnerPair* pair, const PartnerPair* end, double& x, double& y,
                   double& z) {
  for (; pair != end; ++pair) {
    x += pair->ForceX;
    y += pair->ForceY;
    z += pair->ForceZ;
  }
}

// The sums of a full row (PartnerRows::FullRow) in slot order, from +0.0.
inline void SumFullRow(const PartnerPair* pair, const PartnerPair* end, double& x, double& y,
                       double& z) {
  double sx = 0, sy = 0, sz = 0;
  AddRow(pair, end, sx, sy, sz);
  x = sx;
  y = sy;
  z = sz;
}

// Applies stored row i to the sums: ApplyRow, or a vector kernel's version of it.
using RowApplier = void (*)(int32_t i, const PartnerPair* pair, const PartnerPair* end,
                            ForceQuad* sums);

// The serial pass over rows 0..n: each row stored by storeRow(i) and applied at once,
// so that the sums of one row overlap with the pairs of the next; the sums, from +0.0,
// then written to `force`.
template <typename StoreRow>
inline void StoreAndApplyInRowOrder(PartnerRows& rows, int32_t n, RowApplier apply,
                                    const ForceArrays& force, StoreRow storeRow) {
  ForceQuad* const sums = rows.Sums.data();
  const auto count = static_cast<std::size_t>(n) + 1;
  std::fill_n(sums, count, ForceQuad{});
  for (int32_t i = 0; i <= n; ++i) {
    storeRow(i);
    apply(i, rows.Row(i), rows.RowEnd(i), sums);
  }
  for (std::size_t k = 0; k < count; ++k) {
    force.X[k] = sums[k].X;
    force.Y[k] = sums[k].Y;
    force.Z[k] = sums[k].Z;
  }
}

// Copies the terms of rows [rows.Begin, rows.End) into the transposed order that the
// partners' sums read.
inline void CopyTransposed(PartnerRows& partners, IndexRange rows) {
  for (int32_t e = partners.RowStart[rows.Begin]; e < partners.RowStart[rows.End]; ++e) {
    const PartnerPair& pair = partners.Pairs[static_cast<std::size_t>(e)];
    partners.EarlierForces[static_cast<std::size_t>(
        partners.TransposedSlot[static_cast<std::size_t>(e)])] = {pair.ForceX, pair.ForceY,
                                                                  pair.ForceZ};
  }
}

// Particle k's sums in the serial order: from +0.0, the terms of earlier rows subtracted
// in increasing row order, then the terms of its own row added in slot order.
inline void SumInSerialOrder(const PartnerRows& rows, int32_t k, double& x, double& y, double& z) {
  double sx = 0, sy = 0, sz = 0;
  const PairForce3* earlier = rows.EarlierForces.data() + rows.EarlierStart[k];
  const PairForce3* const earlierEnd = rows.EarlierForces.data() + rows.EarlierStart[k + 1];
  for (; earlier != earlierEnd; ++earlier) {
    sx -= earlier->X;
    sy -= earlier->Y;
    sz -= earlier->Z;
  }
  AddRow(rows.Row(k), rows.RowEnd(k), sx, sy, sz);
  x = sx;
  y = sy;
  z = sz;
}

}  // namespace zanth
