/*
 * Checks the lines that ShowParameterSummary logs for a simulation state and the stop flag it
 * returns. Fixture fills a state with known values, Summary holds the thirteen lines expected for
 * those same values, and the tests change some fields, call the function and compare its output
 * with what the recording host collected. The two helpers must stay in step: a new value in
 * Fixture needs the matching text in Summary. Optional lines are inserted into that list by
 * position, so its order matters too.
 */
#include "inputs/ParameterSummary.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "engine/SimulationState.h"

namespace zanth {
namespace {

using testing::HostEvent;

struct Fixture {
  ProgramContext program;
  testing::RecordingHost host;
  // Members are initialised in declaration order, so program and host have to stand above the
  // state that is constructed from them.
  SimulationState state{program, host};

  Fixture() {
    state.ProjectileEnergy = 5.0;
    state.ProjectileName = "Ar";
    state.ProjectileZ = 18;
    state.ProjectileMass = 39.948;
    state.AtomCount = 3;
    state.SamplingMode = 3;
    state.SamplingPeriod = 10;
    // Angles are held in radians; 90 degrees converted with this ten-digit pi has to come back as
    // 90.00 in the summary.
    state.IncidenceTheta = 90 * 2 * 3.141592654 / 360;
    state.IncidencePhi = 0;
    state.InitialTimeStep = 1e-16;
    state.TerminationTime = 500 * 1e-15;
    // Lengths are held in metres and times in seconds: 5.0 * 1e-10 shows as 5.000 A, and the time
    // step of 1e-16 as 0.1000 fs.
    state.Model.CutoffRadius = 5.0 * 1e-10;
    state.MaxPartners = 100;
  }
};

// Only the line at index 2 varies. Callers rely on index 9 being the cut-off and index 10 the
// partner limit when they insert optional lines.
std::vector<std::string> Summary(const std::string& samplingLine) {
  return {
      ":                      ++++ Simulation parameters ++++",
      " ",
      samplingLine,
      ": Projectile: 5.000 keV Ar+ (Z=18, mass=39.94800)",
      ": Incident angles (deg.): theta = 90.00; phi = 0.00",
      ": Number of atoms in target: 3",
      ": General parameters: ",
      ":  - Calculations will start with 0.1000 fs timestep",
      ":  - Time before compulsory termination: 500.00 fs",
      ":  - Potential cuts off at 5.000 A",
      ":  - Max. No. of collision partners = 100",
      " ",
      ": ==> Ready to run calculations in earnest.",
  };
}

TEST(ParameterSummary, ThirteenLinesForEachSamplingMode) {
  struct Case {
    uint16_t mode;
    const char* samplingLine;
  };
  // Mode 0 expects a line holding one blank, not a missing line, which keeps the count at thirteen
  // and the later indices fixed. The period appears only for modes 2 and 3.
  const Case cases[] = {
      {0, " "},
      {1, ": Sampling at termination"},
      {2, ": Sampling periodically (every 10 timesteps) but not at termination"},
      {3, ": Sampling periodically (every 10 timesteps) and at termination"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.SamplingMode = c.mode;
    EXPECT_FALSE(ShowParameterSummary(f.state));
    EXPECT_EQ(f.host.Logs(), Summary(c.samplingLine)) << c.mode;
  }
}

TEST(ParameterSummary, ShowsOtherAnglesAndParametersInTheirUnits) {
  Fixture f;
  f.state.IncidenceTheta = 45 * 2 * 3.141592654 / 360;
  f.state.IncidencePhi = -30 * 2 * 3.141592654 / 360;
  f.state.AtomCount = 8190;
  f.state.InitialTimeStep = 2.5e-15;
  f.state.TerminationTime = 1234.5 * 1e-15;
  f.state.Model.CutoffRadius = 7.25 * 1e-10;
  f.state.MaxPartners = 500;
  f.state.ProjectileEnergy = 0.1;
  f.state.ProjectileName = "Xe";
  f.state.ProjectileZ = 54;
  f.state.ProjectileMass = 131.29;
  ShowParameterSummary(f.state);
  const std::vector<std::string> logs = f.host.Logs();
  // Ends the test on a wrong count, so that the indexing below cannot run past the vector.
  ASSERT_EQ(logs.size(), 13u);
  // The mass is expected with seven digits, and 131.29 comes out as 131.2899, not 131.2900; the
  // default 39.948 gives 39.94800.
  EXPECT_EQ(logs[3], ": Projectile: 0.100 keV Xe+ (Z=54, mass=131.2899)");
  EXPECT_EQ(logs[4], ": Incident angles (deg.): theta = 45.00; phi = -30.00");
  EXPECT_EQ(logs[5], ": Number of atoms in target: 8190");
  EXPECT_EQ(logs[7], ":  - Calculations will start with 2.5000 fs timestep");
  EXPECT_EQ(logs[8], ":  - Time before compulsory termination: 1234.50 fs");
  EXPECT_EQ(logs[9], ":  - Potential cuts off at 7.250 A");
  EXPECT_EQ(logs[10], ":  - Max. No. of collision partners = 500");
}

TEST(ParameterSummary, TheExactPredictorHasOneLineOnlyWhenChosen) {
  Fixture f;
  f.state.Model.ExactPredictor = true;
  ShowParameterSummary(f.state);
  std::vector<std::string> expected =
      Summary(": Sampling periodically (every 10 timesteps) and at termination");
  // Index 10 lies just after the cut-off line, so the partner limit moves to index 11.
  expected.insert(expected.begin() + 10,
                  ":  - Exact predictor: every pair re-evaluated at the predicted positions");
  EXPECT_EQ(f.host.Logs(), expected);
}

// Each boundary option chosen adds its line after the exact predictor's, in the order of
// the keywords' table; an option left off adds nothing.
TEST(ParameterSummary, EachBoundaryOptionChosenHasOneLine) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*choose)(BoundaryOptions&);
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"periodic sides from the target",
       [](BoundaryOptions& b) { b.PeriodicSides = b.PeriodFromTarget = true; },
       {":  - Periodic sides: lateral period from the target's surface cell"}},
      {"periodic sides given",
       [](BoundaryOptions& b) {
         b.PeriodicSides = true;
         b.PeriodX = 36.15e-10;
         b.PeriodY = 28.92e-10;
       },
       {":  - Periodic sides: lateral period 36.150 x 28.920 A"}},
      {"a damped border",
       [](BoundaryOptions& b) {
         b.DampedBorder = true;
         b.BorderWidth = 5e-10;
         b.BorderTemperature = 300;
       },
       {":  - Damped border: 5.000 A wide at 300.00 K"}},
      {"every option, the border with fixed layers",
       [](BoundaryOptions& b) {
         // BorderTemperature is not set in this case, hence the 0.00 K expected below. The two
         // fixed layers add the ending that the previous case, which sets none, does not have.
         b.PeriodicSides = b.PeriodFromTarget = true;
         b.DampedBorder = true;
         b.BorderWidth = 7.5e-10;
         b.FixedLayers = 2;
         b.ThermalStart = true;
         b.ThermalTemperature = 300;
         b.RebuildOnDisplacement = true;
       },
       {":  - Periodic sides: lateral period from the target's surface cell",
        ":  - Damped border: 7.500 A wide at 0.00 K, lowest 2 layer(s) fixed",
        ":  - Thermal start: every impact on a crystal equilibrated at 300.00 K",
        ":  - Rebuild on displacement: partner rows rebuilt once an atom moves half the skin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.state.Model.ExactPredictor = true;
    c.choose(f.state.Boundaries);
    ShowParameterSummary(f.state);
    std::vector<std::string> expected =
        Summary(": Sampling periodically (every 10 timesteps) and at termination");
    expected.insert(expected.begin() + 10,
                    ":  - Exact predictor: every pair re-evaluated at the predicted positions");
    // The boundary lines go in after the exact predictor's at index 10 and before the partner
    // limit.
    expected.insert(expected.begin() + 11, c.lines.begin(), c.lines.end());
    EXPECT_EQ(f.host.Logs(), expected);
  }
}

TEST(ParameterSummary, LongProjectileNameIsCutAtHundredBytes) {
  Fixture f;
  f.state.ProjectileName = std::string(90, 'N');
  ShowParameterSummary(f.state);
  // The text before the name takes 24 bytes, so 76 of the 90 letters fit into 100 bytes and the
  // ending with Z and mass is lost.
  const std::string full =
      ": Projectile: 5.000 keV " + std::string(90, 'N') + "+ (Z=18, mass=39.94800)";
  EXPECT_EQ(f.host.Logs()[3], full.substr(0, 100));
  EXPECT_EQ(f.host.Logs()[3].size(), 100u);
  EXPECT_EQ(f.host.Logs()[4], ": Incident angles (deg.): theta = 90.00; phi = 0.00");
}

TEST(ParameterSummary, AsksAfterTheLinesUnlessInBatchMode) {
  struct Case {
    bool batch;
    std::deque<bool> answers;
    bool stop;
    int questions;
  };
  // The answer true means go on, so the function returns false; the answer false makes it return
  // true, for stop. In batch mode a false answer is waiting but must not be asked for, and the run
  // goes on.
  const Case cases[] = {
      {false, {true}, false, 1},
      {false, {false}, true, 1},
      {true, {false}, false, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.state.BatchMode = c.batch;
    f.host.answers = c.answers;
    EXPECT_EQ(ShowParameterSummary(f.state), c.stop);
    EXPECT_EQ(f.host.Count(HostEvent::Kind::Question), c.questions);
    EXPECT_EQ(f.host.Count(HostEvent::Kind::Log), 13);
    if (c.questions == 1) {
      // The question has to be the last event, so that the user sees the whole summary before
      // answering.
      EXPECT_EQ(f.host.events.back().kind, HostEvent::Kind::Question);
      EXPECT_EQ(f.host.events.back().text, "Proceed with simulation(s) now?");
    }
  }
}

}  // namespace
}  // namespace zanth
