// The real zanth-run and zanth-merge on the 203-atom Cu(100) slab of cu-small: the input
// digests leave a pipe's bytes to the simulation and name an input that changed while
// it ran, and the merge checks every slice's dynamical-variables file against the record
// counts of its results rows.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RecordFiles.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunFifos.h"
#include "ZanthRunProcess.h"
#include "engine/OutputFiles.h"
#include "results/Sha256.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::TempDir;
using testing::ZanthRunOptions;
using testing::ZanthRunResult;

// Projectile, target, model and run file; the impact file comes apart.
const std::vector<std::string> FirstInputs = {"ar1kev.prj", "cu.trg", "cu.mdl", "normal.run"};
// Kept out of FirstInputs because the tests swap it for a pipe or a FIFO while the other four
// inputs stay regular files.
constexpr char ImpactFile[] = "points.imp";
// Closes the table's impact file line where a digest would otherwise stand. The leading space
// belongs to it, so cutting it off leaves the bare name.
constexpr char NotHashed[] = " (not hashed: not a regular file)";

// Gives a test its own copy of the inputs, which it may edit or replace by a FIFO without touching
// the shared test data. Files of the same name already there are overwritten.
void CopyInputs(const fs::path& where) {
  fs::create_directories(where);
  for (const auto& entry : fs::directory_iterator(ZANTH_TEST_DATA "/cu-small")) {
    fs::copy_file(entry.path(), where / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
}

// zanth-run's arguments: the options, the results table, the four first inputs, the impact file.
std::vector<std::string> RunArguments(const std::string& impact,
                                      std::vector<std::string> options = {}) {
  // The relative name puts the table in the run's working folder, so runs in different folders can
  // share these arguments.
  options.insert(options.end(), {"--results", "results.csv"});
  options.insert(options.end(), FirstInputs.begin(), FirstInputs.end());
  options.push_back(impact);
  return options;
}

// The rows of a results table: the lines after the column names and units.
std::vector<std::string> Rows(const std::string& table) {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(table)) {
    if (!line.starts_with("#")) rows.push_back(line);
  }
  // With fewer than two lines there is no column and unit head to skip, and begin() + 2 would pass
  // the end of the vector.
  if (rows.size() < 2) return {};
  return {rows.begin() + 2, rows.end()};
}

// The line of the table that begins with `start` ("" when none does).
std::string LineStarting(const std::string& table, const std::string& start) {
  for (const std::string& line : Lines(table)) {
    if (line.starts_with(start)) return line;
  }
  return "";
}

// RunZanth starts whichever program it is given, so the merge's status and error text come back in
// the same form as a run's.
ZanthRunResult Merge(const std::vector<std::string>& arguments, const fs::path& where) {
  return testing::RunZanth({.args = arguments, .workDir = where, .program = ZANTH_MERGE_BINARY});
}

// Serves the impact file through a FIFO at its place; `meanwhile` runs once the run has
// opened it, before it has read an impact point, so the run cannot have ended yet.
ZanthRunOptions ImpactThroughFifo(
    const TempDir& dir, bool& served, std::function<void()> meanwhile = [] {}) {
  // `served` is held by reference and set while the run is under way, so the caller's variable
  // must outlive the run. The path, the bytes and `meanwhile` are copied into the closure, which
  // is called after this function has returned.
  const fs::path path = dir.path() / ImpactFile;
  // Read before PlaceFifo takes over the path: afterwards the name leads to the FIFO and the
  // file's contents can no longer be had from it.
  const std::string bytes = dir.Read(ImpactFile);
  testing::PlaceFifo(path);
  ZanthRunOptions options;
  options.args = RunArguments(ImpactFile);
  options.workDir = dir.path();
  options.alongside = [path, bytes, &served, meanwhile](pid_t child,
                                                        const std::atomic<bool>& gone) {
    served = testing::ServeFifoOnce(path, bytes, gone, meanwhile);
    // A run that opens the FIFO a second time finds no writer there and waits for ever:
    // it fails the test instead of holding the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 10 ms, so a run that ends normally is noticed at once and the full minute passes
    // only when it hangs.
    while (!gone && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!gone) kill(child, SIGKILL);
  };
  return options;
}

// A plain run on the regular file gives the reference; the same bytes then arrive through two
// kinds of pipe. Rows, messages and the other inputs' digests must match the reference, and only
// the impact file's line may differ.
TEST(InputDigests, AnImpactFileThatIsNoRegularFileIsReadWholeAndNotHashed) {
  TempDir plain;
  CopyInputs(plain.path());
  const ZanthRunResult reference = testing::RunZanth(RunArguments(ImpactFile), plain.path());
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string expected = plain.Read("results.csv");
  // Pins the reference to five rows, so the later comparison cannot pass on two empty tables.
  ASSERT_EQ(Rows(expected).size(), 5u);

  struct Case {
    const char* what;
    std::string impactName;  // as the table names it; a trailing '/' stands for any number
    std::function<ZanthRunOptions(const TempDir&, bool& served)> options;
  };
  const Case cases[] = {
      {"a process substitution, <(cat points.imp)", "/dev/fd/",
       [](const TempDir& dir, bool& served) {
         // Bash sets up this pipe itself, so there is no FIFO for the test to serve and the shared
         // check on `served` is met beforehand.
         served = true;
         ZanthRunOptions options;
         // With bash -c the first word after the script becomes $0, here the zanth-run binary, and
         // the others become "$@". Bash replaces <(...) with a /dev/fd path, which lands last,
         // where the impact file belongs. exec puts zanth-run in the shell's place, so the status
         // is its own.
         std::vector<std::string> arguments = {"-c", "exec \"$0\" \"$@\" <(/bin/cat points.imp)",
                                               ZANTH_RUN_BINARY, "--results", "results.csv"};
         arguments.insert(arguments.end(), FirstInputs.begin(), FirstInputs.end());
         options.args = arguments;
         options.workDir = dir.path();
         options.program = "/bin/bash";
         return options;
       }},
      {"a named pipe", ImpactFile,
       [](const TempDir& dir, bool& served) { return ImpactThroughFifo(dir, served); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    CopyInputs(dir.path());
    bool served = false;
    const ZanthRunResult run = testing::RunZanth(c.options(dir, served));
    EXPECT_TRUE(served);
    ASSERT_EQ(run.status, 0) << run.err;
    // The run itself says nothing extra about the missing digest; it shows only in the table, and
    // later in the merge's message.
    EXPECT_EQ(run.err, reference.err);
    const std::string table = dir.Read("results.csv");
    EXPECT_EQ(Rows(table), Rows(expected)) << "all five trajectories, as from the regular file";

    for (const char* role : {"projectile", "target", "model", "run"}) {
      const std::string start = std::string("# Simulation 1 ") + role + " file: ";
      EXPECT_EQ(LineStarting(table, start), LineStarting(expected, start)) << role;
    }
    const std::string head = "# Simulation 1 impact file: ";
    const std::string impact = LineStarting(table, head);
    // Must stop the test on failure: the name below is cut out by subtracting both lengths, which
    // would wrap round on a line too short to hold them.
    ASSERT_TRUE(impact.ends_with(NotHashed)) << impact;
    const std::string name =
        impact.substr(head.size(), impact.size() - head.size() - std::string(NotHashed).size());
    if (c.impactName.ends_with('/')) {
      EXPECT_TRUE(name.starts_with(c.impactName)) << impact;
    } else {
      EXPECT_EQ(name, c.impactName) << impact;
    }
    EXPECT_EQ(LineStarting(table, "# Simulation 1 ended: "),
              "# Simulation 1 ended: the impact file ends after impact point 5");

    // The merge takes the table, but says what it could not check.
    const ZanthRunResult merged = Merge({"--results", "merged.csv", "results.csv"}, dir.path());
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "zanth-merge: the impact file " + name +
                              " was not hashed (not a regular file): the merge cannot check that"
                              " every slice read the same one\n");
  }
}

TEST(InputDigests, AnInputChangedDuringTheRunIsNamedAndItsTableDoesNotMerge) {
  const auto editedModel = [](std::string text) {
    text.replace(text.find("0.3429 D"), 6, "0.3600");
    return text;
  };
  const auto editedTarget = [](std::string text) {
    text.replace(text.find("Cu(100) slab"), 12, "Cu(100) slab, edited");
    return text;
  };
  struct Case {
    std::map<std::string, std::function<std::string(std::string)>> edits;  // by file
    std::string named;
  };
  const Case cases[] = {
      {{{"cu.mdl", editedModel}}, "the model file"},
      {{{"cu.trg", editedTarget}}, "the target file"},
      {{{"cu.trg", editedTarget}, {"cu.mdl", editedModel}}, "the target file and the model file"},
      // Read once at the start, but digested at the end as every input is: the table's
      // digests are those of the files as they are when it ends.
      {{{"normal.run", [](std::string text) { return text + "a note\r\n"; }}}, "the run file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir dir;
    CopyInputs(dir.path());
    std::map<std::string, std::string> original;
    for (const auto& [file, edit] : c.edits) original[file] = dir.Read(file);
    bool served = false;
    const ZanthRunResult run = testing::RunZanth(ImpactThroughFifo(dir, served, [&] {
      for (const auto& [file, edit] : c.edits) {
        testing::PlaceFile(dir.path() / file, edit(original[file]));
      }
    }));
    EXPECT_TRUE(served);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.ErrLinesWith("Warning: ").size(), 1u) << run.err;
    EXPECT_EQ(run.ErrLinesWith("Warning: " + c.named +
                               " changed during the run (the SHA-256 at the end is not the one"
                               " recorded at the start); the results table's end line says so")
                  .size(),
              1u)
        << run.err;

    const std::string table = dir.Read("results.csv");
    EXPECT_EQ(Rows(table).size(), 5u);
    // The head keeps the digests of the files as the run began.
    for (const auto& [file, bytes] : original) {
      EXPECT_NE(table.find(": " + file + " (SHA-256 " + results::Sha256Hex(bytes) + ")\n"),
                std::string::npos)
          << file;
    }
    EXPECT_EQ(LineStarting(table, "# Simulation 1 ended: "),
              "# Simulation 1 ended: the impact file ends after impact point 5; " + c.named +
                  " changed during the run");

    const ZanthRunResult merged = Merge({"--results", "merged.csv", "results.csv"}, dir.path());
    EXPECT_EQ(merged.status, 1);
    EXPECT_EQ(merged.err, "zanth-merge: results.csv (impact points 1 to the end): " + c.named +
                              " changed during its run, so its trajectories may come from"
                              " different files; run the slice again with unchanged input"
                              " files\n");
    EXPECT_FALSE(fs::exists(dir.path() / "merged.csv"));
  }
}

// The records of each run number in a dynamical-variables file.
std::map<uint16_t, uint64_t> RecordsPerRun(const fs::path& file) {
  // A run without records gets no entry, so looking it up with at() throws instead of giving zero.
  std::map<uint16_t, uint64_t> count;
  for (const ParticleRecord& record : testing::ReadRecords(file)) ++count[record.Run];
  return count;
}

TEST(MergeRecords, ADynamicalVariablesFileShortLongOrEmptyIsRefusedNamingTheTrajectory) {
  // Two slices of the five impact points, each in a folder of its own.
  TempDir dir;
  CopyInputs(dir.path());
  const std::map<std::string, std::string> slices = {{"s1", "1:3"}, {"s4", "4:3"}};
  for (const auto& [name, points] : slices) {
    std::vector<std::string> arguments = {"--impacts", points, "--results", "results.csv"};
    for (const std::string& input : FirstInputs) arguments.push_back((dir.path() / input).string());
    arguments.push_back((dir.path() / ImpactFile).string());
    fs::create_directory(dir.path() / name);
    const ZanthRunResult run = testing::RunZanth(arguments, dir.path() / name);
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;

    // Each row counts the records of its run in the slice's file.
    const std::map<uint16_t, uint64_t> records = RecordsPerRun(dir.path() / name / "dynvars.znt");
    const std::vector<std::string> rows = Rows(dir.Read(name + "/results.csv"));
    ASSERT_EQ(rows.size(), name == "s1" ? 3u : 2u);
    const std::vector<std::string> names =
        testing::CsvFields(LineStarting(dir.Read(name + "/results.csv"), "simulation,"));
    const auto column = std::find(names.begin(), names.end(), "dynvars_records");
    ASSERT_NE(column, names.end());
    for (const std::string& row : rows) {
      const std::vector<std::string> fields = testing::CsvFields(row);
      const auto run = static_cast<uint16_t>(std::stoi(fields[1]));
      EXPECT_GT(records.at(run), 0u);
      EXPECT_EQ(fields.at(static_cast<std::size_t>(column - names.begin())),
                std::to_string(records.at(run)))
          << "run " << run;
    }
  }
  const std::vector<std::string> arguments = {"--results",      "merged.csv",    "s1/results.csv",
                                              "s4/results.csv", "--dynvars",     "merged.znt",
                                              "s1/dynvars.znt", "s4/dynvars.znt"};
  const ZanthRunResult intact = Merge(arguments, dir.path());
  ASSERT_EQ(intact.status, 0) << intact.err;
  fs::remove(dir.path() / "merged.csv");
  fs::remove(dir.path() / "merged.znt");

  const std::string bytes = dir.Read("s4/dynvars.znt");
  const std::map<uint16_t, uint64_t> records = RecordsPerRun(dir.path() / "s4/dynvars.znt");
  const std::size_t endOfFour = records.at(4) * ParticleRecordSize;
  const std::string lastOfFour = bytes.substr(endOfFour - ParticleRecordSize, ParticleRecordSize);
  const auto counts = [](uint64_t found, uint64_t counted) {
    return " has " + std::to_string(found) +
           " records, but s4/results.csv (impact points 4 to 6)"
           " counts " +
           std::to_string(counted);
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"short by one record", bytes.substr(0, bytes.size() - ParticleRecordSize),
       "trajectory 5" + counts(records.at(5) - 1, records.at(5))},
      {"long by one record", bytes.substr(0, endOfFour) + lastOfFour + bytes.substr(endOfFour),
       "trajectory 4" + counts(records.at(4) + 1, records.at(4))},
      {"empty", "", "trajectory 4" + counts(0, records.at(4)) + " (the file is empty)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("s4/dynvars.znt", c.bytes);
    const ZanthRunResult merged = Merge(arguments, dir.path());
    EXPECT_EQ(merged.status, 1);
    EXPECT_EQ(merged.err, "zanth-merge: s4/dynvars.znt: " + c.message + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "merged.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "merged.znt"));
  }
}

}  // namespace
}  // namespace zanth
