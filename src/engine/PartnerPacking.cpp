#include "engine/PartnerPacking.h"

#include <algorithm>

namespace zanth {

namespace {

// Room for `count` entries; a larger block gets an eighth more than asked. The old
// entries are not kept: a rebuild writes them all anew.
template <typename T>
void MakeRoom(std::vector<T>& entries, std::size_t count) {
  if (count <= entries.size()) return;
  entries.clear();
  entries.resize(count + count / 8);
}

// Turns the builders' counts of pairs per partner into where each builder's first such
// pair goes in EarlierForces: builders in order, so that each partner's pairs end up in
// increasing row order.
void PlaceEarlierPairs(PartnerRows& rows, std::vector<RowBuilder>& builders, int32_t n) {
  int32_t next = 0;
  for (int32_t k = 0; k <= n; ++k) {
    rows.EarlierStart[k] = next;
    for (RowBuilder& builder : builders) {
      const int32_t count = builder.EarlierCounts[k];
      builder.EarlierCounts[k] = next;
      next += count;
    }
  }
  rows.EarlierStart[n + 1] = next;
}

// Splits 0..count into `shares` stretches of about equal work, where cumulative(i) is
// the work of 0..i-1 and never decreases.
template <typename Cumulative>
void Split(int32_t count, Cumulative cumulative, std::vector<IndexRange>& shares) {
  const auto workers = static_cast<int64_t>(shares.size());
  const int64_t total = cumulative(count);
  int32_t begin = 0;
  for (int64_t w = 0; w < workers; ++w) {
    const int64_t goal = total * (w + 1) / workers;
    int32_t lo = begin, hi = count;  // the first end whose work reaches the goal
    while (lo < hi) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (cumulative(mid) < goal) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    const int32_t end = w + 1 == workers ? count : lo;
    shares[static_cast<std::size_t>(w)] = {begin, end};
    begin = end;
  }
}

// The force step's shares: rows by their pairs, particles by the pairs they sum (a
// particle's own prediction and correction count like a few pairs).
void ShareWork(PartnerRows& rows, int32_t n) {
  const int32_t particles = n + 1;
  Split(
      particles, [&](int32_t i) { return static_cast<int64_t>(rows.RowStart[i]) + i; },
      rows.RowShares);
  if (rows.EarlierStart.empty()) {  // one worker: it takes them all
    rows.ParticleShares.assign(1, {0, particles});
    return;
  }
  Split(
      particles,
      [&](int32_t k) {
        return static_cast<int64_t>(rows.RowStart[k]) + rows.EarlierStart[k] +
               4 * static_cast<int64_t>(k);
      },
      rows.ParticleShares);
}

}  // namespace

PartnerSearchResult PackStagedRows(SimulationState& state, int32_t n) {
  PartnerRows& rows = state.Partners;
  std::vector<RowBuilder>& builders = state.PartnerSearchCells.Builders;
  const bool threaded = state.Workers.Size() > 1;
  // Full rows compute every pair twice: they pay from three workers on (on two the
  // transposed copy is the faster). A many-body potential's terms are not those of one
  // pair alone: it sums through the transposed copy.
  rows.Full =
      state.Workers.Size() >= PartnerRows::FullRowsFromWorkers && state.Model.ManyBody == nullptr;
  const bool transposed = threaded && !rows.Full;
  rows.RowStart[0] = 0;
  for (int32_t i = 0; i <= n; ++i) rows.RowStart[i + 1] += rows.RowStart[i];
  rows.MakeRoom(rows.PairCount());
  MakeRoom(rows.Sums, static_cast<std::size_t>(n) + 1);
  if (transposed) {
    MakeRoom(rows.TransposedSlot, rows.PairCount());
    MakeRoom(rows.EarlierForces, rows.PairCount());
  }
  if (rows.Full) MakeRoom(rows.FullPairs, 2 * rows.PairCount());

  state.Workers.Run([&](int32_t w) {
    RowBuilder& builder = builders[static_cast<std::size_t>(w)];
    const int32_t* staged = builder.Staged.data();
    PartnerPair* pair = rows.Row(builder.FirstRow);
    PartnerPair* const end = rows.Row(builder.EndRow);
    for (; pair != end; ++pair) pair->Partner = *staged++;
    if (!threaded) return;
    std::fill_n(builder.EarlierCounts.begin(), n + 1, 0);
    for (pair = rows.Row(builder.FirstRow); pair != end; ++pair)
      ++builder.EarlierCounts[pair->Partner];
  });
  if (threaded) {
    PlaceEarlierPairs(rows, builders, n);
    state.Workers.Run([&](int32_t w) {
      RowBuilder& builder = builders[static_cast<std::size_t>(w)];
      if (transposed) {
        for (int32_t e = rows.RowStart[builder.FirstRow]; e < rows.RowStart[builder.EndRow]; ++e) {
          rows.TransposedSlot[static_cast<std::size_t>(e)] =
              builder.EarlierCounts[rows.Pairs[e].Partner]++;
        }
        return;
      }
      // Pair e of row i is the earlier pair of its partner k, in k's full row after the
      // earlier rows' pairs placed before it, and i's own pair after i's earlier ones.
      for (int32_t i = builder.FirstRow; i < builder.EndRow; ++i) {
        const int32_t ownOffset = rows.EarlierStart[i + 1];
        for (int32_t e = rows.RowStart[i]; e < rows.RowStart[i + 1]; ++e) {
          const int32_t k = rows.Pairs[static_cast<std::size_t>(e)].Partner;
          rows.FullPairs[static_cast<std::size_t>(rows.RowStart[k] + builder.EarlierCounts[k]++)]
              .Partner = i;
          rows.FullPairs[static_cast<std::size_t>(e + ownOffset)].Partner = k;
        }
      }
    });
  }
  ShareWork(rows, n);

  PartnerSearchResult result;
  for (const RowBuilder& builder : builders) {
    result.Longest = std::max(result.Longest, builder.Longest);
    result.Overflowed = result.Overflowed || builder.Overflowed;
  }
  return result;
}

}  // namespace zanth
