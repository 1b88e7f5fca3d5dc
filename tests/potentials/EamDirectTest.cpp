// The reference evaluator against LAMMPS's energies and forces on the same positions
// (tests/potentials/data/eam, made by regenerate.sh there), against central differences
// of its own energy, and on a perfect crystal's symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EamReference.h"
#include "TempDir.h"
#include "inputs/EamFileReader.h"
#include "potentials/EamDirect.h"

namespace zanth {
namespace {

using testing::EamReference;
using testing::EamReferenceCases;
using testing::LammpsPotentials;
using testing::LoadEamReference;

EamReference LoadCase(const std::string& name) {
  EamReference c = LoadEamReference(name);
  EXPECT_TRUE(c.Potential) << name;
  return c;
}

#define SKIP_WITHOUT_POTENTIALS()                       \
  if (!std::filesystem::is_directory(LammpsPotentials)) \
  GTEST_SKIP() << "no " << LammpsPotentials << " (Debian package lammps-data)"

void ExpectSameAsLammps(const EamReference& lammps, const EamEnergyAndForces& ours) {
  EXPECT_NEAR(ours.Energy, lammps.Energy, 1e-8 * std::fabs(lammps.Energy));
  ASSERT_EQ(ours.Forces.size(), lammps.Forces.size());
  double worst = 0;
  for (std::size_t i = 0; i < ours.Forces.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      worst = std::max(worst, std::fabs(ours.Forces[i][k] - lammps.Forces[i][k]));
    }
  }
  EXPECT_LE(worst, 1e-6) << "largest force difference (eV/A)";
}

TEST(EamDirect, AgreesWithLammpsOnEveryReference) {
  SKIP_WITHOUT_POTENTIALS();
  for (const std::string& name : EamReferenceCases()) {
    SCOPED_TRACE(name);
    const EamReference c = LoadCase(name);
    ASSERT_FALSE(c.Positions.empty());
    ExpectSameAsLammps(c, EvaluateEamDirect(*c.Potential, c.Positions, c.Types));
  }
}

TEST(EamDirect, ForcesAreMinusTheSlopesOfTheEnergy) {
  SKIP_WITHOUT_POTENTIALS();
  const double h = 1e-5;  // Å
  for (const char* name :
       {"thermal-1000k-cu", "cascade-cu", "cuni-alloy", "funcfl-cu-u3", "alfe-fs", "nial-fs"}) {
    SCOPED_TRACE(name);
    const EamReference c = LoadCase(name);
    const EamEnergyAndForces forces = EvaluateEamDirect(*c.Potential, c.Positions, c.Types);
    for (std::size_t i = 0; i < c.Positions.size(); i += 37) {
      for (int k = 0; k < 3; ++k) {
        std::vector<EamVector> x = c.Positions;
        x[i][k] += h;
        const double up = EvaluateEamDirect(*c.Potential, x, c.Types).Energy;
        x[i][k] -= 2 * h;
        const double down = EvaluateEamDirect(*c.Potential, x, c.Types).Energy;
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
  const std::string command = "bash '" + (testing::EamReferences / "regenerate.sh").string() +
                              "' --evaluate '" + dir.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const std::string& name : EamReferenceCases()) {
    SCOPED_TRACE(name);
    const EamReference fresh = LoadEamReference(name, dir.path());
    const EamReference committed = LoadEamReference(name);
    ASSERT_EQ(fresh.Positions, committed.Positions);
    ASSERT_EQ(fresh.Types, committed.Types);
    EamEnergyAndForces asLammps{fresh.Energy, fresh.Forces};
    ExpectSameAsLammps(committed, asLammps);
  }
}

}  // namespace
}  // namespace zanth
