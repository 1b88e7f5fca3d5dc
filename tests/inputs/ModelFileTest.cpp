/*
 * Writes copper model files into a temporary folder, has ReadModelFile read them into a prepared
 * simulation state, and compares the fields, log lines and message boxes that result. CopperModel
 * supplies a good file, and a list of line numbers with new contents turns it into the variant
 * under test. The state must hold the atom types, the target mass and the cut-off radius before
 * the read, as the reader works with them. Cases run on fresh fixtures, so that neither logs nor
 * screening lengths pass from one to the next; the edited-file test reads twice into one state on
 * purpose.
 */
#include "inputs/ModelFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ReaderFixture.h"
#include "potentials/EamInteraction.h"
#include "potentials/PairPotentials.h"

namespace zanth {
namespace {

using testing::CopperModel;
using testing::CrLf;
using testing::ReaderFixture;

// Compared as a whole string, so a change of wording in the reader has to be made here too.
const char* const MassWarning = "Masses specified in .TRG & .MDL files differ by > 0.1 amu.";

// Argon on copper at the first impact point, atom 1 as the target reader leaves it.
struct ModelFixture : ReaderFixture {
  // Entry 0 is the argon projectile and entry 1 the copper target atom, so the count of 1 given to
  // Allocate leaves the projectile out. Allocate comes first because the lines after it write into
  // the arrays.
  ModelFixture() {
    Allocate(1);
    state.AtomType[0] = 18;
    state.AtomType[1] = 29;
    state.Mass[1] = 63.546;
    state.Model.CutoffRadius = 5e-10;
    state.RunCount = 1;
  }
  // Every call writes the same m.mdl in the fixture's own folder. Tests that need the path for an
  // expected message call ReadModelFile themselves.
  bool Read(const std::string& bytes) { return ReadModelFile(state, dir.Write("m.mdl", bytes)); }
};

TEST(ReadModelFile, CopperModelFillsTheModelInSIUnits) {
  for (const char* lineEnd : {"\r\n", "\n"}) {
    ModelFixture f;
    ASSERT_TRUE(f.Read(CopperModel({}, 18, lineEnd))) << lineEnd[0];
    const PotentialModel& m = f.state.Model;
    EXPECT_EQ(m.ScreenKind01, 0);
    EXPECT_EQ(m.ScreenKind11, 0);
    EXPECT_EQ(m.MorseOption, 0);
    // The comparisons are exact, so the expected values are written as the products the reader has
    // to form: 0.34 eV times 1.602192e-19 is about 5.447e-20 J. Another order of operations in the
    // reader, such as dividing by 1e-10 instead of multiplying by 1e10, can change the last bit
    // and fail here.
    EXPECT_EQ(m.MorseDepth, 0.34 * 1.602192e-19);
    EXPECT_EQ(m.MorseAlpha, 1.36 * 1e10);
    EXPECT_EQ(m.MorseR0, 2.87 * 1e-10);
    EXPECT_EQ(m.SplineInner, 1.2 * 1e-10);
    EXPECT_EQ(m.SplineOuter, 1.8 * 1e-10);
    EXPECT_EQ(f.state.StaticLattice, 0);
    EXPECT_EQ(f.state.SurfaceBindingEnergy, 3.5 * 1.602192e-19);
    EXPECT_EQ(f.state.TerminationEnergy, 5.0 * 1.602192e-19);
    // Unlike the lengths above, the three displacement values are kept in the file's own unit,
    // with no factor applied.
    EXPECT_EQ(f.state.MsdBulk, 0.007);
    EXPECT_EQ(f.state.MsdSurfaceNormal, 0.014);
    EXPECT_EQ(f.state.MsdSurfaceParallel, 0.014);
    // The potentials were prepared: table filled, exponent factors from the lengths.
    EXPECT_EQ(m.MorseTable.size(), 7013u);
    EXPECT_GT(m.MinimumForce, 0);
    EXPECT_GT(m.a01, 0);
    // Each exponent factor is a coefficient divided by a screening length. That is why a length of
    // zero, or one close to it, cannot be used: the quotient leaves the range of a double.
    EXPECT_EQ(m.Beta01[0], 0.2016 / m.a01);
    EXPECT_EQ(m.Beta11[6], 6.0 / m.a11);
    EXPECT_TRUE(f.host.Boxes(testing::HostEvent::Kind::Warning).empty());
    EXPECT_TRUE(f.Errors().empty());
    // Verbose mode: the model set-up's two lines and nothing else.
    const std::vector<std::string> logs = f.host.Logs();
    ASSERT_EQ(logs.size(), 2u);
    // rfind with position 0 is a test for a prefix; the number printed after it is left open.
    EXPECT_EQ(logs[0].rfind(":' << Force at cut-off distance: ", 0), 0u);
    EXPECT_EQ(logs[1].rfind(":' << 'Minimum force' parameter: ", 0), 0u);
  }
}

TEST(ReadModelFile, ScreeningLengthsTakeAtomOnesElementAndTheirScales) {
  struct Case {
    int kind01, kind11;
    double scale01, scale11;
  };
  for (const Case c : {Case{0, 0, 1.0, 1.0}, Case{1, 2, 1.5, 0.5}, Case{2, 1, 0.8, 1.25}}) {
    ModelFixture f;
    ASSERT_TRUE(f.Read(CopperModel({{1, std::to_string(c.kind01)},
                                    {2, std::to_string(c.scale01)},
                                    {3, std::to_string(c.kind11)},
                                    {4, std::to_string(c.scale11)}})))
        << c.kind01 << c.kind11;
    // The elements come from the state and not from the model file: 18 and 29 for a01, 29 twice
    // for a11. In the last case a01 is the kind 2 length times 0.8.
    EXPECT_EQ(f.state.Model.a01, ScreeningLength(c.kind01, 18, 29) * c.scale01);
    EXPECT_EQ(f.state.Model.a11, ScreeningLength(c.kind11, 29, 29) * c.scale11);
  }
}

TEST(ReadModelFile, BadScreeningKindFailsAfterThePotentialsAreSetUp) {
  struct Case {
    int line;
    const char* kind;
    const char* report;
  };
  for (const Case c : {Case{1, "3", ": Error in a01"}, Case{3, "-1", ": Error in a11"}}) {
    ModelFixture f;
    // A bad kind leaves the length as an earlier impact point left it; the splice is
    // fitted with it (a length of 0 would make the fit fail, see below).
    f.state.Model.a11 = ScreeningLength(0, 29, 29);
    EXPECT_FALSE(f.Read(CopperModel({{c.line, c.kind}}))) << c.report;
    const std::vector<std::string> logs = f.host.Logs();
    // The error comes first, then the two lines that the set-up writes in verbose mode: the bad
    // kind fails the read without cutting the set-up short.
    ASSERT_EQ(logs.size(), 3u) << c.report;
    EXPECT_EQ(logs[0], c.report);
    EXPECT_EQ(f.state.Model.MorseTable.size(), 7013u);
    EXPECT_NE(f.state.Model.Beta11[0], 0) << c.report;
    EXPECT_NE(f.state.Model.Beta01[0], 0) << c.report;
  }
  // An error in a01 does not hide one in a11. No earlier a11 is given here, so only the first two
  // log lines are checked.
  ModelFixture both;
  EXPECT_FALSE(both.Read(CopperModel({{1, "7"}, {3, "9"}})));
  EXPECT_EQ(both.host.Logs().at(0), ": Error in a01");
  EXPECT_EQ(both.host.Logs().at(1), ": Error in a11");
}

// At the first impact point there is no earlier a11: a bad kind or scale leaves nothing
// to splice the Morse potential to. That is the length's error, not the radii's.
TEST(ReadModelFile, UnusableTargetScreeningIsReportedAloneUnlessTheRadiiAreWrongToo) {
  struct Case {
    std::initializer_list<std::pair<int, std::string>> lines;
    std::vector<std::string> logs;
  };
  const std::string a11 = ": Error in a11", range = ": Error in spline range parameters";
  const Case cases[] = {
      {{{3, "-1"}}, {a11}},
      {{{3, "3"}}, {a11}},
      {{{4, "0"}}, {a11}},
      {{{4, "1e-320"}}, {a11}},
      {{{3, "9"}, {9, "1.8"}, {10, "1.2"}}, {a11, range}},
      {{{3, "9"}, {9, "0"}}, {a11, range}},
  };
  for (const Case& c : cases) {
    ModelFixture f;
    // With verbose mode off the set-up's own lines stay out, so the whole log can be compared with
    // the expected errors.
    f.program.VerboseMode = false;
    const std::string file = CopperModel(c.lines);
    EXPECT_FALSE(f.Read(file)) << file;
    EXPECT_EQ(f.host.Logs(), c.logs) << file;
    EXPECT_TRUE(f.Errors().empty()) << file;
    EXPECT_TRUE(f.Warnings().empty()) << file;
  }
}

// 1e-320 is a tiny but nonzero double, so a check of the scale against zero would let it through.
// It still counts as a readable number: the failure belongs to the screening length and no format
// error box appears.
TEST(ReadModelFile, ScaleThatLeavesNoScreeningLengthIsAnErrorInThatLength) {
  struct Case {
    int line;
    const char* scale;
    const char* report;
  };
  // Zero, negative, or so small that the exponent factors overflow.
  const Case cases[] = {{2, "0", ": Error in a01"},
                        {2, "-1.0", ": Error in a01"},
                        {4, "0.0", ": Error in a11"},
                        {4, "1e-320", ": Error in a11"}};
  for (const Case& c : cases) {
    ModelFixture f;
    EXPECT_FALSE(f.Read(CopperModel({{c.line, c.scale}}))) << c.scale;
    const std::vector<std::string> logs = f.host.Logs();
    ASSERT_FALSE(logs.empty()) << c.scale;
    // Only the first line is compared, because what follows depends on which length is bad: with a
    // wrong a01 the splice can still be fitted, with a wrong a11 it cannot.
    EXPECT_EQ(logs[0], c.report) << c.scale;
    EXPECT_TRUE(f.Errors().empty()) << c.scale;
  }
}

TEST(ReadModelFile, MassCheckWarnsOnlyForAThermalLatticeBeyondATenthOfAnAmu) {
  struct Case {
    const char* lattice;
    const char* mass;
    bool warns;
  };
  const Case cases[] = {
      {"0", "63.546", false}, {"0", "63.6", false}, {"0", "63.7", true}, {"0", "63.4", true},
      {"0", "0", true},       {"1", "63.7", false}, {"1", "0", false},   {"5", "200", false},
  };
  for (const Case& c : cases) {
    ModelFixture f;
    // The warning does not fail the read.
    EXPECT_TRUE(f.Read(CopperModel({{11, c.lattice}, {12, c.mass}}))) << c.lattice << " " << c.mass;
    EXPECT_EQ(f.Warnings(),
              c.warns ? std::vector<std::string>{MassWarning} : std::vector<std::string>{})
        << c.lattice << " " << c.mass;
  }
}

TEST(ReadModelFile, TwelveLineFileReadsTheRestAsZerosSilently) {
  ModelFixture f;
  // Starting from 9 proves that the zeros are written by the reader and are not just left from a
  // fresh state.
  f.state.MsdBulk = f.state.TerminationEnergy = 9;
  EXPECT_TRUE(f.Read(CopperModel({}, 12)));
  EXPECT_EQ(f.state.SurfaceBindingEnergy, 0);
  EXPECT_EQ(f.state.TerminationEnergy, 0);
  EXPECT_EQ(f.state.MsdBulk, 0);
  EXPECT_EQ(f.state.MsdSurfaceNormal, 0);
  EXPECT_EQ(f.state.MsdSurfaceParallel, 0);
  EXPECT_TRUE(f.Errors().empty());
  EXPECT_TRUE(f.Warnings().empty());
}

TEST(ReadModelFile, BadNumberGivesTheFormatErrorBox) {
  struct Case {
    int line;
    const char* content;
  };
  for (const Case c : {Case{11, "static"}, Case{1, "0,0"}, Case{7, "1.36alpha"}, Case{17, "five"},
                       Case{18, "0.007 0.014 x"}, Case{6, "1e999"}}) {
    ModelFixture f;
    const std::string path = f.dir.Write("m.mdl", CopperModel({{c.line, c.content}}));
    EXPECT_FALSE(ReadModelFile(f.state, path)) << c.content;
    EXPECT_EQ(f.Errors(), std::vector<std::string>{"Format error in " + path + "."}) << c.content;
    EXPECT_TRUE(f.host.Logs().empty()) << c.content;  // no set-up after a format error
  }
}

TEST(ReadModelFile, NegativeDisplacementVarianceIsAFormatErrorOfAThermalLattice) {
  // Each of the three values is negative in turn, so a check of only the first would be noticed.
  for (const char* msd : {"-0.007 0.014 0.014", "0.007 -1e-9 0.014", "0.007 0.014 -0.014"}) {
    ModelFixture f;
    const std::string path = f.dir.Write("m.mdl", CopperModel({{18, msd}}));
    EXPECT_FALSE(ReadModelFile(f.state, path)) << msd;
    EXPECT_EQ(f.Errors(), std::vector<std::string>{"Format error in " + path + "."}) << msd;
    // A static lattice never draws displacements: the values are not used.
    ModelFixture still;
    EXPECT_TRUE(still.Read(CopperModel({{11, "1"}, {18, msd}}))) << msd;
    EXPECT_TRUE(still.Errors().empty()) << msd;
  }
}

TEST(ReadModelFile, MissingFileIsLoggedAndNothingElseHappens) {
  ModelFixture f;
  const std::string path = f.dir / "absent.mdl";
  EXPECT_FALSE(ReadModelFile(f.state, path));
  EXPECT_EQ(f.host.Logs(), std::vector<std::string>{": Cannot open " + path + " ...Aborting"});
  // The event list holds boxes as well as log lines, so one event means that no box came with the
  // log line.
  EXPECT_EQ(f.host.events.size(), 1u);
  EXPECT_TRUE(f.state.Model.MorseTable.empty());
}

TEST(ReadModelFile, UnreadableFileNeverPasses) {
  // Only its folder is used: it holds the bad inputs and has to outlive the loop.
  ReaderFixture dirs;
  for (const testing::BadInput& input : testing::BadInputs(dirs.dir)) {
    ModelFixture f;
    EXPECT_FALSE(ReadModelFile(f.state, input.path)) << input.what;
    // Either it did not open, or its bytes are not the numbers of a model.
    const bool logged =
        f.host.Logs() == std::vector<std::string>{": Cannot open " + input.path + " ...Aborting"};
    const bool boxed =
        f.Errors() == std::vector<std::string>{"Format error in " + input.path + "."};
    // Exactly one of the two reports must appear; both together or neither fails the test.
    EXPECT_TRUE(logged != boxed) << input.what;
  }
}

TEST(ReadModelFile, SetUpFailureFailsTheRead) {
  ModelFixture f;
  EXPECT_FALSE(f.Read(CopperModel({{5, "2"}})));
  // The log holds this one line even in verbose mode, so the two force lines are not written after
  // a bad Morse option.
  EXPECT_EQ(f.host.Logs(), std::vector<std::string>{": Error in Morse option."});
}

TEST(ReadModelFile, EditedFileChangesTheModelFromTheNextImpactPointOn) {
  ModelFixture f;
  const std::string path = f.dir.Write("m.mdl", CopperModel());
  ASSERT_TRUE(ReadModelFile(f.state, path));
  f.dir.Write("m.mdl", CopperModel({{5, "1"}, {18, "0.02 0.03 0.04"}}));
  // The second read uses the same state, as a later impact point does. Option 1 must then bring
  // MinimumForce to 0, although the first read, with option 0, left it positive.
  f.state.RunCount = 2;
  ASSERT_TRUE(ReadModelFile(f.state, path));
  EXPECT_EQ(f.state.Model.MorseOption, 1);
  EXPECT_EQ(f.state.Model.MinimumForce, 0);
  EXPECT_EQ(f.state.MsdBulk, 0.02);
  EXPECT_EQ(f.state.MsdSurfaceParallel, 0.04);
}

const std::filesystem::path LammpsPotentials = "/usr/share/lammps/potentials";

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would go on.
#define SKIP_WITHOUT_POTENTIALS()                       \
  if (!std::filesystem::is_directory(LammpsPotentials)) \
  GTEST_SKIP() << "no " << LammpsPotentials << " (Debian package lammps-data)"

// The eighteen lines and a line 19 that chooses a many-body potential (or not).
std::string WithLine19(const std::string& line19) { return CopperModel() + line19 + "\r\n"; }

TEST(ReadModelFile, Line19ChoosesAnEmbeddedAtomPotentialInsteadOfMorse) {
  SKIP_WITHOUT_POTENTIALS();
  struct Case {
    const char* style;
    const char* file;
    bool besideTheModel;  // copied into the model's folder and named without one
  };
  for (const Case c :
       {Case{"eam", "Cu_u3.eam", true}, Case{"eam/alloy", "Cu_mishin1.eam.alloy", false},
        Case{"eam/fs", "CuZr_mm.eam.fs", true}}) {
    SCOPED_TRACE(c.style);
    ModelFixture f;
    // The fixture's 5 Å would be refused, since the run's cut-off may not be below the potential's
    // own, 5.507 Å for Cu_mishin1.
    f.state.Model.CutoffRadius = 8e-10;
    std::string named = (LammpsPotentials / c.file).string();
    // A bare file name is looked up in the model file's folder, so the copy has to be there before
    // the read; a full path is used as it stands.
    if (c.besideTheModel) {
      std::filesystem::copy_file(LammpsPotentials / c.file, f.dir / c.file);
      named = c.file;
    }
    ASSERT_TRUE(f.Read(WithLine19(std::string(c.style) + " " + named + " notes after the file")));
    const auto* eam = dynamic_cast<const EamInteraction*>(f.state.Model.ManyBody.get());
    // The cast gives null both when no potential was set and when it is of another class. The test
    // has to stop here, as the next line dereferences the pointer.
    ASSERT_NE(eam, nullptr);
    EXPECT_EQ(eam->Potential().TypeOfAtomicNumber(29), 0);
    // The Morse lines go unused: no table, no shortcut of the predicted pass.
    EXPECT_TRUE(f.state.Model.MorseTable.empty());
    EXPECT_EQ(f.state.Model.MinimumForce, 0);
    // The screening lines of the model stay in use beside the many-body potential.
    EXPECT_GT(f.state.Model.Beta01[0], 0);
    EXPECT_TRUE(f.Errors().empty());
  }
}

TEST(ReadModelFile, Line19WithoutAManyBodyStyleIsANoteAsBefore) {
  // Only the first word decides, and its case matters: "Eam" is a note, and so is a line with
  // eam/alloy as its second word.
  for (const char* line : {"notes on this model", "Eam is not a style", "morse eam/alloy x"}) {
    ModelFixture f;
    ASSERT_TRUE(f.Read(WithLine19(line))) << line;
    EXPECT_EQ(f.state.Model.ManyBody, nullptr) << line;
    EXPECT_EQ(f.state.Model.MorseTable.size(), 7013u) << line;
  }
}

TEST(ReadModelFile, Line19ThatCannotBeUsedIsAnErrorNamingTheFileAndLine) {
  SKIP_WITHOUT_POTENTIALS();
  struct Case {
    std::string line19;
    double cutoff;         // Å, the run file's
    std::string r2;        // line 10
    std::string log, box;  // the log line, a part of the box
  };
  const std::string mishin = (LammpsPotentials / "Cu_mishin1.eam.alloy").string();
  // The last two cases turn on the 5.507 Å cut-off of the potential. A run cut-off of 5 Å lies
  // below it and is refused with a box. With 8 Å the potential fits, but the outer splice radius
  // of 6.0 Å lies beyond 5.507 Å, which is logged as a range error without a box.
  for (const Case& c : {
           Case{"eam/foo Cu.eam", 8, "1.8", ": Error in many-body potential line",
                "at line 19: unknown many-body style \"eam/foo\" (eam, eam/alloy or eam/fs)."},
           Case{"eam/alloy", 8, "1.8", ": Error in many-body potential line",
                "at line 19: many-body style eam/alloy names no potential file."},
           Case{"eam/alloy absent.eam.alloy", 8, "1.8",
                ": Cannot read potential file absent.eam.alloy ...Aborting",
                "absent.eam.alloy (line 19 of "},
           Case{"eam/alloy truncated.eam.alloy", 8, "1.8",
                ": Cannot read potential file truncated.eam.alloy ...Aborting", ": line "},
           Case{"eam/alloy " + mishin, 5, "1.8", ": Cut-off radius below the potential's",
                "cut-off radius 5.000 A is below the potential's cut-off 5.507 A"},
           Case{"eam/alloy " + mishin, 8, "6.0", ": Error in spline range parameters", ""},
       }) {
    SCOPED_TRACE(c.line19);
    ModelFixture f;
    f.state.Model.CutoffRadius = c.cutoff * 1e-10;
    const std::string whole = testing::ReadFile(LammpsPotentials / "Cu_mishin1.eam.alloy");
    // Half of a good file has a valid start but ends before its tables do, so the error arises
    // inside the potential reader and names a line there.
    f.dir.Write("truncated.eam.alloy", whole.substr(0, whole.size() / 2));
    const std::string model = CopperModel({{10, c.r2 + " r2"}}) + c.line19 + "\r\n";
    EXPECT_FALSE(f.Read(model));
    const std::vector<std::string> logs = f.host.Logs();
    // The expected line may stand anywhere in the log, since the fixture leaves verbose mode on.
    EXPECT_TRUE(std::find(logs.begin(), logs.end(), c.log) != logs.end()) << logs.back();
    if (c.box.empty()) {
      EXPECT_TRUE(f.Errors().empty());
    } else {
      ASSERT_EQ(f.Errors().size(), 1u);
      EXPECT_NE(f.Errors()[0].find(c.box), std::string::npos) << f.Errors()[0];
    }
    // A failed read leaves no many-body potential in the model, even in the last case, where the
    // potential file itself was good.
    EXPECT_EQ(f.state.Model.ManyBody, nullptr);
  }
}

}  // namespace
}  // namespace zanth
