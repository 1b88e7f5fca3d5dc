/*
 * Exercises the Morse set-up from whole runs down to its parts: the cubic fitted between the
 * screened Coulomb and Morse forms, the F/r table, the lookup in it and its check against the
 * exact formula. A fixture supplies the state, and SetUpMorse leaves its results in the state's
 * Model. Tests then either read those fields or change some of them and call one stage again.
 * Failures are judged by the return value together with the logs and boxes the host recorded, so
 * events from the first set-up are cleared wherever they would blur the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PotentialFixture.h"
#include "potentials/MorseSetUp.h"
#include "potentials/MorseTable.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::HostEvent;
using testing::PotentialFixture;

// Box texts are compared whole, so the \r separators and the \x8F bytes must match as well as the
// words.
const std::string LimitsBox =
    "Allowed Morse potential limits are: \r1 \x8F < R < 8 \x8F.\rChange potential cut-off in .RUN file.";
const std::string PrecisionBox = "Morse precision error detected in look-up tables";

TEST(SetUpMorse, LogsForceAtCutoffAndMinimumForceInVerboseMode) {
  for (const bool verbose : {true, false}) {
    PotentialFixture f(1);
    f.program.VerboseMode = verbose;
    ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
    // The figures follow from the copper parameters: at 5 Å, e = exp(-1.36 * (5 - 2.87)) is about
    // 0.0552, and 2 * 0.34 * 1.36 * e * (e - 1) is about -0.0482 eV/Å, logged without its sign.
    // The second line is a tenth of it.
    const std::vector<std::string> expected =
        verbose
            ? std::vector<std::string>{":' << Force at cut-off distance: 7.7E-11 N (0.048230 eV/A)",
                                       ":' << 'Minimum force' parameter: 7.7E-12 N (0.004823 eV/A)"}
            : std::vector<std::string>{};
    EXPECT_EQ(f.host.Logs(), expected);
    EXPECT_TRUE(f.host.events.size() == expected.size()) << "no box";
    const PotentialModel& m = f.state.Model;
    EXPECT_DOUBLE_EQ(m.MorseForceFactor, 2 * 0.34 * constants::JoulesPerEV * 1.36e10);
    // The force at the cut-off is attractive there; its magnitude is reported.
    EXPECT_LT(MorseForceOverR(m.CutoffRadius, m.MorseForceFactor, m.MorseAlpha, m.MorseR0), 0);
    // MorseForceOverR gives F/r, so the factor CutoffRadius turns it back into a force, and the
    // minus sign makes the attractive force positive.
    EXPECT_DOUBLE_EQ(
        m.MinimumForce,
        0.1 * -MorseForceOverR(m.CutoffRadius, m.MorseForceFactor, m.MorseAlpha, m.MorseR0) *
            m.CutoffRadius);
    // Grid indices 988 to 8000 inclusive: 8000 - 988 + 1 = 7013 entries.
    EXPECT_EQ(m.MorseTable.size(), 7013u);
  }
}

TEST(SetUpMorse, MorseOffSetsNeutralValuesAndLeavesTheTable) {
  PotentialFixture f(1);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  const std::vector<float> filled = f.state.Model.MorseTable;
  f.host.events.clear();
  PotentialModel& m = f.state.Model;
  m.MorseOption = 1;
  m.CutoffRadius = 4 * Angstrom;
  // With RunCount 2 a table must already be there, even with Morse off; the case {2, 1} of the
  // next test fails for want of one.
  f.state.RunCount = 2;
  ASSERT_TRUE(SetUpMorse(f.state));
  // With Morse off the splice range is derived from the cut-off, 2 * 4 = 8 Å and 3 * 4 = 12 Å, and
  // so lies wholly beyond it.
  EXPECT_EQ(m.SplineInner, 8 * Angstrom);
  EXPECT_EQ(m.SplineOuter, 12 * Angstrom);
  EXPECT_EQ(m.MorseForceFactor, 0);
  EXPECT_EQ(m.MinimumForce, 0);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(m.SplineCoef, (SpliceCoefficients{0, 0, 0, 0}));
  EXPECT_EQ(m.MorseTable, filled);
  EXPECT_TRUE(f.host.events.empty());
}

TEST(SetUpMorse, FailsWithoutTableOrWithAnUnknownOption) {
  struct Case {
    uint16_t runCount;
    int32_t option;
    std::vector<std::string> logs;
  };
  // The two failures differ in what the user sees: a missing table returns false silently, while
  // an option other than 0 or 1 also logs a line.
  for (const Case& c : {Case{2, 0, {}}, Case{2, 1, {}}, Case{1, 2, {": Error in Morse option."}},
                        Case{1, -1, {": Error in Morse option."}}}) {
    PotentialFixture f(1);
    f.state.RunCount = c.runCount;
    f.state.Model.MorseOption = c.option;
    f.state.Model.CutoffRadius = 5 * Angstrom;
    EXPECT_FALSE(SetUpMorse(f.state)) << c.runCount << " " << c.option;
    EXPECT_EQ(f.host.Logs(), c.logs);
    EXPECT_EQ(f.host.events.size(), c.logs.size());
  }
}

// The fitted cubic meets the screened-Coulomb energy and slope at r1 and the Morse
// energy and slope at r2, for each screening kind (kind 2 against Molière's function,
// the one the force step uses for it).
TEST(FitSplice, JoinsScreenedCoulombAndMorseSmoothly) {
  for (int32_t kind : {0, 1, 2}) {
    for (const auto& [r1, r2] :
         {std::pair{1.2 * Angstrom, 1.8 * Angstrom}, std::pair{0.8 * Angstrom, 2.2 * Angstrom}}) {
      PotentialFixture f(1);
      ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom, kind));
      PotentialModel& m = f.state.Model;
      m.SplineInner = r1;
      m.SplineOuter = r2;
      // Four conditions, a value and a slope at each end, fix the four coefficients. The ends are
      // passed as arguments, so this refit replaces the coefficients that SetUpCopper left.
      ASSERT_TRUE(
          FitSplice(29, kind, m.a11, r1, r2, m.MorseDepth, m.MorseAlpha, m.MorseR0, m.SplineCoef));
      const PairTerms screened =
          EvaluateScreenedCoulomb(ScreenedCoulombOf(m, PairClass::TargetTarget, 29, 29), r1);
      const double v1 = screened.Energy;
      // F/r is -(dV/dr)/r, so equal F/r at the same r means equal slope.
      const double g1 = screened.ForceOverR;
      const double v2 = MorseEnergy(r2, m.MorseDepth, m.MorseAlpha, m.MorseR0);
      const double g2 = MorseForceOverR(r2, m.MorseForceFactor, m.MorseAlpha, m.MorseR0);
      // The tolerance is taken from both ends together, so it does not shrink towards zero when
      // one end's energy happens to be small.
      const double scale = std::fabs(v1) + std::fabs(v2);
      EXPECT_NEAR(SplineEnergy(m.SplineCoef, r1), v1, 1e-10 * scale) << kind;
      EXPECT_NEAR(SplineEnergy(m.SplineCoef, r2), v2, 1e-10 * scale) << kind;
      const double gScale = std::fabs(g1) + std::fabs(g2);
      EXPECT_NEAR(SplineForceOverR(m.SplineCoef, r1), g1, 1e-9 * gScale) << kind;
      EXPECT_NEAR(SplineForceOverR(m.SplineCoef, r2), g2, 1e-9 * gScale) << kind;
    }
  }
}

TEST(FitSplice, NeedsAPositiveInnerEndAndTheOuterEndStrictlyBeyond) {
  struct Case {
    double r1, r2;
    bool fits;
  };
  const double r = 1.5 * Angstrom;
  // The outer end may be as little as one representable step beyond the inner one, which nextafter
  // supplies; equal ends are refused.
  for (const Case c :
       {Case{r, r, false}, Case{r, 1.2 * Angstrom, false}, Case{r, std::nextafter(r, 1.0), true},
        Case{r, 1.500001 * Angstrom, true}, Case{0, r, false}, Case{-0.5 * Angstrom, r, false}}) {
    // Recognisable values show that a refused fit writes nothing, not even part of a result.
    SpliceCoefficients coef = {1, 2, 3, 4};
    const bool fits =
        FitSplice(29, 0, 0.09 * Angstrom, c.r1, c.r2, 5e-20, 1.36e10, 2.87 * Angstrom, coef);
    EXPECT_EQ(fits, c.fits) << c.r2;
    if (!fits) {
      EXPECT_EQ(coef, (SpliceCoefficients{1, 2, 3, 4}));
    }
  }
}

TEST(FitSplice, RefusesAJoinThroughAnInfiniteValue) {
  struct Case {
    const char* what;
    double r1, r0;
  };
  // The screened form is infinite at r = 0; a far-off r0 makes the Morse terms overflow.
  for (const Case c :
       {Case{"r1 at 0", 0, 2.87 * Angstrom}, Case{"r0 far off", 1.2 * Angstrom, 1e14}}) {
    // For the far-off r0 the Morse exponent is about 1.36e10 * 1e14 = 1.36e24, while exp overflows
    // a double just above 709.
    SpliceCoefficients coef = {1, 2, 3, 4};
    EXPECT_FALSE(
        FitSplice(29, 0, 0.09 * Angstrom, c.r1, 1.8 * Angstrom, 5e-20, 1.36e10, c.r0, coef))
        << c.what;
    EXPECT_EQ(coef, (SpliceCoefficients{1, 2, 3, 4})) << c.what;
  }
}

TEST(SetUpMorse, FailedFitSaysWhyAndKeepsCoefficients) {
  PotentialFixture f(1);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  PotentialModel& m = f.state.Model;
  const SpliceCoefficients before = m.SplineCoef;
  // Equal ends make FitSplice refuse, which is the failure wanted here.
  m.SplineOuter = m.SplineInner;
  // No real table is 7 throughout, so a refill before or after the failed fit would show.
  std::fill(m.MorseTable.begin(), m.MorseTable.end(), 7.0f);
  f.host.events.clear();
  // Keeps the two force lines out of the log, leaving the error as the one expected entry.
  f.program.VerboseMode = false;
  f.state.RunCount = 2;
  EXPECT_FALSE(SetUpMorse(f.state));
  EXPECT_EQ(f.host.Logs(), std::vector<std::string>{": Error in spline range parameters"});
  EXPECT_EQ(m.SplineCoef, before);
  EXPECT_EQ(m.MorseTable, std::vector<float>(7013, 7.0f)) << "table not refilled";
}

TEST(SetUpMorse, WarnsAboutLimitsOfTheTable) {
  struct Case {
    double cutoff, inner, outer;  // Å
    bool accepted;
  };
  // Both limits are inclusive: a cut-off of 8.0 and an outer end of 1.0 pass, 8.01 and 0.99 do
  // not. The inner end may lie below 1 Å, because the table serves only distances beyond the outer
  // end. Breaking both limits at once still gives a single box.
  for (const Case c :
       {Case{8.0, 0.8, 1.0, true}, Case{8.01, 1.2, 1.8, false}, Case{5.0, 0.5, 0.99, false},
        Case{9.0, 0.5, 0.9, false}, Case{5.0, 1.2, 1.8, true}}) {
    PotentialFixture f(1);
    f.program.VerboseMode = false;
    f.state.Model.SplineInner = c.inner * Angstrom;
    f.state.Model.SplineOuter = c.outer * Angstrom;
    PotentialModel& m = f.state.Model;
    m.ScreenKind11 = 0;
    m.a11 = ScreeningLength(0, 29, 29);
    m.MorseOption = 0;
    m.MorseDepth = 0.34 * constants::JoulesPerEV;
    m.MorseAlpha = 1.36e10;
    m.MorseR0 = 2.87 * Angstrom;
    m.CutoffRadius = c.cutoff * Angstrom;
    f.state.RunCount = 1;
    EXPECT_EQ(SetUpMorse(f.state), c.accepted) << c.cutoff << " " << c.outer;
    EXPECT_EQ(f.host.Boxes(HostEvent::Kind::Warning),
              c.accepted ? std::vector<std::string>{} : std::vector<std::string>{LimitsBox});
    // A refusal over limits must not show up as a precision error too.
    EXPECT_EQ(f.host.Count(HostEvent::Kind::Error), 0);
  }
}

// A splice end beyond the last grid point (8.097 Å) with the cut-off below it passes the
// limits test; its one checked distance is compared with the end interval extended, not
// with memory past the table, and fails.
TEST(SetUpMorse, SpliceEndBeyondTheTableFailsThePrecisionCheck) {
  PotentialFixture f(1);
  f.program.VerboseMode = false;
  // The ends stay positive and in order, so the fit itself succeeds and the failure comes from the
  // table check.
  f.state.Model.SplineInner = 8.5 * Angstrom;
  f.state.Model.SplineOuter = 9 * Angstrom;
  f.state.Model.a11 = ScreeningLength(0, 29, 29);
  f.state.Model.MorseDepth = 0.34 * constants::JoulesPerEV;
  f.state.Model.MorseAlpha = 1.36e10;
  f.state.Model.MorseR0 = 2.87 * Angstrom;
  f.state.Model.CutoffRadius = 5 * Angstrom;
  f.state.RunCount = 1;
  EXPECT_FALSE(SetUpMorse(f.state));
  EXPECT_EQ(f.host.Boxes(HostEvent::Kind::Error), std::vector<std::string>{PrecisionBox});
}

TEST(MorseTable, HoldsMorseForceOverRAtEveryGridPoint) {
  PotentialFixture f(1);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  const PotentialModel& m = f.state.Model;
  // Covers the first and last grid points and their neighbours; 2836 lies at about 2.8704 Å, next
  // to r0, where the force changes sign.
  for (int32_t i : {988, 989, 2000, 2836, 5000, 7999, 8000}) {
    // The factor is the grid spacing in metres, 1 / 9.88e12, so index 988 falls on 1e-10 m and is
    // stored as entry 0.
    const double r = i * 1.012145748987854250990825e-13;
    EXPECT_EQ(m.MorseTable[i - 988],
              static_cast<float>(MorseForceOverR(r, m.MorseForceFactor, m.MorseAlpha, m.MorseR0)))
        << i;
  }
  EXPECT_EQ(m.MorseTable[0],
            static_cast<float>(MorseForceOverR(1e-10, m.MorseForceFactor, m.MorseAlpha, m.MorseR0)))
      << "the grid starts at exactly 1 Å";
}

TEST(MorseTable, LookupInterpolatesBetweenGridPoints) {
  PotentialModel m;
  // An artificial table tests the interpolation apart from the Morse formula. Its values stay
  // between 1 and 3, so tolerances relative to t0 never vanish.
  m.MorseTable.resize(7013);
  for (std::size_t k = 0; k < m.MorseTable.size(); ++k)
    m.MorseTable[k] = static_cast<float>(std::sin(0.01 * k) + 2);
  const double spacing = 1.012145748987854250990825e-13;
  // 7999 starts the last cell, whose upper neighbour is entry 7999 - 987 = 7012, the end of the
  // table.
  for (int32_t i : {988, 1500, 4000, 7999}) {
    const double t0 = m.MorseTable[i - 988], t1 = m.MorseTable[i - 987];
    EXPECT_NEAR(MorseTableLookup(m, i * spacing), t0, 1e-12 * t0) << i;
    EXPECT_NEAR(MorseTableLookup(m, (i + 0.5) * spacing), (t0 + t1) / 2, 1e-9 * t0) << i;
    // The midpoint would look the same with the two weights swapped; the quarter point tells them
    // apart.
    EXPECT_NEAR(MorseTableLookup(m, (i + 0.25) * spacing), t0 + 0.25 * (t1 - t0), 1e-9 * t0) << i;
  }
  // The last grid point has no entry above it, so its value has to come from the cell that ends
  // there.
  EXPECT_NEAR(MorseTableLookup(m, 8000 * spacing), m.MorseTable[7012], 1e-12);
  // Off the grid the end intervals are extended instead of reading past the table.
  const double below = MorseTableLookup(m, 0.5 * Angstrom);
  const double above = MorseTableLookup(m, 9 * Angstrom);
  EXPECT_TRUE(std::isfinite(below) && std::isfinite(above));
  // NaN has no cell, and it must come out as NaN rather than as a plausible force.
  EXPECT_TRUE(std::isnan(MorseTableLookup(m, std::nan(""))));
}

TEST(CheckMorseTable, RejectsATableOffTheExactForce) {
  PotentialFixture f(1);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  PotentialModel& m = f.state.Model;
  f.host.events.clear();
  EXPECT_TRUE(CheckMorseTable(m, f.host));
  // An entry inside the checked range 1.8-5 Å, off by 0.1 %.
  const std::size_t k = static_cast<std::size_t>(3.3 * Angstrom * 9.88e12) - 988;
  // 3.3 Å is grid position 3260.4, so k is 3260 - 988 = 2272. The error of 1e-3 is ten times the
  // 1e-4 the check allows.
  m.MorseTable[k] *= 1.001f;
  EXPECT_FALSE(CheckMorseTable(m, f.host));
  // Dividing back may leave a float rounding difference, far below the tolerance.
  m.MorseTable[k] /= 1.001f;
  // An entry beyond the cut-off is never consulted.
  m.MorseTable[static_cast<std::size_t>(6 * Angstrom * 9.88e12) - 988] *= 2;
  EXPECT_TRUE(CheckMorseTable(m, f.host));
  // The host kept the events of all three checks, so a single box shows that both accepted tables
  // passed without a message.
  EXPECT_EQ(f.host.Boxes(HostEvent::Kind::Error), std::vector<std::string>{PrecisionBox});
  EXPECT_EQ(f.host.Count(HostEvent::Kind::Warning), 0);
}

TEST(CheckMorseTable, RejectsEntriesBeyondTheFloatRange) {
  // r0 = 87 Å: near 1.8 Å the Morse F/r is about 1e101 N/m, infinite once in single
  // precision, and the interpolation between two infinite entries is NaN.
  PotentialFixture f(1);
  PotentialModel& m = f.state.Model;
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  m.MorseR0 = 87 * Angstrom;
  // Changing MorseR0 does not touch the table; it has to be refilled to match the model.
  FillMorseTable(m);
  f.host.events.clear();
  // Ordered comparisons with NaN are false, so the check must count a NaN difference as a failure
  // instead of finding nothing too large.
  EXPECT_FALSE(CheckMorseTable(m, f.host));
  EXPECT_EQ(f.host.Boxes(HostEvent::Kind::Error), std::vector<std::string>{PrecisionBox});
  // A zero well depth fills the table with exact zeros, which stay acceptable.
  m.MorseR0 = 2.87 * Angstrom;
  // The force is proportional to this factor, so table and formula are both 0 and even a relative
  // tolerance of 0 is met.
  m.MorseForceFactor = 0;
  FillMorseTable(m);
  EXPECT_TRUE(CheckMorseTable(m, f.host));
}

TEST(CheckMorseTable, ChecksOnlySplineOuterWhenTheCutoffIsBelowIt) {
  PotentialFixture f(1);
  ASSERT_TRUE(f.SetUpCopper(0, 5 * Angstrom));
  PotentialModel& m = f.state.Model;
  m.CutoffRadius = 1.5 * Angstrom;
  // Every entry beyond the first cell above 1.8 Å is wrong, and still unseen.
  const std::size_t first = static_cast<std::size_t>(1.8 * Angstrom * 9.88e12) - 988;
  // 1.8 Å is grid position 1778.4, so first is 1778 - 988 = 790. The lookup there reads entries
  // 790 and 791, and the spoiled ones start at 792.
  for (std::size_t k = first + 2; k < m.MorseTable.size(); ++k) m.MorseTable[k] = -1;
  EXPECT_TRUE(CheckMorseTable(m, f.host));
  // Entry 790 is one of the two being read. The true F/r at 1.8 Å is positive, inside r0, so -1
  // cannot pass.
  m.MorseTable[first] = -1;
  EXPECT_FALSE(CheckMorseTable(m, f.host));
}

}  // namespace
}  // namespace zanth
