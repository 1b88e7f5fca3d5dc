// A target whose sides repeat: the lateral period it fills, and whether it tiles with a
// period, that is whether the atoms on either side of each seam meet as the crystal's
// atoms meet inside it. Positions in Å as the target file places them (before any thermal
// displacement); atom i of the results is the atom of the file's line i, element i - 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SurfaceCell.h"

namespace zanth {

// The repeated cell of a target, in Å.
struct LateralCell {
  double X = 0, Y = 0;              // the period along x and along y
  double OriginX = 0, OriginY = 0;  // the lower corner: each seam between two rows of atoms
};

// The shortest translations of the surface lattice along x and along y (Å): the cell's
// shortest combinations parallel to the axes. False with the reason when it has none
// within MostCombinedTranslations of its vectors along an axis.
bool FindAxisTranslations(const SurfaceCell& cell, double& alongX, double& alongY,
                          std::string& error);

// The period of the target's lateral extent: its whole number of axis translations along
// x and along y, the widest layer's span plus the spacing that closes the seam. False
// with the reason when the target has no surface cell or none of its translations lies
// along an axis.
bool FindTargetPeriod(const std::vector<TargetSite>& atoms, LateralCell& cell, std::string& error);

// The cell of period (x, y) (Å) around the target: each seam in the middle of the widest
// gap between the atoms' positions along its axis, taken into one period.
LateralCell CellAround(const std::vector<TargetSite>& atoms, double x, double y);

struct TilingMismatch {
  int32_t Atom = 0;    // from 1; 0 when the target tiles
  std::string Reason;  // the seam, the atom and the distances found and expected
};

// The first mismatch at a seam of `cell`, looked for in two ways: two atoms nearer each
// other through a seam than the crystal's nearest neighbours are inside it; a row of the
// crystal that runs into a seam and finds no atom of its element one lattice translation
// across it (a row missing, or the period off the lattice). The surface cell is the top
// layer's, or that of a layer beneath adatoms or an island. A target with no surface
// cell (amorphous, disordered) is only held to the target file's own rule: no two atoms
// within MinimumAtomDistance, through a seam either.
TilingMismatch CheckTiling(const std::vector<TargetSite>& atoms, const LateralCell& cell);

}  // namespace zanth
