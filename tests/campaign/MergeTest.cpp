// The real zanth-merge binary on slices written by the program's own table writers:
// the merged files equal the whole run's byte for byte, a stop ends the merge, and
// every inconsistent set of slices is refused with a message that says why.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"
#include "engine/OutputFiles.h"
#include "results/ResultsTables.h"
#include "results/RunSummary.h"
#include "results/SimulationProvenance.h"
#include "results/WriterProvenance.h"

namespace zanth {
namespace {

using results::EndKind;
using results::SimulationEnd;
using testing::TempDir;

using testing::ZanthRunResult;

// The folder of the slices is the working folder, so the bare file names in arguments resolve to
// what WriteSlice put there, and messages name files without their path.
ZanthRunResult RunMerge(const std::vector<std::string>& arguments, const TempDir& dir) {
  return testing::RunZanth(
      {.args = arguments, .workDir = dir.path(), .program = ZANTH_MERGE_BINARY});
}

// text with the first occurrence of what replaced by with.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  // A missing what is a failed expectation, not a fatal one: ASSERT macros need a function
  // returning void. The text then comes back unchanged, and the test goes on with that failure
  // recorded.
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The figures of impact point p, different for every point: some sputter, some reflect.
TrajectoryReport Report(uint64_t p) {
  // Everything here depends on p alone. That is what lets a slice and the whole run, written
  // separately, hold the same rows for the same impact point; a counter or random figure would
  // break every byte comparison below.
  TrajectoryReport r;
  // The cast keeps the low 16 bits: point 65535 has run 65535, point 65536 has run 0 and point
  // 65537 has run 1 again, while Trajectory keeps the full number.
  r.Run = static_cast<uint16_t>(p);
  r.Trajectory = p;
  r.ImpactX = 0.1 * static_cast<double>(p);
  r.ImpactY = -0.05 * static_cast<double>(p);
  r.StepCount = 100 + static_cast<int32_t>(p);
  r.ElapsedTime = 1e-13 + 1e-15 * static_cast<double>(p);
  r.InitialEnergy = 1000.0 + static_cast<double>(p) / 7;
  r.FinalEnergy = r.InitialEnergy - 0.3;
  // In percent of the initial energy: at p = 7 that is 1001, so the error is -0.3 * 100 / 1001,
  // about -0.03.
  r.EnergyError = (r.FinalEnergy - r.InitialEnergy) * 100 / r.InitialEnergy;
  r.ProjectileInitialEnergy = 1000;
  // p % 3 atoms left, and the final analysis counts one more that did not.
  r.SputteredCount = static_cast<int32_t>(p % 3);
  r.AnalysisSputteredCount = r.SputteredCount + 1;
  r.AnalysisSputteredFraction = r.AnalysisSputteredCount / 24.0;
  r.AnalysisMeanNormalEnergy = 1.5 * static_cast<double>(p);
  r.LargestPartnerRow = 20 + static_cast<int32_t>(p % 5);
  r.DynamicalVariablesRecords = 2;  // as WriteSlice writes them
  // Among the first five points, 4 reflects, 5 transmits and 1 to 3 do neither, so even the small
  // merges below meet each outcome.
  r.ProjectileReflected = p % 4 == 0;
  r.ProjectileTransmitted = p % 5 == 0;
  r.ProjectileZ = r.ProjectileReflected ? 5e-10 : -2e-10;
  r.ProjectileVelZ = r.ProjectileReflected ? 900 : -900;
  r.ProjectileMass = 39.948 * 1.66053e-27;
  // The bound is inclusive: one atom more than sputtered is listed, and that last one has
  // Sputtered false. For p = 2 the atoms are k = 0 (Z = 29, sputtered), k = 1 (Z = 79, sputtered)
  // and k = 2 (Z = 29, only counted); for p = 3 there is just the counted one. The rows marked
  // sputtered must agree with SputteredCount, since the merge checks one table against the other.
  for (int32_t k = 0; k <= r.SputteredCount; ++k) {
    EmittedAtom atom;
    atom.Index = 3 + k;
    atom.AtomicNumber = k == 1 ? 79 : 29;
    atom.Sputtered = k < r.SputteredCount;
    atom.CountedByAnalysis = true;
    atom.Z = 4e-10;
    atom.VelX = 100.0 * static_cast<double>(p);
    atom.VelZ = 3000.0 + 10 * k;
    atom.VelZBeforeBarrier = atom.VelZ + 50;
    atom.Mass = 63.546 * 1.66053e-27;
    r.Emitted.push_back(atom);
  }
  return r;
}

// What one slice claims about itself. The tests fill it by position, so the order of the first
// four fields matters: {"s3", {3, 2}, 2, {EndKind::SliceDone, 4}} asks for two points from 3 on,
// has two rows and says it ended after point 4. Trajectories and End are set independently, which
// lets a test write rows that contradict the end line. A count of 0 in Slice means up to the end
// of the impact file.
struct SliceFixture {
  std::string Name;       // the files are NAME.csv, NAME-emitted.csv and NAME.znt
  ImpactSlice Slice;      // {} for the whole run
  uint64_t Trajectories;  // rows, from Slice.First on
  SimulationEnd End;
  std::string ModelName = "cu.mdl";
  std::string ModelDigest = std::string(64, 'a');
  bool Finished = true;  // false: no end line and no summary, as when killed
  bool SecondSimulation = false;
  bool ImpactNotHashed = false;  // read from a pipe
};

// Who wrote the slice: zanth-run on a host of its own.
results::WriterProvenance SliceWriter(const SliceFixture& fixture) {
  // Host, folder and command line all derive from the name and the slice, so a test can rebuild
  // the expected text: s3 with {3, 2} comes from node-s3, folder /scratch/s3, with --impacts 3:2.
  return {"zanth-run 2.0.0 (build test)", "2026-01-02T03:04:05Z", "node-" + fixture.Name,
          "/scratch/" + fixture.Name,
          "zanth-run --impacts " + std::to_string(fixture.Slice.First) + ":" +
              std::to_string(fixture.Slice.Count) + " ar.prj cu.trg cu.mdl cu.run cu.imp"};
}

// Writes a slice's three files as zanth-run does: the tables through the program's
// writers with the provenance lines around the rows, and two records per trajectory.
void WriteSlice(const TempDir& dir, const SliceFixture& fixture) {
  // The order is projectile, target, model, run, impact. Each digest is its index repeated 64
  // times, so the impact file's is 64 times '4', which a refusal message below spells out. Entry 2
  // is left blank here because the fixture supplies the model's name and digest.
  results::InputFiles inputs;
  const char* names[] = {"ar.prj", "cu.trg", "", "cu.run", "cu.imp"};
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    inputs[k] = {names[k], std::string(64, static_cast<char>('0' + k))};
  }
  inputs[2] = {fixture.ModelName, fixture.ModelDigest};
  // An input that was not hashed has an empty digest and the flag set. The merge must not take it
  // as equal to a hashed file of the same name.
  if (fixture.ImpactNotHashed) inputs[4] = {"cu.imp", "", true};

  std::string error;
  results::ResultsTable table;
  results::EmittedTable emitted;
  const std::string writer = results::ProvenanceLines(SliceWriter(fixture));
  // A failing ASSERT returns from WriteSlice only. The calling test carries on with incomplete
  // files, so look at this failure first when later ones follow it.
  ASSERT_TRUE(table.Create(dir / (fixture.Name + ".csv"), writer, error)) << error;
  ASSERT_TRUE(emitted.Create(dir / (fixture.Name + "-emitted.csv"), writer, error)) << error;
  // The order of the writes is the layout of the file: head lines, rows, end line, summary. The
  // merge is expected to reproduce it byte for byte, so a changed order here has to match what the
  // merge writes.
  table.AppendComments(results::HeadLines(1, inputs, fixture.Slice));
  results::RunSummary summary;
  std::string records;
  // Trajectories are numbered from the slice's first point, not from 1: a slice {3, 2} with two
  // rows holds reports 3 and 4. With no trajectories the files still exist, the records file being
  // empty, as for a slice beyond the whole run.
  for (uint64_t k = 0; k < fixture.Trajectories; ++k) {
    const TrajectoryReport report = Report(fixture.Slice.First + k);
    table.Append(1, report);
    emitted.Append(1, report);
    summary.Add(report);
    // Two records per trajectory, as DynamicalVariablesRecords in the report says. A record
    // carries the 16-bit run number but no trajectory number, so past 65535 the merge cannot tell
    // trajectories apart by the record alone.
    for (uint16_t index : {0, 2}) {
      const auto bytes = EncodeParticleRecord(
          {1e-10f * index, 0, 2e-10f, 0, 0, 1e-22f, 1e-13f, 1e-25f, index, report.Run});
      records.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
  // Head lines of a second simulation without rows are enough to make the table hold more than
  // one.
  if (fixture.SecondSimulation) table.AppendComments(results::HeadLines(2, inputs, fixture.Slice));
  // An unfinished slice keeps its head, rows and records and lacks only what comes after the last
  // trajectory. The missing end line is what the merge has to notice.
  if (fixture.Finished) {
    table.AppendComments({results::EndLine(1, fixture.End)});
    table.AppendComments(summary.Lines("Summary"));
  }
  dir.Write(fixture.Name + ".znt", records);
}

SliceFixture Whole(uint64_t points) {
  // The reference for the comparisons: all points in one go, ending with the impact file. The
  // default slice has to start at point 1 for its rows to match those of the merged slices.
  return {"whole", {}, points, {EndKind::ImpactFileEnded, points}};
}

// The merge arguments for slices given by name.
std::vector<std::string> Arguments(const std::vector<std::string>& slices) {
  // The three groups list the slices in the same order because the merge pairs them by position:
  // the second emitted table and the second records file belong to the second results table. Tests
  // that need a wrong pairing spell out their arguments instead. AllOrNothing looks up the output
  // names given here, so a renamed output must be renamed there too.
  std::vector<std::string> arguments = {"--results", "merged.csv"};
  for (const std::string& s : slices) arguments.push_back(s + ".csv");
  arguments.insert(arguments.end(), {"--emitted", "merged-emitted.csv"});
  for (const std::string& s : slices) arguments.push_back(s + "-emitted.csv");
  arguments.insert(arguments.end(), {"--dynvars", "merged.znt"});
  for (const std::string& s : slices) arguments.push_back(s + ".znt");
  return arguments;
}

// Equal from the rules line on: the lines before it say who wrote each file.
void ExpectMergedEqualsWhole(const TempDir& dir, const std::string& what) {
  using testing::WithoutProvenance;
  // rfind with position 0 can match only at the start, so this asks whether the table begins with
  // the merge's own program line. The caller must have written the slice named whole before this
  // runs.
  for (const char* table : {"merged.csv", "merged-emitted.csv"}) {
    EXPECT_EQ(dir.Read(table).rfind("# Program: zanth-merge 2.0.0 (build ", 0), 0u) << what;
  }
  EXPECT_EQ(WithoutProvenance(dir.Read("merged.csv")), WithoutProvenance(dir.Read("whole.csv")))
      << what;
  EXPECT_EQ(WithoutProvenance(dir.Read("merged-emitted.csv")),
            WithoutProvenance(dir.Read("whole-emitted.csv")))
      << what;
  // The records file has no provenance lines, so all its bytes are compared. EXPECT_TRUE on ==
  // keeps a failure from printing the binary content of both files.
  EXPECT_TRUE(dir.Read("merged.znt") == dir.Read("whole.znt")) << what;
}

// The slices are given as s3, s1, s5, but their lines must come out by first impact point: s1, s3,
// s5. The command line, on the other hand, must keep the order in which the arguments were given.
TEST(ZanthMerge, TheMergedTablesSayWhoMergedThemAndWhoWroteEachSliceInOrder) {
  TempDir dir;
  WriteSlice(dir, {"s3", {3, 2}, 2, {EndKind::SliceDone, 4}});
  WriteSlice(dir, {"s1", {1, 2}, 2, {EndKind::SliceDone, 2}});
  WriteSlice(dir, {"s5", {5, 0}, 1, {EndKind::ImpactFileEnded, 5}});
  const std::vector<std::string> arguments = Arguments({"s3", "s1", "s5"});
  ASSERT_EQ(RunMerge(arguments, dir).status, 0);
  // Rebuilt as the program's path and its arguments joined by single spaces. No argument here
  // holds a space or another character that might need quoting, so the test does not cover how
  // such arguments are written.
  std::string commandLine = ZANTH_MERGE_BINARY;
  for (const std::string& argument : arguments) commandLine += " " + argument;
  for (const std::string suffix : {"", "-emitted"}) {
    const std::vector<std::string> lines = testing::Lines(dir.Read("merged" + suffix + ".csv"));
    // The fixed layout needs nine lines: 0 to 4 are about the merge, 5 to 7 about the three
    // slices, and 8 is the rules line. It is an ASSERT because the checks below index up to
    // lines[8].
    ASSERT_GE(lines.size(), 9u);
    EXPECT_TRUE(std::regex_match(lines[0],
                                 std::regex("# Program: zanth-merge 2\\.0\\.0 \\(build [^ )]+\\)")))
        << lines[0];
    // Only the shape of the UTC time can be checked, as it differs with every run. Seconds may
    // start with 6, which lets a leap second through.
    EXPECT_TRUE(std::regex_match(
        lines[1],
        std::regex("# Date: 2[0-9]{3}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z")))
        << lines[1];
    EXPECT_EQ(lines[2].rfind("# Host: ", 0), 0u);
    EXPECT_EQ(lines[3], "# Folder: " + dir.path().string());
    EXPECT_EQ(lines[4], "# Command line: " + commandLine);
    // The first entry spells out std::tuple so that the type of the list can be deduced; the
    // braced entries after it convert to that type. k is the index of the line each slice must be
    // on.
    for (const auto& [k, name, points] :
         {std::tuple{5, "s1", "1 to 2"}, {6, "s3", "3 to 4"}, {7, "s5", "5 to the end"}}) {
      // Comparing with a std::string compares the text, not the pointers. s5 was written with a
      // count of 0, so its range reads "5 to the end" and its command line ends in 5:0. substr(1)
      // takes the first point out of the name: "s3" gives 3.
      const std::string count = name == std::string("s5") ? "0" : "2";
      EXPECT_EQ(lines[k], "# Slice " + std::string(name) + suffix + ".csv (impact points " +
                              points +
                              "): zanth-run 2.0.0 (build test), 2026-01-02T03:04:05Z, host node-" +
                              name + ", folder /scratch/" + name +
                              ", command line: zanth-run --impacts " + std::string(name).substr(1) +
                              ":" + count + " ar.prj cu.trg cu.mdl cu.run cu.imp");
    }
    EXPECT_EQ(lines[8].rfind("# Zanth ", 0), 0u) << lines[8];
  }
}

// Each case writes the whole run and its slices with the same writers, then compares the merge's
// three outputs with the whole run's. The names must carry no meaning for the merge beyond finding
// the files; the order has to come from the impact points inside them.
TEST(ZanthMerge, SlicesInAnyOrderGiveTheWholeRunsFiles) {
  struct Case {
    const char* what;
    std::vector<SliceFixture> slices;  // in the order given to the merge
    uint64_t points;                   // of the whole run
  };
  // The last case has s1 with trajectories 1 to 65534 and s65535 with 65535 to 65537, whose runs
  // are 65535, 0 and 1. Run 1 thus occurs in both slices, for trajectories 1 and 65537, so a merge
  // ordering or matching slices by run number alone would go wrong.
  const Case cases[] = {
      {"three slices, given out of order",
       {{"s3", {3, 2}, 2, {EndKind::SliceDone, 4}},
        {"s1", {1, 2}, 2, {EndKind::SliceDone, 2}},
        {"s5", {5, 2}, 1, {EndKind::ImpactFileEnded, 5}}},
       5},
      {"one slice to the end of the file", {{"s1", {1, 0}, 4, {EndKind::ImpactFileEnded, 4}}}, 4},
      {"slices past the end merge as nothing",
       {{"s1", {1, 3}, 3, {EndKind::ImpactFileEnded, 3}},
        {"s4", {4, 3}, 0, {EndKind::BeyondWholeRun, 3}},
        {"s7", {7, 3}, 0, {EndKind::BeyondWholeRun, 3}}},
       3},
      // Run numbers are 16 bits in the records and the tables; they wrap alike.
      {"across the wrap of the run number",
       {{"s1", {1, 65534}, 65534, {EndKind::SliceDone, 65534}},
        {"s65535", {65535, 4}, 3, {EndKind::ImpactFileEnded, 65537}}},
       65537},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteSlice(dir, Whole(c.points));
    std::vector<std::string> names;
    for (const SliceFixture& slice : c.slices) {
      WriteSlice(dir, slice);
      names.push_back(slice.Name);
    }
    const ZanthRunResult merged = RunMerge(Arguments(names), dir);
    EXPECT_EQ(merged.status, 0) << c.what << ": " << merged.err;
    // A complete merge is silent on stderr, also when some slices lie past the end and add no
    // rows.
    EXPECT_EQ(merged.err, "") << c.what;
    ExpectMergedEqualsWhole(dir, c.what);
  }
}

// The stop at point 4 lies in s3, after s1 has given points 1 and 2. The rows of s5 are sound in
// themselves but must be left out, because the whole run would not have got that far. The status
// is still 0: a stopped campaign merges into a stopped run.
TEST(ZanthMerge, AStoppedSliceEndsTheMergeAsItEndsTheWholeRun) {
  struct Case {
    const char* what;
    SliceFixture stopped;
    uint64_t rows;  // of the whole run up to the stop
  };
  // Both slices end at point 4 and differ only in their rows. With the overflow s3 holds
  // trajectories 3 and 4, so the merge has 4 rows; with the bad line it holds only 3, so the merge
  // has 3.
  const Case cases[] = {
      // A partner overflow ends its trajectory with a row; a bad impact line has none.
      {"partner overflow at 4", {"s3", {3, 2}, 2, {EndKind::Stopped, 4}}, 4},
      {"bad impact line 4", {"s3", {3, 2}, 1, {EndKind::Stopped, 4}}, 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SliceFixture whole = {"whole", {}, c.rows, {EndKind::Stopped, 4}};
    WriteSlice(dir, whole);
    WriteSlice(dir, {"s1", {1, 2}, 2, {EndKind::SliceDone, 2}});
    WriteSlice(dir, c.stopped);
    WriteSlice(dir, {"s5", {5, 2}, 2, {EndKind::SliceDone, 6}});  // never reached in the whole run
    // This slice names 4 as the last point of the whole run, which agrees with the stop in s3; a
    // different number would contradict it.
    WriteSlice(dir, {"s7", {7, 2}, 0, {EndKind::BeyondWholeRun, 4}});
    const ZanthRunResult merged = RunMerge(Arguments({"s1", "s3", "s5", "s7"}), dir);
    EXPECT_EQ(merged.status, 0) << c.what << ": " << merged.err;
    EXPECT_NE(merged.err.find("stops at impact point 4"), std::string::npos) << merged.err;
    EXPECT_NE(merged.err.find("leaves out s5.csv"), std::string::npos) << merged.err;
    ExpectMergedEqualsWhole(dir, c.what);
  }
}

// The expected table is the whole run's with the figures replaced that need single atoms, namely
// the yield per element and the mean energy. Everything else must still match, so the merge has to
// get the remaining summary from the results rows alone.
TEST(ZanthMerge, WithoutTheEmittedTablesTheFiguresOfTheAtomsAreNotKnown) {
  TempDir dir;
  WriteSlice(dir, Whole(3));
  WriteSlice(dir, {"s1", {1, 2}, 2, {EndKind::SliceDone, 2}});
  WriteSlice(dir, {"s3", {3, 2}, 1, {EndKind::ImpactFileEnded, 3}});
  const ZanthRunResult merged = RunMerge({"--results", "merged.csv", "s1.csv", "s3.csv"}, dir);
  ASSERT_EQ(merged.status, 0) << merged.err;
  std::string expected = dir.Read("whole.csv");
  // Both element lines exist because of point 2, the one point of the three that sputters an atom
  // with Z = 79. Over the three points two Cu atoms and one Au atom leave.
  const std::size_t elements = expected.find("# Sputter yield of Cu (Z = 29): ");
  const std::size_t gold = expected.find("# Sputter yield of Au (Z = 79): ");
  ASSERT_NE(elements, std::string::npos);
  // The Au line must directly follow the Cu line, since the replacement below cuts from the start
  // of the one to the end of the other. Anything between them would be lost from the expected text
  // unnoticed.
  ASSERT_EQ(gold, expected.find('\n', elements) + 1);
  expected.replace(elements, expected.find('\n', gold) - elements,
                   "# Sputter yield per element: not known (merged without the emitted tables)");
  const std::size_t energy = expected.find("# Mean energy of sputtered atoms: ");
  ASSERT_NE(energy, std::string::npos);
  expected.replace(
      energy, expected.find('\n', energy) - energy,
      "# Mean energy of sputtered atoms: not known (merged without the emitted tables)");
  EXPECT_EQ(testing::WithoutProvenance(dir.Read("merged.csv")),
            testing::WithoutProvenance(expected));
}

TEST(ZanthMerge, InconsistentSlicesAreRefused) {
  struct Case {
    const char* what;
    std::vector<SliceFixture> slices;
    std::string message;                      // part of the refusal
    std::vector<std::string> arguments = {};  // instead of all three groups
  };
  // These two fit together: first covers points 1 to 3, and last was asked for 4 to 6 but met the
  // end of the file at 5. Each variant below changes one thing in last, so the refusal can have
  // only that cause.
  const SliceFixture first = {"s1", {1, 3}, 3, {EndKind::SliceDone, 3}};
  const SliceFixture last = {"s4", {4, 3}, 2, {EndKind::ImpactFileEnded, 5}};
  SliceFixture otherModel = last;
  otherModel.ModelDigest = std::string(64, 'b');
  SliceFixture renamedModel = last;
  renamedModel.ModelName = "cu-other.mdl";
  SliceFixture killed = last;
  killed.Finished = false;
  SliceFixture batch = last;
  batch.SecondSimulation = true;
  SliceFixture modelChanged = last;
  // Index 2 is the model file, as in the inputs of WriteSlice.
  modelChanged.End.ChangedDuringRun[2] = true;
  SliceFixture impactPiped = last;
  impactPiped.ImpactNotHashed = true;
  // Ranges in the messages are the points asked for, not the rows found: s4 with {4, 3} reads "4
  // to 6" though it holds two rows. In the case of rows that disagree, two rows from 4 on reach
  // point 5 while the end line says 6. In the records paired wrongly, s4.znt stands where s1.znt
  // should, and its first record has run 4 while s1.csv has runs 1 to 3.
  const Case cases[] = {
      {"overlap",
       {first, {"s3", {3, 3}, 3, {EndKind::ImpactFileEnded, 5}}},
       "s1.csv (impact points 1 to 3) and s3.csv (impact points 3 to 5) overlap"},
      {"gap",
       {first, {"s5", {5, 3}, 2, {EndKind::ImpactFileEnded, 6}}},
       "impact points 4 to 4 are in no slice"},
      {"no slice from 1",
       {{"s2", {2, 3}, 3, {EndKind::ImpactFileEnded, 4}}},
       "impact points 1 to 1 are in no slice"},
      {"a slice to the end before others",
       {{"s1", {1, 0}, 3, {EndKind::ImpactFileEnded, 3}}, last},
       "overlap"},
      {"different model file", {first, otherModel}, "come from different model files"},
      {"renamed model file", {first, renamedModel}, "come from different model files"},
      {"model file changed during a slice's run",
       {first, modelChanged},
       "s4.csv (impact points 4 to 6): the model file changed during its run"},
      {"impact file hashed in one slice only",
       {first, impactPiped},
       "come from different impact files: cu.imp (SHA-256 " + std::string(64, '4') +
           ") and cu.imp (not hashed: not a regular file)"},
      {"the impact file goes on", {first}, "the impact file goes on after impact point 3"},
      {"halted", {first, {"s4", {4, 3}, 1, {EndKind::Halted, 4}}}, "was halted at impact point 4"},
      {"did not finish", {first, killed}, "s4.csv: has no end line"},
      {"two simulations", {first, batch}, "holds more than one simulation"},
      {"beyond after a slice that goes on",
       {first, {"s4", {4, 3}, 0, {EndKind::BeyondWholeRun, 2}}},
       "says the whole run ends at impact point 2"},
      {"rows that disagree with the end",
       {first, {"s4", {4, 3}, 2, {EndKind::ImpactFileEnded, 6}}},
       "its rows do not agree with its end line"},
      {"emitted tables paired wrongly",
       {first, last},
       "s4-emitted.csv: a row of trajectory 4 (run 4) is not one of s1.csv",
       {"--results", "merged.csv", "s1.csv", "s4.csv", "--emitted", "merged-emitted.csv",
        "s4-emitted.csv", "s1-emitted.csv"}},
      {"dynamical variables paired wrongly",
       {first, last},
       "s4.znt: record 1 has run number 4, which is not one of s1.csv",
       {"--results", "merged.csv", "s1.csv", "s4.csv", "--dynvars", "merged.znt", "s4.znt",
        "s1.znt"}},
      {"output over an input",
       {first, last},
       "s1.znt is one of the slices' files",
       {"--results", "merged.csv", "s1.csv", "s4.csv", "--dynvars", "s1.znt", "s1.znt", "s4.znt"}},
      {"missing slice file",
       {first},
       "s9.csv: cannot be read",
       {"--results", "merged.csv", "s1.csv", "s9.csv"}},
      // A device would be read without end: refused unread.
      {"a device as a slice's table",
       {first},
       "/dev/zero: a device, not a file",
       {"--results", "merged.csv", "s1.csv", "/dev/zero"}},
      {"a device as a slice's records",
       {first, last},
       "/dev/zero: a device, not a file",
       {"--results", "merged.csv", "s1.csv", "s4.csv", "--dynvars", "merged.znt", "s1.znt",
        "/dev/zero"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> names;
    for (const SliceFixture& slice : c.slices) {
      WriteSlice(dir, slice);
      names.push_back(slice.Name);
    }
    // Taken before the merge because one case names s1.znt as its output. The comparison at the
    // end shows that the refusal came before the file was opened for writing.
    const std::string s1 = dir.Read("s1.znt");
    const ZanthRunResult merged =
        RunMerge(c.arguments.empty() ? Arguments(names) : c.arguments, dir);
    // A refusal is status 1; status 2 is kept for arguments that do not parse. No merged.csv may
    // be left behind, as it could pass for a finished merge.
    EXPECT_EQ(merged.status, 1) << c.what;
    EXPECT_NE(merged.err.find(c.message), std::string::npos) << c.what << ": " << merged.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "merged.csv")) << c.what;
    EXPECT_TRUE(dir.Read("s1.znt") == s1) << c.what;
  }
}

TEST(ZanthMerge, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string file;
    std::string bytes;  // its new content
    std::string message;
  };
  // Written once to get sound bytes to damage. The loop writes the same slice again in a folder of
  // its own, and as WriteSlice depends only on the fixture, the damaged copy differs from its
  // neighbours in the intended place alone.
  TempDir source;
  WriteSlice(source, {"s1", {1, 2}, 2, {EndKind::ImpactFileEnded, 2}});
  const std::string table = source.Read("s1.csv");
  const std::string records = source.Read("s1.znt");
  // Rows begin with simulation, trajectory and run, so this is the start of the row of trajectory
  // 2; the + 1 steps over the line end that was matched with it. The cases count from here:
  // lastRow + 3 is just past "1,2".
  const std::size_t lastRow = table.rfind("\n1,2,") + 1;
  // The case of missing emitted rows cuts before the first row of trajectory 2 and keeps the line
  // end, so the file ends cleanly and only the count betrays it: Report(2) has 2 sputtered atoms,
  // the table now none.
  const Case cases[] = {
      {"records cut short", "s1.znt", records.substr(0, records.size() - 5),
       "s1.znt: ends inside a record"},
      {"a table cut inside a line", "s1.csv", table.substr(0, lastRow + 10),
       "s1.csv: ends inside a line"},
      {"a row with a field too few", "s1.csv",
       table.substr(0, lastRow) + "1,2\n" + table.substr(table.find('\n', lastRow) + 1),
       "has 2 fields"},
      {"a trajectory that is no number", "s1.csv",
       table.substr(0, lastRow) + "1,x" + table.substr(lastRow + 3), "trajectory is not a number"},
      {"a run that is not its trajectory's 16 bits", "s1.csv",
       Replaced(table, "\n1,2,2,", "\n1,2,3,"), "row 2 is not trajectory 2 of simulation 1"},
      {"not a table", "s1.csv", "hello\n", "not a table of zanth-run"},
      {"emitted rows missing", "s1-emitted.csv",
       source.Read("s1-emitted.csv").substr(0, source.Read("s1-emitted.csv").find("\n1,2,") + 1),
       "trajectory 2 has 0 rows sputtered, but s1.csv counts 2"},
      {"an emitted row that neither left nor was counted", "s1-emitted.csv",
       Replaced(source.Read("s1-emitted.csv"), ",1,0,1,,", ",0,0,0,,"),
       "is an atom that neither left nor was counted"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteSlice(dir, {"s1", {1, 2}, 2, {EndKind::ImpactFileEnded, 2}});
    // Must come after WriteSlice, which would otherwise write the sound file over the damaged one.
    dir.Write(c.file, c.bytes);
    const ZanthRunResult merged = RunMerge(Arguments({"s1"}), dir);
    EXPECT_EQ(merged.status, 1) << c.what;
    EXPECT_NE(merged.err.find(c.message), std::string::npos) << c.what << ": " << merged.err;
  }
}

TEST(ZanthMerge, BadArgumentsGiveTheUsageAndStatusTwo) {
  // In order: no arguments, no --results group, no slice, one table with two records files, a
  // group given twice, a file before any option, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--emitted", "e.csv", "s1-emitted.csv"},
      {"--results", "merged.csv"},
      {"--results", "merged.csv", "s1.csv", "--dynvars", "m.znt", "a.znt", "b.znt"},
      {"--results", "merged.csv", "s1.csv", "--results", "m2.csv", "s2.csv"},
      {"s1.csv", "--results", "merged.csv"},
      {"--results", "merged.csv", "s1.csv", "--frobnicate"},
  };
  // No slices are written here. Since the files named do not exist, status 2 also shows that the
  // arguments are judged before any file is read; a missing slice would give status 1.
  TempDir dir;
  for (const std::vector<std::string>& arguments : cases) {
    const ZanthRunResult merged = RunMerge(arguments, dir);
    EXPECT_EQ(merged.status, 2) << merged.err;
    EXPECT_NE(merged.err.find("usage: zanth-merge --results OUT.csv SLICE.csv..."),
              std::string::npos)
        << merged.err;
  }
  // Asked for, the usage goes to stdout with status 0; after a mistake it goes to stderr.
  const ZanthRunResult help = RunMerge({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zanth-merge", 0), 0u);
}

}  // namespace
}  // namespace zanth

namespace zanth {
namespace {

// The merge is all or nothing: outputs that are one file are refused, and a merge that
// is refused, cannot write one output or is stopped by a signal leaves every existing
// file as it was and no temporary file beside them.
TEST(ZanthMerge, AllOrNothing) {
  // Each case starts from sound arguments for one slice. outputs replaces output names in them,
  // spoil may change the folder beforehand, and a pendingSignal of 0 means none.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> outputs;  // option, new output name
    std::function<void(const TempDir&)> spoil;
    int pendingSignal;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"results and emitted one file",
       {{"merged-emitted.csv", "merged.csv"}},
       {},
       0,
       1,
       "--emitted merged.csv is the same file as --results merged.csv"},
      {"records and results one file through a link",
       {{"merged.znt", "link.csv"}},
       [](const TempDir& dir) {
         // The link's target is relative, so it resolves within the link's own folder, to the
         // merged.csv beside it. The two names differ as text, so comparing names would not find
         // that they are one file.
         std::filesystem::create_symlink("merged.csv", dir.path() / "link.csv");
       },
       0,
       1,
       "--dynvars link.csv is the same file as --results merged.csv"},
      {"the records' folder missing",
       {{"merged.znt", "nowhere/merged.znt"}},
       {},
       0,
       1,
       "cannot write nowhere/merged.znt"},
      {"SIGTERM", {}, {}, SIGTERM, 130, "stopped by a signal; nothing was written"},
  };
  // The slice itself is sound in every case, so a failure can only come from the outputs or the
  // signal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteSlice(dir, {"s1", {1, 2}, 2, {EndKind::ImpactFileEnded, 2}});
    // A whole table of an earlier merge: it must stay as it was.
    dir.Write("merged.csv", "earlier merged table\n# Simulation 1 ended: earlier\n");
    // An empty std::function is false, and calling it would throw. The change has to be made
    // before the files are listed below, or the link would count as something the merge left
    // behind.
    if (c.spoil) c.spoil(dir);
    std::vector<std::string> arguments = Arguments({"s1"});
    // The result of find is used unchecked, so every old name in the cases must be one that
    // Arguments produces, spelled exactly.
    for (const auto& [old, replacement] : c.outputs)
      *std::find(arguments.begin(), arguments.end(), old) = replacement;
    const auto before = dir.Files();
    const ZanthRunResult merged = testing::RunZanth({.args = arguments,
                                                     .workDir = dir.path(),
                                                     .program = ZANTH_MERGE_BINARY,
                                                     .pendingSignal = c.pendingSignal});
    EXPECT_EQ(merged.status, c.status) << merged.err;
    EXPECT_NE(merged.err.find(c.message), std::string::npos) << merged.err;
    // Equality covers both directions: no file has gone and none has been added.
    EXPECT_EQ(dir.Files(), before);
  }
}

}  // namespace
}  // namespace zanth
