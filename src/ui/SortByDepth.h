// The drawing order of the graph window's icons: ascending depth, so that atoms
// nearer the viewer are drawn over those behind them.
#pragma once

#include <cstdint>

namespace zanth::ui {

// Passes of the halving-gap Shell sort over `count` entries: trunc(ln count × 1/ln 2 + 1e-5),
// i.e. log2 of count rounded down; 0 for a single entry (or none).
int32_t SortPassCount(int32_t count);

// Sorts `count` entries ascending by depth (m), exchanging the horizontal and vertical
// coordinates (m) and the atom indexes along with them. A Shell sort with gaps count/2,
// count/4, ..., 1; only a strictly smaller depth moves an entry, so equal depths are
// never exchanged with each other directly. Allocates nothing.
void SortByDepth(double* depth, double* horizontal, double* vertical, int32_t* index,
                 int32_t count);

}  // namespace zanth::ui
