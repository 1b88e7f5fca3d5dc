// The sums of the pair terms stored in the partner rows, in the one order every pass
// keeps: a particle's sum starts from +0.0, takes the pairs of the rows before its own
// in increasing row order, then its own row's pairs in slot order. The serial step
// forms them row by row (ApplyRow); on several workers each particle's sums are formed
// over its full row (SumFullRow), or from the rows and their transposed copy
// (SumInSerialOrder), which give the same bytes.
#pragma once

#include <cstdint>

#include "engine/Interaction.h"
#include "engine/PartnerRows.h"

namespace zanth {

// Applies the forces stored in row i, in slot order: added to i's sum, which starts from
// what earlier rows left in force[i], and subtracted from each partner's.
inline void ApplyRow(int32_t i, const PartnerPair* pair, const PartnerPair* end,
                     const ForceArrays& force) {
  double x = force.X[i], y = force.Y[i], z = force.Z[i];
  for (; pair != end; ++pair) {
    const int32_t k = pair->Partner;
    x += pair->ForceX;
    y += pair->ForceY;
    z += pair->ForceZ;
    force.X[k] -= pair->ForceX;
    force.Y[k] -= pair->ForceY;
    force.Z[k] -= pair->ForceZ;
  }
  force.X[i] = x;
  force.Y[i] = y;
  force.Z[i] = z;
}

// The sums of a full row (PartnerRows::FullRow) in slot order, from +0.0.
inline void SumFullRow(const PartnerPair* pair, const PartnerPair* end, double& x, double& y,
                       double& z) {
  double sx = 0, sy = 0, sz = 0;
  for (; pair != end; ++pair) {
    sx += pair->ForceX;
    sy += pair->ForceY;
    sz += pair->ForceZ;
  }
  x = sx;
  y = sy;
  z = sz;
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
  for (const PartnerPair *pair = rows.Row(k), *end = rows.RowEnd(k); pair != end; ++pair) {
    sx += pair->ForceX;
    sy += pair->ForceY;
    sz += pair->ForceZ;
  }
  x = sx;
  y = sy;
  z = sz;
}

}  // namespace zanth
