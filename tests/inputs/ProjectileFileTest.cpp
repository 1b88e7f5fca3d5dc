/*
 * Small projectile and impact files are written and read into a simulation state, with a recording
 * host to show what was reported. ReadProjectileFile returns true on failure and false on success,
 * and it separates files it cannot read from values that are read but unusable. ReadImpactPoint
 * works on a reader the caller has opened and takes one point per call; it returns a status that
 * is zero on success. The caller decides when to stop by asking the reader whether it is at the
 * end.
 */
#include "inputs/ProjectileFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderFixture.h"
#include "inputs/ParameterSummary.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::Lf;
using testing::ReaderFixture;

TEST(ReadProjectileFile, ReadsEnergyZMassAndTheRestOfTheLineAsName) {
  struct Case {
    const char* what;
    std::string bytes;
    double energy;
    int32_t z;
    double mass;
    std::string name;
  };
  // Exactly one separator after the mass is dropped and the rest of that line is the name, so a
  // second blank stays in it. The three numbers may be spread over several lines, and whatever
  // follows the line with the name is not read.
  const Case cases[] = {
      {"one line", CrLf({"5.0 18 39.948 Ar"}), 5.0, 18, 39.948, "Ar"},
      {"LF line end", Lf({"5.0 18 39.948 Ar", "ignored"}), 5.0, 18, 39.948, "Ar"},
      {"no line end", "5.0 18 39.948 Ar", 5.0, 18, 39.948, "Ar"},
      {"two blanks", CrLf({"5.0 18 39.948  Ar"}), 5.0, 18, 39.948, " Ar"},
      {"tab separator", CrLf({"5.0 18 39.948\tAr ion"}), 5.0, 18, 39.948, "Ar ion"},
      {"numbers on their own lines", CrLf({"5.0", "18", "39.948 Ar", "rest ignored"}), 5.0, 18,
       39.948, "Ar"},
      {"exponent, sign", CrLf({"+2.5E-1 54 131.29 Xe"}), 0.25, 54, 131.29, "Xe"},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    const std::string path = f.dir.Write("p.prj", c.bytes);
    EXPECT_FALSE(ReadProjectileFile(f.state, path)) << c.what;
    EXPECT_EQ(f.state.ProjectileEnergy, c.energy) << c.what;
    EXPECT_EQ(f.state.ProjectileZ, c.z) << c.what;
    EXPECT_EQ(f.state.ProjectileMass, c.mass) << c.what;
    EXPECT_EQ(f.state.ProjectileName, c.name) << c.what;
    EXPECT_TRUE(f.host.events.empty()) << c.what;
  }
}

TEST(ReadProjectileFile, ArgonFileGivesTheSummaryLine) {
  ReaderFixture f;
  ASSERT_FALSE(ReadProjectileFile(f.state, f.dir.Write("ar.prj", CrLf({"5.0 18 39.948 Ar"}))));
  // Batch mode keeps the summary from asking its question, so only the log lines matter here.
  f.state.BatchMode = true;
  ShowParameterSummary(f.state);
  EXPECT_EQ(f.host.Logs().at(3), ": Projectile: 5.000 keV Ar+ (Z=18, mass=39.94800)");
}

TEST(ReadProjectileFile, UnreadableFileLogsTheTwoErrorLines) {
  ReaderFixture f;
  // The shared bad inputs are joined by files that open but hold an unusable number: a decimal
  // comma, a word, 99999999999, which is above the 32-bit limit of 2147483647, and an energy too
  // large for a double. All must give the same two lines.
  std::vector<testing::BadInput> inputs = testing::BadInputs(f.dir);
  inputs.push_back({"decimal comma", f.dir.Write("comma.prj", CrLf({"5,0 18 39.948 Ar"}))});
  inputs.push_back({"word for Z", f.dir.Write("word.prj", CrLf({"5.0 argon 39.948 Ar"}))});
  inputs.push_back(
      {"Z beyond 32 bits", f.dir.Write("bigz.prj", CrLf({"5.0 99999999999 39.948 Ar"}))});
  inputs.push_back(
      {"energy beyond the double range", f.dir.Write("bige.prj", CrLf({"1e999 18 39.948 Ar"}))});
  for (const testing::BadInput& input : inputs) {
    // A fresh state and host per input keep the log to one failure; the outer fixture only holds
    // the files.
    ReaderFixture g;
    EXPECT_TRUE(ReadProjectileFile(g.state, input.path)) << input.what;
    const std::vector<std::string> expected = {": ++++ Error ++++",
                                               ": File (" + input.path + ") could not be read."};
    EXPECT_EQ(g.host.Logs(), expected) << input.what;
    EXPECT_EQ(g.host.events.size(), 2u) << input.what;
  }
}

TEST(ReadProjectileFile, ErrorLineNamingALongFileIsCutAtHundredBytes) {
  ReaderFixture f;
  const std::string path = (f.dir / std::string(120, 'p')) + ".prj";
  EXPECT_TRUE(ReadProjectileFile(f.state, path));
  ASSERT_EQ(f.host.Logs().size(), 2u);
  // The name alone is longer than 120 bytes, so the line ends inside the path and the words after
  // it are lost.
  EXPECT_EQ(f.host.Logs()[1], (": File (" + path + ") could not be read.").substr(0, 100));
}

TEST(ReadProjectileFile, NameIsHandedBackAfterAFailure) {
  ReaderFixture f;
  // The fault is in the mass, the last number before the name. The whole of 39.9x48 has to be
  // consumed, or its remains would end up in the name.
  EXPECT_TRUE(ReadProjectileFile(f.state, f.dir.Write("p.prj", CrLf({"5.0 18 39.9x48 Ar"}))));
  EXPECT_EQ(f.state.ProjectileName, "Ar");
}

TEST(ReadProjectileFile, RefusesValuesTheLaunchCannotUse) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;  // after each ": ++++ Error ++++"
  };
  // These files parse without error, so the message names the value and not the file. The energy
  // of 1e300 keV is finite, but in joules and divided by a mass of 1 amu it reaches about 1e311,
  // beyond the double range of about 1.8e308.
  const Case cases[] = {
      {"0 18 39.948 Ar", {": Projectile energy (set at 0.000 keV) in .PRJ file must be positive"}},
      {"-1.5 18 39.948 Ar",
       {": Projectile energy (set at -1.500 keV) in .PRJ file must be positive"}},
      {"5.0 0 39.948 Ar",
       {": Projectile atomic number (set at 0) in .PRJ file must lie between 1 and 100"}},
      {"5.0 101 39.948 Ar",
       {": Projectile atomic number (set at 101) in .PRJ file must lie between 1 and 100"}},
      {"5.0 -18 39.948 Ar",
       {": Projectile atomic number (set at -18) in .PRJ file must lie between 1 and 100"}},
      {"5.0 18 0 Ar", {": Projectile mass (set at 0.000000 amu) in .PRJ file must be positive"}},
      {"5.0 18 -4 Ar", {": Projectile mass (set at -4.00000 amu) in .PRJ file must be positive"}},
      // Positive as read, but nothing once in kilograms.
      {"5.0 18 1e-320 Ar",
       {": Projectile mass (set at 0.000000 amu) in .PRJ file must be positive"}},
      {"1e300 18 1 Ar", {": Projectile energy in .PRJ file is too large for its mass"}},
      // An empty file reads as zeros without a read error: every value is refused.
      {"",
       {": Projectile energy (set at 0.000 keV) in .PRJ file must be positive",
        ": Projectile atomic number (set at 0) in .PRJ file must lie between 1 and 100",
        ": Projectile mass (set at 0.000000 amu) in .PRJ file must be positive"}},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    EXPECT_TRUE(ReadProjectileFile(f.state, f.dir.Write("p.prj", c.bytes))) << c.bytes;
    std::vector<std::string> expected;
    // Every refused value has its own heading line, so an empty file produces three pairs; the
    // checks do not stop at the first fault.
    for (const std::string& line : c.lines) {
      expected.push_back(": ++++ Error ++++");
      expected.push_back(line);
    }
    EXPECT_EQ(f.host.Logs(), expected) << c.bytes;
  }
  // Both ends of the atomic number range, 1 and 100, are themselves allowed.
  for (const char* accepted : {"0.001 1 1.008 H", "100 100 257.1 Fm"}) {
    ReaderFixture f;
    EXPECT_FALSE(ReadProjectileFile(f.state, f.dir.Write("p.prj", accepted))) << accepted;
    EXPECT_TRUE(f.host.events.empty()) << accepted;
  }
}

TEST(ReadImpactPoint, ReadsTwoOffsetsPerLineAndSkipsTheRest) {
  struct Point {
    double x, y;
    bool atEnd;  // after the line
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Point> points;
  };
  // Numbers are sought across line ends, but after the second one the rest of its line is dropped:
  // from 1 and then 2 3 the point is (1, 2), and the 3 is skipped. Empty input reads as (0, 0)
  // with a zero status, so a trailing empty line counts as one more point.
  const Case cases[] = {
      {"CR LF", CrLf({"1.5 -2.0 first point", "0 0.25"}), {{1.5, -2.0, false}, {0, 0.25, true}}},
      {"LF", Lf({"1.5 -2.0 first point", "0 0.25"}), {{1.5, -2.0, false}, {0, 0.25, true}}},
      {"empty file", "", {{0, 0, true}}},
      {"trailing empty line", CrLf({"1 2", ""}), {{1, 2, false}, {0, 0, true}}},
      {"one number takes Y from the next line",
       CrLf({"1", "2 3", "4 5"}),
       {{1, 2, false}, {4, 5, true}}},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    TextFileReader impacts;
    impacts.OpenForReading(f.dir.Write("p.imp", c.bytes));
    for (const Point& p : c.points) {
      EXPECT_EQ(ReadImpactPoint(f.state, impacts), 0) << c.what;
      EXPECT_EQ(f.state.ImpactX, p.x) << c.what;
      EXPECT_EQ(f.state.ImpactY, p.y) << c.what;
      // The end is reported straight after the last line has been read, without a further failed
      // read.
      EXPECT_EQ(impacts.AtEnd(), p.atEnd) << c.what;
    }
  }
}

TEST(ReadImpactPoint, BadNumberGivesANonZeroStatusOnce) {
  ReaderFixture f;
  TextFileReader impacts;
  impacts.OpenForReading(f.dir.Write("p.imp", CrLf({"1 2", "1;5 2", "3 4"})));
  EXPECT_EQ(ReadImpactPoint(f.state, impacts), 0);
  // The bad line is used up along with its status, so the next call starts cleanly on the third
  // line. A caller that ignores one return value cannot learn of the error later.
  EXPECT_NE(ReadImpactPoint(f.state, impacts), 0);
  EXPECT_EQ(ReadImpactPoint(f.state, impacts), 0);  // the status was taken
  EXPECT_EQ(f.state.ImpactX, 3);
}

}  // namespace
}  // namespace zanth
