// The surface cell found from a target's top layer, the impact points over it, and the
// real zanth-impacts binary: same seed, same file; a file zanth-run reads as written.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"
#include "engine/SurfaceCell.h"
#include "impacts/ImpactPoints.h"

namespace zanth::impacts {
namespace {

using TargetAtom = TargetSite;
using testing::TempDir;

// An fcc (100) slab of lattice constant a (Å), 2 · cells² atoms per layer, the top at z =
// 0; the corners and the centres of the squares take the two given elements.
std::vector<TargetAtom> Fcc100(double a, int cells, int layers, int z1 = 29, int z2 = 29) {
  // Each layer carries 2 · cells² atoms: a corner and a centre for each square. Odd layers move by
  // a/2 along x only, which puts their corners under the edge midpoints of the layer above, the
  // fcc stacking, and layers lie a/2 apart.
  std::vector<TargetAtom> atoms;
  for (int layer = 0; layer < layers; ++layer) {
    const double shift = (layer % 2) * 0.5;
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        atoms.push_back({(i + shift) * a, j * a, -layer * a / 2, z1});
        atoms.push_back({(i + shift + 0.5) * a, (j + 0.5) * a, -layer * a / 2, z2});
      }
    }
  }
  return atoms;
}

// A close-packed (111) layer of nearest-neighbour distance d (Å), rows along x.
std::vector<TargetAtom> Hexagonal(double d, int rows) {
  std::vector<TargetAtom> atoms;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < rows; ++i) {
      // Row j starts j · d/2 further along x and lies j · d · √3/2 up, so the nearest atoms of two
      // rows are sqrt(d²/4 + 3d²/4) = d apart, the same as within a row. The patch is therefore a
      // rhombus, not a rectangle.
      atoms.push_back({(i + 0.5 * j) * d, j * d * std::sqrt(3.0) / 2, 0.0, 47});
    }
  }
  return atoms;
}

TEST(SurfaceCell, TheShortestTranslationsOfTheTopLayerElementForElement) {
  struct Case {
    const char* what;
    std::vector<TargetAtom> atoms;
    double length1, length2, area;
  };
  // With these values the copper (100) cell has sides of 2.557 Å and an area of 6.538 Å², and the
  // silver (111) cell an area of 7.233 Å².
  const double a = 3.6161, d = 2.89;
  const Case cases[] = {
      {"copper (100)", Fcc100(a, 6, 4), a / std::sqrt(2.0), a / std::sqrt(2.0), a * a / 2},
      // Gold at the corners, copper at the centres: the cell is the square of side a that
      // holds one of each, not the copper cell of half its area.
      {"two elements", Fcc100(a, 5, 2, 79, 29), a, a, a * a},
      {"silver (111)", Hexagonal(d, 7), d, d, d * d * std::sqrt(3.0) / 2},
  };
  for (const Case& c : cases) {
    SurfaceCell cell;
    std::string error;
    ASSERT_TRUE(FindSurfaceCell(c.atoms, cell, error)) << c.what << ": " << error;
    EXPECT_NEAR(std::hypot(cell.A1x, cell.A1y), c.length1, 1e-9) << c.what;
    EXPECT_NEAR(std::hypot(cell.A2x, cell.A2y), c.length2, 1e-9) << c.what;
    // Area() carries a sign, so this one check catches both a swapped pair of vectors, which would
    // give a negative area, and a cell that is a multiple of the smallest one.
    EXPECT_NEAR(cell.Area(), c.area, 1e-9) << c.what << ": right-handed and primitive";
    EXPECT_DOUBLE_EQ(cell.TopZ, 0);
  }
  // Thermal-free layers below the top do not count: only the top layer's atoms.
  SurfaceCell cell;
  std::string error;
  ASSERT_TRUE(FindSurfaceCell(Fcc100(a, 6, 4), cell, error));
  // The slab has 288 atoms in four layers; 2 · 6² = 72 of them lie at z = 0.
  EXPECT_EQ(cell.TopLayerAtoms, 72);
}

TEST(SurfaceCell, LayersWithoutTwoTranslationsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<TargetAtom> atoms;
    std::string reason;
  };
  std::vector<TargetAtom> row, scattered;
  for (int i = 0; i < 8; ++i) row.push_back({2.5 * i, 0, 0, 29});
  std::mt19937 random(5);
  std::uniform_real_distribution<double> across(0, 20);
  for (int i = 0; i < 30; ++i) scattered.push_back({across(random), across(random), 0, 29});
  // 8190 atoms of a grid of 2.5 Å, each moved by up to 0.8 Å: refused after a bounded
  // number of candidates, not after trying every one of its vectors (hours).
  std::vector<TargetAtom> disordered;
  std::uniform_real_distribution<double> jitter(-0.8, 0.8);
  for (int k = 0; k < 8190; ++k)
    disordered.push_back({(k % 91) * 2.5 + jitter(random), (k / 91) * 2.5 + jitter(random), 0, 29});
  const Case cases[] = {
      {"a disordered layer of 8190 atoms", disordered, "among its 100 shortest vectors"},
      {"two atoms",
       {{0, 0, 0, 29}, {2.5, 0, 0, 29}, {0, 0, -1.8, 29}},
       "too few for a surface cell"},
      {"one row", row, "no two independent translations"},
      {"no order", scattered, "no two independent translations"},
  };
  for (const Case& c : cases) {
    SurfaceCell cell;
    std::string error;
    EXPECT_FALSE(FindSurfaceCell(c.atoms, cell, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

// The cell coordinates (u, v) of a point: p = u a1 + v a2.
std::pair<double, double> InCellCoordinates(const SurfaceCell& cell, const ImpactPoint& p) {
  // Cramer's rule for the two equations in u and v; it needs a cell of non-zero area. For a1 = (2,
  // 0), a2 = (0, 4) and p = (1, 1) the area is 8, so u = 4/8 = 0.5 and v = 2/8 = 0.25.
  const double area = cell.Area();
  return {(p.X * cell.A2y - p.Y * cell.A2x) / area, (cell.A1x * p.Y - cell.A1y * p.X) / area};
}

TEST(ImpactPoints, UniformAndStratifiedPointsFillTheCellAsSaid) {
  const SurfaceCell cell{1.808, 1.808, -1.808, 1.808, 0, 0};
  const std::vector<ImpactPoint> uniform = UniformPoints(cell, 4000, 7);
  ASSERT_EQ(uniform.size(), 4000u);
  double meanU = 0, meanV = 0;
  for (const ImpactPoint& p : uniform) {
    const auto [u, v] = InCellCoordinates(cell, p);
    ASSERT_GE(u, -1e-12);
    ASSERT_LT(u, 1 + 1e-12);
    ASSERT_GE(v, -1e-12);
    ASSERT_LT(v, 1 + 1e-12);
    meanU += u / 4000;
    meanV += v / 4000;
  }
  // Uniform in [0, 1): mean 1/2 with a standard error of 1/sqrt(12 · 4000) = 0.0046.
  EXPECT_NEAR(meanU, 0.5, 0.02);
  EXPECT_NEAR(meanV, 0.5, 0.02);
  EXPECT_EQ(ImpactFileText(UniformPoints(cell, 50, 7)), ImpactFileText(UniformPoints(cell, 50, 7)));
  EXPECT_NE(ImpactFileText(UniformPoints(cell, 50, 7)), ImpactFileText(UniformPoints(cell, 50, 8)));

  // 12 points: a grid of 3 rows of 4. 13 (prime) and 22 (2 x 11) have no divisor near
  // their square root: rows of near-equal cells, the first ones a column wider, never
  // strips. One point per stratum, row by row.
  struct Case {
    uint64_t count;
    std::vector<uint64_t> columns;  // per row, from v = 0
  };
  const Case cases[] = {{12, {4, 4, 4}},
                        {13, {5, 4, 4}},
                        {7, {4, 3}},
                        {22, {6, 6, 5, 5}},
                        {1, {1}},
                        {2, {2}},
                        {240, std::vector<uint64_t>(15, 16)}};
  for (const Case& c : cases) {
    const std::vector<ImpactPoint> points = StratifiedPoints(cell, c.count, 3);
    ASSERT_EQ(points.size(), c.count);
    const auto rows = static_cast<double>(c.columns.size());
    std::set<std::pair<long, long>> strata;
    for (const ImpactPoint& p : points) {
      const auto [u, v] = InCellCoordinates(cell, p);
      const long row = std::lround(std::floor(v * rows + 1e-9));
      ASSERT_GE(row, 0);
      ASSERT_LT(row, static_cast<long>(c.columns.size()));
      const auto columns = static_cast<double>(c.columns[static_cast<std::size_t>(row)]);
      strata.insert({std::lround(std::floor(u * columns + 1e-9)), row});
    }
    EXPECT_EQ(strata.size(), c.count) << c.count << ": one point in each stratum";
  }
}

TEST(ImpactPoints, TheFileHoldsOneLineOfSixDecimalsPerPoint) {
  // Negative zero must lose its sign, and 2.0000004 rounds to six decimals. Lines end in CR LF on
  // every platform.
  EXPECT_EQ(ImpactFileText({{0.25, -1.5}, {-0.0, 2.0000004}}),
            "0.250000 -1.500000\r\n0.000000 2.000000\r\n");
}

testing::ZanthRunResult RunImpacts(const std::vector<std::string>& arguments, const TempDir& dir) {
  // The program field makes the shared process helper start zanth-impacts, and the working folder
  // lets the tests pass bare file names.
  return testing::RunZanth(
      {.args = arguments, .workDir = dir.path(), .program = ZANTH_IMPACTS_BINARY});
}

TEST(ZanthImpacts, SameSeedSameFileThatZanthRunReadsAsWritten) {
  TempDir dir;
  const std::string target = testing::ReadFile(ZANTH_TEST_DATA "/../results/cu-small/cu.trg");
  dir.Write("cu.trg", target);
  // The first two runs ask for the same points through different spellings: short and long
  // options, values as a separate argument and after an equals sign. The other two give no output
  // file, so their points arrive on standard output.
  const auto first = RunImpacts({"-n", "5", "--seed", "11", "-o", "a.imp", "cu.trg"}, dir);
  const auto again = RunImpacts({"-n", "5", "--seed=11", "--output=b.imp", "cu.trg"}, dir);
  const auto other = RunImpacts({"-n", "5", "--seed", "12", "cu.trg"}, dir);
  const auto stratified = RunImpacts({"-n", "4", "--stratified", "cu.trg"}, dir);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(again.status, 0) << again.err;
  // The description of the cell goes to standard error, which keeps standard output free for the
  // points alone.
  EXPECT_NE(first.err.find("surface cell of the top layer"), std::string::npos) << first.err;
  EXPECT_EQ(dir.Read("a.imp"), dir.Read("b.imp"));
  EXPECT_NE(other.out, dir.Read("a.imp"));
  EXPECT_EQ(testing::Lines(dir.Read("a.imp")).size(), 5u);
  EXPECT_EQ(testing::Lines(stratified.out).size(), 4u);

  // zanth-run aims at the points as written.
  for (const char* file : {"ar1kev.prj", "cu.mdl", "normal.run"}) {
    dir.Write(file, testing::ReadFile(std::string(ZANTH_TEST_DATA "/../results/cu-small/") + file));
  }
  const auto run = testing::RunZanth(
      {"--terse", "--results", "r.csv", "ar1kev.prj", "cu.trg", "cu.mdl", "normal.run", "a.imp"},
      dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const testing::CsvTable results = testing::ReadCsvTable(dir.Read("r.csv"));
  const std::vector<std::string> lines = testing::Lines(dir.Read("a.imp"));
  // One result row per line of the impact file. This has to hold before the loop, which uses one
  // index for both.
  ASSERT_EQ(results.Rows.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(lines[k].c_str(), "%lf %lf", &x, &y), 2);
    // Exact comparison is meant: both numbers are parsed from decimal text, so any rounding or
    // change of unit on the way through zanth-run would show.
    EXPECT_EQ(results.Number(k, "impact_x"), x);
    EXPECT_EQ(results.Number(k, "impact_y"), y);
  }
}

TEST(ZanthImpacts, BadArgumentsAndUnusableTargetsAreRefusedAndNothingIsOverwritten) {
  TempDir dir;
  // A well-formed target whose four atoms lie on one line: it reads without error and fails only
  // in the search for a cell.
  dir.Write("row.trg",
            "0 0 0 29 63.546 row\r\n2.5 0 0 29 63.546\r\n5 0 0 29 63.546\r\n7.5 0 0 29 63.546\r\n");
  dir.Write("bad.trg", "0 0 zero 29 63.546\r\n");
  const std::string row = dir.Read("row.trg");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 2 stands for a command line that cannot be used, status 1 for a target that cannot be
  // read or has no cell. The case with -o row.trg names the target as its own output, which must
  // be refused before anything is written.
  const Case cases[] = {
      {{"row.trg"}, 2, "-n N is needed"},
      {{"-n", "0", "row.trg"}, 2, "-n needs a whole number from 1"},
      {{"-n", "x", "row.trg"}, 2, "-n needs a whole number"},
      {{"-n", "3", "--seed", "-1", "row.trg"}, 2, "--seed needs a whole number"},
      {{"-n", "3"}, 2, "a target file is needed"},
      {{"-n", "3", "--fast", "row.trg"}, 2, "unknown option --fast"},
      {{"-n", "3", "-o", "row.trg", "row.trg"}, 2, "nothing was written"},
      {{"-n", "3", "missing.trg"}, 1, "missing.trg"},
      {{"-n", "3", "bad.trg"}, 1, "File format error in bad.trg at line 1"},
      {{"-n", "3", "-o", "out.imp", "row.trg"}, 1, "no surface cell in row.trg"},
  };
  for (const Case& c : cases) {
    // All cases share one folder, so the checks after the loop see the damage any of them might
    // have done.
    const auto result = RunImpacts(c.arguments, dir);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.message << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.message;
  }
  EXPECT_EQ(dir.Read("row.trg"), row);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.imp")) << "no file for a refused target";
  const auto help = RunImpacts({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can only match at the start, so this asks whether the text begins with
  // the usage line.
  EXPECT_EQ(help.out.rfind("usage: zanth-impacts", 0), 0u);
}

}  // namespace
}  // namespace zanth::impacts
