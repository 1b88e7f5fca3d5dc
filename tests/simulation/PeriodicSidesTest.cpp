// Periodic sides at the target's set-up: the period found or given, the box open
// sideways, the impact point moved into the cell, and the targets and periods refused.
#include "simulation/PeriodicSides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../inputs/ReaderFixture.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "simulation/TargetSetUp.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

using testing::CopperModel;
using testing::ReaderFixture;

constexpr double A = 3.615;  // Å

// A copper (100) slab of cells × cells conventional cells and four layers as target-file
// lines, the top layer at z = 0; `keep` leaves atoms out.
std::string SlabTarget(int cells, bool (*keep)(int i, int j, int k) = nullptr) {
  std::string text;
  char line[96];
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j < 2 * cells; ++j) {
      for (int i = 0; i < 2 * cells; ++i) {
        if ((i + j + k) % 2 != 0 || (keep != nullptr && !keep(i, j, k))) continue;
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f 29 63.546%s\r\n", i * A / 2, j * A / 2,
                      -k * A / 2, text.empty() ? " Cu(100)" : "");
        text += line;
      }
    }
  }
  return text;
}

// The state as the driver leaves it before a trajectory's set-up, with periodic sides.
struct PeriodicFixture : ReaderFixture {
  explicit PeriodicFixture(const std::string& target, double periodX = 0, double periodY = 0) {
    state.Files.TargetFile = dir.Write("t.trg", target);
    state.Files.ModelFile = dir.Write("m.mdl", CopperModel());
    state.Files.RunFile = "r.run";
    state.ProjectileZ = 18;
    state.ProjectileMass = 39.948;
    state.IncidenceTheta = 90 * 2 * 3.141592654 / 360;
    state.Model.CutoffRadius = 4e-10;
    state.RunCount = 1;
    state.Boundaries.PeriodicSides = true;
    state.Boundaries.PeriodFromTarget = periodX == 0;
    state.Boundaries.PeriodX = periodX * 1e-10;
    state.Boundaries.PeriodY = periodY * 1e-10;
    Allocate(CountTargetLines(state, state.Files.TargetFile));
  }
};

TEST(PeriodicSides, TheTargetsOwnPeriodOpensTheBoxSidewaysAndReachesTheGraph) {
  // Thermal displacements on: the period and the check take the lattice as read.
  PeriodicFixture f(SlabTarget(4));
  ASSERT_TRUE(SetUpTarget(f.state)) << (f.Errors().empty() ? "" : f.Errors().front());
  const LateralPeriod& period = f.state.Period;
  EXPECT_NEAR(period.X, 4 * A * 1e-10, 1e-16);
  EXPECT_NEAR(period.Y, 4 * A * 1e-10, 1e-16);
  // The seams run half a row spacing outside the outermost rows.
  EXPECT_NEAR(period.OriginX, -A / 4 * 1e-10, 1e-16);
  EXPECT_NEAR(period.OriginY, -A / 4 * 1e-10, 1e-16);
  EXPECT_EQ(f.program.Graph.Period.X, period.X);
  EXPECT_EQ(f.program.Graph.Period.OriginY, period.OriginY);

  const TargetBox& box = f.state.Box;
  EXPECT_TRUE(box.LaterallyUnbounded);
  const double inside = -2e-10, above = box.ZMax + 1e-10;
  for (const double lateral : {0.0, 1e-9, -5e-8, 1.0}) {
    EXPECT_TRUE(InsideTargetBox(box, lateral, -lateral, inside)) << lateral;
    EXPECT_FALSE(InsideTargetBox(box, lateral, -lateral, above)) << lateral;
  }
}

TEST(PeriodicSides, OpenSidesKeepTheBoxAndNoPeriod) {
  PeriodicFixture f(SlabTarget(4));
  f.state.Boundaries = BoundaryOptions{};
  ASSERT_TRUE(SetUpTarget(f.state));
  EXPECT_FALSE(f.state.Period.Periodic());
  EXPECT_FALSE(f.program.Graph.Period.Periodic());
  EXPECT_FALSE(f.state.Box.LaterallyUnbounded);
  EXPECT_FALSE(InsideTargetBox(f.state.Box, 3e-9, 0, -2e-10));
}

TEST(PeriodicSides, AnImpactPointBeyondTheTargetMeetsItsImageInTheCell) {
  struct Case {
    double impactX, impactY;  // Å from atom 1, at (0, 0)
    double startX, startY;    // Å, the projectile's start at normal incidence
  };
  const Case cases[] = {
      {1.2, 0.7, 1.2, 0.7},                   // in the cell: unmoved
      {4 * A + 1.2, -1.2, 1.2, 4 * A - 1.2},  // a period beyond along x, beyond the seam along y
      {-3 * 4 * A + 2.0, 8 * A + 0.5, 2.0, 0.5},  // whole periods away
  };
  for (const Case& c : cases) {
    PeriodicFixture f(SlabTarget(4));
    f.state.ImpactX = c.impactX;
    f.state.ImpactY = c.impactY;
    ASSERT_TRUE(SetUpTarget(f.state));
    EXPECT_NEAR(f.state.PosX[0], c.startX * 1e-10, 1e-15) << c.impactX;
    EXPECT_NEAR(f.state.PosY[0], c.startY * 1e-10, 1e-15) << c.impactY;
  }
}

TEST(PeriodicSides, APeriodTheTargetDoesNotFillIsAnInputErrorOfTheTrajectory) {
  struct Case {
    const char* what;
    std::string target;
    double x, y;    // Å; 0: periodic auto
    double cutoff;  // Å
    std::string log, box;
  };
  const Case cases[] = {
      {"a target cut one row short along y", SlabTarget(4, [](int, int j, int) { return j < 7; }),
       0, 0, 4, ": Target does not tile with the lateral period 14.460 x 14.460 A",
       "Error in TRG at line 5: the target does not tile with the lateral period of 14.460 x "
       "14.460 A: across the seam along y atom 5 has its nearest neighbour at 5.716 A, the "
       "crystal's nearest-neighbour distance being 2.556 A."},
      {"a given period off the lattice", SlabTarget(4), 4 * A, 4 * A + 0.4, 4,
       ": Target does not tile with the lateral period 14.460 x 14.860 A",
       "Error in TRG at line 1: the target does not tile with the lateral period of 14.460 x "
       "14.860 A: across the seam along y atom 1 has its nearest neighbour at 2.853 A, the "
       "crystal's nearest-neighbour distance being 2.556 A."},
      {"a period shorter than twice the cut-off", SlabTarget(3), 0, 0, 6,
       ": Lateral period shorter than twice the cut-off",
       "Error in r.run: the lateral period of 10.845 x 10.845 A is shorter than twice the "
       "cut-off radius of 6.000 A, so that an atom would meet two images of one neighbour."},
      {"a target with no surface cell",
       "0 0 0 29 63.546 Cu\r\n2.5 0 0 29 63.546\r\n0 0 -1.8 29 63.546\r\n", 0, 0, 4,
       ": No lateral period found in the target", "periodic auto: it has no surface cell"},
  };
  // Refused before the first trajectory, from the target file as it stands, and at
  // every trajectory's set-up, from the atoms as read.
  for (const bool beforeTheRun : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (beforeTheRun ? ", before the run" : ""));
      PeriodicFixture f(c.target, c.x, c.y);
      f.state.Model.CutoffRadius = c.cutoff * 1e-10;
      EXPECT_FALSE(beforeTheRun ? CheckPeriodicSides(f.state) : SetUpTarget(f.state));
      ASSERT_FALSE(f.host.Logs().empty());
      EXPECT_EQ(f.host.Logs().back(), c.log);
      ASSERT_EQ(f.Errors().size(), 1u);
      std::string box = f.Errors().front();
      const std::string file = f.state.Files.TargetFile;
      if (box.compare(9, file.size(), file) == 0) box.replace(9, file.size(), "TRG");
      EXPECT_NE(box.find(c.box), std::string::npos) << box;
      EXPECT_FALSE(f.state.Period.Periodic());
    }
  }
}

TEST(PeriodicSidesBeforeTheRun, OpenSidesAndAnUnreadableTargetPassToTheTrajectory) {
  // Open sides look at nothing; a target file that cannot be read is the reading's to
  // report, at the first trajectory, as without periodic sides.
  PeriodicFixture open(SlabTarget(4));
  open.state.Boundaries = BoundaryOptions{};
  open.state.Files.TargetFile = "no such file.trg";
  EXPECT_TRUE(CheckPeriodicSides(open.state));
  PeriodicFixture unreadable("0 0 0 29 63.546 Cu\r\n1 1 x 29 63.546\r\n");
  EXPECT_TRUE(CheckPeriodicSides(unreadable.state));
  for (const PeriodicFixture* f : {&open, &unreadable}) {
    EXPECT_TRUE(f->host.Logs().empty());
    EXPECT_TRUE(f->Errors().empty());
  }
  PeriodicFixture tiling(SlabTarget(4));
  EXPECT_TRUE(CheckPeriodicSides(tiling.state));
  EXPECT_TRUE(tiling.host.Logs().empty()) << "nothing said of a target that tiles";
}

// The real loop on a small Cu(100) slab of the Morse lattice: an atom of its middle layer
// at the -x side sent out through that side at 23 eV. With open sides it leaves the slab
// and flies on, keeping most of its energy; with periodic sides the side is no surface:
// it runs into the crystal's image beyond the seam and shares its energy there. Neither
// leaves through the bottom.
TEST(PeriodicSidesInTheTrajectory, AnAtomSentThroughASideMeetsTheCrystalBeyondTheSeam) {
  constexpr double Lattice = 3.7524;  // Å, the Morse potential's bulk at a 5 Å cut-off
  std::string target;
  char line[96];
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 8; ++j) {
      for (int i = 0; i < 8; ++i) {
        if ((i + j + k) % 2 != 0) continue;
        std::snprintf(line, sizeof line, "%.4f %.4f %.4f 29 63.546%s\r\n", i * Lattice / 2,
                      j * Lattice / 2, -k * Lattice / 2, target.empty() ? " Cu(100)" : "");
        target += line;
      }
    }
  }
  double kept[2] = {0, 0};  // eV, the atom's final kinetic energy: open, periodic sides
  for (const bool periodic : {false, true}) {
    SCOPED_TRACE(periodic ? "periodic sides" : "open sides");
    testing::TempDir dir;
    testing::ScopedCurrentDir inDir(dir.path());
    testing::SimulationInputs inputs;
    inputs.Target = target;
    inputs.Projectile = "0.001 18 39.948 Ar\r\n";  // 1 eV: a projectile that does nothing
    inputs.Model = testing::CopperModelText({{17, "0.0001 termination energy"}});
    inputs.Run.InitialTimeStep = "4.0E-16";
    inputs.Run.TerminationTime = "300";
    ProgramContext program;
    testing::RecordingHost host;
    SimulationState state(program, host);
    state.Files = inputs.Write(dir);
    const int32_t n = CountTargetLines(state, state.Files.TargetFile);
    ASSERT_FALSE(ReadProjectileFile(state, state.Files.ProjectileFile) ||
                 ReadRunFile(state, state.Files.RunFile));
    state.Boundaries.PeriodicSides = state.Boundaries.PeriodFromTarget = periodic;
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    AllocatePartnerArrays(state, n + 1);
    state.RunCount = 1;
    ASSERT_TRUE(SetUpTarget(state));
    EXPECT_EQ(state.Period.Periodic(), periodic);
    LaunchProjectile(state, n, state.ProjectileEnergy);
    // The first atom of layer 5 (z = -2 a) on the row x = 0.
    int32_t sent = 0;
    for (int32_t i = 1; i <= n && sent == 0; ++i) {
      if (std::fabs(state.PosZ[i] + 2 * Lattice * 1e-10) < 1e-12 && state.PosX[i] == 0) sent = i;
    }
    ASSERT_NE(sent, 0);
    state.VelX[sent] = -8000;  // m/s: 23 eV

    RunTrajectory(state, state.Box, n, state.InitialTimeStep);
    ASSERT_EQ(host.reports.size(), 1u);
    const TrajectoryReport& report = host.reports[0];
    EXPECT_EQ(report.BottomSputteredCount, 0);
    EXPECT_EQ(report.SputteredCount, 0);
    const double v2 = state.VelX[sent] * state.VelX[sent] + state.VelY[sent] * state.VelY[sent] +
                      state.VelZ[sent] * state.VelZ[sent];
    kept[periodic] = 0.5 * state.Mass[sent] * v2 * 6.241509e18;
    // Past the seam, and never wrapped back: with open sides far beyond the slab.
    EXPECT_LT(state.PosX[sent], periodic ? state.Period.OriginX : -10e-10);
    ReleasePartnerArrays(state);
  }
  EXPECT_GT(kept[0], 15) << "open sides: it flew off";
  EXPECT_LT(kept[1], 5) << "periodic sides: it hit the crystal beyond the seam";
}

}  // namespace
}  // namespace zanth
