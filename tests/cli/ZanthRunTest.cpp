// The real zanth-run binary on small input sets in temporary folders: the log, the
// boxes, STATS.TXT, the output data files, batch runs, Ctrl-C, SIGTERM and SIGHUP, and
// the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "RecordFiles.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

using testing::CrLf;
using testing::Lines;
using testing::SimulationInputs;
using testing::ZanthRunResult;

// Counts whole lines equal to the given one; text that merely contains or begins with it does not
// count, so an expected line must be given to its last character.
long CountLines(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = Lines(text);
  return std::count(lines.begin(), lines.end(), line);
}

// Searching backwards with rfind from position 0 can only match at the very start, so this is a
// prefix test that does not scan the rest of the line.
long CountPrefixed(const std::string& text, const std::string& prefix) {
  const std::vector<std::string> lines = Lines(text);
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

bool HasLine(const std::string& text, const std::string& line) {
  return CountLines(text, line) > 0;
}

// Gives the first matching line, or an empty string if there is none. Callers cut off the prefix
// with substr at its length, and on an empty string that throws std::out_of_range, so a missing
// report line fails the test instead of giving a wrong number.
std::string LinePrefixed(const std::string& text, const std::string& prefix) {
  for (const std::string& line : Lines(text)) {
    if (line.rfind(prefix, 0) == 0) return line;
  }
  return "";
}

// GoogleTest builds a new fixture object for each test, so each test has a folder of its own.
// Within one test the folder stays: a second Run sees the output files and the STATS.TXT that the
// first one left.
class ZanthRunTest : public ::testing::Test {
 protected:
  // Writes the inputs and runs zanth-run on them with the options first.
  ZanthRunResult Run(const SimulationInputs& inputs, std::vector<std::string> arguments = {},
                     std::vector<std::string> outputs = {}) {
    // The inputs are written anew on each call, so a test can change a field of its inputs and run
    // again in the same folder.
    const SimulationFiles f = inputs.Write(dir);
    // The order is what the command line demands: options, then the five inputs as PRJ TRG MDL RUN
    // IMP, then the optional INI and DYN output names. Swapping two files here would make the
    // program read one format as another.
    arguments.insert(arguments.end(),
                     {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile, f.ImpactFile});
    arguments.insert(arguments.end(), outputs.begin(), outputs.end());
    return testing::RunZanth(arguments, dir.path());
  }

  testing::TempDir dir;
};

// A short trajectory of a three-atom target, verbose, with the selection-5 sampling
// line (its degree sign) and a termination time of 2 fs.
SimulationInputs ShortTrajectory() {
  SimulationInputs inputs;
  // Mode 1 gives one frame of dynamical variables per trajectory.
  inputs.Run.SamplingMode = "1";
  // With period 0 no inivars.znt is written, so tests that read that file must set another value.
  inputs.Run.SamplingPeriod = "0";
  inputs.Run.OutputSelection = "5";
  inputs.Run.TerminationTime = "2";
  return inputs;
}

// The golden log is the stdout of zanth-run, UTF-8. When a change is meant to alter it,
// run the test with ZANTH_REGENERATE_GOLDEN=1 to rewrite the file, and review the diff.
TEST_F(ZanthRunTest, TheWholeLogOfAShortTrajectory) {
  const ZanthRunResult result = Run(ShortTrajectory());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::filesystem::path golden =
      std::filesystem::path(ZANTH_TEST_DATA) / "golden" / "short-trajectory.log";
  // Only the presence of the variable is tested, so any value switches the rewriting on, even 0.
  if (std::getenv("ZANTH_REGENERATE_GOLDEN") != nullptr) {
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the test returns. Binary mode keeps the bytes as the program wrote
    // them.
    std::ofstream(golden, std::ios::binary) << result.out;
    // The skip returns from the test here, so a rewritten file is reported as skipped and never as
    // a passed comparison with itself.
    GTEST_SKIP() << "rewrote " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << golden;
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Comparing vectors of lines instead of two long strings makes a failure show which line
  // differs.
  EXPECT_EQ(Lines(result.out), Lines(expected));
}

TEST_F(ZanthRunTest, RawKeepsCodePage437BytesAndTheDefaultIsUtf8) {
  SimulationInputs inputs = ShortTrajectory();
  inputs.Run.Cutoff = "9.0";  // beyond the Morse table: a warning box with two Å
  struct Case {
    std::vector<std::string> options;
    std::string sampling, box;
  };
  // Both cases expect the same text and differ only in two characters: the degree sign is U+00B0
  // or byte F8, and Å is U+00C5 or byte 8F. A hex escape takes in every hex digit that follows it,
  // so the blank after each escape is what ends it; a letter from a to f in that place would
  // change the byte.
  const Case cases[] = {
      {{},
       ": Outputting coordinates for all particles emitted within 5\u00B0 of surface normal",
       "Warning: Allowed Morse potential limits are: \n  1 \u00C5 < R < 8 \u00C5.\n"
       "  Change potential cut-off in .RUN file.\n"},
      {{"--raw"},
       ": Outputting coordinates for all particles emitted within 5\xF8 of surface normal",
       "Warning: Allowed Morse potential limits are: \n  1 \x8F < R < 8 \x8F.\n"
       "  Change potential cut-off in .RUN file.\n"},
  };
  for (const Case& c : cases) {
    const ZanthRunResult result = Run(inputs, c.options);
    // The cut-off of 9 lies above the table's limit of 8 Å, so the run fails, yet the sampling
    // line must already be on stdout.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(HasLine(result.out, c.sampling)) << result.out;
    // Only the beginning of stderr is compared, because other lines may follow the box. Cutting
    // the text to the box's length, instead of searching in it, makes a failure print what stood
    // there.
    EXPECT_EQ(result.err.substr(0, c.box.size()), c.box);
  }
}

TEST_F(ZanthRunTest, TerseLeavesOutTheVerboseLines) {
  const ZanthRunResult result = Run(ShortTrajectory(), {"--terse"});
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(HasLine(result.out, ":                 * INITIALISED *  "));
  EXPECT_FALSE(HasLine(result.out, ":                * TERMINATED *"));
  EXPECT_EQ(CountPrefixed(result.out, ": Total System Energy: "), 0);
  // Terse output still has the closing reports: elapsed time and energy change appear once for the
  // one trajectory, while the total energy line above must be gone altogether.
  EXPECT_EQ(CountPrefixed(result.out, ": Time elapsed = "), 1);
  EXPECT_EQ(CountPrefixed(result.out, ": dE = "), 1);
}

TEST_F(ZanthRunTest, StatsTxtOfACompletedSimulationIsAppended) {
  // Text from before the run shows that the record is added behind it and that the file is not
  // begun anew.
  dir.Write("STATS.TXT", "earlier simulation\r\n");
  SimulationInputs inputs = ShortTrajectory();
  inputs.Run.Theta = "45";
  inputs.Run.Phi = "5.5";
  // Only the INI name is given, so the record must name out1.znt and, for the DYN file, the
  // default dynvars.znt.
  const ZanthRunResult result = Run(inputs, {}, {"out1.znt"});
  EXPECT_EQ(result.status, 0);
  // The record is an empty line, two lines of file names and the angles with two decimals, 5.5
  // becoming 5.50. The bytes E9, ED and F8 are Θ, φ and the degree sign in code page 437: this
  // file keeps that encoding although stdout is UTF-8 by default.
  EXPECT_EQ(dir.Read("STATS.TXT"),
            "earlier simulation\r\n"
            "\r\n"
            "ar.prj cu.trg cu.mdl\r\n"
            "cu.run cu.imp out1.znt dynvars.znt\r\n"
            "\xE9 = 45.00\xF8; \xED = 5.50\xF8\r\n");
}

TEST_F(ZanthRunTest, AFailureOnTheFirstImpactLineStillWritesTheAngles) {
  SimulationInputs inputs = ShortTrajectory();
  // The first field of the first point is no number, so the failure comes after the run count is
  // printed but before any step is made.
  inputs.Impact = "abc 0.0\r\n";
  const ZanthRunResult result = Run(inputs);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.err,
      "Error: Initialisation error - aborting.\n"
      "  .RUN, .IMP or .TRG file format/data error.\n"
      "zanth-run: cu.imp, given as the impact file (argument 5): line 1: \"abc\" is not a number\n");
  const std::vector<std::string> lines = Lines(result.out);
  // The next two checks index from the end of the vector, which is valid only with at least two
  // lines, so this one has to be fatal.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], ": Run count: 1");
  EXPECT_EQ(lines.back(), ": Cumulative error in system energy:0.00 %");
  // The record begins with its empty line even when STATS.TXT did not exist before, and it has the
  // same form as after a completed simulation.
  EXPECT_EQ(dir.Read("STATS.TXT"),
            "\r\nar.prj cu.trg cu.mdl\r\ncu.run cu.imp inivars.znt dynvars.znt\r\n"
            "\xE9 = 90.00\xF8; \xED = 0.00\xF8\r\n");
}

// An empty impact file still gives one trajectory, at (0, 0), because the test for the end of the
// file comes after a trajectory and not before the first one.
TEST_F(ZanthRunTest, OneTrajectoryPerImpactLineWithTheEndTestAfterEach) {
  struct Case {
    const char* what;
    std::string impact;
    // The expected count of both the "Run count" and the "dE" lines: each trajectory that is begun
    // must also be finished.
    long trajectories;
  };
  const Case cases[] = {
      {"empty file", "", 1},
      {"one line without line end", "0.0 0.0", 1},
      {"one line", "0.0 0.0\r\n", 1},
      // Empty lines after the last point are no points.
      {"one line and an empty line", "0.0 0.0\r\n\r\n", 1},
      {"one line and empty lines of LF", "0.0 0.0\n\n\n", 1},
      {"two lines", "0.0 0.0\r\n0.5 0.5\r\n", 2},
      {"two lines, blanks after them", "0.0 0.0\r\n0.5 0.5\r\n  \r\n", 2},
  };
  for (const Case& c : cases) {
    SimulationInputs inputs;
    // The first step already reaches 0.10 fs, so a termination time of 0.05 fs ends each
    // trajectory after one step and keeps the cases quick.
    inputs.Run.TerminationTime = "0.05";
    // A period other than zero is needed here, since the checks below read inivars.znt.
    inputs.Run.SamplingPeriod = "1";
    inputs.Impact = c.impact;
    const ZanthRunResult result = Run(inputs);
    EXPECT_EQ(result.status, 0) << c.what;
    EXPECT_EQ(CountPrefixed(result.out, ": Run count: "), c.trajectories) << c.what;
    EXPECT_EQ(CountPrefixed(result.out, ": dE = "), c.trajectories) << c.what;
    // The last trajectory starts at (0, 0): straight above atom 1 at the origin.
    const std::vector<ParticleRecord> initial = testing::ReadRecords(dir / "inivars.znt");
    // Four records are the projectile and three target atoms. The number is the same after two
    // trajectories, so the file holds the last trajectory only and does not grow. The check is
    // fatal because record 0 is read next.
    ASSERT_EQ(initial.size(), 4u) << c.what;
    // The cases with two points end at (0.5, 0.5), so their last start is not above the origin and
    // the position is not checked for them.
    if (c.impact.find("0.5") == std::string::npos || c.trajectories == 1) {
      // The positions are compared with a small bound instead of EXPECT_FLOAT_EQ, which near zero
      // would accept only values a few representable steps away from it.
      EXPECT_LT(std::fabs(initial[0].X), 1e-15f) << c.what;
      EXPECT_LT(std::fabs(initial[0].Y), 1e-15f) << c.what;
      EXPECT_FLOAT_EQ(initial[0].Z, 3e-10f) << c.what;
    }
  }
}

TEST_F(ZanthRunTest, TheDynamicalVariablesFileIsEmptiedOnceAndOnlyWhenSampling) {
  struct Case {
    const char* mode;
    std::vector<uint16_t> frameRuns;  // run number of each frame; empty: file untouched
  };
  for (const Case& c : {Case{"0", {}}, Case{"1", {1, 2}}}) {
    // Written again for each case: in mode 0 the text must survive the run, in mode 1 it must be
    // gone.
    dir.Write("dynvars.znt", "kept");
    SimulationInputs inputs;
    inputs.Run.SamplingMode = c.mode;
    inputs.Run.TerminationTime = "0.05";
    // Two points are needed to tell a file emptied once from one emptied at each trajectory; in
    // the second case only the frame of run 2 would be left.
    inputs.Impact = CrLf({"0.0 0.0", "0.5 0.5"});
    const ZanthRunResult result = Run(inputs);
    EXPECT_EQ(result.status, 0);
    if (c.frameRuns.empty()) {
      EXPECT_EQ(dir.Read("dynvars.znt"), "kept") << c.mode;
      // Without sampling the file still holds the plain text, which cannot be read as frames.
      continue;
    }
    const auto frames = testing::ReadFrames(dir / "dynvars.znt");
    ASSERT_EQ(frames.size(), c.frameRuns.size()) << c.mode;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      EXPECT_EQ(frames[f].size(), 4u);
      EXPECT_EQ(frames[f][0].Run, c.frameRuns[f]);
    }
    // Two frames of four records at 36 bytes make 288 bytes. One byte more would mean that some of
    // the old text is still there, and half of it that the second trajectory emptied the file
    // again.
    EXPECT_EQ(dir.Read("dynvars.znt").size(), 2 * 4 * 36u);
  }
}

TEST_F(ZanthRunTest, PeriodicFramesEveryTenStepsAndTheFinalFrame) {
  struct Case {
    const char* selection;
    // Selection 0 writes all four particles, selection 1 a single one, which the check on Index
    // below shows to be particle 0.
    std::size_t recordsPerFrame;
  };
  for (const Case& c : {Case{"0", 4}, Case{"1", 1}}) {
    SimulationInputs inputs;
    inputs.Run.SamplingMode = "3";
    inputs.Run.SamplingPeriod = "10";
    inputs.Run.OutputSelection = c.selection;
    const ZanthRunResult result = Run(inputs);
    ASSERT_EQ(result.status, 0);
    // 30 is the length of the prefix up to and including the blank after the equals sign; it must
    // change together with that text.
    const int steps =
        std::stoi(LinePrefixed(result.out, ": No. of timesteps executed = ").substr(30));
    const auto frames = testing::ReadFrames(dir / "dynvars.znt");
    // One frame for each full ten steps and one at the end: 47 steps give frames at 10, 20, 30 and
    // 40 and the final one, so 47 / 10 + 1 = 5. After exactly 40 steps the formula also gives 5,
    // the last periodic frame and the final one then being of the same step.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(steps / 10 + 1)) << c.selection;
    for (std::size_t f = 0; f < frames.size(); ++f) {
      ASSERT_EQ(frames[f].size(), c.recordsPerFrame);
      EXPECT_EQ(frames[f][0].Index, 0);
      EXPECT_EQ(frames[f][0].Run, 1);
      if (f > 0) {
        // Equal times are allowed, because a final frame can fall on the same step as the last
        // periodic one.
        EXPECT_GE(frames[f][0].Time, frames[f - 1][0].Time);
      }
    }
    // None at step 0; the last one at the end, as the log reports it.
    EXPECT_GT(frames.front()[0].Time, 9e-16f);
    // 17 is the length of the prefix. The rest still ends in the unit, which std::stod leaves
    // alone as it stops at the first character that is not part of the number.
    const std::string elapsed = LinePrefixed(result.out, ": Time elapsed = ").substr(17);
    // Records hold seconds, the log femtoseconds with two decimals. Rounding to two decimals moves
    // a value by up to 0.005, so the tolerance is a little above that.
    EXPECT_NEAR(frames.back()[0].Time * 1e15, std::stod(elapsed), 0.006);
  }
}

TEST_F(ZanthRunTest, SamplingPeriodZeroWritesNoInitialConditionsFile) {
  SimulationInputs inputs = ShortTrajectory();
  // Guards the premise: if ShortTrajectory took another period, the check for the missing file
  // would no longer test what the name says.
  ASSERT_EQ(inputs.Run.SamplingPeriod, "0");
  EXPECT_EQ(Run(inputs).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "inivars.znt"));
  // The second run in the same folder differs in the period alone, so the file that now appears
  // can only come from that setting.
  inputs.Run.SamplingPeriod = "10";
  EXPECT_EQ(Run(inputs).status, 0);
  // Four particles at 36 bytes each, 144 bytes in all.
  EXPECT_EQ(dir.Read("inivars.znt").size(), 4 * 36u);
}

TEST_F(ZanthRunTest, OnePartnerOverflowsAtTheFirstRebuildAndStopsTheSimulation) {
  SimulationInputs inputs = ShortTrajectory();
  inputs.Run.MaxPartners = "1";
  // The second point is there to show that it is not reached: the error ends the whole simulation
  // and not just the first trajectory, hence one "Run count" line below.
  inputs.Impact = CrLf({"0.0 0.0", "0.5 0.5"});
  const ZanthRunResult result = Run(inputs);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Error: Too many collision partners - aborting.\n"
            "  Increase 'No. of partners' parameter in .RUN file,\n"
            "  or decrease the timestep (if feasible).\n");
  EXPECT_TRUE(HasLine(result.out, ": Too many partners required: aborting."));
  // The overflow is met after one step, and the closing lines for steps and cumulative error are
  // still written on the way out.
  EXPECT_TRUE(HasLine(result.out, ": No. of timesteps executed = 1"));
  EXPECT_EQ(CountPrefixed(result.out, ": Run count: "), 1);
  EXPECT_EQ(CountPrefixed(result.out, ": Cumulative error in system energy:"), 1);
}

TEST_F(ZanthRunTest, ATrajectoryEndingAtItsFirstStepStillWritesItsReports) {
  SimulationInputs inputs = ShortTrajectory();
  inputs.Run.TerminationTime = "0.05";
  // Selection 0 replaces the angle-based one, so the final frame must have all four particles
  // whatever their direction.
  inputs.Run.OutputSelection = "0";
  const ZanthRunResult result = Run(inputs);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(HasLine(result.out, ": No. of timesteps executed = 1"));
  // The end time is tested after a step and not before it, so the trajectory ends at 0.10 fs
  // although 0.05 fs was asked for.
  EXPECT_TRUE(HasLine(result.out, ": Time elapsed = 0.10 fs."));
  EXPECT_EQ(CountPrefixed(result.out, ": dE = "), 1);
  EXPECT_TRUE(HasLine(result.out, ":' Now getting final configuration..."));
  const auto records = testing::ReadRecords(dir / "dynvars.znt");
  ASSERT_EQ(records.size(), 4u);
  // The same 0.10 fs in seconds, as the record holds it.
  EXPECT_FLOAT_EQ(records[0].Time, 1e-16f);
}

TEST_F(ZanthRunTest, MissingOutputFolderIsSaidOnceAndTheSimulationGoesOn) {
  SimulationInputs inputs = ShortTrajectory();
  // Mode 3 with a period of 5 writes to the dynamical variables file many times over two
  // trajectories, so a message repeated at each write would show in the counts below.
  inputs.Run.SamplingMode = "3";
  inputs.Run.SamplingPeriod = "5";
  inputs.Impact = CrLf({"0.0 0.0", "0.5 0.5"});
  const ZanthRunResult result = Run(inputs, {}, {"nowhere/ini.znt", "nowhere/dyn.znt"});
  // Status 3 sets a run whose output was lost apart from one that failed, which gives 1: the
  // trajectories themselves were all computed.
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(CountLines(result.out, ": Cannot write nowhere/ini.znt - output to it is lost"), 1);
  EXPECT_EQ(CountLines(result.out, ": Cannot write nowhere/dyn.znt - output to it is lost"), 1);
  // The whole of stderr is compared, so the order counts too: the message for the DYN file comes
  // before the one for the INI file.
  EXPECT_EQ(
      result.err,
      "Warning: Cannot write nowhere/dyn.znt (No such file or directory) - output to it is lost\n"
      "Warning: Cannot write nowhere/ini.znt (No such file or directory) - output to it is lost\n");
  // Both trajectories ran to their end in spite of the lost output.
  EXPECT_EQ(CountPrefixed(result.out, ": dE = "), 2);
}

TEST_F(ZanthRunTest, EveryInputErrorIsSaidAndStatsTxtIsOnlyAppended) {
  struct Case {
    // The label is more than a text for messages. "target file missing" selects the absent target
    // name below, and an ending of " missing" selects the check that STATS.TXT is unchanged, so
    // renaming a case can change what it tests.
    const char* what;
    std::function<void(SimulationInputs&)> change;
    std::vector<std::string> logLines;  // each must appear on stdout
    // An empty text matches any stderr in the prefix check. It states the full stderr only where
    // the expected status is 0.
    std::string err;                    // stderr must begin with this
    int status;
  };
  const Case cases[] = {
      {"target file missing",
       [](SimulationInputs&) {},
       {": No data in .TRG file: aborted"},
       "Error: missing.trg could not be reset - aborting.\nError: No data in .TRG file: aborting\n",
       1},
      {"projectile file unreadable",
       [](SimulationInputs& in) { in.Projectile = "1.0 18 abc Ar\r\n"; },
       {": ++++ Error ++++", ": File (ar.prj) could not be read."},
       "",
       1},
      {"projectile Z out of range",
       [](SimulationInputs& in) { in.Projectile = "1.0 0 39.948 Ar\r\n"; },
       {": ++++ Error ++++"},
       "",
       1},
      {"output selection 9",
       [](SimulationInputs& in) { in.Run.OutputSelection = "9"; },
       {": ++++ Error ++++", ": Parameter error in .RUN file"},
       "",
       1},
      {"output selection 6",
       [](SimulationInputs& in) { in.Run.OutputSelection = "6"; },
       {": Parameter error in .RUN file"},
       "Error: Error in .RUN file:\n  User-defined output not supported in ZANTH 2.0.\n",
       1},
      {"theta 0", [](SimulationInputs& in) { in.Run.Theta = "0.0"; }, {": ++++ Error ++++"}, "", 1},
      {"cut-off 0",
       [](SimulationInputs& in) { in.Run.Cutoff = "0"; },
       {": ++++ Error ++++",
        ": Potential cut-off distance (set at 0.00 A) in .RUN file must be positive"},
       "",
       1},
      {"cut-off negative",
       [](SimulationInputs& in) { in.Run.Cutoff = "-3.5"; },
       {": Potential cut-off distance (set at -3.50 A) in .RUN file must be positive"},
       "",
       1},
      {"bad number in the run file",
       [](SimulationInputs& in) { in.Run.Cutoff = "5,0"; },
       {": ++++ Error ++++", ": Format error in .RUN file"},
       "",
       1},
      {"bad number in the model file",
       [](SimulationInputs& in) {
         // A comma in place of the decimal point must be refused as a format error, not read as 0
         // with the rest dropped.
         in.Model = testing::CopperModelText({{6, "0,3429 D"}});
       },
       {": Run count: 1"},
       "Error: Format error in cu.mdl.\nError: Initialisation error - aborting.\n",
       1},
      {"screening kind 3",
       [](SimulationInputs& in) {
         in.Model = testing::CopperModelText({{1, "3 a01 kind"}});
       },
       {": Error in a01"},
       "Error: Initialisation error - aborting.\n",
       1},
      {"Morse option 2",
       [](SimulationInputs& in) {
         in.Model = testing::CopperModelText({{5, "2 Morse option"}});
       },
       {": Error in Morse option."},
       "Error: Initialisation error - aborting.\n",
       1},
      {"model file missing",
       [](SimulationInputs& in) { in.Model.clear(); },
       {": Cannot open missing.mdl ...Aborting"},
       "Error: Initialisation error - aborting.\n  .RUN, .IMP or .TRG file format/data error.\n",
       1},
      {"bad target line",
       [](SimulationInputs& in) { in.Target += "1.0 2.0 3.0 0 63.546\r\n"; },
       {": Run count: 1"},
       "Error: File format error in .TRG file at line 4 - aborting\n"
       "Error: Initialisation error - aborting.\n",
       1},
      {"impact file missing",
       [](SimulationInputs& in) { in.Impact.clear(); },
       {": File not found"},
       "",
       1},
      {"masses differ: a warning only",
       [](SimulationInputs& in) {
         // The mass of 65.0 is more than 0.1 amu away from the target's, which earns a warning but
         // lets the run finish with status 0.
         in.Model = testing::CopperModelText({{11, "0 static lattice"}, {12, "65.0 mass"}});
       },
       {": Getting thermal displacements..."},
       "Warning: Masses specified in .TRG & .MDL files differ by > 0.1 amu.\n",
       0},
  };
  for (const Case& c : cases) {
    // A folder for each case, since STATS.TXT is compared with the text put there and a record
    // from the case before would spoil that.
    testing::TempDir caseDir;
    // Made to look like a full earlier record, with its code page 437 bytes, so that any rewriting
    // or conversion of old records would show.
    const std::string earlier =
        "earlier\r\n\r\na b c\r\nd e f g\r\n\xE9 = 90.00\xF8; \xED = 0.00\xF8\r\n";
    caseDir.Write("STATS.TXT", earlier);
    SimulationInputs inputs = ShortTrajectory();
    c.change(inputs);
    SimulationFiles f = inputs.Write(caseDir);
    // An empty text stands for a file that is not there.
    if (std::string(c.what) == "target file missing") f.TargetFile = "missing.trg";
    // The file is still written, but empty; what makes it missing is that the command line names
    // one that was never written.
    if (inputs.Model.empty()) f.ModelFile = "missing.mdl";
    if (inputs.Impact.empty()) f.ImpactFile = "missing.imp";
    const ZanthRunResult result = testing::RunZanth(
        {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile, f.ImpactFile}, caseDir.path());
    EXPECT_EQ(result.status, c.status) << c.what;
    for (const std::string& line : c.logLines)
      EXPECT_TRUE(HasLine(result.out, line)) << c.what << ": " << line;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.what;
    // After the boxes, the one line that names the file (InputDiagnosticsTest).
    if (c.status == 1) {
      // One such line and no more, and the next check wants it last, so it cannot be followed by
      // another box.
      EXPECT_EQ(CountPrefixed(result.err, "zanth-run: "), 1) << c.what;
      EXPECT_EQ(Lines(result.err).back().rfind("zanth-run: ", 0), 0u) << c.what << result.err;
    } else {
      EXPECT_EQ(result.err, c.err) << c.what;
    }
    const std::string stats = caseDir.Read("STATS.TXT");
    // The old bytes must come first and unchanged in each case; what may follow them is decided
    // below.
    EXPECT_EQ(stats.substr(0, earlier.size()), earlier) << c.what;
    // A file that is not there appends nothing: inputs before outputs. One that opens
    // but does not read still leaves its record.
    if (std::string(c.what).ends_with(" missing")) {
      EXPECT_EQ(stats, earlier) << c.what;
    } else {
      EXPECT_GT(stats.size(), earlier.size()) << c.what;
    }
  }
}

TEST_F(ZanthRunTest, BadArgumentsGiveTheUsageAndStatusTwo) {
  // Each entry breaks one rule of the command line: too few or too many file names, an unknown
  // option, --batch with no file or one name too many, and --escape-height without a value, with
  // one that is negative, infinite or followed by a blank, or given twice.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a", "b", "c", "d"},
      {"a", "b", "c", "d", "e", "f", "g", "h"},
      {"--fast", "a", "b", "c", "d", "e"},
      {"--batch"},
      {"--batch", "list.txt", "a"},
      {"a", "b", "c", "d", "e", "--escape-height"},
      {"--escape-height", "-1", "a", "b", "c", "d", "e"},
      {"--escape-height", "inf", "a", "b", "c", "d", "e"},
      {"--escape-height", "5 ", "a", "b", "c", "d", "e"},
      {"--escape-height", "5", "--escape-height", "6", "a", "b", "c", "d", "e"},
  };
  for (const auto& arguments : cases) {
    // RunZanth is called directly, since Run would add the five input files and so turn the short
    // lists into valid ones.
    const ZanthRunResult result = testing::RunZanth(arguments, dir.path());
    EXPECT_EQ(result.status, 2) << arguments.size();
    // The usage text of a refused call goes to stderr and leaves stdout empty; when asked for with
    // --help, below, it goes to stdout.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(
        result.err.find("usage: zanth-run [--terse] [--raw] PRJ TRG MDL RUN IMP [INI [DYN]]\n"),
        std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "STATS.TXT"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.csv"));
  // A carriage return in a name would break a row of the table, so the name is refused. None of
  // the files named here exists, and the message must still be the one about the line break.
  const ZanthRunResult torn =
      testing::RunZanth({"--emitted", "e.csv", "a", "b", "c", "d", "points\r.imp"}, dir.path());
  EXPECT_NE(torn.err.find("zanth-run: the impact file's name holds a line break, which the "
                          "tables cannot record\n"),
            std::string::npos)
      << torn.err;

  const ZanthRunResult help = testing::RunZanth({"--help"}, dir.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zanth-run", 0), 0u);
  const ZanthRunResult version = testing::RunZanth({"--version"}, dir.path());
  EXPECT_EQ(version.status, 0);
  // regex_match has to cover the whole output, so nothing may stand before or after this one line.
  // The build mark may be any text without a blank or a closing parenthesis.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("zanth-run 2\\.0\\.0 \\(build [^ )]+\\)\n")))
      << version.out;
}

TEST_F(ZanthRunTest, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  const ZanthRunResult run =
      Run(inputs, {"--results=r.csv", "--emitted=e.csv", "--impacts=1:1", "--terse"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(dir.Read("r.csv").find("impact points: 1 to 1"), std::string::npos)
      << dir.Read("r.csv");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "e.csv"));

  // A flag takes no value, and after "--" nothing is an option.
  for (const std::string given : {"--terse=1", "--raw=yes"}) {
    const ZanthRunResult refused = Run(inputs, {given});
    EXPECT_EQ(refused.status, 2) << given;
    EXPECT_NE(refused.err.find("unknown option " + given), std::string::npos) << refused.err;
  }
  // After "--" the text "--results=x.csv" is a file name, so the complaint is that there are too
  // few input files and not that an option is wrong.
  const ZanthRunResult ended = testing::RunZanth({"--", "--results=x.csv"}, dir.path());
  EXPECT_EQ(ended.status, 2);
  EXPECT_NE(ended.err.find("five input files are needed"), std::string::npos);
}

// The thread count is a whole number from 1 to 256, given once; the run itself is
// the same on any count (tests/cli/GoldenOutputsTest.cpp).
TEST_F(ZanthRunTest, BadThreadCountsAreUsageErrors) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  // 0 and 257 lie just outside the range. The others check the form: a sign, trailing letters, a
  // fraction, nothing at all, and twenty nines, which exceed even a 64-bit integer and must not
  // wrap round to an accepted count.
  for (const std::string value :
       {"0", "-1", "257", "a", "2x", "1.5", "", "+2", "99999999999999999999"}) {
    const ZanthRunResult refused = Run(inputs, {"--threads", value});
    EXPECT_EQ(refused.status, 2) << value;
    EXPECT_NE(
        refused.err.find("--threads needs a whole number from 1 to 256, not \"" + value + "\""),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "") << value;
  }
  // A repeated option is refused even though both values are valid, so neither silently wins.
  EXPECT_NE(Run(inputs, {"--threads", "2", "--threads", "3"}).err.find("--threads given twice"),
            std::string::npos);
  EXPECT_NE(testing::RunZanth({"--threads"}, dir.path()).err.find("--threads needs a number"),
            std::string::npos);
  // The upper end of the range itself is accepted, here in the form with the equals sign.
  const ZanthRunResult accepted = Run(inputs, {"--threads=256", "--terse"});
  EXPECT_EQ(accepted.status, 0) << accepted.err;
}

TEST_F(ZanthRunTest, ABatchRunsItsRunnableItemsAndNamesTheSkippedOnes) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  inputs.Write(dir);
  // An item is eight lines: a label, the five inputs in command-line order and the two outputs.
  // The batch file has no separator between items, so one line more or less would shift everything
  // after it.
  const std::string item =
      CrLf({"first", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp", "i1.znt", "d1.znt"});
  const std::string missing =
      CrLf({"second", "ar.prj", "none.trg", "cu.mdl", "cu.run", "cu.imp", "i2.znt", "d2.znt"});
  // The item with the missing target stands between two good ones, so the third item running shows
  // that a skip does not end the batch.
  dir.Write("batch.txt", item + missing + item);
  const ZanthRunResult result = testing::RunZanth({"--batch", "batch.txt"}, dir.path());
  // The others run; the skip makes the batch one that did not do all its work.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Skipped batch item 2: input file \"none.trg\" not found\n1 of 3 items skipped\n");
  EXPECT_EQ(CountLines(result.out, ": Run count: 1"), 2);
  // STATS.TXT has CR LF line ends and Lines leaves the CR on the line, so the expected text needs
  // it too.
  EXPECT_EQ(CountLines(dir.Read("STATS.TXT"), "cu.run cu.imp i1.znt d1.znt\r"), 2);
  // No question in a batch: nothing on stderr but the skip.
  EXPECT_EQ(CountPrefixed(result.out, ": ==> Ready to run calculations in earnest."), 2);
}

// A batch run from another folder finds the inputs beside its batch file when they are
// not in the current folder; one in the current folder comes first; the outputs and
// STATS.TXT go to the current folder.
TEST_F(ZanthRunTest, ABatchFindsItsInputsBesideItWhenTheCurrentFolderHasNone) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  testing::TempDir other;
  inputs.Write(other);
  // This run file is the only input in the current folder and also exists beside the batch file,
  // which makes it the one name that could be found in both places.
  SimulationInputs longer = inputs;
  longer.Run.TerminationTime = "0.1";
  dir.Write("cu.run", testing::RunFileText(longer.Run));  // found here first
  const std::string batch =
      CrLf({"beside", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp", "i1.znt", "d1.znt"}) +
      CrLf({"nowhere", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "none.imp", "i2.znt", "d2.znt"});
  other.Write("batch.txt", batch);
  // The batch file is given by its path in the other folder, while the program's working folder
  // remains the fixture's own.
  const ZanthRunResult result = testing::RunZanth({"--batch", other / "batch.txt"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Skipped batch item 2: input file \"none.imp\" not found\n1 of 2 items skipped\n");
  EXPECT_EQ(CountLines(result.out, ": Run count: 1"), 1);
  // The run file of the current folder, the others from beside the batch file.
  EXPECT_TRUE(HasLine(dir.Read("STATS.TXT"), "cu.run " + other / "cu.imp" + " i1.znt d1.znt\r"))
      << dir.Read("STATS.TXT");
  // The batch file's folder is only read from; no record may appear there.
  EXPECT_FALSE(std::filesystem::exists(other / "STATS.TXT"));
}

TEST_F(ZanthRunTest, BatchFileProblemsAndTheWorstItemDecideTheStatus) {
  SimulationInputs inputs;
  inputs.Run.TerminationTime = "0.05";
  inputs.Write(dir);
  SimulationInputs overflow = inputs;
  overflow.Run.MaxPartners = "1";
  dir.Write("overflow.run", testing::RunFileText(overflow.Run));
  const std::string good =
      CrLf({"good", "ar.prj", "cu.trg", "cu.mdl", "cu.run", "cu.imp", "i.znt", "d.znt"});
  const std::string bad =
      CrLf({"bad", "ar.prj", "cu.trg", "cu.mdl", "overflow.run", "cu.imp", "i.znt", "d.znt"});
  dir.Write("empty.txt", "");
  // The failing item comes first and the good one last. A status of 1 then shows that a later
  // success does not cover the failure, and the two run counts that the batch went on after it.
  dir.Write("mixed.txt", bad + good);
  struct Case {
    std::string file;
    std::string err;
    int status;
    long runs;
  };
  // An empty batch file counts as one item with empty names, which is skipped, and so differs from
  // a batch file that cannot be found.
  const Case cases[] = {
      {"absent.txt", "Error: File not found: absent.txt\n", 1, 0},
      {"empty.txt", "Skipped batch item 1: input file \"\" not found\n1 of 1 items skipped\n", 1,
       0},
      {"mixed.txt", "Error: Too many collision partners - aborting.\n", 1, 2},
  };
  for (const Case& c : cases) {
    const ZanthRunResult result = testing::RunZanth({"--batch", c.file}, dir.path());
    EXPECT_EQ(result.status, c.status) << c.file;
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.file;
    EXPECT_EQ(CountPrefixed(result.out, ": Run count: "), c.runs) << c.file;
  }
}

// The bundled example, copied into the test's folder: trajectories long enough that a
// Ctrl-C always arrives while one runs.
std::vector<std::string> CopyExample(const testing::TempDir& dir) {
  const std::filesystem::path example = std::filesystem::path(ZANTH_EXAMPLES) / "cu100-ar1kev";
  // The input files only: a run of the example in the source tree leaves outputs there.
  for (const char* name : {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "cu100-45deg.run",
                           "points.imp", "batch.txt"}) {
    // copy_file throws if the source is missing or the copy already exists, so a folder can take
    // the example only once.
    std::filesystem::copy_file(example / name, dir.path() / name);
  }
  // The five inputs in command-line order; the other copied files are used by the batch tests.
  return {"ar1kev.prj", "cu100.trg", "cu.mdl", "cu100.run", "points.imp"};
}

TEST_F(ZanthRunTest, TheBundledExampleBatchConservesEnergyInEveryTrajectory) {
  CopyExample(dir);
  const ZanthRunResult result = testing::RunZanth({"--batch", "batch.txt"}, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  int trajectories = 0;
  for (const std::string& line : Lines(result.out)) {
    const std::size_t at = line.find("dE/(KE+PE) = ");
    if (at == std::string::npos) continue;
    ++trajectories;
    // 13 is the length of "dE/(KE+PE) = ". The size of the number is taken because energy may
    // drift either way.
    EXPECT_LT(std::fabs(std::stod(line.substr(at + 13))), 0.1) << line;
  }
  // Two simulations of three impact points each. Without this count the loop would also pass on a
  // log that has no energy line at all.
  EXPECT_EQ(trajectories, 6);
  // Both simulations wrote their emitted particles at termination.
  EXPECT_FALSE(testing::ReadFrames(dir / "normal-dyn.znt").empty());
  EXPECT_FALSE(testing::ReadFrames(dir / "oblique-dyn.znt").empty());
}

// Ctrl-C, a cluster's time limit (SIGTERM) and a closed terminal (SIGHUP) halt alike.
const int HaltSignals[] = {SIGINT, SIGTERM, SIGHUP};

TEST_F(ZanthRunTest, ASignalHaltsAfterTheStepWithTheReportsAndStatus130) {
  for (int signal : HaltSignals) {
    SCOPED_TRACE(strsignal(signal));
    // A folder for each signal, so that STATS.TXT holds one record at the end and the copies do
    // not collide.
    testing::TempDir folder;
    std::vector<std::string> arguments = CopyExample(folder);
    arguments.insert(arguments.begin(), {"--results", "results.csv"});
    testing::ZanthRunProcess process({.args = arguments, .workDir = folder.path()});
    // The signal is sent only once the trajectory is under way. One that came earlier would halt
    // the simulation before its first point, with other output and another end line in the table.
    ASSERT_TRUE(process.WaitFor([](const std::string& out, const std::string&) {
      return out.find("* INITIALISED *") != std::string::npos;
    }));
    process.Signal(signal);
    const ZanthRunResult result = process.Finish();
    EXPECT_EQ(result.status, 130);
    // Only the first line of stderr is compared, cut off just behind its line feed.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1),
              "Question: Do you really wish to abort the simulation?\n");
    const std::vector<std::string> lines = Lines(result.out);
    const auto aborting =
        std::find(lines.begin(), lines.end(), "Aborting simulation after next cycle...");
    ASSERT_NE(aborting, lines.end());
    // Counting starts at the abort message, so the one energy report must come after it: the
    // interrupted trajectory is still closed in the usual way.
    EXPECT_EQ(std::count_if(aborting, lines.end(),
                            [](const std::string& l) { return l.rfind(": dE = ", 0) == 0; }),
              1);
    EXPECT_EQ(lines.back().rfind(": Cumulative error in system energy:", 0), 0u);
    // One complete record: the empty line, two lines of names and the angles.
    EXPECT_EQ(Lines(folder.Read("STATS.TXT")).size(), 4u);
    EXPECT_TRUE(
        HasLine(folder.Read("results.csv"), "# Simulation 1 ended: halted at impact point 1"));
  }
}

// The first signal comes in start-up; the second while the program waits for a batch
// file that is a FIFO nobody has written yet, the first one known to be handled by then.
TEST_F(ZanthRunTest, ASecondSignalOfAnyKindEndsTheProgram) {
  // Three pairs repeat a signal and two mix them, which shows that the second one need not be of
  // the same kind as the first.
  const std::pair<int, int> pairs[] = {
      {SIGINT, SIGINT}, {SIGTERM, SIGTERM}, {SIGHUP, SIGHUP}, {SIGTERM, SIGINT}, {SIGINT, SIGHUP}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(strsignal(first)) + " then " + strsignal(second));
    testing::TempDir folder;
    const std::string fifo = folder / "batch.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The structured binding is copied into a capture variable of its own. The FIFO's name is
    // captured by reference, so it has to be declared before the process and outlive it.
    auto secondOnceReading = [&fifo, second = second](pid_t child,
                                                      const std::atomic<bool>& childGone) {
      int writer = -1;
      // Opening a FIFO for writing with O_NONBLOCK fails until someone has it open for reading, so
      // the first success proves that the program has reached the batch file. A blocking open
      // could hang for good if the program ended first, which is also why childGone ends the loop.
      while (writer < 0 && !childGone) {
        writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) usleep(1000);
      }
      // The signal is sent while the write end is still open. Closed earlier, it would give the
      // reader an end of file, and the program could go on past the point where it is meant to
      // wait.
      if (writer >= 0) kill(child, second);
      if (writer >= 0) close(writer);
    };
    testing::ZanthRunProcess process({.args = {"--batch", "batch.fifo"},
                                      .workDir = folder.path(),
                                      .pendingSignal = first,
                                      .alongside = secondOnceReading});
    const ZanthRunResult result = process.Finish();
    // The program must be ended by the second signal itself, and not exit with the status 130 that
    // a single signal leads to.
    EXPECT_EQ(result.signal, second);
  }
}

// Wherever a signal arrives, the simulation it halts is the last one: in start-up
// (before the batch is read and its files checked), during a trajectory, or between two
// batch items. A signal that comes before a simulation's first trajectory halts it
// before anything is read or written, and the table's end line says so.
TEST_F(ZanthRunTest, ASignalEndsTheBatchAfterTheItemItHaltsWheneverItArrives) {
  enum class When { StartUp, DuringFirstItem, BetweenItems };
  struct Case {
    const char* what;
    When when;
    // -1 leaves the count unchecked, for the case where the second item may or may not have begun.
    long trajectories;              // ": Run count: " lines
    std::vector<std::string> ends;  // the results table's end lines
  };
  const Case cases[] = {
      {"start-up", When::StartUp, 0, {"# Simulation 1 ended: halted before impact point 1"}},
      {"first item", When::DuringFirstItem, 1, {"# Simulation 1 ended: halted at impact point 1"}},
      // The second item may have begun its trajectory when the signal comes.
      {"between items",
       When::BetweenItems,
       -1,
       {"# Simulation 1 ended: the impact file ends after impact point 1",
        "# Simulation 2 ended: halted "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir folder;
    CopyExample(folder);
    // Three items: the first short, so that a signal sent as it ends meets the second
    // before its first trajectory or in it, never the third. A signal during a first
    // item of three impact points halts it at the first, whether it comes before the
    // trajectory's last service step or after it.
    folder.Write("one.imp", "0.5 0.5\r\n");
    std::string shortRun = folder.Read("cu100.run");
    // Replaces the four characters "1000" by "1" and leaves the rest of the line. If the text were
    // not found, replace would throw, so a changed example file fails here instead of running a
    // long first item.
    shortRun.replace(shortRun.find("1000 termination"), 4, "1");
    folder.Write("short.run", shortRun);
    std::string batch;
    for (const char* label : {"a", "b", "c"}) {
      // Only item a of the between-items case gets the short run file; b and c keep the full
      // length, so that the signal still finds the second item at work.
      batch += CrLf({label, "ar1kev.prj", "cu100.trg", "cu.mdl",
                     c.when == When::BetweenItems && label[0] == 'a' ? "short.run" : "cu100.run",
                     c.when == When::BetweenItems ? "one.imp" : "points.imp",
                     std::string(label) + "-ini.znt", std::string(label) + "-dyn.znt"});
    }
    folder.Write("three.txt", batch);
    bool sent = false;  // once: a second signal would end the program
    // Called with the lines of stdout as they arrive. The cumulative error is the last line of a
    // simulation's log, so its first appearance marks the end of item a.
    auto signalAtFirstEnd = [&c, &sent](pid_t child, const std::string& line) {
      if (c.when != When::BetweenItems || sent || line.rfind(": Cumulative error", 0) != 0) return;
      sent = true;
      kill(child, SIGTERM);
    };
    // A pending signal of 0 stands for none. The start-up case relies on it alone, while the other
    // two send theirs later from the callback or after the wait.
    testing::ZanthRunProcess process({.args = {"--results", "results.csv", "--batch", "three.txt"},
                                      .workDir = folder.path(),
                                      .onOutLine = signalAtFirstEnd,
                                      .pendingSignal = c.when == When::StartUp ? SIGTERM : 0});
    if (c.when == When::DuringFirstItem) {
      ASSERT_TRUE(process.WaitFor([](const std::string& out, const std::string&) {
        return out.find("* INITIALISED *") != std::string::npos;
      }));
      process.Signal(SIGTERM);
    }
    const ZanthRunResult result = process.Finish();
    EXPECT_EQ(result.status, 130) << result.err;
    if (c.trajectories >= 0) {
      EXPECT_EQ(CountPrefixed(result.out, ": Run count: "), c.trajectories);
    }
    // Only the end lines are gathered. Their number tells how many simulations were begun: two in
    // the between-items case and one in the others, never three.
    std::vector<std::string> ends;
    for (const std::string& line : Lines(folder.Read("results.csv")))
      if (line.rfind("# Simulation ", 0) == 0 && line.find(" ended: ") != std::string::npos)
        ends.push_back(line);
    // Fatal, because the loop below uses one index for both vectors.
    ASSERT_EQ(ends.size(), c.ends.size());
    for (std::size_t k = 0; k < ends.size(); ++k)
      EXPECT_EQ(ends[k].rfind(c.ends[k], 0), 0u) << ends[k];
    // Nothing of the third item: its outputs never appear.
    EXPECT_FALSE(std::filesystem::exists(folder / "c-ini.znt"));
  }
}

TEST_F(ZanthRunTest, ASignalBeforeTheFirstTrajectoryHaltsBeforeAnythingIsWritten) {
  const std::vector<std::string> arguments = CopyExample(dir);
  // An existing output file shows that the halt comes before dynvars.znt is emptied, which a
  // sampling run would otherwise do at its start.
  dir.Write("dynvars.znt", "earlier records");
  const auto before = dir.Files();
  testing::ZanthRunProcess process(
      {.args = arguments, .workDir = dir.path(), .pendingSignal = SIGHUP});
  const ZanthRunResult result = process.Finish();
  EXPECT_EQ(result.status, 130);
  EXPECT_EQ(CountPrefixed(result.out, ": Run count: "), 0);
  // The folder's listing is unchanged, so no STATS.TXT and no output file was made either.
  EXPECT_EQ(dir.Files(), before);
}

// The updates of the progress line: each "\r" + the line + "\x1b[K", and the line rubbed
// out ("\r\x1b[K") before the boxes and notes; nothing else on stderr but their lines.
TEST_F(ZanthRunTest, TheProgressUpdatesOneLineOnlyOnATerminal) {
  SimulationInputs inputs = ShortTrajectory();
  // Three points and a trailing empty line, which is none: the count says 3.
  inputs.Impact = CrLf({"0.0 0.0", "0.3 0.2", "0.6 0.1", ""});
  const SimulationFiles f = inputs.Write(dir);
  dir.Write("one.imp", "0.1 0.1\r\n");
  // The item without its model file stands in the middle, so the progress line has to go from item
  // 1 to item 3 and still say "of 3".
  dir.Write("batch.txt", CrLf({"three",   f.ProjectileFile, f.TargetFile, f.ModelFile,
                               f.RunFile, f.ImpactFile,     "i1.znt",     "d1.znt",
                               "missing", f.ProjectileFile, f.TargetFile, "absent.mdl",
                               f.RunFile, f.ImpactFile,     "i2.znt",     "d2.znt",
                               "one",     f.ProjectileFile, f.TargetFile, f.ModelFile,
                               f.RunFile, "one.imp",        "i3.znt",     "d3.znt"}));
  const std::vector<std::string> files = {f.ProjectileFile, f.TargetFile, f.ModelFile, f.RunFile,
                                          f.ImpactFile};
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> places;  // what the line says before the step count, in order
    std::string notes;                // the other stderr lines
    int status = 0;
  };
  // The slice asks for points 2 to 5 of a file with three. Points 2 and 3 remain, so the line
  // counts them as 1 and 2 of 2.
  std::vector<std::string> slice = {"--impacts", "2:5"};
  slice.insert(slice.end(), files.begin(), files.end());
  const Case cases[] = {
      {"one simulation",
       files,
       {"impact point 1 of 3", "impact point 2 of 3", "impact point 3 of 3"},
       ""},
      {"a slice that the file ends in", slice, {"impact point 1 of 2", "impact point 2 of 2"}, ""},
      {"a batch with an item skipped",
       {"--batch", "batch.txt"},
       {"item 1 of 3, impact point 1 of 3", "item 1 of 3, impact point 2 of 3",
        "item 1 of 3, impact point 3 of 3", "item 3 of 3, impact point 1 of 1"},
       "Skipped batch item 2: input file \"absent.mdl\" not found\n1 of 3 items skipped\n",
       1},
  };
  // Group 1 is the place up to the impact point, group 2 the number of the point, group 3 the step
  // count and group 4 the time left, which may be absent. The clock allows only 0:00 to 0:09, so a
  // run of ten seconds or more would not match.
  const std::regex update(
      "(.*impact point (\\d+)(?: of \\d+)?), Timesteps executed: (\\d+), 0:0\\d elapsed"
      "(, 0:0\\d left)?\x1b\\[K");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ZanthRunProcess onTerminal(
        {.args = c.arguments, .workDir = dir.path(), .stderrOnTerminal = true});
    const ZanthRunResult terminal = onTerminal.Finish();
    EXPECT_EQ(terminal.status, c.status) << terminal.err;
    // The terminal ends a line with CR LF.
    const std::string err = std::regex_replace(terminal.err, std::regex("\r\n"), "\n");
    std::vector<std::string> places;
    std::string notes;
    bool stepsFive = false;
    std::size_t start = 0;
    // Each turn takes the piece between one carriage return and the next, or the end of the text.
    // This works only because the CR LF line ends were turned into LF before; otherwise a note's
    // own line end would start a new piece.
    while (start < err.size()) {
      ASSERT_EQ(err[start], '\r') << err.substr(start);
      const std::size_t end = std::min(err.find('\r', start + 1), err.size());
      std::string piece = err.substr(start + 1, end - start - 1);
      start = end;
      // A note follows the rubbing out, on a line of its own.
      if (piece.rfind("\x1b[K", 0) == 0) {
        notes += piece.substr(3);
        continue;
      }
      std::smatch match;
      ASSERT_TRUE(std::regex_match(piece, match, update)) << piece;
      // Many updates repeat a place, so it is kept only when it changes: updates at points 1, 1,
      // 2, 2, 3 leave three entries. A jump back would add an entry and fail the comparison.
      if (places.empty() || places.back() != match[1]) places.push_back(match[1]);
      // Wants at least one update at step 5, which shows that the line also moves during a
      // trajectory.
      stepsFive = stepsFive || match[3] == "5";
      // The time left is estimated once a trajectory of the simulation has ended.
      EXPECT_EQ(match[4].matched, match[2] != "1") << piece;
    }
    EXPECT_EQ(places, c.places);
    EXPECT_TRUE(stepsFive);
    EXPECT_EQ(notes, c.notes);

    // The same arguments again with stderr on no terminal: only the notes may be left there, and
    // stdout must be the same to the byte, so the progress line never affects the log.
    const ZanthRunResult piped = testing::RunZanth(c.arguments, dir.path());
    EXPECT_EQ(piped.status, c.status);
    EXPECT_EQ(piped.err, c.notes);
    EXPECT_EQ(piped.out, terminal.out);
  }
}

}  // namespace
}  // namespace zanth
