// The escape rule on hand-placed atoms: which ones left the crystal, through which side
// and when, as the trajectory reporter tells its host; and the same through the real
// time-step loop, where the emission time follows from free flight.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "FirstImpact.h"
#include "RecordingHost.h"
#include "engine/EscapeRule.h"
#include "simulation/Trajectory.h"
#include "simulation/TrajectoryReporting.h"

namespace zanth {
namespace {

constexpr double A = 1e-10;   // m per Å
constexpr double Fs = 1e-15;  // s per fs
constexpr double CuMass = 63.546 * 1.66053e-27;

// Where a particle is seen at an observation: z (Å) and vz (m/s).
struct Seen {
  double z, vz;
};

// A two-layer copper lattice (top at z = 0, bottom at -1.805 Å), cut-off 5 Å: the escape
// limits lie at +5 Å and -6.805 Å.
class HandPlacedAtoms : public ::testing::Test {
 protected:
  static constexpr int32_t n = 10;

  HandPlacedAtoms() {
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    state.Model.CutoffRadius = 5 * A;
    state.IncidenceTheta = M_PI / 2;
    state.Mass[0] = 39.948 * 1.66053e-27;
    state.AtomType[0] = 18;
    state.PosZ[0] = 3 * A;
    for (int32_t i = 1; i <= n; ++i) {
      state.Mass[i] = CuMass;
      state.AtomType[i] = 29;
      state.PosX[i] = 2.55 * A * ((i - 1) % 5);
      state.PosZ[i] = i <= 5 ? 0 : -1.805 * A;
    }
  }

  // Starts a reporter at the lattice, shows it each observation (a time in fs and the
  // particles that moved) and the final state, and returns the report.
  TrajectoryReport Follow(const std::vector<std::pair<double, std::map<int32_t, Seen>>>& seen,
                          const std::map<int32_t, Seen>& final) {
    TrajectoryReporter reporter(state, n);
    auto place = [this](const std::map<int32_t, Seen>& moved) {
      for (const auto& [i, s] : moved) {
        state.PosZ[i] = s.z * A;
        state.VelZ[i] = s.vz;
      }
    };
    for (const auto& [time, moved] : seen) {
      place(moved);
      reporter.Observe(state, time * Fs);
    }
    place(final);
    return Finish(reporter);
  }

  // The final state's report: observed at 30 fs, analysed and sent.
  TrajectoryReport Finish(TrajectoryReporter& reporter) {
    reporter.Observe(state, 30 * Fs);
    TargetBox box;
    box.ZMax = 2 * A;
    box.ZMin = -3.5 * A;
    reporter.FinalAnalysis(state, box, ConfigurationAnalysis{});
    reporter.Send(state, {});
    EXPECT_EQ(host.reports.size(), 1u);
    return host.reports.back();
  }

  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state{program, host};
};

TEST_F(HandPlacedAtoms, EachIsClassifiedAsDocumentedWithItsEmissionTime) {
  // Atom 1 leaves through the surface, crossing 5 Å between 10 and 20 fs; atom 2 is an
  // adatom drifting outward; atom 3 rose past 5 Å and falls back in; atom 4 rose past it
  // and is back below it, still moving outward; atom 7 leaves through the bottom; atom 8
  // is below the bottom but on its way back up.
  const TrajectoryReport report = Follow({{10, {{1, {3, 3000}}, {4, {6, 100}}, {7, {-5, -3000}}}},
                                          {20, {{1, {6, 3000}}, {3, {7, 500}}, {7, {-8, -3000}}}}},
                                         {{1, {9, 3000}},
                                          {2, {1.8, 50}},
                                          {3, {6, -800}},
                                          {4, {3, 10}},
                                          {7, {-11, -3000}},
                                          {8, {-9, 1000}}});

  EXPECT_DOUBLE_EQ(report.Limits.Top, 0);
  EXPECT_DOUBLE_EQ(report.Limits.Bottom, -1.805 * A);
  EXPECT_DOUBLE_EQ(report.Limits.Above, 5 * A);
  EXPECT_DOUBLE_EQ(report.Limits.Below, -6.805 * A);
  EXPECT_EQ(report.SputteredCount, 1);
  EXPECT_EQ(report.BottomSputteredCount, 1);
  EXPECT_EQ(report.AnalysisSputteredCount, 3) << "atoms 1, 2 and 4: above 1 Å moving outward";

  struct Expected {
    int32_t index;
    bool sputtered, bottom, counted;
    std::optional<double> time;  // fs
    int32_t layer;
  };
  const Expected expected[] = {{1, true, false, true, 20, 1},
                               {2, false, false, true, std::nullopt, 1},
                               {4, false, false, true, 10, 1},
                               {7, false, true, false, 20, 2}};
  ASSERT_EQ(report.Emitted.size(), std::size(expected)) << "atoms 3 and 8 neither left nor count";
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const Expected& e = expected[k];
    const EmittedAtom& atom = report.Emitted[k];
    EXPECT_EQ(atom.Index, e.index);
    EXPECT_EQ(atom.Sputtered, e.sputtered) << e.index;
    EXPECT_EQ(atom.LeftThroughBottom, e.bottom) << e.index;
    EXPECT_EQ(atom.CountedByAnalysis, e.counted) << e.index;
    EXPECT_EQ(atom.Layer, e.layer) << e.index;
    EXPECT_EQ(atom.AtomicNumber, 29);
    if (e.time) {
      EXPECT_DOUBLE_EQ(atom.CrossingTime, *e.time * Fs) << e.index;
    } else {
      EXPECT_TRUE(std::isnan(atom.CrossingTime)) << e.index;
    }
  }
  EXPECT_FALSE(report.ProjectileReflected);
  EXPECT_FALSE(report.ProjectileTransmitted);
  EXPECT_TRUE(std::isnan(report.ProjectileCrossingTime));
}

TEST_F(HandPlacedAtoms, TheProjectileIsReflectedOrTransmittedByTheSameRule) {
  struct Case {
    Seen at20, final;
    bool reflected, transmitted;
  };
  for (const Case& c :
       {Case{{6, 2000}, {12, 2000}, true, false}, Case{{-7, -9000}, {-20, -9000}, false, true},
        Case{{-7, -9000}, {-3, 9000}, false, false},  // turned back inside
        Case{{4.9, 2000}, {4.99, 10}, false, false}}) {
    host.reports.clear();
    const TrajectoryReport report = Follow({{20, {{0, c.at20}}}}, {{0, c.final}});
    EXPECT_EQ(report.ProjectileReflected, c.reflected) << c.final.z;
    EXPECT_EQ(report.ProjectileTransmitted, c.transmitted) << c.final.z;
    if (c.reflected || c.transmitted) {
      EXPECT_DOUBLE_EQ(report.ProjectileCrossingTime, 20 * Fs) << c.final.z;
    } else {
      EXPECT_TRUE(std::isnan(report.ProjectileCrossingTime)) << c.final.z;
    }
  }
}

TEST_F(HandPlacedAtoms, TheRulesHeightIsTheHostsChoice) {
  program.EscapeHeight = 2 * A;
  const TrajectoryReport report = Follow({{10, {{4, {6, 100}}}}}, {{4, {3, 10}}, {2, {1.8, 50}}});
  EXPECT_DOUBLE_EQ(report.Limits.Above, 2 * A);
  ASSERT_EQ(report.Emitted.size(), 2u);
  EXPECT_FALSE(report.Emitted[0].Sputtered) << "the adatom at 1.8 Å stays below 2 Å";
  EXPECT_TRUE(report.Emitted[1].Sputtered) << "3 Å moving outward is beyond 2 Å";
  EXPECT_DOUBLE_EQ(report.Emitted[1].CrossingTime, 10 * Fs);
}

TEST_F(HandPlacedAtoms, WithPeriodicSidesOnlyTheTopAndTheBottomRemainAndStartsLieInTheCell) {
  // Sides repeating every 12.75 Å along x (five atoms of the rows) and 10 Å along y.
  state.Period = {12.75 * A, 10 * A, -1.275 * A, -5 * A};
  state.PosX[1] += 12.75 * A;  // atom 1 starts one period on, where the integrator left it
  TrajectoryReporter reporter(state, n);
  // Atom 1 leaves through the surface; atom 6 runs along the bottom layer across three
  // sides, slightly downward; atom 7 leaves through the bottom beyond a side.
  state.PosZ[1] = 9 * A, state.VelZ[1] = 3000;
  state.PosX[6] = -3 * 12.75 * A, state.PosY[6] = 25 * A, state.PosZ[6] = -3 * A;
  state.VelX[6] = -5000, state.VelZ[6] = -100;
  state.PosX[7] = 40 * A, state.PosZ[7] = -11 * A, state.VelZ[7] = -3000;
  const TrajectoryReport report = Finish(reporter);
  EXPECT_EQ(report.SputteredCount, 1);
  EXPECT_EQ(report.BottomSputteredCount, 1) << "atom 7 only: atom 6 is still in the crystal";
  ASSERT_EQ(report.Emitted.size(), 2u);
  EXPECT_EQ(report.Emitted[0].Index, 1);
  EXPECT_DOUBLE_EQ(report.Emitted[0].InitialX, 0) << "the start wrapped into the cell";
  EXPECT_DOUBLE_EQ(report.Emitted[0].X, 12.75 * A) << "the final position as it is";
  EXPECT_EQ(report.Emitted[1].Index, 7);
  EXPECT_DOUBLE_EQ(report.Emitted[1].InitialX, 2.55 * A);
  EXPECT_EQ(report.Period.X, state.Period.X);
}

TEST(InitialLayers, ANewLayerBeginsBelowEachGapOfMoreThanFourTenthsOfAnAngstrom) {
  // Heights in Å of atoms 1..8, thermally scattered about 0, -1.3 and -2.6 Å.
  const std::vector<double> heights = {0, 0.12, -0.15, -1.3, -1.05, -2.6, -1.49, 0.05, -2.35};
  std::vector<double> z;
  for (double h : heights) z.push_back(h * A);
  EXPECT_EQ(InitialLayers(z), (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 2, 1, 3}));
  EXPECT_EQ(InitialLayers({0, -5 * A}), (std::vector<int32_t>{0, 1}));
}

// The real loop: a target atom kicked out of the surface at 20 km/s (130 eV, far above
// the 3.5 eV that binds it) crosses the limit 5 Å up after about 5 Å / 20 km/s = 25 fs;
// one kicked out of the bottom crosses 5 Å below it as soon.
TEST(EscapeWatch, TheTimeStepLoopRecordsTheEmissionTimeOfFreeFlight) {
  testing::TempDir dir;
  testing::ScopedCurrentDir inDir(dir.path());
  testing::SimulationInputs inputs;
  inputs.Target = testing::CrLf({"0.0 0.0 0.0 29 63.546 Cu(100)", "2.55 0.0 0.0 29 63.546",
                                 "0.0 2.55 0.0 29 63.546", "1.275 1.275 -1.805 29 63.546",
                                 "3.825 1.275 -1.805 29 63.546"});
  inputs.Run.TerminationTime = "40";
  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state(program, host);
  ASSERT_TRUE(testing::PrepareFirstImpact(state, inputs, dir, 12, 12));  // far from every atom
  const int32_t n = state.AtomCount;
  state.VelZ[2] = 20000;
  state.VelZ[4] = -20000;
  state.VelZ[3] = -300;  // pushed inward: stays

  RunTrajectory(state, state.Box, n, state.InitialTimeStep);
  ASSERT_EQ(host.reports.size(), 1u);
  const TrajectoryReport& report = host.reports[0];
  EXPECT_EQ(report.SputteredCount, 1);
  EXPECT_EQ(report.BottomSputteredCount, 1);
  std::map<int32_t, const EmittedAtom*> byIndex;
  for (const EmittedAtom& atom : report.Emitted) byIndex[atom.Index] = &atom;
  ASSERT_TRUE(byIndex.count(2) && byIndex.count(4));
  EXPECT_FALSE(byIndex.count(3));
  EXPECT_TRUE(byIndex[2]->Sputtered);
  EXPECT_TRUE(byIndex[4]->LeftThroughBottom);
  for (const int32_t i : {2, 4}) {
    EXPECT_NEAR(byIndex[i]->CrossingTime, 25 * Fs, 1 * Fs) << i;
    EXPECT_LE(byIndex[i]->CrossingTime, report.ElapsedTime) << i;
  }
}

}  // namespace
}  // namespace zanth
