// The DYNAMO potential files: small hand-made ones where each fault shows, and the
// published ones of LAMMPS's potentials folder (Debian package lammps-data).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "inputs/EamFileReader.h"

namespace zanth {
namespace {

using testing::Lf;
using testing::TempDir;

// Needed only by the test of the published files, which skips itself when this folder is absent.
// The other tests write their own files into a temporary folder and run anywhere.
const std::filesystem::path LammpsPotentials = "/usr/share/lammps/potentials";

// Copper and nickel on five knots: ρ_k = 0.5 k, r_k = k Å, cut-off 4 Å (lines 1-14).
std::vector<std::string> Setfl() {
  // The order of these lines is part of every test below: malformed cases name a line by its
  // number and expect the reader to report that number, so a line added here shifts them all. Each
  // table of five values fills one line, and pairs follow as the lower triangle. With a density
  // step of 0.5, the third value of an F line belongs to ρ = 1.0, so F of copper there is -1.5.
  return {"comment 1",
          "comment 2",
          "comment 3",
          "2 Cu Ni",
          "5 0.5 5 1.0 4.0",
          "29 63.546 3.615 fcc",  // 6
          "0 -1 -1.5 -1.75 -1.875",
          "1 0.8 0.6 0.4 0.2",
          "28 58.69 3.52 fcc",  // 9
          "0 -1.1 -1.6 -1.8 -1.9",
          "1.2 0.9 0.6 0.3 0.1",
          "10 5 2 1 0",    // 12: Cu-Cu
          "11 6 3 1.5 0",  // 13: Ni-Cu
          "12 7 4 2 0"};   // 14: Ni-Ni
}

// The same pair with a density table per host element: Cu's block gives f at Cu hosts,
// then at Ni hosts.
std::vector<std::string> FinnisSinclair() {
  return {"c",
          "c",
          "c",
          "2 Cu Ni",
          "5 0.5 5 1.0 4.0",
          "29 63.546 3.615 fcc",
          "0 -1 -1.5 -1.75 -1.875",
          "1 0.8 0.6 0.4 0.2",
          "2 1.6 1.2 0.8 0.4",  // 9: Cu's density at Ni hosts
          "28 58.69 3.52 fcc",
          "0 -1.1 -1.6 -1.8 -1.9",
          "1.2 0.9 0.6 0.3 0.1",
          "3 2 1 0.5 0.25",  // 13: Ni's density at Ni hosts
          "10 5 2 1 0",
          "11 6 3 1.5 0",
          "12 7 4 2 0"};
}

// One copper with effective charges Z(r) (lines 1-6).
std::vector<std::string> Funcfl() {
  return {"Cu made up",  "29 63.550 3.6150 FCC", "5 0.5 5 1.0 4.0", "0 -1 -1.5 -1.75 -1.875",
          "3 2 1 0.5 0", "1 0.8 0.6 0.4 0.2"};
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The line counts from 1, as in the reader's messages, and must exist, since nothing checks it
// here. The lines are taken by value and returned, so calls nest to change two lines of one file.
std::vector<std::string> With(std::vector<std::string> lines, int line, std::string text) {
  lines[line - 1] = std::move(text);
  return lines;
}

std::vector<std::string> Without(std::vector<std::string> lines, int line) {
  lines.erase(lines.begin() + (line - 1));
  return lines;
}

// The expected line is the one at fault, or the last line present when the file ends too early, or
// 0 when it has no lines. The reason is compared whole, so rewording a message in the reader means
// changing it here as well.
struct Malformed {
  const char* name;
  EamStyle style;
  std::vector<std::string> lines;
  int line;
  std::string reason;
};

TEST(EamFileReader, RefusesEachMalformedFileWithItsLineAndReason) {
  constexpr EamStyle Alloy = EamStyle::Setfl;
  const std::vector<Malformed> cases = {
      {"empty", Alloy, {}, 0, "the file ends before the three comment lines"},
      {"comments only",
       Alloy,
       {"a", "b", "c"},
       3,
       "the file ends before the line of the element count and names"},
      {"count no number", Alloy, With(Setfl(), 4, "two Cu Ni"), 4, "\"two\" is not a whole number"},
      {"count above names", Alloy, With(Setfl(), 4, "3 Cu Ni"), 4,
       "the line names 2 elements where its count says 3"},
      {"no elements", Alloy, With(Setfl(), 4, "0"), 4, "the element count 0 is not 1 to 118"},
      {"grid short", Alloy, With(Setfl(), 5, "5 0.5 5 1.0"), 5,
       "the grid line holds 4 of its 5 values (Nrho, drho, Nr, dr, cut-off)"},
      {"too few knots", Alloy, With(Setfl(), 5, "4 0.5 5 1.0 4.0"), 5,
       "Nrho 4 is not 5 to 10000000 grid points"},
      {"knots not whole", Alloy, With(Setfl(), 5, "5 0.5 5.5 1.0 4.0"), 5,
       "\"5.5\" is not a whole number"},
      {"zero density step", Alloy, With(Setfl(), 5, "5 0 5 1.0 4.0"), 5, "drho 0 is not positive"},
      {"negative distance step", Alloy, With(Setfl(), 5, "5 0.5 5 -1 4.0"), 5,
       "dr -1 is not positive"},
      {"cut-off not finite", Alloy, With(Setfl(), 5, "5 0.5 5 1.0 nan"), 5,
       "\"nan\" is not a finite number"},
      {"element without mass", Alloy, With(Setfl(), 6, "29"), 6,
       "the line of element Cu holds no mass"},
      {"atomic number 0", Alloy, With(With(Setfl(), 4, "2 Cu X"), 9, "0 58.69 3.52 fcc"), 9,
       "the atomic number 0 is not 1 to 118"},
      {"negative mass", Alloy, With(Setfl(), 6, "29 -63.5 3.615 fcc"), 6,
       "the mass -63.5 is not positive"},
      {"decimal comma", Alloy, With(Setfl(), 7, "0 -1 -1,5 -1.75 -1.875"), 7,
       "\"-1,5\" is not a number"},
      {"infinite density", Alloy, With(Setfl(), 11, "1.2 inf 0.6 0.3 0.1"), 11,
       "\"inf\" is not a finite number"},
      {"beyond double", Alloy, With(Setfl(), 13, "11 6 3 1e999 0"), 13,
       "\"1e999\" is beyond the range of a number"},
      {"beyond any table", Alloy, With(Setfl(), 12, "10 5 2 1 -2e100"), 12,
       "\"-2e100\" is beyond 1e100, more than any potential table holds"},
      {"vanishing step", Alloy, With(Setfl(), 5, "5 0.5 5 1e-101 4.0"), 5,
       "dr 1e-101 is below 1e-100"},
      {"one value too many", Alloy, With(Setfl(), 7, "0 -1 -1.5 -1.75 -1.875 -2"), 7,
       "the line holds 1 value more than Cu's F(rho) has"},
      {"table cut short", Alloy, With(Setfl(), 14, "12 7"), 14,
       "the file ends in Ni's r*phi(r) with Ni: 3 of its 5 values are missing"},
      {"last table missing", Alloy, Without(Setfl(), 14), 13,
       "the file ends in Ni's r*phi(r) with Ni: 5 of its 5 values are missing"},
      {"element line missing",
       Alloy,
       {"c", "c", "c", "1 Cu", "5 0.5 5 1.0 4.0"},
       5,
       "the file ends before the line of element Cu"},
      {"values after the tables", Alloy,
       [] {
         auto lines = Setfl();
         lines.push_back("13 8");
         return lines;
       }(),
       15, "\"13\" follows the last table"},
      {"alloy read as fs", EamStyle::FinnisSinclair, Setfl(), 9, "\"fcc\" is not a number"},
      {"fs density cut short", EamStyle::FinnisSinclair, With(FinnisSinclair(), 9, "2 1.6"), 10,
       "the line holds 1 value more than Cu's f(r) at Ni hosts has"},
      {"funcfl empty",
       EamStyle::Funcfl,
       {},
       0,
       "the file ends before the element line (atomic number, mass, lattice)"},
      {"funcfl without grid",
       EamStyle::Funcfl,
       {"c", "29 63.55 3.615 FCC"},
       2,
       "the file ends before the grid line (Nrho, drho, Nr, dr, cut-off)"},
      {"funcfl without density", EamStyle::Funcfl, Without(Funcfl(), 6), 5,
       "the file ends in the element's f(r): 5 of its 5 values are missing"},
  };
  TempDir dir;
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("bad.eam", Join(c.lines));
    const EamFileReading reading = ReadEamFile(path, c.style);
    // A refused file gives no potential at all, even if the fault lies in its last table and
    // everything before it was readable.
    EXPECT_FALSE(reading.Potential.has_value());
    EXPECT_EQ(reading.Problem.File, path);
    EXPECT_EQ(reading.Problem.Line, c.line);
    EXPECT_EQ(reading.Problem.Reason, c.reason);
  }
}

TEST(EamFileReader, RefusesWhatIsNoPotentialFileUnread) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  const std::string huge = dir / "huge.eam.alloy";
  // The file starts with readable setfl text and is then grown to one byte past the limit, so that
  // its size is what the expected reason names.
  std::filesystem::resize_file(dir.Write("huge.eam.alloy", Join(Setfl())), MaximumEamFileBytes + 1);
  // Reading /dev/zero would never come to an end, so it has to be recognised as a device before
  // any reading. The reasons for the absent file and the folder are the operating system's own
  // error texts.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/zero", "a device, not a file"},
      {dir / "absent.eam.alloy", "No such file or directory"},
      {dir / "folder", "Is a directory"},
      {huge, "larger than 16 MiB, far more than any potential table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const EamFileReading reading = ReadEamFile(c.path, EamStyle::Setfl);
    EXPECT_FALSE(reading.Potential.has_value());
    EXPECT_EQ(reading.Problem.Line, 0);
    EXPECT_EQ(reading.Problem.Reason, c.reason);
  }
}

TEST(EamFileReader, SetflGivesElementsInFileOrderAndEachPairItsTable) {
  TempDir dir;
  // Comments, blank lines and CR LF line ends change nothing.
  std::vector<std::string> lines = Setfl();
  lines[6] += " # embedding of copper\r";
  lines.insert(lines.begin() + 11, "");
  lines.insert(lines.begin() + 12, "# the pairs");
  const EamFileReading reading =
      ReadEamFile(dir.Write("CuNi.eam.alloy", Join(lines)), EamStyle::Setfl);
  ASSERT_TRUE(reading.Potential) << reading.Problem.Line << ": " << reading.Problem.Reason;
  const EamPotential& eam = *reading.Potential;
  EXPECT_EQ(eam.Style(), EamStyle::Setfl);
  ASSERT_EQ(eam.ElementCount(), 2);
  EXPECT_EQ(eam.Element(0).Symbol, "Cu");
  EXPECT_EQ(eam.Element(0).AtomicNumber, 29);
  EXPECT_EQ(eam.Element(0).Mass, 63.546);
  EXPECT_EQ(eam.Element(0).LatticeConstant, 3.615);
  EXPECT_EQ(eam.Element(0).Lattice, "fcc");
  EXPECT_EQ(eam.Element(1).Symbol, "Ni");
  EXPECT_EQ(eam.TypeOfAtomicNumber(28), 1);
  // Iron is not in this file, and -1 says so; a valid type starts at 0.
  EXPECT_EQ(eam.TypeOfAtomicNumber(26), -1);
  EXPECT_EQ(DescribeEamElements(eam), "Cu (29), Ni (28)");
  // A chemical symbol outweighs the number on the element's line, which may be a filler.
  const EamFileReading filler = ReadEamFile(
      dir.Write("Cu.eam.alloy",
                Join(With(With(Setfl(), 6, "1 63.546 3.615 fcc"), 9, "1 58.69 3.52 fcc"))),
      EamStyle::Setfl);
  // Both element lines now carry the number 1, so taking the numbers as they stand would make both
  // elements hydrogen.
  ASSERT_TRUE(filler.Potential) << filler.Problem.Reason;
  EXPECT_EQ(DescribeEamElements(*filler.Potential), "Cu (29), Ni (28)");
  const EamFileReading unnamed = ReadEamFile(
      dir.Write("X.eam.alloy", Join(With(With(Setfl(), 4, "2 Cu X"), 9, "28 58.69 3.52 fcc"))),
      EamStyle::Setfl);
  ASSERT_TRUE(unnamed.Potential) << unnamed.Problem.Reason;
  EXPECT_EQ(DescribeEamElements(*unnamed.Potential), "Cu (29), X (28)");
  EXPECT_EQ(eam.Cutoff(), 4.0);
  // The interpolation passes through every knot.
  EXPECT_EQ(eam.Embedding(0, 1.0).Value, -1.5);
  // ρ = 1.5 is knot 3 at a step of 0.5, the fourth value of nickel's F line. Exact comparison
  // works because at a knot the result is the tabulated value itself.
  EXPECT_EQ(eam.Embedding(1, 1.5).Value, -1.8);
  // The density at any host is the neighbour's.
  EXPECT_EQ(eam.Density(0, 1, 1.0).Value, 0.9);
  EXPECT_EQ(eam.Density(1, 1, 1.0).Value, 0.9);
  // Nickel is the host and copper the neighbour, so this is the fourth value of copper's density,
  // at r = 3 Å.
  EXPECT_EQ(eam.Density(1, 0, 3.0).Value, 0.4);
  // φ = (r·φ)/r, the same table for both orders of the pair.
  EXPECT_EQ(eam.PairEnergy(0, 0, 2.0).Value, 1.0);
  // The Ni-Cu line holds 3 at r = 2 Å, and 3 / 2 = 1.5. The next check swaps the types and must
  // find the same table.
  EXPECT_EQ(eam.PairEnergy(1, 0, 2.0).Value, 1.5);
  EXPECT_EQ(eam.PairEnergy(0, 1, 2.0).Value, 1.5);
  EXPECT_EQ(eam.PairEnergy(1, 1, 2.0).Value, 2.0);
}

TEST(EamFileReader, FinnisSinclairDensityDependsOnHostAndNeighbour) {
  TempDir dir;
  const EamFileReading reading =
      ReadEamFile(dir.Write("CuNi.eam.fs", Join(FinnisSinclair())), EamStyle::FinnisSinclair);
  ASSERT_TRUE(reading.Potential) << reading.Problem.Line << ": " << reading.Problem.Reason;
  const EamPotential& eam = *reading.Potential;
  // Density(host, neighbour, r): the neighbour's block, its table for the host's element.
  EXPECT_EQ(eam.Density(0, 0, 1.0).Value, 0.8);
  // Copper's second density table, the one for nickel hosts, gives 1.6 at knot 1. If host and
  // neighbour were exchanged, this check would see 0.9 and the next one 1.6.
  EXPECT_EQ(eam.Density(1, 0, 1.0).Value, 1.6);
  EXPECT_EQ(eam.Density(0, 1, 1.0).Value, 0.9);
  EXPECT_EQ(eam.Density(1, 1, 1.0).Value, 2.0);
  EXPECT_EQ(eam.PairEnergy(0, 1, 1.0).Value, 6.0);
}

TEST(EamFileReader, FuncflPairTermComesFromTheEffectiveCharge) {
  TempDir dir;
  const EamFileReading reading = ReadEamFile(dir.Write("Cu.eam", Join(Funcfl())), EamStyle::Funcfl);
  ASSERT_TRUE(reading.Potential) << reading.Problem.Line << ": " << reading.Problem.Reason;
  const EamPotential& eam = *reading.Potential;
  ASSERT_EQ(eam.ElementCount(), 1);
  EXPECT_EQ(eam.Element(0).AtomicNumber, 29);
  EXPECT_EQ(eam.Element(0).Lattice, "FCC");
  // A funcfl file names no element, so the description falls back on a general word with the
  // atomic number.
  EXPECT_EQ(DescribeEamElements(eam), "element (29)");
  EXPECT_EQ(eam.Density(0, 0, 2.0).Value, 0.6);
  // Z(1 Å) = 2 e: r·φ = 27.2·0.529·4 eV·Å.
  EXPECT_DOUBLE_EQ(eam.PairEnergy(0, 0, 1.0).Value, 27.2 * 0.529 * 4);
  // Z(2 Å) = 1, so its square is 1 and the division by r = 2 Å remains. The comparison allows a
  // few units in the last place, as the order of the multiplications may round differently.
  EXPECT_DOUBLE_EQ(eam.PairEnergy(0, 0, 2.0).Value, 27.2 * 0.529 * 1 / 2);
}

// Every eam, eam/alloy and eam/fs file of the package reads, with its elements.
TEST(EamFileReader, ReadsThePublishedFiles) {
  if (!std::filesystem::is_directory(LammpsPotentials)) {
    GTEST_SKIP() << "no " << LammpsPotentials << " (Debian package lammps-data)";
  }
  // The atomic numbers stand in the order of the file's types and are compared in that order:
  // CuNi.eam.alloy lists nickel before copper, despite its name.
  const struct {
    const char* file;
    EamStyle style;
    std::vector<int> atomicNumbers;
    double cutoff;
  } known[] = {
      {"Cu_u3.eam", EamStyle::Funcfl, {29}, 4.95},
      {"Cu_mishin1.eam.alloy", EamStyle::Setfl, {29}, 5.50679},
      {"CuNi.eam.alloy", EamStyle::Setfl, {28, 29}, 6.394332378},
      {"AlFe_mm.eam.fs", EamStyle::FinnisSinclair, {13, 26}, 6.5},
  };
  for (const auto& k : known) {
    SCOPED_TRACE(k.file);
    const EamFileReading reading = ReadEamFile(LammpsPotentials / k.file, k.style);
    ASSERT_TRUE(reading.Potential) << reading.Problem.Line << ": " << reading.Problem.Reason;
    std::vector<int> found;
    for (int type = 0; type < reading.Potential->ElementCount(); ++type) {
      found.push_back(reading.Potential->Element(type).AtomicNumber);
    }
    EXPECT_EQ(found, k.atomicNumbers);
    EXPECT_NEAR(reading.Potential->Cutoff(), k.cutoff, 1e-9);
  }
  // Counts the files tried, so that a folder without a single matching name fails the test instead
  // of passing with nothing read.
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LammpsPotentials)) {
    const std::string name = entry.path().filename().string();
    const auto endsWith = [&](const std::string& end) {
      // The size check comes first because the subtraction on the next line is unsigned and would
      // wrap around for a name shorter than the ending.
      return name.size() > end.size() &&
             name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // The endings exclude one another: "Cu.eam.alloy" does not end in ".eam". The value -1 is no
    // style of the reader and marks the folder's other files, which are passed over.
    const EamStyle style = endsWith(".eam")         ? EamStyle::Funcfl
                           : endsWith(".eam.alloy") ? EamStyle::Setfl
                           : endsWith(".eam.fs")    ? EamStyle::FinnisSinclair
                                                    : EamStyle{-1};
    if (style == EamStyle{-1}) continue;
    SCOPED_TRACE(name);
    const EamFileReading reading = ReadEamFile(entry.path(), style);
    // An expectation and not an assertion, so one unreadable file does not hide the results of
    // those after it.
    EXPECT_TRUE(reading.Potential) << reading.Problem.Line << ": " << reading.Problem.Reason;
    ++read;
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace zanth
