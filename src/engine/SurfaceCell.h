// The surface unit cell of a target: the two shortest independent translations that map
// the top layer onto itself, atom for atom and element for element.
#pragma once

#include <string>
#include <vector>

namespace zanth {

// One atom of a target as its file places it, before any thermal displacement.
struct TargetSite {
  double X = 0, Y = 0, Z = 0;  // Å
  int AtomicNumber = 0;
};

struct SurfaceCell {
  double A1x = 0, A1y = 0, A2x = 0, A2y = 0;  // Å, a1 × a2 > 0, |a1| ≤ |a2|
  int TopLayerAtoms = 0;
  double TopZ = 0;  // Å, the highest atom
  double Area() const { return A1x * A2y - A1y * A2x; }
};

// Å: atoms this far below the highest one belong to the top layer.
inline constexpr double TopLayerThickness = 0.5;
// Å: how near an atom must lie to a translated one to count as its image.
inline constexpr double PositionTolerance = 0.05;

// False with the reason when the top layer has no two independent translations (fewer
// than three atoms, a single row, or no periodic order).
bool FindSurfaceCell(const std::vector<TargetSite>& atoms, SurfaceCell& cell, std::string& error);

}  // namespace zanth
