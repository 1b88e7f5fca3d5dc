// The figures of a crystal of one element that a potential is judged by, each after
// static relaxation:
//   lattice constant a0     the minimum of the bulk energy per atom e(a)
//   cohesive energy         E_atom − e(a0), E_atom the energy of a lone atom
//   vacancy formation       E(N − 1 atoms, relaxed) − (N − 1) e(a0), N the bulk cell's
//   surface energy (hkl)    (E_slab − N e(a0)) / 2A for a slab of area A with two faces
//   surface binding         E(slab without a top-layer atom) + E_atom − E(slab), (100),
//                           and the same before the slab relaxes without it (sudden)
// Cells are periodic wherever the crystal goes on, and large enough that the periodic
// images of a vacancy or of the far face are beyond the cut-off.
#pragma once

#include <optional>
#include <string>

#include "lattice/Crystal.h"
#include "lattice/CrystalModel.h"

namespace zanth::lattice {

// eV/Å² in J/m²: the elementary charge × 1e20.
inline constexpr double JoulesPerSquareMetrePerEvPerSquareAngstrom = 16.02176634;

struct CrystalProperties {
  double LatticeConstant = 0;         // Å
  double CohesiveEnergy = 0;          // eV, positive for a bound crystal
  double VacancyFormationEnergy = 0;  // eV
  double SurfaceEnergy100 = 0;        // J/m²
  double SurfaceEnergy111 = 0;        // J/m²
  double SurfaceBindingEnergy = 0;    // eV
  double SuddenRemovalEnergy = 0;     // eV: the same removal with the rest held in place
};

// The figures, or the reason there are none (no minimum of e(a), a relaxation that does
// not converge).
std::optional<CrystalProperties> ComputeCrystalProperties(const CrystalModel& model,
                                                          Lattice lattice, std::string& problem);

}  // namespace zanth::lattice
