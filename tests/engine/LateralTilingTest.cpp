// The lateral period of a target and the check that it tiles with a period: the bundled
// Cu(100) targets, and slabs cut short, given a wrong period or overlapping at a seam.
#include "engine/LateralTiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BoundaryOptions.h"

namespace zanth {
namespace {

constexpr double A = 3.615;  // Å, copper's lattice constant

// The atoms of a target file (x, y, z, Z, mass a line).
std::vector<TargetSite> ReadTarget(const std::string& path) {
  std::vector<TargetSite> atoms;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    TargetSite atom;
    if (words >> atom.X >> atom.Y >> atom.Z >> atom.AtomicNumber) atoms.push_back(atom);
  }
  return atoms;
}

// A copper (100) slab of cells × cells conventional cells and `layers` layers (Å): the
// sites (i, j, -k) · a/2 with i + j + k even, layer by layer from the top, row by row.
std::vector<TargetSite> Slab(int cells, int layers) {
  std::vector<TargetSite> atoms;
  for (int k = 0; k < layers; ++k) {
    for (int j = 0; j < 2 * cells; ++j) {
      for (int i = 0; i < 2 * cells; ++i) {
        if ((i + j + k) % 2 == 0) atoms.push_back({i * A / 2, j * A / 2, -k * A / 2, 29});
      }
    }
  }
  return atoms;
}

TEST(TargetPeriod, TheBundledCopperTargetsRepeatTheirCells) {
  struct Case {
    const char* target;
    int cells;   // along x and y
    double a;    // Å, the lattice constant
    double low;  // Å, the lowest x and y
  };
  const Case cases[] = {
      {"cu100-ar1kev/cu100.trg", 8, 3.7524, -15.0096},         // the Morse lattice
      {"cu100-ar1kev-yield/cu100.trg", 12, 3.6161, -21.6966},  // the relaxed one
      {"cu100-ar1kev-eam/cu100.trg", 12, 3.6161, -21.6966},
  };
  for (const Case& c : cases) {
    const std::vector<TargetSite> atoms = ReadTarget(std::string(ZANTH_EXAMPLES) + "/" + c.target);
    ASSERT_FALSE(atoms.empty()) << c.target;
    LateralCell cell;
    std::string error;
    ASSERT_TRUE(FindTargetPeriod(atoms, cell, error)) << c.target << ": " << error;
    EXPECT_NEAR(cell.X, c.cells * c.a, 1e-3) << c.target;
    EXPECT_NEAR(cell.Y, c.cells * c.a, 1e-3) << c.target;
    // The seams half a row spacing outside the outermost rows of the unshifted layers,
    // the layers shifted by half a row along x reaching one period from the lowest.
    EXPECT_NEAR(cell.OriginX, c.low - c.a / 4, 1e-3) << c.target;
    EXPECT_NEAR(cell.OriginY, c.low - c.a / 4, 1e-3) << c.target;
    // The seams run between rows of atoms: taken into the cell, every atom lies half a
    // row spacing clear of them.
    const LateralPeriod period{cell.X, cell.Y, cell.OriginX, cell.OriginY};
    for (const TargetSite& atom : atoms) {
      EXPECT_GT(period.WrapX(atom.X), cell.OriginX + 0.4) << c.target;
      EXPECT_LT(period.WrapX(atom.X), cell.OriginX + cell.X - 0.4) << c.target;
      EXPECT_GT(period.WrapY(atom.Y), cell.OriginY + 0.4) << c.target;
      EXPECT_LT(period.WrapY(atom.Y), cell.OriginY + cell.Y - 0.4) << c.target;
    }
    const TilingMismatch mismatch = CheckTiling(atoms, cell);
    EXPECT_EQ(mismatch.Atom, 0) << c.target << ": " << mismatch.Reason;
  }
}

TEST(TargetPeriod, ANonCubicLatticeTakesItsTranslationsAlongTheAxes) {
  // A close-packed layer with rows along x: along y it repeats every √3 spacings, two rows.
  const double d = 2.89;
  std::vector<TargetSite> atoms;
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 5; ++i)
      atoms.push_back({(i + 0.5 * (j % 2)) * d, j * d * std::sqrt(3.0) / 2, 0, 47});
  }
  LateralCell cell;
  std::string error;
  ASSERT_TRUE(FindTargetPeriod(atoms, cell, error)) << error;
  EXPECT_NEAR(cell.X, 5 * d, 1e-9);
  EXPECT_NEAR(cell.Y, 3 * d * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(CheckTiling(atoms, cell).Atom, 0) << CheckTiling(atoms, cell).Reason;
}

TEST(TargetPeriod, ATargetWithoutASurfaceCellHasNone) {
  std::vector<TargetSite> atoms = {{0, 0, 0, 29}, {2.5, 0, 0, 29}, {0, 0, -1.8, 29}};
  LateralCell cell;
  std::string error;
  EXPECT_FALSE(FindTargetPeriod(atoms, cell, error));
  EXPECT_NE(error.find("no surface cell"), std::string::npos) << error;
}

TEST(TilingCheck, TargetsThatDoNotTileAreRefusedNamingTheSeamAtomAndDistances) {
  const std::vector<TargetSite> full = Slab(4, 4);
  // The slab without its column of highest x, in every layer.
  std::vector<TargetSite> cutShort;
  const double highest =
      std::max_element(full.begin(), full.end(), [](auto& a, auto& b) { return a.X < b.X; })->X;
  for (const TargetSite& atom : full) {
    if (atom.X < highest - 0.1) cutShort.push_back(atom);
  }
  struct Case {
    const char* what;
    std::vector<TargetSite> atoms;
    double x, y;         // Å, the period; 0: the target's own
    std::string reason;  // what the refusal says
  };
  const Case cases[] = {
      // Atom 5, (a/2, a/2, 0), finds the row it would meet through the seam missing.
      {"a target cut one row short", cutShort, 0, 0,
       "across the seam along x atom 5 has its nearest neighbour at 5.716 A, the crystal's "
       "nearest-neighbour distance being 2.556 A"},
      {"a period 0.3 A too long", full, 4 * A + 0.3, 4 * A,
       "across the seam along x atom 1 has its nearest neighbour at 2.776 A, the crystal's "
       "nearest-neighbour distance being 2.556 A"},
      // The last row, at 3.5 a, comes 0.3 Å from the first one's image: √(0.3² + (a/2)²).
      {"a period half a row short: the seam's atoms overlap", full, 3.5 * A + 0.3, 4 * A,
       "atoms 1 and 36 are 1.832 A apart through the seam along x, closer than the crystal's "
       "nearest-neighbour distance being 2.556 A"},
      {"a period 0.2 A short along y", full, 4 * A, 4 * A - 0.2,
       "apart through the seam along y, closer than the crystal's nearest-neighbour distance"},
      {"a period of three cells for a target of four", full, 3 * A, 4 * A,
       "atoms 1 and 4 are 0.000 A apart through the seam along x"},
  };
  for (const Case& c : cases) {
    LateralCell cell;
    std::string error;
    if (c.x == 0) {
      ASSERT_TRUE(FindTargetPeriod(c.atoms, cell, error)) << c.what << ": " << error;
      EXPECT_NEAR(cell.X, 4 * A, 1e-9) << c.what << ": the period of the repeats it should have";
    } else {
      cell = CellAround(c.atoms, c.x, c.y);
    }
    const TilingMismatch mismatch = CheckTiling(c.atoms, cell);
    EXPECT_NE(mismatch.Atom, 0) << c.what;
    EXPECT_NE(mismatch.Reason.find(c.reason), std::string::npos)
        << c.what << ": " << mismatch.Reason;
    EXPECT_NE(mismatch.Reason.find(std::to_string(mismatch.Atom)), std::string::npos)
        << c.what << ": the atom it names is the one it points at: " << mismatch.Reason;
  }
}

TEST(TilingCheck, VacanciesAdatomsAndIslandsRepeatWithTheTargetAndAreNoMismatch) {
  // Vacancies in the middle of the top layer and of the second, an adatom on the hollow
  // site of the top layer's last row at the seam, and an island of two adatoms a lattice
  // translation apart in the middle: at the seams the crystal still meets itself.
  std::vector<TargetSite> atoms = Slab(5, 4);
  const auto middle = [&](double z) {
    return std::find_if(atoms.begin(), atoms.end(), [&](const TargetSite& a) {
      return a.Z == z && a.X > 2 * A && a.Y > 2 * A;
    });
  };
  atoms.erase(middle(0));
  atoms.erase(middle(-A / 2));
  for (const double x : {4.5 * A, 2.5 * A, 3.5 * A}) {
    atoms.push_back({x, x == 4.5 * A ? 0 : 2 * A, A / 2, 29});
  }
  const LateralCell cell = CellAround(atoms, 5 * A, 5 * A);
  const TilingMismatch mismatch = CheckTiling(atoms, cell);
  EXPECT_EQ(mismatch.Atom, 0) << mismatch.Reason;
  // Three adatoms are no surface cell: the period is the layer's beneath them.
  LateralCell found;
  std::string error;
  ASSERT_TRUE(FindTargetPeriod(atoms, found, error)) << error;
  EXPECT_NEAR(found.X, 5 * A, 1e-9);
  EXPECT_NEAR(found.Y, 5 * A, 1e-9);
}

TEST(TilingCheck, ATargetWithoutLatticeIsHeldToTheTargetFilesOwnSpacing) {
  // A few atoms with no surface cell: through a seam they may not come within 0.5 Å.
  const std::vector<TargetSite> atoms = {
      {0, 0, 0, 29}, {2.4, 1.1, 0.2, 29}, {7.8, 0, 0, 29}, {4.0, 7.7, -2.0, 29}};
  EXPECT_EQ(CheckTiling(atoms, CellAround(atoms, 10, 10)).Atom, 0);
  const TilingMismatch mismatch = CheckTiling(atoms, CellAround(atoms, 8.1, 10));
  EXPECT_EQ(mismatch.Atom, 1) << mismatch.Reason;
  EXPECT_NE(mismatch.Reason.find("atoms 1 and 3 are 0.300 A apart through the seam along x"),
            std::string::npos)
      << mismatch.Reason;
}

}  // namespace
}  // namespace zanth
