// The collision-partner rows of particles 0..n, packed: row i (the partners k > i in
// increasing order) follows row i-1 in one block, and each pair's partner index lies
// beside the force the step keeps for it, so that a pass over the pairs reads memory
// front to back. The block is sized by the pairs a rebuild found, with headroom, and
// grows only at a rebuild, never inside the force step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanth {

// The force first: with the partner in what would be a fourth component, a pair's force
// is one aligned load of four doubles (ForceQuad), the fourth masked off.
struct alignas(32) PartnerPair {
  double ForceX = 0, ForceY = 0, ForceZ = 0;  // N, on i from k at the start of the step
  int32_t Partner = 0;                        // k > i
};

// A particle's force sum as (x, y, z, 0), so that a pair's force is added or subtracted
// in one operation of four lanes, each rounding as the scalar one.
struct alignas(32) ForceQuad {
  double X = 0, Y = 0, Z = 0, Unused = 0;  // N
};

struct PairForce3 {
  double X = 0, Y = 0, Z = 0;  // N
};

// A stretch of particles (or rows) [Begin, End) that one worker takes.
struct IndexRange {
  int32_t Begin = 0, End = 0;
};

struct PartnerRows {
  std::vector<PartnerPair> Pairs;  // room for the rows; they use the first PairCount()
  std::vector<int32_t> RowStart;   // n+2 offsets: row i is Pairs[RowStart[i], RowStart[i+1])
  std::vector<ForceQuad> Sums;     // n+1: the serial pass's sums, as the rows are applied

  // With several workers the step reads either the full rows (the pair forms on three
  // workers or more) or the transposed copy, which the rebuild keeps instead of the other.
  //
  // The full rows: particle k's partners of the rows before its own, in increasing row
  // order, then its own row's partners. Each pair thus stands in the rows of both its
  // atoms, with the force on that atom, and k's sum over its full row in slot order is
  // the serial sum to the bit (the force on k from i is exactly the negated force on i
  // from k). Full row k begins at RowStart[k] + EarlierStart[k].
  bool Full = false;
  static constexpr int32_t FullRowsFromWorkers = 3;
  std::vector<PartnerPair> FullPairs;

  // The transposed copy: the pairs
  // (i, k) with i < k of each particle k by increasing i, that is, for each particle
  // the pairs of the rows before its own, as the serial step applies them to it. The
  // forces are copied there as the rows are computed, so that the sums read them
  // front to back.
  std::vector<int32_t> EarlierStart;    // n+2 offsets into EarlierForces
  std::vector<int32_t> TransposedSlot;  // per pair of the rows: its place in EarlierForces
  std::vector<PairForce3> EarlierForces;

  // The step's shares of the work per worker, balanced by pairs: rows whose pair forces
  // it computes, and particles whose sums it forms.
  std::vector<IndexRange> RowShares;
  std::vector<IndexRange> ParticleShares;

  std::size_t PairCount() const {
    return RowStart.empty() ? 0 : static_cast<std::size_t>(RowStart.back());
  }
  int32_t Length(int32_t i) const { return RowStart[i + 1] - RowStart[i]; }
  PartnerPair* Row(int32_t i) { return Pairs.data() + RowStart[i]; }
  const PartnerPair* Row(int32_t i) const { return Pairs.data() + RowStart[i]; }
  PartnerPair* RowEnd(int32_t i) { return Pairs.data() + RowStart[i + 1]; }
  const PartnerPair* RowEnd(int32_t i) const { return Pairs.data() + RowStart[i + 1]; }

  PartnerPair* FullRow(int32_t k) { return FullPairs.data() + RowStart[k] + EarlierStart[k]; }
  PartnerPair* FullRowEnd(int32_t k) { return FullRow(k + 1); }
  const PartnerPair* FullRow(int32_t k) const {
    return FullPairs.data() + RowStart[k] + EarlierStart[k];
  }
  const PartnerPair* FullRowEnd(int32_t k) const { return FullRow(k + 1); }

  // Room for `pairs` pairs; a larger block gets an eighth more than asked.
  void MakeRoom(std::size_t pairs) {
    if (pairs > Pairs.size()) Pairs.resize(pairs + pairs / 8);
  }
};

}  // namespace zanth
