// The reference evaluator against LAMMPS's energies and forces on the same positions
// (tests/potentials/data/eam, made by regenerate.sh there), against central differences
// of its own energy, and on a perfect crystal's symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "inputs/EamFileReader.h"
#include "potentials/EamDirect.h"

namespace zanth {
namespace {

const std::filesystem::path LammpsPotentials = "/usr/share/lammps/potentials";
const std::filesystem::path References = std::filesystem::path(ZANTH_TEST_DATA) / "data/eam";
const char* const Cases[] = {
    "perfect-fcc-cu", "relaxed-cu100-slab", "thermal-1000k-cu", "cascade-cu",
    "cuni-alloy",     "funcfl-cu-u3",       "alfe-fs",          "nial-fs"};

// One reference file: the potential, the atoms (types as element indices of the file),
// LAMMPS's total energy and forces.
struct Reference {
  EamStyle style = EamStyle::Setfl;
  std::string potential;
  std::vector<std::string> elements;  // LAMMPS type t is elements[t - 1]
  double energy = 0;
  std::vector<EamVector> positions, forces;
  std::vector<int> lammpsTypes;
};

Reference Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  Reference ref;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#') continue;
    if (key == "style") {
      std::string style;
      words >> style;
      ref.style = style == "eam"         ? EamStyle::Funcfl
                  : style == "eam/alloy" ? EamStyle::Setfl
                                         : EamStyle::FinnisSinclair;
    } else if (key == "potential") {
      words >> ref.potential;
    } else if (key == "elements") {
      for (std::string e; words >> e;) ref.elements.push_back(e);
    } else if (key == "energy") {
      words >> ref.energy;
    } else if (key != "atoms") {
      EamVector x, f;
      words >> x[0] >> x[1] >> x[2] >> f[0] >> f[1] >> f[2];
      ref.lammpsTypes.push_back(std::stoi(key));
      ref.positions.push_back(x);
      ref.forces.push_back(f);
    }
  }
  return ref;
}

struct Loaded {
  Reference ref;
  std::optional<EamPotential> potential;
  std::vector<int> types;
};

Loaded LoadCase(const std::string& name) {
  Loaded c{Load(References / (name + ".txt"))};
  EamFileReading reading = ReadEamFile(LammpsPotentials / c.ref.potential, c.ref.style);
  EXPECT_TRUE(reading.Potential) << reading.Problem.Reason;
  c.potential = std::move(reading.Potential);
  for (int t : c.ref.lammpsTypes) {
    int type = 0;  // a funcfl file's one element whatever LAMMPS calls it
    for (int e = 0; e < c.potential->ElementCount(); ++e) {
      if (c.potential->Element(e).Symbol == c.ref.elements[t - 1]) type = e;
    }
    c.types.push_back(type);
  }
  return c;
}

#define SKIP_WITHOUT_POTENTIALS()                       \
  if (!std::filesystem::is_directory(LammpsPotentials)) \
  GTEST_SKIP() << "no " << LammpsPotentials << " (Debian package lammps-data)"

void ExpectSameAsLammps(const Reference& lammps, const EamEnergyAndForces& ours) {
  EXPECT_NEAR(ours.Energy, lammps.energy, 1e-8 * std::fabs(lammps.energy));
  ASSERT_EQ(ours.Forces.size(), lammps.forces.size());
  double worst = 0;
  for (std::size_t i = 0; i < ours.Forces.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      worst = std::max(worst, std::fabs(ours.Forces[i][k] - lammps.forces[i][k]));
    }
  }
  EXPECT_LE(worst, 1e-6) << "largest force difference (eV/A)";
}

TEST(EamDirect, AgreesWithLammpsOnEveryReference) {
  SKIP_WITHOUT_POTENTIALS();
  for (const char* name : Cases) {
    SCOPED_TRACE(name);
    const Loaded c = LoadCase(name);
    ASSERT_FALSE(c.ref.positions.empty());
    ExpectSameAsLammps(c.ref, EvaluateEamDirect(*c.potential, c.ref.positions, c.types));
  }
}

TEST(EamDirect, ForcesAreMinusTheSlopesOfTheEnergy) {
  SKIP_WITHOUT_POTENTIALS();
  const double h = 1e-5;  // Å
  for (const char* name :
       {"thermal-1000k-cu", "cascade-cu", "cuni-alloy", "funcfl-cu-u3", "alfe-fs", "nial-fs"}) {
    SCOPED_TRACE(name);
    const Loaded c = LoadCase(name);
    const EamEnergyAndForces forces = EvaluateEamDirect(*c.potential, c.ref.positions, c.types);
    for (std::size_t i = 0; i < c.ref.positions.size(); i += 37) {
      for (int k = 0; k < 3; ++k) {
        std::vector<EamVector> x = c.ref.positions;
        x[i][k] += h;
        const double up = EvaluateEamDirect(*c.potential, x, c.types).Energy;
        x[i][k] -= 2 * h;
        const double down = EvaluateEamDirect(*c.potential, x, c.types).Energy;
        EXPECT_NEAR(forces.Forces[i][k], -(up - down) / (2 * h), 1e-6) << "atom " << i << " " << k;
      }
    }
  }
}

// A block of fcc copper symmetric under the mirrors x → −x, y → −y, z → −z: no force on
// the atom at its centre, and mirrored atoms feel mirrored forces.
TEST(EamDirect, PerfectCrystalBlockKeepsItsSymmetry) {
  SKIP_WITHOUT_POTENTIALS();
  EamFileReading reading = ReadEamFile(LammpsPotentials / "Cu_mishin1.eam.alloy", EamStyle::Setfl);
  ASSERT_TRUE(reading.Potential);
  const double half = 3.615 / 2;
  std::vector<EamVector> x;
  for (int i = -4; i <= 4; ++i) {
    for (int j = -4; j <= 4; ++j) {
      for (int k = -4; k <= 4; ++k) {
        if ((i + j + k) % 2 == 0) x.push_back({i * half, j * half, k * half});
      }
    }
  }
  const std::vector<int> types(x.size(), 0);
  const EamEnergyAndForces result = EvaluateEamDirect(*reading.Potential, x, types);
  for (std::size_t a = 0; a < x.size(); ++a) {
    if (x[a] == EamVector{0, 0, 0}) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(result.Forces[a][k], 0, 1e-10);
    }
    for (std::size_t b = 0; b < x.size(); ++b) {
      if (x[b][0] == -x[a][0] && x[b][1] == x[a][1] && x[b][2] == x[a][2]) {
        EXPECT_NEAR(result.Forces[b][0], -result.Forces[a][0], 1e-10);
        EXPECT_NEAR(result.Forces[b][1], result.Forces[a][1], 1e-10);
      }
    }
  }
  // Every atom is bound: the energy per atom is negative and below the bulk's far inside.
  EXPECT_LT(result.Energy / x.size(), -3.0);
}

// LAMMPS evaluates the committed positions again: the committed energies and forces are
// still what it gives.
TEST(EamDirect, CommittedReferencesAreWhatLammpsGives) {
  if (std::system("command -v lmp >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no lmp (Debian package lammps)";
  }
  SKIP_WITHOUT_POTENTIALS();
  testing::TempDir dir;
  const std::string command = "bash '" + (References / "regenerate.sh").string() +
                              "' --evaluate '" + dir.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : Cases) {
    SCOPED_TRACE(name);
    const Reference fresh = Load(dir.path() / (std::string(name) + ".txt"));
    const Reference committed = Load(References / (std::string(name) + ".txt"));
    ASSERT_EQ(fresh.positions, committed.positions);
    ASSERT_EQ(fresh.lammpsTypes, committed.lammpsTypes);
    EamEnergyAndForces asLammps{fresh.energy, fresh.forces};
    ExpectSameAsLammps(committed, asLammps);
  }
}

}  // namespace
}  // namespace zanth
