// The LAMMPS reference cases of tests/potentials/data/eam (regenerate.sh there) as the
// engine's tests take them: the potential read from Debian's lammps-data, the atoms
// with their element indices, and LAMMPS's energy (eV) and forces (eV/Å).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "potentials/EamDirect.h"
#include "potentials/EamPotential.h"

namespace zanth::testing {

inline const std::filesystem::path LammpsPotentials = "/usr/share/lammps/potentials";

struct EamReference {
  EamStyle Style = EamStyle::Setfl;
  std::string StyleWord;
  std::string PotentialFile;                 // in LammpsPotentials
  double Energy = 0;                         // eV
  std::vector<EamVector> Positions, Forces;  // Å, eV/Å
  std::vector<int> Types;                    // element indices of the potential
  double PeriodX = 0, PeriodY = 0;           // Å, of periodic sides (`period LX LY`); 0: open
  std::optional<EamPotential> Potential;
};

// The committed reference cases, with open sides and with periodic ones.
inline const std::filesystem::path EamReferences =
    std::filesystem::path(ZANTH_TEST_DATA) / "data/eam";
inline const std::filesystem::path PeriodicEamReferences =
    std::filesystem::path(ZANTH_TEST_DATA) / "data/eam-periodic";

// The case `name` ("perfect-fcc-cu", …) of `folder`; its potential is empty when it cannot
// be read.
EamReference LoadEamReference(const std::string& name,
                              const std::filesystem::path& folder = EamReferences);

// Every committed case.
const std::vector<std::string>& EamReferenceCases();

}  // namespace zanth::testing
