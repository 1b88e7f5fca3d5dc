/*
 * Checks how ReadRunFile turns a run file into simulation parameters, and which log lines and
 * error boxes it produces on the way. RunFile builds a valid ten-line file with chosen lines
 * replaced, Read runs the reader on such text in a new fixture, and the tests compare the return
 * value, where true means error, with the reports in their exact order. Values come first in the
 * file and option lines after them; the reports keep that order. Describe and the small
 * BoundaryOptions builders serve the option tests, where a whole set of options is compared at
 * once.
 */
#include "inputs/RunFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ReaderFixture.h"
#include "engine/OutputFiles.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::HostEvent;
using testing::Lf;
using testing::ReaderFixture;

// The heading that comes before most error reports. The tests below also pin the cases where an
// error appears without it, such as output selection 6.
const std::string Err = ": ++++ Error ++++";
const std::string ParameterError = ": Parameter error in .RUN file";
const std::string NoOutput = ": No output specified.";
// This text goes to an error box, not to the log, so tests look for it in Result::boxes.
const std::string UserDefinedBox =
    "Error in .RUN file:\rUser-defined output not supported in ZANTH 2.0.";

// A valid run file with the given lines replaced (1-based line number, new content).
std::string RunFile(std::initializer_list<std::pair<int, std::string>> changes = {},
                    const char* lineEnd = "\r\n") {
  // The position in this list is the meaning of a value: the reader takes one value per line, and
  // the words after the number are free text.
  std::vector<std::string> lines = {
      "3 sampling mode", "10 sampling period", "0 output selection", "90.0 theta",
      "45.0 phi",        "1.0E-16 time step",  "10 partner refresh", "500 termination time",
      "5.0 cut-off",     "100 partners",
  };
  // Line numbers start at 1 and must stay within 1 to 10, since the index is not checked. Option
  // lines are therefore appended to the finished text and not passed as changes.
  for (const auto& [line, content] : changes) lines[line - 1] = content;
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

// Holds copies of what the reader reported, because the fixture that recorded it is gone once Read
// returns.
struct Result {
  bool error;
  std::vector<std::string> logs;
  std::vector<std::string> boxes;
};

// Each call has its own state, host and folder, so no report or value carries over from an earlier
// read.
Result Read(const std::string& bytes) {
  ReaderFixture f;
  const bool error = ReadRunFile(f.state, f.dir.Write("r.run", bytes));
  return {error, f.host.Logs(), f.Errors()};
}

TEST(ReadRunFile, ValidFileFillsTheRunParametersInSIUnits) {
  for (const char* lineEnd : {"\r\n", "\n"}) {
    ReaderFixture f;
    EXPECT_FALSE(ReadRunFile(f.state, f.dir.Write("r.run", RunFile({}, lineEnd))));
    const std::vector<std::string> expected = {": Outputting coordinates for all particles"};
    EXPECT_EQ(f.host.Logs(), expected);
    // The output line is the only event: a valid file raises no box and asks no question.
    EXPECT_EQ(f.host.events.size(), 1u);
    EXPECT_EQ(f.state.SamplingMode, 3);
    EXPECT_EQ(f.state.SamplingPeriod, 10);
    EXPECT_EQ(f.state.OutputSelection, 0);
    EXPECT_EQ(f.state.OutputSelector, &WriteAllParticles);
    // EXPECT_EQ compares doubles exactly, so the expected values are written as products like 500
    // * 1e-15 and not as rounded literals, which could differ in the last bit.
    EXPECT_EQ(f.state.IncidenceTheta, 2 * 3.141592654 / 4);
    EXPECT_EQ(f.state.IncidencePhi, 45.0 * 2 * 3.141592654 / 360);
    EXPECT_EQ(f.state.InitialTimeStep, 1.0e-16);
    EXPECT_EQ(f.state.PartnerRefreshInterval, 10);
    EXPECT_EQ(f.state.TerminationTime, 500 * 1e-15);
    EXPECT_EQ(f.state.Model.CutoffRadius, 5.0 * 1e-10);
    EXPECT_EQ(f.state.MaxPartners, 100);
  }
}

TEST(ReadRunFile, EachOutputSelectionPicksItsWriterAndLine) {
  struct Case {
    int code;
    OutputWriter writer;
    std::string line;
  };
  const Case cases[] = {
      {0, &WriteAllParticles, ": Outputting coordinates for all particles"},
      {1, &WriteProjectileOnly, ": Outputting coordinates for projectile only"},
      {2, &WriteAboveOneEV, ": Outputting coordinates for all particles with KE > 1 eV"},
      {3, &WriteAboveHundredEV, ": Outputting coordinates for all particles with KE > 100 eV"},
      {4, &WriteEmitted, ": Outputting coordinates for all particles emitted from surface"},
      {5, &WriteEmittedNearNormal,
       ": Outputting coordinates for all particles emitted within 5\xF8 of surface normal"},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    // Sampling mode 1 is set because mode 0 logs that no output is specified, whatever the
    // selection, and would hide the line under test.
    const std::string bytes = RunFile({{1, "1"}, {3, std::to_string(c.code)}});
    EXPECT_FALSE(ReadRunFile(f.state, f.dir.Write("r.run", bytes))) << c.code;
    EXPECT_EQ(f.state.OutputSelector, c.writer) << c.code;
    EXPECT_EQ(f.host.Logs(), std::vector<std::string>{c.line}) << c.code;
  }
}

TEST(ReadRunFile, SamplingModeAndSelectionReportsComeInOrder) {
  struct Case {
    const char* mode;
    const char* selection;
    bool error;
    std::vector<std::string> logs;
    int boxes;
  };
  // Selection 6 gives the box without the error heading. Selections 9 and -1 are out of range and
  // give the heading with a parameter error, followed by a second parameter error where the output
  // line would stand, or by the no-output line in mode 0. A bad mode is reported after the output
  // line. Mode 65537 is accepted like mode 1, its remainder modulo 65536, while 4 and -1 are logic
  // errors.
  const Case cases[] = {
      {"0", "3", false, {NoOutput}, 0},
      {"1", "6", true, {ParameterError}, 1},
      {"0", "6", true, {NoOutput}, 1},
      {"0", "9", true, {Err, ParameterError, NoOutput}, 0},
      {"1", "9", true, {Err, ParameterError, ParameterError}, 0},
      {"2", "-1", true, {Err, ParameterError, ParameterError}, 0},
      {"4",
       "0",
       true,
       {": Outputting coordinates for all particles", Err, ": logic error in .RUN file"},
       0},
      {"-1",
       "1",
       true,
       {": Outputting coordinates for projectile only", Err, ": logic error in .RUN file"},
       0},
      {"65537", "1", false, {": Outputting coordinates for projectile only"}, 0},
  };
  for (const Case& c : cases) {
    const Result r = Read(RunFile({{1, c.mode}, {3, c.selection}}));
    SCOPED_TRACE(std::string(c.mode) + "/" + c.selection);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.logs, c.logs);
    // Builds as many copies of the box text as the case expects; a count of 0 gives an empty list.
    EXPECT_EQ(r.boxes, std::vector<std::string>(c.boxes, UserDefinedBox));
  }
}

TEST(ReadRunFile, PartnersAboveFiveHundredGiveTheFourLineReport) {
  // 500 is the highest count accepted, and 501 the first refused.
  EXPECT_EQ(Read(RunFile({{10, "500"}})).error, false);
  const Result r = Read(RunFile({{10, "501 partners"}}));
  EXPECT_TRUE(r.error);
  const std::vector<std::string> expected = {
      ": Outputting coordinates for all particles",
      Err,
      ": No. of partners parameter (set at 501) in .RUN file is larger",
      ": than the maximum allowed value of 500. Decrease the former",
      ": in the .RUN file, or increase the latter in the source file (if available).",
  };
  EXPECT_EQ(r.logs, expected);
}

TEST(ReadRunFile, RefusesValuesTheTrajectoryLoopCannotUse) {
  struct Case {
    int line;
    const char* content;
    std::string report;  // "" when accepted
  };
  // Each case replaces one line of a valid file. Theta excludes both ends, so 0 and 180 fail while
  // 0.01 and 179.99 pass; the refresh interval includes both, 0 and 65535. Phi has no range and
  // -720 passes, but 1e308 doubled on the way to radians exceeds the largest double. A cut-off of
  // 1e-320 A is above zero as written, yet times 1e-10 it falls below the smallest double and
  // becomes 0 m.
  const Case cases[] = {
      {4, "0.0",
       ": Angle of incidence theta (set at 0.00) in .RUN file must lie between 0 and 180 degrees"},
      {4, "180",
       ": Angle of incidence theta (set at 180.00) in .RUN file must lie between 0 and 180 degrees"},
      {4, "-30",
       ": Angle of incidence theta (set at -30.00) in .RUN file must lie between 0 and 180 degrees"},
      {4, "1e300", ": Angle of incidence theta (set at "},  // however the huge value shows
      {4, "1e-320",
       ": Angle of incidence theta (set at 0.00) in .RUN file must lie between 0 and 180 degrees"},
      {4, "0.01", ""},
      {5, "1e308", ": Azimuth of incidence phi in .RUN file is too large"},
      {5, "-720", ""},
      {4, "179.99", ""},
      {7, "-1", ": Partner refresh interval (set at -1) in .RUN file must lie between 0 and 65535"},
      {7, "65536",
       ": Partner refresh interval (set at 65536) in .RUN file must lie between 0 and 65535"},
      {7, "0", ""},
      {7, "65535", ""},
      {10, "0", ": No. of partners parameter (set at 0) in .RUN file must be at least 1"},
      {10, "-5", ": No. of partners parameter (set at -5) in .RUN file must be at least 1"},
      {10, "1", ""},
      {6, "0", ": Initial time step (set at 0.0E+0 s) in .RUN file must be positive"},
      {6, "-1e-16", ": Initial time step (set at -1.0E-16 s) in .RUN file must be positive"},
      {8, "0",
       ": Time before compulsory termination (set at 0.00 fs) in .RUN file must be positive"},
      {8, "-20",
       ": Time before compulsory termination (set at -20.00 fs) in .RUN file must be positive"},
      {9, "0", ": Potential cut-off distance (set at 0.00 A) in .RUN file must be positive"},
      {9, "-5.0", ": Potential cut-off distance (set at -5.00 A) in .RUN file must be positive"},
      {9, "-0", ": Potential cut-off distance (set at 0.00 A) in .RUN file must be positive"},
      {9, "1e-320", ": Potential cut-off distance (set at 0.00 A) in .RUN file must be positive"},
      {9, "0.01", ""},
  };
  for (const Case& c : cases) {
    const Result r = Read(RunFile({{c.line, c.content}}));
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.content);
    // An empty report marks a value that must be accepted.
    EXPECT_EQ(r.error, !c.report.empty());
    if (c.report.empty()) {
      // An accepted file logs its output line and nothing else.
      EXPECT_EQ(r.logs.size(), 1u);
      continue;
    }
    // One output line, the error heading and one report: a single bad value must not set off a
    // second check. The assertion also guards the indexing below.
    ASSERT_EQ(r.logs.size(), 3u);
    EXPECT_EQ(r.logs[1], Err);
    // Only the beginning is compared, so that the 1e300 case can leave open how the huge number is
    // printed.
    EXPECT_EQ(r.logs[2].substr(0, c.report.size()), c.report);
  }
}

TEST(ReadRunFile, OneBadFileGivesEveryReportInOrder) {
  const Result r = Read(RunFile({{1, "7"}, {3, "8"}, {4, "0"}, {6, "0"}, {10, "600"}}));
  EXPECT_TRUE(r.error);
  const std::vector<std::string> expected = {
      Err,
      ParameterError,
      ParameterError,
      Err,
      ": logic error in .RUN file",
      Err,
      ": No. of partners parameter (set at 600) in .RUN file is larger",
      ": than the maximum allowed value of 500. Decrease the former",
      ": in the .RUN file, or increase the latter in the source file (if available).",
      Err,
      ": Angle of incidence theta (set at 0.00) in .RUN file must lie between 0 and 180 degrees",
      Err,
      ": Initial time step (set at 0.0E+0 s) in .RUN file must be positive",
  };
  EXPECT_EQ(r.logs, expected);
}

TEST(ReadRunFile, FormatErrorIsReportedAndTheValueChecksAreLeftOut) {
  // The word on the time-step line leaves zeros behind that would fail the value checks.
  const Result r = Read(RunFile({{6, "1.0E-16s"}, {8, "0"}}));
  EXPECT_TRUE(r.error);
  const std::vector<std::string> expected = {Err, ": Format error in .RUN file",
                                             ": Outputting coordinates for all particles"};
  EXPECT_EQ(r.logs, expected);
}

TEST(ReadRunFile, UnreadableFileGivesTheFormatErrorPair) {
  ReaderFixture f;
  for (const testing::BadInput& input : testing::BadInputs(f.dir)) {
    // The outer fixture owns the folder with the inputs and has to live through the loop; a new
    // one for each input keeps the logs apart.
    ReaderFixture g;
    EXPECT_TRUE(ReadRunFile(g.state, input.path)) << input.what;
    // With nothing read, the reader reports no output, as it does for sampling mode 0.
    const std::vector<std::string> expected = {Err, ": Format error in .RUN file", NoOutput};
    EXPECT_EQ(g.host.Logs(), expected) << input.what;
    EXPECT_TRUE(g.Errors().empty()) << input.what;
  }
}

// Missing lines count as zeros and not as a format error, so the value checks have to catch them.
// Phi and the refresh interval are missing as well but cause no report, since 0 is valid for both.
// The lower limit on partners is reported after theta, unlike the upper limit, which comes before
// it.
TEST(ReadRunFile, ShortFileNoLongerPassesOnItsZeros) {
  const Result r = Read(CrLf({"1", "10", "0"}));
  EXPECT_TRUE(r.error);
  const std::vector<std::string> expected = {
      ": Outputting coordinates for all particles",
      Err,
      ": Angle of incidence theta (set at 0.00) in .RUN file must lie between 0 and 180 degrees",
      Err,
      ": No. of partners parameter (set at 0) in .RUN file must be at least 1",
      Err,
      ": Initial time step (set at 0.0E+0 s) in .RUN file must be positive",
      Err,
      ": Time before compulsory termination (set at 0.00 fs) in .RUN file must be positive",
      Err,
      ": Potential cut-off distance (set at 0.00 A) in .RUN file must be positive",
  };
  EXPECT_EQ(r.logs, expected);
}

// The boundary options as one line of text, so that a failed case shows every value.
std::string Describe(const BoundaryOptions& b) {
  std::ostringstream text;
  // Seventeen significant digits tell any two different doubles apart, so equal text means equal
  // values.
  text.precision(17);
  text << "periodic " << b.PeriodicSides << " auto " << b.PeriodFromTarget << " " << b.PeriodX
       << " " << b.PeriodY << "; border " << b.DampedBorder << " " << b.BorderWidth << " "
       << b.BorderTemperature << " fixed " << b.FixedLayers << "; thermal " << b.ThermalStart << " "
       << b.ThermalTemperature << "; rebuild " << b.RebuildOnDisplacement;
  return text.str();
}

// Takes lengths in A, as the option line does, and stores metres. A length lx of 0 stands for the
// auto form: Periodic(0, 0) sets PeriodFromTarget and leaves both periods at 0.
BoundaryOptions Periodic(double lx, double ly) {
  BoundaryOptions b;
  b.PeriodicSides = true;
  b.PeriodFromTarget = lx == 0;
  b.PeriodX = lx * 1e-10;
  b.PeriodY = ly * 1e-10;
  return b;
}

// The width is given in A and stored in metres, the temperature stays in K, and 0 layers means
// that the line has no fixed part.
BoundaryOptions Border(double width, double temperature, int32_t layers) {
  BoundaryOptions b;
  b.DampedBorder = true;
  b.BorderWidth = width * 1e-10;
  b.BorderTemperature = temperature;
  b.FixedLayers = layers;
  return b;
}

BoundaryOptions Thermal(double temperature) {
  BoundaryOptions b;
  b.ThermalStart = true;
  b.ThermalTemperature = temperature;
  return b;
}

BoundaryOptions RebuildOnDisplacement() {
  BoundaryOptions b;
  b.RebuildOnDisplacement = true;
  return b;
}

// Lines after the ten lines of values: notes are ignored, a keyword chooses its option,
// and a keyword line that cannot be taken is an error of its line after the values'.
TEST(ReadRunFile, OptionLinesAfterTheTenLines) {
  struct Case {
    const char* what;
    std::string lines;   // after the ten lines
    bool exact;          // the exact predictor chosen
    std::string report;  // the error line; "" when the file is accepted
    // Left at its defaults for most refused lines, which shows that a line with an error sets none
    // of its options. A keyword given twice is different: the first line stays in force.
    BoundaryOptions boundaries{};
  };
  const std::string line11 = ": Option line 11 in .RUN file: ";
  // A keyword must match as a whole word and in lower case, so "periodically" and "Thermal 300"
  // are notes. What follows its values is free text unless it looks like one more value: "K,"
  // after thermal 300 is accepted, but "on" is refused, as are "off" and "yes" after a keyword
  // without values and a third number after periodic. A repeated keyword is reported on its second
  // line and names the first.
  const Case cases[] = {
      {"notes, blank lines and words that only begin like a keyword",
       CrLf({"", "   ", "Written by the campaign script", "exact-predictors", "Periodic sides",
             "exact_predictor", "periodically", "Thermal 300", "border-line"}),
       false, ""},
      {"the keyword alone", CrLf({"exact-predictor"}), true, ""},
      {"the keyword after blanks, free text after it, LF line ends",
       Lf({"\texact-predictor   for the step-error table", "a note"}), true, ""},
      {"the keyword at the very end, without a line end", "note\r\nexact-predictor", true, ""},
      {"a value it does not take", CrLf({"exact-predictor off"}), false,
       line11 + "exact-predictor takes no value, not \"off\""},
      {"a number for a value", CrLf({"note", "exact-predictor 1"}), false,
       ": Option line 12 in .RUN file: exact-predictor takes no value, not \"1\""},
      {"given twice", CrLf({"exact-predictor", "note", "exact-predictor"}), true,
       ": Option line 13 in .RUN file: exact-predictor given twice (first on line 11)"},

      {"rebuilds on displacement", CrLf({"rebuild-on-displacement"}), false, "",
       RebuildOnDisplacement()},
      {"rebuilds on displacement, free text after it, beside the exact predictor",
       Lf({"exact-predictor", "rebuild-on-displacement   never a missed pair"}), true, "",
       RebuildOnDisplacement()},
      {"rebuilds on displacement twice",
       CrLf({"rebuild-on-displacement", "rebuild-on-displacement"}), false,
       ": Option line 12 in .RUN file: rebuild-on-displacement given twice (first on line 11)",
       RebuildOnDisplacement()},
      {"rebuilds on displacement with a value", CrLf({"rebuild-on-displacement yes"}), false,
       line11 + "rebuild-on-displacement takes no value, not \"yes\""},

      {"periodic sides from the target", CrLf({"periodic auto"}), false, "", Periodic(0, 0)},
      {"periodic sides given, free text after them",
       CrLf({"periodic 36.15 +28.92 ten by eight cells"}), false, "", Periodic(36.15, 28.92)},
      {"periodic sides without a value", CrLf({"periodic"}), false,
       line11 + "periodic takes auto or the lateral period LX LY in A"},
      {"periodic sides with one length", CrLf({"periodic 36.15"}), false,
       line11 + "periodic LY is missing"},
      {"periodic sides with a length not positive", CrLf({"periodic 0 36.15"}), false,
       line11 + "periodic LX must be above 0 A, not \"0\""},
      {"periodic sides with a length that is no number", CrLf({"periodic 36.15 36.15A"}), false,
       line11 + "periodic LY must be above 0 A, not \"36.15A\""},
      {"periodic sides with a length beyond a double", CrLf({"periodic 1e999 1"}), false,
       line11 + "periodic LX must be above 0 A, not \"1e999\""},
      {"periodic sides with an infinite length", CrLf({"periodic inf 1"}), false,
       line11 + "periodic LX must be above 0 A, not \"inf\""},
      {"periodic sides with a third length", CrLf({"periodic 36.15 36.15 30"}), false,
       line11 + "periodic takes two lengths, not also \"30\""},
      {"periodic sides from the target with a length", CrLf({"periodic auto 36.15"}), false,
       line11 + "periodic auto takes no length, not \"36.15\""},

      {"a damped border", CrLf({"border 5 300"}), false, "", Border(5, 300, 0)},
      {"a damped border at 0 K with fixed layers and free text",
       CrLf({"border 7.5 0 fixed 2 at the bottom"}), false, "", Border(7.5, 0, 2)},
      {"a damped border without a temperature", CrLf({"border 5"}), false,
       line11 + "border TEMPERATURE is missing"},
      {"a damped border with a negative width", CrLf({"border -5 300"}), false,
       line11 + "border WIDTH must be above 0 A, not \"-5\""},
      {"a damped border below 0 K", CrLf({"border 5 -1"}), false,
       line11 + "border TEMPERATURE must be 0 K or more, not \"-1\""},
      {"a damped border with no fixed layer", CrLf({"border 5 300 fixed 0"}), false,
       line11 + "border LAYERS must be a whole number >= 1, not \"0\""},
      {"a damped border with a fraction of a layer", CrLf({"border 5 300 fixed 1.5"}), false,
       line11 + "border LAYERS must be a whole number >= 1, not \"1.5\""},
      {"a damped border whose fixed layers are missing", CrLf({"border 5 300 fixed"}), false,
       line11 + "border fixed LAYERS is missing"},
      {"a damped border with a value too many", CrLf({"border 5 300 2"}), false,
       line11 + "border takes 2 values [fixed LAYERS], not also \"2\""},
      {"the longest report within the log line's 100 bytes",
       CrLf({"border 5 300 fixed 2 12345678901234567890"}), false,
       line11 + "border takes 2 values [fixed LAYERS], not also \"1234567890123456...\""},

      {"a thermal start", CrLf({"thermal 300 K, as the campaign"}), false, "", Thermal(300)},
      {"a thermal start beside a damped border", CrLf({"border 5 300 fixed 1", "thermal 300"}),
       false, "",
       [] {
         // No builder covers two options at once, so this lambda, called on the spot, adds the
         // thermal start to a border.
         BoundaryOptions both = Border(5, 300, 1);
         both.ThermalStart = true;
         both.ThermalTemperature = 300;
         return both;
       }()},
      {"a thermal start at 0 K", CrLf({"thermal 0"}), false,
       line11 + "thermal TEMPERATURE must be above 0 K, not \"0\""},
      {"a thermal start without a temperature", CrLf({"thermal"}), false,
       line11 + "thermal TEMPERATURE is missing"},
      {"a thermal start switched on", CrLf({"thermal 300 on"}), false,
       line11 + "thermal takes one value, not also \"on\""},
      {"a long word cut short in the report", CrLf({"thermal 300.000000000000000000001K"}), false,
       line11 + "thermal TEMPERATURE must be above 0 K, not \"300.000000000000...\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderFixture f;
    // The ten lines are valid in every case, so an error can only come from the option lines.
    const bool error = ReadRunFile(f.state, f.dir.Write("r.run", RunFile() + c.lines));
    EXPECT_EQ(error, !c.report.empty());
    EXPECT_EQ(f.state.Model.ExactPredictor, c.exact);
    // Comparing the whole set also catches an option that was changed by a line meant for another
    // one.
    EXPECT_EQ(Describe(f.state.Boundaries), Describe(c.boundaries));
    std::vector<std::string> expected = {": Outputting coordinates for all particles"};
    // The report comes after the output line, with a heading of its own.
    if (!c.report.empty()) expected.insert(expected.end(), {Err, c.report});
    EXPECT_EQ(f.host.Logs(), expected);
    // The tenth value must still be read as the partner limit, whatever text follows it.
    EXPECT_EQ(f.state.MaxPartners, 100);
  }
}

TEST(ReadRunFile, OptionLinesFollowTheValuesReportsAndWaitForAReadableFile) {
  const Result values = Read(RunFile({{6, "0"}}) + CrLf({"thermal 0"}));
  EXPECT_TRUE(values.error);
  const std::vector<std::string> expected = {
      ": Outputting coordinates for all particles", Err,
      ": Initial time step (set at 0.0E+0 s) in .RUN file must be positive", Err,
      ": Option line 11 in .RUN file: thermal TEMPERATURE must be above 0 K, not \"0\""};
  EXPECT_EQ(values.logs, expected);

  // A file whose values cannot be read has its one report; the lines after are not looked at.
  const Result unreadable = Read(RunFile({{6, "1.0E-16s"}}) + CrLf({"thermal 300"}));
  const std::vector<std::string> formatError = {Err, ": Format error in .RUN file",
                                                ": Outputting coordinates for all particles"};
  EXPECT_EQ(unreadable.logs, formatError);
}

// The exact predictor can be chosen in the program context as well as in the file; here the file
// has no option line, and the model must still end up with it.
TEST(ReadRunFile, TheProgramsExactPredictorStandsForTheOptionLine) {
  ReaderFixture f;
  // Set after the state was constructed, so the test passes only if the flag is looked up later
  // than that.
  f.program.ExactPredictor = true;
  EXPECT_FALSE(ReadRunFile(f.state, f.dir.Write("r.run", RunFile())));
  EXPECT_TRUE(f.state.Model.ExactPredictor);
}

}  // namespace
}  // namespace zanth
