// Reader of the DYNAMO potential files, as published (NIST Interatomic Potentials
// Repository, LAMMPS's potentials folder):
//   funcfl (eam):   a comment line; "Z mass a lattice"; "Nρ Δρ Nr Δr cut-off";
//                   F(ρ) (Nρ values), Z(r) (Nr), f(r) (Nr). One element; its pair term is
//                   r·φ = 27.2·0.529·Z(r)² eV·Å (Hartree·Bohr: Z in units of e).
//   setfl (eam/alloy): three comment lines; "N name1 … nameN"; "Nρ Δρ Nr Δr cut-off";
//                   per element "Z mass a lattice", F (Nρ), f (Nr); then r·φ (Nr) for the
//                   pairs (1,1), (2,1), (2,2), (3,1), … .
//   eam/fs:         as setfl, with N density tables per element: element I's J-th is the
//                   density an atom of element I gives at a host of element J.
// The atomic number of a setfl element is its name's when the name is a chemical symbol
// (LAMMPS matches the names; files exist that write 1 for every element), else the
// number on its line.
// Every table begins on a line of its own and its values run over as many lines as they
// need; "#" begins a comment and blank lines are skipped, except in the leading comment
// lines. Anything that does not fit is refused with the line and the reason: no number
// where one belongs, a non-finite value, a count that disagrees, too few grid points, a
// step that is not positive, a file that ends early or is far larger than any table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/InputProblem.h"
#include "potentials/EamPotential.h"

namespace zanth {

// Larger files are refused unread: the biggest published tables are a few MB.
constexpr std::size_t MaximumEamFileBytes = 16u << 20;

struct EamFileReading {
  std::optional<EamPotential> Potential;
  InputProblem Problem;  // when Potential is empty: the file, its line (0: the whole file), why
};

EamFileReading ReadEamFile(const std::string& path, EamStyle style);

// "Cu (29), Ni (28)": the elements of a potential by name and atomic number, for a
// message saying which element a target needs that the file lacks.
std::string DescribeEamElements(const EamPotential& potential);

}  // namespace zanth
