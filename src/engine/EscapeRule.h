// The escape rule: which particles have left the crystal at the end of a trajectory,
// and when each first got out of its reach.
//
// An atom is bound while it lies within the cut-off radius of the initial lattice's
// extent along z: nothing that still sits in the lattice can act on it from farther.
// Above the highest target atom of the initial-conditions state plus the rule's height
// (by default the cut-off radius), moving outward, it has left through the surface: a
// sputtered target atom, a reflected projectile. Below the lowest one minus that height,
// moving inward, it has left through the bottom: a transmitted projectile, a target
// atom sputtered through the back of the slab.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/SimulationState.h"

namespace zanth {

struct EscapeLimits {
  double Top = 0, Bottom = 0;   // m, highest and lowest target atom at the start
  double Above = 0, Below = 0;  // m, Top + height and Bottom - height
};

// From the target atoms' initial z (m, elements 1..n; element 0, the projectile, is not
// looked at) and the rule's height (m).
EscapeLimits FindEscapeLimits(const std::vector<double>& initialZ, double height);

// The rule's height (m): the host's choice, else the cut-off radius.
double EscapeHeight(const SimulationState& state);

// Strictly beyond the limit and strictly moving away from the crystal: z (m), vz (m/s).
inline bool LeftThroughSurface(const EscapeLimits& limits, double z, double vz) {
  return z > limits.Above && vz > 0;
}
inline bool LeftThroughBottom(const EscapeLimits& limits, double z, double vz) {
  return z < limits.Below && vz < 0;
}

// The first time each particle was found beyond a limit moving away from the crystal,
// looked at after every time step. Start obtains the arrays; Observe costs one pass over
// the particles and obtains nothing, so that it may run inside the time-step loop.
class EscapeWatch {
 public:
  // Particles 0..n; no crossing seen yet.
  void Start(const EscapeLimits& limits, int32_t n);
  // time in s since the start of the trajectory.
  void Observe(const SimulationState& state, double time);

  // s; NaN when it never crossed.
  double SurfaceCrossing(int32_t i) const { return surface_[static_cast<std::size_t>(i)]; }
  double BottomCrossing(int32_t i) const { return bottom_[static_cast<std::size_t>(i)]; }

 private:
  EscapeLimits limits_;
  std::vector<double> surface_, bottom_;
};

// The layer of each target atom in the initial-conditions state, 1 at the top: from the
// top down a new layer begins wherever the next lower atom lies more than LayerGap
// below the one above it. Elements 1..n of initialZ (m); element 0 of the result is 0.
std::vector<int32_t> InitialLayers(const std::vector<double>& initialZ);

}  // namespace zanth
