// The last step of every partner rebuild: the rows that the builders staged are packed
// back to back (PartnerRows), and, for a team of several workers, made full or
// transposed and shared out among them.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

struct PartnerSearchResult {
  int32_t Longest = 0;      // longest row built
  bool Overflowed = false;  // some row reached MaxPartners partners
};

// Packs the rows the builders of the state's workspace staged (row i's length in
// Partners.RowStart[i+1]; each builder's partners back to back for its rows
// [FirstRow, EndRow), which together cover 0..n) into Partners, with room for all
// their pairs. With several workers it also places the full rows (the pair forms) or the
// transposed copy (a many-body potential), and the workers' shares of the force step.
PartnerSearchResult PackStagedRows(SimulationState& state, int32_t n);

}  // namespace zanth
