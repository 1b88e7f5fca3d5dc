/*
 * Writes small target and model files, brings a simulation state to the point just before the
 * target is read, and checks what SetUpTarget leaves in it. TargetFixture does the preparation in
 * its constructor, so a test can still change the state or a file path before the call. With the
 * static model the atoms stay on their sites and positions and box can be compared directly; the
 * default model displaces them and serves to pin down the order of messages and random draws.
 * Index 0 of the arrays is the projectile, and the atom of file line k has index k.
 */
#include "simulation/TargetSetUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../inputs/ReaderFixture.h"
#include "inputs/TargetFile.h"

namespace zanth {
namespace {

using testing::CopperModel;
using testing::CopperTarget;
using testing::CrLf;
using testing::Lf;
using testing::ReaderFixture;

// A simulation's state once the projectile and run files are read and the target counted.
struct TargetFixture : ReaderFixture {
  explicit TargetFixture(const std::string& target, const std::string& model = CopperModel()) {
    state.Files.TargetFile = dir.Write("t.trg", target);
    state.Files.ModelFile = dir.Write("m.mdl", model);
    state.ProjectileZ = 18;
    state.ProjectileMass = 39.948;
    // The angle is measured from the surface, so 90 degrees is a projectile coming straight down,
    // and it starts right above its impact point.
    state.IncidenceTheta = 90 * 2 * 3.141592654 / 360;
    state.IncidencePhi = 0;
    state.Model.CutoffRadius = 5e-10;
    state.RunCount = 1;
    // The arrays are sized from this count, so it has to come before Allocate. It also gives the
    // truncation warning, which a test can therefore see before it calls SetUpTarget.
    const int32_t n = CountTargetLines(state, state.Files.TargetFile);
    Allocate(n);
  }
};

const std::string StaticCopper = CopperModel({{11, "1 static lattice"}});

TEST(SetUpTarget, StaticLatticeIsConvertedAndBoxedAroundTheProjectile) {
  // The same three atoms are read from the shared target and from a copy built with Lf; the line
  // ending must not change any result.
  for (const std::string& target :
       {CopperTarget, Lf({"0.0 0.0 0.0 29 63.546 Cu(100) surface", "1.805 1.805 0.0 29 63.546",
                          "0.0 1.805 -1.805 29 63.546"})}) {
    TargetFixture f(target, StaticCopper);
    f.state.ImpactX = 0.5;
    ASSERT_TRUE(SetUpTarget(f.state));
    EXPECT_EQ(f.host.Logs().at(0), ": Target : Cu(100) surface");
    EXPECT_TRUE(f.Errors().empty());
    EXPECT_EQ(f.program.Random.Seed, 0u);  // a static lattice draws nothing
    const double x[] = {0.0, 1.805, 0.0}, y[] = {0.0, 1.805, 1.805}, z[] = {0.0, 0.0, -1.805};
    for (int i = 1; i <= 3; ++i) {
      // Exact comparison is meant: the expected value is the number as read times 1e-10, and
      // another way of converting, such as dividing by 1e10, could differ in the last bit.
      EXPECT_EQ(f.state.PosX[i], x[i - 1] * 1e-10);
      EXPECT_EQ(f.state.PosY[i], y[i - 1] * 1e-10);
      EXPECT_EQ(f.state.PosZ[i], z[i - 1] * 1e-10);
      EXPECT_EQ(f.state.AtomType[i], 29);
      EXPECT_EQ(f.state.Mass[i], 63.546 * 1.66053e-27);
    }
    EXPECT_EQ(f.state.AtomType[0], 18);
    // Only near, because pi is given to ten digits: the angle is not exactly a right one, which
    // shifts the start by some 1e-19 m or less.
    EXPECT_NEAR(f.state.PosX[0], 0.5e-10, 1e-18);
    EXPECT_EQ(f.state.PosZ[0], 3e-10);
    const TargetBox& box = f.state.Box;
    // The margin is 1.5 Å at the sides and below, but 2.01 Å on top. In x the outermost atom
    // decides, 1.805 + 1.5 = 3.305 Å, since the projectile at 0.5 Å lies between the atoms; in z
    // it is the projectile, 3 + 2.01 = 5.01 Å.
    EXPECT_DOUBLE_EQ(box.XMax, 1.805e-10 + 1.5e-10);
    EXPECT_DOUBLE_EQ(box.XMin, 0 - 1.5e-10);
    EXPECT_DOUBLE_EQ(box.YMax, 1.805e-10 + 1.5e-10);
    EXPECT_DOUBLE_EQ(box.YMin, 0 - 1.5e-10);
    EXPECT_DOUBLE_EQ(box.ZMax, 3e-10 + 2.01e-10);  // the projectile is the highest particle
    EXPECT_DOUBLE_EQ(box.ZMin, -1.805e-10 - 1.5e-10);
  }
}

TEST(SetUpTarget, BoxTakesAProjectileStartingOutsideTheLattice) {
  TargetFixture f(CopperTarget, StaticCopper);
  // At 30 degrees to the surface and a height of 3 Å, the projectile starts 3 / tan(30°) = 5.196 Å
  // to the side. The azimuth of 90 degrees puts all of that into y, well past the last atom at
  // 1.805 Å.
  f.state.IncidenceTheta = 30 * 2 * 3.141592654 / 360;
  f.state.IncidencePhi = 90 * 2 * 3.141592654 / 360;
  ASSERT_TRUE(SetUpTarget(f.state));
  EXPECT_DOUBLE_EQ(f.state.Box.YMax, f.state.PosY[0] + 1.5e-10);
  EXPECT_NEAR(f.state.PosY[0], 5.196152e-10, 1e-16);
}

TEST(SetUpTarget, LineOneWithoutANameLogsAnEmptyName) {
  TargetFixture f(CrLf({"0 0 0 29 63.546", "1 1 -1 29 63.546"}), StaticCopper);
  ASSERT_TRUE(SetUpTarget(f.state));
  EXPECT_EQ(f.host.Logs().at(0), ": Target :");
}

TEST(SetUpTarget, LongNameIsCutAtHundredBytes) {
  const std::string name(150, 'n');
  TargetFixture f(CrLf({"0 0 0 29 63.546 " + name}), StaticCopper);
  ASSERT_TRUE(SetUpTarget(f.state));
  // The limit covers the whole log line, not the name alone: the prefix takes 11 bytes, so 89 of
  // the 150 letters remain.
  EXPECT_EQ(f.host.Logs().at(0), (": Target : " + name).substr(0, 100));
}

TEST(SetUpTarget, BadLineStopsTheReadingWithItsNumber) {
  struct Case {
    const char* what;
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"trailing empty line", CopperTarget + "\r\n", 4},
      {"Z 0", CrLf({"0 0 0 29 63.546", "1 1 0 0 63.546"}), 2},
      {"Z 101", CrLf({"0 0 0 29 63.546", "1 1 0 101 63.546"}), 2},
      {"Z 0 on line 1", CrLf({"0 0 0 0 63.546 Cu"}), 1},
      {"bad number on line 1", CrLf({"0 0 0,5 29 63.546 Cu", "1 1 0 29 63.546"}), 1},
      {"bad number on line 3",
       CrLf({"0 0 0 29 63.546", "1 1 0 29 63.546", "1 1 -1.8.05 29 63.546"}), 3},
      {"zero mass", CrLf({"0 0 0 29 63.546", "1 1 0 29 0"}), 2},
      {"negative mass", CrLf({"0 0 0 29 63.546", "1 1 0 29 -63.546"}), 2},
      {"mass that vanishes in kilograms", CrLf({"0 0 0 29 63.546", "1 1 0 29 1e-320"}), 2},
      {"zero mass on line 1", CrLf({"0 0 0 29 0 Cu"}), 1},
      {"x beyond the double range", CrLf({"0 0 0 29 63.546", "1e400 1 0 29 63.546"}), 2},
      {"missing mass", CrLf({"0 0 0 29 63.546", "1 1 0 29", "2 2 0 29 63.546", "3 3 0 29 63.546"}),
       4},
      {"line written twice", CrLf({"0 0 0 29 63.546", "1 1 0 29 63.546", "1 1 0 29 63.546"}), 3},
      {"atom within 0.5 A of line 1",
       CrLf({"0 0 0 29 63.546", "2 2 0 29 63.546", "0.3 0.3 -0.2 29 63.546"}), 3},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the error list down to the one message of that case.
    TargetFixture f(c.bytes, StaticCopper);
    EXPECT_FALSE(SetUpTarget(f.state)) << c.what;
    EXPECT_EQ(f.Errors(), std::vector<std::string>{"File format error in .TRG file at line " +
                                                   std::to_string(c.line) + " - aborting"})
        << c.what;
  }
}

TEST(SetUpTarget, AtomsCloserThanHalfAnAngstromAreAMistakeOfTheLaterLine) {
  // The check compares the positions as read, before any thermal displacement.
  TargetFixture f(CrLf({"0 0 0 29 63.546 Cu", "2.55 0 0 29 63.546", "2.55 0.2 0.2 29 63.546"}));
  EXPECT_FALSE(SetUpTarget(f.state));
  EXPECT_EQ(f.host.Logs().back(), ": Atom of line 3 lies within 0.50 A of the atom of line 2");
  EXPECT_EQ(f.Errors(),
            std::vector<std::string>{"File format error in .TRG file at line 3 - aborting"});
  // Exactly half an angstrom apart is still a target.
  TargetFixture apart(CrLf({"0 0 0 29 63.546 Cu", "0.3 0.4 0 29 63.546", "0 0 -0.5 29 63.546"}),
                      StaticCopper);
  // Atom 2 is at 0.3 and 0.4 Å, so its distance is the root of 0.09 + 0.16 = 0.5 Å, and atom 3 is
  // 0.5 Å straight below. The limit itself must not be rejected.
  EXPECT_TRUE(SetUpTarget(apart.state));
  EXPECT_TRUE(apart.Errors().empty());
}

TEST(SetUpTarget, AtomicNumber100IsTheLastAccepted) {
  // Covers both ends of the accepted range, 1 and 100; the table of bad lines holds their
  // neighbours 0 and 101.
  TargetFixture f(CrLf({"0 0 0 29 63.546", "1 1 0 100 257.1", "1 1 -1 1 1.008"}), StaticCopper);
  EXPECT_TRUE(SetUpTarget(f.state));
  EXPECT_EQ(f.state.AtomType[2], 100);
  EXPECT_EQ(f.state.AtomType[3], 1);
}

TEST(SetUpTarget, EightThousandOneHundredNinetyFirstLineIsNeverRead) {
  std::string bytes;
  // The sites must stay more than 0.5 Å apart or the distance check would end the reading early.
  // Each layer takes 400 atoms, so 8190 atoms fill 20 layers and put 190 in the next.
  for (int i = 0; i < 8190; ++i) {
    // Distinct sites 2.55 Å apart on a 20 x 20 grid of columns.
    bytes += std::to_string(2.55 * (i % 20)) + " " + std::to_string(2.55 * (i / 20 % 20)) + " " +
             std::to_string(-2.55 * (i / 400)) + " 29 63.546\r\n";
  }
  bytes += "not an atom\r\n";
  TargetFixture f(bytes, StaticCopper);
  EXPECT_EQ(f.Warnings(), std::vector<std::string>{"Too many entries in .TRG file - truncating"});
  ASSERT_EQ(f.state.AtomCount, 8190);
  // Success is the proof here: the line after the last counted atom cannot be read as one, so
  // reaching it would give a format error.
  EXPECT_TRUE(SetUpTarget(f.state));
  EXPECT_TRUE(f.Errors().empty());
}

TEST(SetUpTarget, UnreadableFileFailsAtLineOne) {
  // Used only for its directory, which holds the bad inputs and so has to last for the whole loop.
  ReaderFixture paths;
  for (const testing::BadInput& input : testing::BadInputs(paths.dir)) {
    TargetFixture f(CopperTarget, StaticCopper);
    // The path is exchanged only after the fixture has counted a good file and sized the arrays,
    // so the failure comes from the reading in SetUpTarget itself.
    f.state.Files.TargetFile = input.path;
    EXPECT_FALSE(SetUpTarget(f.state)) << input.what;
    EXPECT_EQ(f.Errors(),
              std::vector<std::string>{"File format error in .TRG file at line 1 - aborting"})
        << input.what;
    EXPECT_TRUE(f.host.Logs().empty()) << input.what;
  }
}

TEST(SetUpTarget, ModelFailureFailsTheReading) {
  TargetFixture f(CopperTarget, StaticCopper);
  f.state.Files.ModelFile = f.dir / "absent.mdl";
  EXPECT_FALSE(SetUpTarget(f.state));
  // The target's name comes first because the model file is opened only after atom 1 has been
  // read.
  const std::vector<std::string> expected = {
      ": Target : Cu(100) surface", ": Cannot open " + f.state.Files.ModelFile + " ...Aborting"};
  EXPECT_EQ(f.host.Logs(), expected);
}

TEST(SetUpTarget, ModelSeesAtomOneAsReadAndTheProjectilePlaced) {
  // The mass check compares amu with amu, and the screening lengths use both atomic numbers.
  TargetFixture thermal(CopperTarget, CopperModel());
  ASSERT_TRUE(SetUpTarget(thermal.state));
  EXPECT_TRUE(thermal.Warnings().empty());
  EXPECT_GT(thermal.state.Model.a01, 0);
  EXPECT_NE(thermal.state.Model.a01, thermal.state.Model.a11);
}

// The preparation runs between atom 1 and atom 2: the model's lines and atom 1's
// displacement come after the target's name and before what is said of atom 2.
TEST(SetUpTarget, PreparationRunsBetweenAtomOneAndAtomTwo) {
  TargetFixture clean(CopperTarget);
  ASSERT_TRUE(SetUpTarget(clean.state));
  // The log of a good run serves as the expected beginning, so the model's own lines need not be
  // spelled out here. The crowded target has the same first two lines and must add just the
  // distance message.
  std::vector<std::string> expected = clean.host.Logs();
  ASSERT_EQ(expected.size(), 4u);
  expected.push_back(": Atom of line 3 lies within 0.50 A of the atom of line 2");

  TargetFixture crowded(CrLf({"0.0 0.0 0.0 29 63.546 Cu(100) surface", "1.805 1.805 0.0 29 63.546",
                              "1.805 1.805 -0.3 29 63.546"}));
  EXPECT_FALSE(SetUpTarget(crowded.state));
  EXPECT_EQ(crowded.host.Logs(), expected);

  // A model that fails stops the reading before atom 2, whatever atom 2 holds.
  TargetFixture failed(CrLf({"0 0 0 29 63.546 Cu", "1 1 0 0 63.546"}));
  failed.state.Files.ModelFile = failed.dir / "absent.mdl";
  EXPECT_FALSE(SetUpTarget(failed.state));
  EXPECT_TRUE(failed.Errors().empty());
}

TEST(SetUpTarget, ThermalLatticeIsDisplacedAfterTheModelLines) {
  TargetFixture f(CopperTarget);
  ASSERT_TRUE(SetUpTarget(f.state));
  const std::vector<std::string> logs = f.host.Logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0], ": Target : Cu(100) surface");
  EXPECT_EQ(logs[3], ": Getting thermal displacements...");
  EXPECT_NE(f.state.PosX[2], 1.805e-10);
  EXPECT_NE(f.state.PosZ[3], -1.805e-10);
  EXPECT_LT(std::abs(f.state.PosZ[3] - -1.805e-10), 1e-10);  // a displacement, in metres
  // The box is taken after the displacements.
  EXPECT_DOUBLE_EQ(f.state.Box.XMax, std::max(f.state.PosX[2], f.state.PosX[0]) + 1.5e-10);
  // Atom 3 is still the lowest after the displacements, as its site lies 1.805 Å below the other
  // two.
  EXPECT_DOUBLE_EQ(f.state.Box.ZMin, f.state.PosZ[3] - 1.5e-10);
}

TEST(SetUpTarget, SurfaceLayerIsMeasuredFromAtomOnesDisplacedZInAngstrom) {
  // Only the bulk moves sideways, so x shows how each atom was classified.
  {
    // Atom 1 at 1.7 Å stays there; atom 2 exactly 0.5 Å below it belongs to the surface
    // (1.7 Å taken through metres and back would be 1.7000000000000002 and lose it).
    const std::string target =
        CrLf({"0 0 1.7 29 63.546", "1 1 1.2 29 63.546", "2 2 1.1999 29 63.546"});
    TargetFixture f(target, CopperModel({{18, "0.01 0 0"}}));
    ASSERT_TRUE(SetUpTarget(f.state));
    EXPECT_DOUBLE_EQ(f.state.PosZ[1], 1.7e-10);
    // Exact equality means that the atom was not moved sideways at all, so it was taken as part of
    // the surface. Atom 3, 0.5001 Å below atom 1, must have moved.
    EXPECT_EQ(f.state.PosX[2], 1 * 1e-10);
    EXPECT_NE(f.state.PosX[3], 2 * 1e-10);
  }
  {
    // Atom 1's own draw lifts it by more than 0.1 Å: an atom 0.4 Å below its lattice
    // site then lies below the surface layer.
    const std::string target = CrLf({"0 0 0 29 63.546", "1 1 -0.4 29 63.546"});
    TargetFixture f(target, CopperModel({{18, "0.01 1 0"}}));
    ASSERT_TRUE(SetUpTarget(f.state));
    // The last check needs this: 0.4 Å plus a lift of more than 0.1 Å exceeds the 0.5 Å layer.
    // Measured from the undisplaced site, atom 2 would still belong to the surface and keep its x.
    ASSERT_GT(f.state.PosZ[1], 0.1e-10);
    EXPECT_NE(f.state.PosX[2], 1 * 1e-10);
  }
}

TEST(SetUpTarget, EachTrajectoryDrawsFreshDisplacementsFromTheOneSequence) {
  auto positions = [](TargetFixture& f) {
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and this
    // lambda returns the positions.
    EXPECT_TRUE(SetUpTarget(f.state));
    std::vector<double> p;
    for (int i = 1; i <= 3; ++i)
      p.insert(p.end(), {f.state.PosX[i], f.state.PosY[i], f.state.PosZ[i]});
    return p;
  };
  TargetFixture first(CopperTarget);
  const std::vector<double> firstTrajectory = positions(first);
  first.state.RunCount = 2;
  // The same file is read again into the same state, so the lattice sites are equal and any
  // difference comes from the random sequence, which goes on from where the first trajectory left
  // it.
  const std::vector<double> secondTrajectory = positions(first);
  EXPECT_NE(firstTrajectory, secondTrajectory);

  TargetFixture restart(CopperTarget);  // a new program start: seed 0 again
  // The new fixture brings its own program context, so the sequence starts over and must give the
  // same positions exactly.
  EXPECT_EQ(positions(restart), firstTrajectory);
}

}  // namespace
}  // namespace zanth
