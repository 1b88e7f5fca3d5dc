// The embedded-atom energy and forces of a set of atoms by every pair, O(N²), with open
// boundaries: the readable reference the fast force step and the comparison with LAMMPS
// are checked against.
//   ρ_i = Σ_{j≠i} f_{t_i t_j}(r_ij),   E = Σ_i F_{t_i}(ρ_i) + Σ_{i<j} φ_{t_i t_j}(r_ij)
//   F_i = −∂E/∂x_i = Σ_{j≠i} −[F'_{t_i}(ρ_i) f'_{t_i t_j} + F'_{t_j}(ρ_j) f'_{t_j t_i} + φ'] (x_i −
//   x_j)/r_ij
// over the pairs with r_ij < cut-off (Å, eV, eV/Å).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "potentials/EamPotential.h"

namespace zanth {

using EamVector = std::array<double, 3>;

struct EamEnergyAndForces {
  double Energy = 0;              // eV
  std::vector<EamVector> Forces;  // eV/Å, one per atom
};

// Atom i at positions[i] (Å) of element types[i] (an element index of the potential).
EamEnergyAndForces EvaluateEamDirect(const EamPotential& potential,
                                     std::span<const EamVector> positions,
                                     std::span<const int> types);

}  // namespace zanth
