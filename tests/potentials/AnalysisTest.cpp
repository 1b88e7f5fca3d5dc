#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PotentialFixture.h"
#include "potentials/Analysis.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

// Argon above nine copper atoms (Morse on, cut-off 5 Å) whose pairs take every form:
// Morse (1-2, 4-8 just beyond 1.8 Å), splice (1-4 at 1.5 Å), screened Coulomb (1-8 at
// 1 Å), beyond the cut-off (most of the rest). Atoms 3 and 9 leave the surface; 6 sits
// exactly 1 Å high and 7 moves only sideways, so neither counts; 5 moves up from below.
struct AnalysisFixture : PotentialFixture {
  AnalysisFixture() : PotentialFixture(9) {
    EXPECT_TRUE(SetUpCopper(0, 5 * Angstrom));
    const double atoms[10][6] = {{0.5, -0.25, 3.0, 1000, -2000, -30000},  // Å, m/s
                                 {0, 0, 0, 100, 0, -50},
                                 {2.5, 0, 0, 0, 300, 0},
                                 {1.0, 1.5, 2.0, 500, 0, 2000},
                                 {0, 0, -1.5, 0, 0, 0},
                                 {9, 0, -3, 0, 0, 40},
                                 {6, 6, 1.0, 0, 0, 500},
                                 {-6, 6, 3, 800, 0, 0},
                                 {-1.0, 0, 0, 0, -100, 0},
                                 {-6, -6, 4, 0, 0, 1500}};
    for (int32_t i = 0; i <= 9; ++i) {
      const double* a = atoms[i];
      Place(i, a[0] * Angstrom, a[1] * Angstrom, a[2] * Angstrom, a[3], a[4], a[5]);
    }
    host.events.clear();
  }
};

const std::vector<std::string> ReportLines = {
    ": Total System Energy: 347.0442 eV",
    ": Potential: 157.2265 eV; Kinetic : 189.8176 eV",
    ": Px:0.214062 Py:-0.11156 Pz:-1.56902 (*1.0E+21 kg m/s)",
    ": Lx:0.578960 Ly:1.936888 Lz:-0.54569 (*1.0E+31 Js)",
    ": Projectile (x,y,z) coordinates (A): 0.500000 -0.25000 3.000000",
};

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(AnalyseConfiguration, InitialPassLogsTheFiveReportLines) {
  AnalysisFixture f;
  const ConfigurationAnalysis a = AnalyseConfiguration(f.state);
  EXPECT_EQ(f.host.Logs(), ReportLines);
  EXPECT_TRUE(f.program.FinalPass);
  EXPECT_FALSE(a.WasFinalPass);
  EXPECT_FALSE(a.HasSputterStatistics);
  EXPECT_NEAR(a.TotalEnergy, 347.04421644, 1e-6);
  EXPECT_NEAR(a.PotentialEnergy, 157.22653421, 1e-6);
  EXPECT_EQ(a.KineticEnergy, a.TotalEnergy - a.PotentialEnergy);
  EXPECT_NEAR(a.Pz * 1e21, -1.56902, 1e-5);
}

TEST(AnalyseConfiguration, FinalPassAddsTheSputteringLines) {
  AnalysisFixture f;
  f.program.FinalPass = true;
  const ConfigurationAnalysis a = AnalyseConfiguration(f.state);
  EXPECT_EQ(f.host.Logs(), Joined({":' Now getting final configuration...",
                                   ":' No. of sputtered atoms: 2   Sputtered fraction: 0.22",
                                   ":' Mean sputtered atom energy: 1.029059 eV"},
                                  ReportLines));
  EXPECT_FALSE(f.program.FinalPass);
  EXPECT_TRUE(a.WasFinalPass);
  EXPECT_TRUE(a.HasSputterStatistics);
  EXPECT_EQ(a.SputteredCount, 2);
  EXPECT_DOUBLE_EQ(a.SputteredFraction, 2.0 / 9);
  // Only the motion normal to the surface: atom 3's 500 m/s along x does not count.
  const double normal = 0.5 * testing::CopperMass * (2000.0 * 2000 + 1500.0 * 1500);
  EXPECT_DOUBLE_EQ(a.MeanSputteredEnergy, normal * constants::EVPerJoule / 2);
  EXPECT_NEAR(a.TotalEnergy, 347.04421644, 1e-6);
}

TEST(AnalyseConfiguration, WithoutSputteredAtomsTheCountLineStays) {
  AnalysisFixture f;
  f.state.VelZ[3] = -2000;
  f.state.VelZ[9] = 0;
  f.program.FinalPass = true;
  const ConfigurationAnalysis a = AnalyseConfiguration(f.state);
  const std::vector<std::string> logs = f.host.Logs();
  ASSERT_EQ(logs.size(), 7u);
  EXPECT_EQ(logs[1], ":' No. of sputtered atoms: 0   Sputtered fraction: 0.00");
  EXPECT_EQ(logs[2].rfind(": Total System Energy: ", 0), 0u) << "no mean-energy line";
  EXPECT_EQ(a.SputteredCount, 0);
  EXPECT_EQ(a.MeanSputteredEnergy, 0);
}

TEST(AnalyseConfiguration, VerboseOffLogsNothingButAlternates) {
  AnalysisFixture f;
  f.program.VerboseMode = false;
  for (const bool expectedBefore : {false, true, false}) {
    const ConfigurationAnalysis a = AnalyseConfiguration(f.state);
    EXPECT_EQ(a.WasFinalPass, expectedBefore);
    EXPECT_EQ(f.program.FinalPass, !expectedBefore);
    EXPECT_FALSE(a.HasSputterStatistics);
    EXPECT_NEAR(a.TotalEnergy, 347.04421644, 1e-6);
  }
  EXPECT_TRUE(f.host.events.empty());
}

// Two atoms at one point have no finite pair energy: the analysis reports an infinite
// total rather than failing.
TEST(AnalyseConfiguration, CoincidentAtomsGiveAnInfiniteEnergy) {
  for (const int32_t twin : {0, 2}) {
    PotentialFixture f(2);
    ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    f.Place(0, 0, 0, 3 * Angstrom);
    f.Place(1, 0, 0, 0);
    f.Place(2, 2.5 * Angstrom, 0, 0);
    f.Place(twin, 0, 0, 0);
    f.host.events.clear();
    const ConfigurationAnalysis a = AnalyseConfiguration(f.state);
    EXPECT_EQ(a.TotalEnergy, INFINITY) << twin;
    ASSERT_EQ(f.host.Logs().size(), 5u);
    EXPECT_EQ(f.host.Logs()[0], ": Total System Energy: INF eV");
  }
}

// The potential energy of one or two target atoms and the projectile, for each form
// the target cut-off energy can take. Every target pair is shifted by that energy;
// projectile pairs are not. The splice is replaced by a constant that joins neither
// neighbour, so that each boundary shows which form it took.
TEST(AnalyseConfiguration, ShiftsTargetPairsByTheirCutoffEnergy) {
  enum class Form { Morse, Spline, Screened };
  struct Case {
    const char* name;
    int32_t morseOption;
    double cutoff;         // Å
    double projectileGap;  // Å from atom 1, along z
    double targetGap;      // Å between atoms 1 and 2, along x; 0: one target atom
    Form pairForm;         // of the target pair when inside the cut-off
    Form cutoffForm;       // of the target energy at the cut-off
  };
  using F = Form;
  const Case cases[] = {
      {"far apart", 0, 5, 7, 6, F::Morse, F::Morse},
      {"target pair at the cut-off", 0, 5, 7, 5, F::Morse, F::Morse},
      {"projectile at the cut-off", 0, 5, 5, 7, F::Morse, F::Morse},
      {"Morse pair", 0, 5, 7, 2.5, F::Morse, F::Morse},
      {"pair at SplineOuter", 0, 5, 7, 1.8, F::Morse, F::Morse},
      {"splice pair", 0, 5, 7, 1.5, F::Spline, F::Morse},
      {"pair at SplineInner", 0, 5, 7, 1.2, F::Screened, F::Morse},
      {"Morse off", 1, 5, 7, 1.5, F::Screened, F::Screened},
      {"cut-off at SplineOuter", 0, 1.8, 4, 1.5, F::Spline, F::Morse},
      {"cut-off inside the splice", 0, 1.5, 4, 1.3, F::Spline, F::Spline},
      {"cut-off at SplineInner", 0, 1.2, 4, 1.0, F::Screened, F::Screened},
      {"one target atom", 0, 5, 2, 0, F::Morse, F::Morse},
  };
  for (const Case& c : cases) {
    const int32_t n = c.targetGap > 0 ? 2 : 1;
    PotentialFixture f(n);
    f.program.VerboseMode = false;
    ASSERT_TRUE(f.SetUpCopper(c.morseOption, c.cutoff * Angstrom)) << c.name;
    PotentialModel& m = f.state.Model;
    if (c.morseOption == 0) m.SplineCoef = {1e-18, 0, 0, 0};
    const double rc = c.cutoff * Angstrom;
    f.Place(1, 0, 0, 0);
    if (n == 2) f.Place(2, c.targetGap * Angstrom, 0, 0);
    f.Place(0, 0, 0, c.projectileGap * Angstrom);
    const auto target = [&](Form form, double r) {
      switch (form) {
        case Form::Morse:
          return MorseEnergy(r, m.MorseDepth, m.MorseAlpha, m.MorseR0);
        case Form::Spline:
          return SplineEnergy(m.SplineCoef, r);
        case Form::Screened:
          break;
      }
      return ScreenedEnergy(r, 29, 29, m.ScreenKind11, m.a11);
    };
    const auto projectile = [&](double r) {
      return ScreenedEnergy(std::min(r, rc), 18, 29, m.ScreenKind01, m.a01);
    };
    double expected = projectile(c.projectileGap * Angstrom);
    if (n == 2) {
      const double r = c.targetGap * Angstrom;
      expected += projectile(std::hypot(r, c.projectileGap * Angstrom));
      if (r < rc) expected += target(c.pairForm, r) - target(c.cutoffForm, rc);
    }
    const double potential = AnalyseConfiguration(f.state).PotentialEnergy / constants::EVPerJoule;
    EXPECT_NEAR(potential, expected, 1e-12 * std::fabs(expected) + 1e-30) << c.name;
  }
}

}  // namespace
}  // namespace zanth
