// Building the collision-partner rows: for every particle i the partners k > i in
// increasing order within the search radius, ended by -99.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

struct PartnerSearchResult {
  int32_t Longest = 0;   // longest row built
  bool Overflowed = false;  // some row reached MaxPartners partners
};

// The direct search over all pairs, with the cheap coordinate rejection first.
// A row that reaches MaxPartners partners keeps its first MaxPartners-1.
PartnerSearchResult BuildPartnerListsDirect(SimulationState& state, int32_t n);

// The search the trajectory loop uses: the same rows as the direct search, at a cost
// that grows linearly with the number of particles.
PartnerSearchResult BuildPartnerLists(SimulationState& state, int32_t n);

}  // namespace zanth
