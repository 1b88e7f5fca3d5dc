// Building the collision-partner rows: for every particle i the partners k > i in
// increasing order within the search radius, packed back to back (PartnerRows).
#pragma once

#include <cstdint>

#include "engine/PartnerPacking.h"
#include "engine/SimulationState.h"

namespace zanth {

// The direct search over all pairs, with the cheap coordinate rejection first.
// A row that reaches MaxPartners partners keeps its first MaxPartners-1.
PartnerSearchResult BuildPartnerListsDirect(SimulationState& state, int32_t n);

// The search the trajectory loop uses: the same rows as the direct search, at a cost
// that grows linearly with the number of particles, built by the state's workers.
PartnerSearchResult BuildPartnerLists(SimulationState& state, int32_t n);

// The rows of the binned search, for every caller that needs the pairs within a radius:
// the particles are binned once, into the state's workspace, and the rows are then
// gathered in increasing i (a row may be skipped, never revisited).
class NeighbourRows {
 public:
  // Bins particles 0..n of the state's positions (m) into cells at least √rSq wide;
  // rSq (m²) must be positive and finite, n at least 1.
  NeighbourRows(SimulationState& state, int32_t n, double rSq);

  // Gathers into Partners() the particles k > i that the direct search accepts at the
  // radius √rSq, in increasing k, and returns their number.
  int32_t Gather(int32_t i);
  const int32_t* Partners() const { return cells_.Accepted.data(); }

  // The same into `accepted` (room for n+1), with a cursor of one entry per cell of
  // its own, started at CellStart: rows built by several workers each keep their own
  // and gather in increasing i.
  int32_t GatherInto(int32_t i, int32_t* firstAbove, int32_t* accepted) const;

 private:
  const double* x_;  // m, the state's positions
  const double* y_;
  const double* z_;
  PartnerCells& cells_;
  LateralPeriod period_;  // of the sides, at the binning
  int32_t n_;
  double rSq_;  // m²
  double r_;    // m
  CellAxis axes_[3];
  int32_t nonFinite_ = 0;  // particles with a non-finite coordinate, listed apart
};

}  // namespace zanth
