// Every pair form through the one evaluation that the force step and the analysis use
// (EvaluatePairForm), and the one chooser at and around each join.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PotentialFixture.h"
#include "potentials/PairForms.h"

namespace zanth {
namespace {

using testing::Angstrom;
using testing::PotentialFixture;

constexpr PairClass PT = PairClass::ProjectileTarget;
constexpr PairClass TT = PairClass::TargetTarget;

const char* NameOf(PairForm form) {
  switch (form) {
    case PairForm::ScreenedCoulomb:
      return "screened Coulomb";
    case PairForm::Splice:
      return "splice";
    case PairForm::Morse:
      return "Morse";
    case PairForm::BeyondCutoff:
      return "beyond the cut-off";
  }
  return "?";
}

// Argon on copper (splice 1.2-1.8 Å) with the Morse option, cut-off and screening kind
// given, and the energies the analysis gives pairs beyond the cut-off.
struct CopperForms {
  PotentialFixture fixture{1};
  PairFormParameters forms{fixture.state.Model};

  explicit CopperForms(int32_t morseOption = 0, double cutoff = 5 * Angstrom, int32_t kind = 0) {
    EXPECT_TRUE(fixture.SetUpCopper(morseOption, cutoff, kind));
    const PotentialModel& m = fixture.state.Model;
    forms.Beyond01.Energy = CutoffEnergy(m, PT, 18, 29);
    forms.Beyond11.Energy = CutoffEnergy(m, TT, 29, 29);
  }
  const PotentialModel& Model() const { return fixture.state.Model; }
  PairTerms Evaluate(PairForm form, PairClass pair, double r) const {
    return EvaluatePairForm<Terms::Both>(form, forms, pair, pair == PT ? 18 : 29, 29, r);
  }
};

// F/r against −(dV/dr)/r from central differences of V, over each form's range, for
// every screening kind. The Morse form's F/r comes from its table, which CheckMorseTable
// holds to 1e-4 of the formula; its tolerance is that share of the largest |F/r| of
// the range, since F/r passes through 0 at r0.
TEST(EvaluatePairForm, ForceOverRIsMinusTheSlopeOfTheEnergyOverR) {
  struct Row {
    PairForm form;
    PairClass pair;
    double from, to;   // Å
    double tolerance;  // share of the range's largest |F/r|
  };
  const Row rows[] = {
      {PairForm::ScreenedCoulomb, PT, 0.05, 5, 1e-6},
      {PairForm::ScreenedCoulomb, TT, 0.05, 1.2, 1e-6},
      {PairForm::Splice, TT, 1.2, 1.8, 1e-6},
      {PairForm::Morse, TT, 1.8, 5, 1e-4},
      {PairForm::BeyondCutoff, PT, 5, 8, 0},
      {PairForm::BeyondCutoff, TT, 5, 8, 0},
  };
  for (int32_t kind : {0, 1, 2}) {
    const CopperForms copper(0, 5 * Angstrom, kind);
    for (const Row& row : rows) {
      const std::string what = std::string(NameOf(row.form)) + (row.pair == PT ? " PT" : " TT") +
                               " kind " + std::to_string(kind);
      const double from = row.from * Angstrom, to = row.to * Angstrom;
      double largest = 0;
      for (double r = from; r <= to; r *= 1.01) {
        largest = std::fmax(largest, std::fabs(copper.Evaluate(row.form, row.pair, r).ForceOverR));
      }
      for (double r = from; r <= to; r *= 1.01) {
        const double h = r * 1e-6;
        const double slope = (copper.Evaluate(row.form, row.pair, r + h).Energy -
                              copper.Evaluate(row.form, row.pair, r - h).Energy) /
                             (2 * h);
        const PairTerms terms = copper.Evaluate(row.form, row.pair, r);
        EXPECT_TRUE(std::isfinite(terms.Energy) && std::isfinite(terms.ForceOverR)) << what;
        EXPECT_NEAR(terms.ForceOverR, -slope / r, row.tolerance * largest) << what << " at " << r;
      }
      if (row.form == PairForm::BeyondCutoff)
        EXPECT_EQ(largest, 0) << what;
      else
        EXPECT_GT(largest, 0) << what;
    }
  }
}

// Both forms of a join give the same energy there, and (at the splice ends) the same
// F/r. At the cut-off the energy goes on at V(rc) and the force drops to 0.
TEST(EvaluatePairForm, EnergyAndForceAreContinuousAtTheJoins) {
  struct Row {
    const char* join;
    int32_t morseOption;
    double cutoff;  // Å
    PairClass pair;
    double at;  // Å
    PairForm inner, outer;
    double energyTolerance, forceTolerance;  // relative; a negative one: not continuous
  };
  const Row rows[] = {
      {"SplineInner", 0, 5, TT, 1.2, PairForm::ScreenedCoulomb, PairForm::Splice, 1e-10, 1e-9},
      // The Morse F/r comes from the table.
      {"SplineOuter", 0, 5, TT, 1.8, PairForm::Splice, PairForm::Morse, 1e-10, 1e-4},
      {"cut-off, target pairs", 0, 5, TT, 5, PairForm::Morse, PairForm::BeyondCutoff, 0, -1},
      {"cut-off, projectile pairs", 0, 5, PT, 5, PairForm::ScreenedCoulomb, PairForm::BeyondCutoff,
       0, -1},
      {"cut-off inside the splice", 0, 1.5, TT, 1.5, PairForm::Splice, PairForm::BeyondCutoff, 0,
       -1},
      {"cut-off below the splice", 0, 1.1, TT, 1.1, PairForm::ScreenedCoulomb,
       PairForm::BeyondCutoff, 0, -1},
      {"cut-off, Morse off", 1, 4, TT, 4, PairForm::ScreenedCoulomb, PairForm::BeyondCutoff, 0, -1},
  };
  for (const Row& row : rows) {
    const CopperForms copper(row.morseOption, row.cutoff * Angstrom);
    const double r = row.at * Angstrom;
    const PairTerms inner = copper.Evaluate(row.inner, row.pair, r);
    const PairTerms outer = copper.Evaluate(row.outer, row.pair, r);
    EXPECT_NEAR(outer.Energy, inner.Energy, row.energyTolerance * std::fabs(inner.Energy))
        << row.join;
    if (row.forceTolerance >= 0) {
      EXPECT_NEAR(outer.ForceOverR, inner.ForceOverR,
                  row.forceTolerance * std::fabs(inner.ForceOverR))
          << row.join;
    } else {
      EXPECT_NE(inner.ForceOverR, 0) << row.join;
      EXPECT_EQ(outer.ForceOverR, 0) << row.join;
    }
  }
}

// The form chosen one ulp below, exactly at and one ulp above each join, for the force
// step (splice closed, a pair at the cut-off inside) and the analysis (splice open, a
// pair at the cut-off beyond it).
TEST(ChoosePairForm, TakesEachSideOfEveryJoinByItsUse) {
  using F = PairForm;
  constexpr PairUse Force = PairUse::ForceStep, Energy = PairUse::Analysis;
  constexpr double PotentialModel::*Cutoff = &PotentialModel::CutoffRadius;
  constexpr double PotentialModel::*Inner = &PotentialModel::SplineInner;
  constexpr double PotentialModel::*Outer = &PotentialModel::SplineOuter;
  struct Row {
    const char* model;
    int32_t morseOption;
    double cutoff;  // Å
    double PotentialModel::*join;
    PairUse use;
    PairClass pair;
    F below, exactly, above;
  };
  const Row rows[] = {
      {"", 0, 5, Cutoff, Force, PT, F::ScreenedCoulomb, F::ScreenedCoulomb, F::BeyondCutoff},
      {"", 0, 5, Inner, Force, TT, F::ScreenedCoulomb, F::Splice, F::Splice},
      {"", 0, 5, Outer, Force, TT, F::Splice, F::Splice, F::Morse},
      {"", 0, 5, Cutoff, Force, TT, F::Morse, F::Morse, F::BeyondCutoff},
      {"", 0, 5, Cutoff, Energy, PT, F::ScreenedCoulomb, F::BeyondCutoff, F::BeyondCutoff},
      {"", 0, 5, Inner, Energy, TT, F::ScreenedCoulomb, F::ScreenedCoulomb, F::Splice},
      {"", 0, 5, Outer, Energy, TT, F::Splice, F::Morse, F::Morse},
      {"", 0, 5, Cutoff, Energy, TT, F::Morse, F::BeyondCutoff, F::BeyondCutoff},
      // The force step cuts target pairs off only beyond SplineOuter.
      {"cut-off inside the splice", 0, 1.5, Cutoff, Force, TT, F::Splice, F::Splice, F::Splice},
      {"cut-off inside the splice", 0, 1.5, Outer, Force, TT, F::Splice, F::Splice,
       F::BeyondCutoff},
      {"cut-off inside the splice", 0, 1.5, Cutoff, Energy, TT, F::Splice, F::BeyondCutoff,
       F::BeyondCutoff},
      // Morse off: splice range 8-12 Å, beyond the 4 Å cut-off.
      {"Morse off", 1, 4, Cutoff, Force, TT, F::ScreenedCoulomb, F::ScreenedCoulomb,
       F::ScreenedCoulomb},
      {"Morse off", 1, 4, Inner, Force, TT, F::ScreenedCoulomb, F::Splice, F::Splice},
      {"Morse off", 1, 4, Outer, Force, TT, F::Splice, F::Splice, F::BeyondCutoff},
      {"Morse off", 1, 4, Cutoff, Energy, TT, F::ScreenedCoulomb, F::BeyondCutoff, F::BeyondCutoff},
  };
  for (const Row& row : rows) {
    const CopperForms copper(row.morseOption, row.cutoff * Angstrom);
    const PotentialModel& m = copper.Model();
    const auto choose = [&](double r) {
      return row.use == Force ? ChoosePairForm<PairUse::ForceStep>(m, row.pair, r)
                              : ChoosePairForm<PairUse::Analysis>(m, row.pair, r);
    };
    const double join = m.*row.join;
    const std::string what = std::string(row.model) + " at " + std::to_string(join / Angstrom) +
                             " A" + (row.use == Force ? ", force step" : ", analysis") +
                             (row.pair == PT ? ", PT" : ", TT");
    EXPECT_STREQ(NameOf(choose(std::nextafter(join, 0.0))), NameOf(row.below)) << what;
    EXPECT_STREQ(NameOf(choose(join)), NameOf(row.exactly)) << what;
    EXPECT_STREQ(NameOf(choose(std::nextafter(join, INFINITY))), NameOf(row.above)) << what;
  }
}

// With the Morse option off the analysis keeps every target pair inside the cut-off
// screened, even where a cut-off of 0 puts the splice range (2rc to 3rc) at 0 too.
TEST(CutoffEnergy, MorseOffIsScreenedWhateverTheSpliceRange) {
  const CopperForms copper(1, 0);
  const PotentialModel& m = copper.Model();
  ASSERT_EQ(m.SplineOuter, 0);
  EXPECT_EQ(CutoffEnergy(m, TT, 29, 29), ScreenedEnergy(0, 29, 29, m.ScreenKind11, m.a11));
}

}  // namespace
}  // namespace zanth
