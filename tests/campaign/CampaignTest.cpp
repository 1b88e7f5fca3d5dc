// A campaign of twelve impact points on a small copper target, run by the real
// zanth-run and zanth-merge: the serial run, four slices of three and twelve slices of
// one give the same results and emitted tables and dynamical-variables records, byte
// for byte from the tables' rules lines on, and every slice logs its trajectories
// exactly as the serial run does; the histograms of the merged tables are the serial
// run's, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"

namespace zanth {
namespace {

namespace fs = std::filesystem;
using testing::WithoutProvenance;
using testing::ZanthRunResult;

const fs::path Data = fs::path(ZANTH_TEST_DATA) / "data";

// The log lines of each trajectory, ": Run count:" to the dE line, without the figures
// that run over the whole simulation: the "(Cumulative: ...)" part of the dE line and
// the largest partner row so far.
std::vector<std::vector<std::string>> Trajectories(const std::string& log) {
  std::vector<std::vector<std::string>> trajectories;
  bool inside = false;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    std::string line = log.substr(start, end - start);
    start = end == std::string::npos ? log.size() : end + 1;
    if (line.starts_with(": Run count: ")) {
      trajectories.emplace_back();
      inside = true;
    }
    if (!inside || line.starts_with(": Maximum no. of collision partners required was: ")) {
      continue;
    }
    const bool last = line.starts_with(": dE = ");
    if (last) line = line.substr(0, line.find("  (Cumulative: "));
    trajectories.back().push_back(line);
    inside = !last;
  }
  return trajectories;
}

struct Campaign {
  std::string Model;  // file in the data folder
  std::vector<std::string> Inputs() const {
    return {(Data / "ar1kev.prj").string(), (Data / "cu-small.trg").string(),
            (Data / Model).string(), (Data / "campaign.run").string(),
            (Data / "twelve.imp").string()};
  }
};

// zanth-run in dir, made if need be, with both tables and both output data files there.
ZanthRunResult RunZanth(const Campaign& campaign, const fs::path& dir,
                        std::vector<std::string> options) {
  options.insert(options.end(), {"--results", "results.csv", "--emitted", "emitted.csv"});
  for (const std::string& input : campaign.Inputs()) options.push_back(input);
  options.insert(options.end(), {"inivars.znt", "dynvars.znt"});
  fs::create_directories(dir);
  return testing::RunZanth(options, dir);
}

TEST(Campaign, SlicesMergeIntoTheSerialRunByteForByte) {
  for (const Campaign& campaign : {Campaign{"cu.mdl"}, Campaign{"cu-static.mdl"}}) {
    testing::TempDir dir;
    const fs::path serialDir = dir.path() / "serial";
    const ZanthRunResult serial = RunZanth(campaign, serialDir, {});
    ASSERT_EQ(serial.status, 0) << campaign.Model << serial.err;
    const std::vector<std::vector<std::string>> serialTrajectories = Trajectories(serial.out);
    ASSERT_EQ(serialTrajectories.size(), 12u) << campaign.Model;
    const std::string serialRecords = testing::ReadFile(serialDir / "dynvars.znt");
    ASSERT_FALSE(serialRecords.empty());

    // Slices of three with one past the end, which runs nothing; slices of one.
    for (const uint64_t size : {3u, 1u}) {
      const std::string what = campaign.Model + ", slices of " + std::to_string(size);
      const fs::path slicesDir = dir.path() / ("slices-of-" + std::to_string(size));
      std::vector<std::string> results, emitted, records;
      for (uint64_t first = 1; first <= (size == 3 ? 13u : 12u); first += size) {
        const fs::path sliceDir = slicesDir / std::to_string(first);
        const ZanthRunResult slice = RunZanth(
            campaign, sliceDir, {"--impacts", std::to_string(first) + ":" + std::to_string(size)});
        ASSERT_EQ(slice.status, 0) << what << ", from " << first << ": " << slice.err;
        const std::vector<std::vector<std::string>> own = Trajectories(slice.out);
        if (first > 12) {
          EXPECT_TRUE(own.empty()) << what;
          EXPECT_NE(slice.err.find("No trajectory: the whole run of " + campaign.Inputs()[4] +
                                   " ends at impact point 12, before impact point 13"),
                    std::string::npos)
              << slice.err;
        }
        for (std::size_t k = 0; k < own.size(); ++k) {
          ASSERT_LT(first - 1 + k, serialTrajectories.size()) << what;
          EXPECT_EQ(own[k], serialTrajectories[first - 1 + k]) << what << ", impact " << first + k;
        }
        results.push_back((sliceDir / "results.csv").string());
        emitted.push_back((sliceDir / "emitted.csv").string());
        records.push_back((sliceDir / "dynvars.znt").string());
      }
      std::vector<std::string> arguments = {"--results", "results.csv"};
      arguments.insert(arguments.end(), results.begin(), results.end());
      arguments.insert(arguments.end(), {"--emitted", "emitted.csv"});
      arguments.insert(arguments.end(), emitted.begin(), emitted.end());
      arguments.insert(arguments.end(), {"--dynvars", "dynvars.znt"});
      arguments.insert(arguments.end(), records.begin(), records.end());
      const ZanthRunResult merged = testing::RunZanth(
          {.args = arguments, .workDir = slicesDir, .program = ZANTH_MERGE_BINARY});
      ASSERT_EQ(merged.status, 0) << what << ": " << merged.err;
      // From the rules line on: the lines before it say who wrote each table.
      for (const char* table : {"results.csv", "emitted.csv"}) {
        EXPECT_EQ(WithoutProvenance(testing::ReadFile(slicesDir / table)),
                  WithoutProvenance(testing::ReadFile(serialDir / table)))
            << what << ": " << table;
      }
      EXPECT_TRUE(testing::ReadFile(slicesDir / "dynvars.znt") == serialRecords) << what;
      // So are the histograms made from the merged tables.
      for (const fs::path& folder : {serialDir, slicesDir}) {
        const ZanthRunResult histograms = testing::RunZanth({.args = {"results.csv", "emitted.csv"},
                                                             .workDir = folder,
                                                             .program = ZANTH_HISTOGRAMS_BINARY});
        ASSERT_EQ(histograms.status, 0) << what << ": " << histograms.err;
      }
      for (const char* name : {"energy", "polar", "azimuth", "depth", "layer"}) {
        const std::string file = std::string(name) + "-histogram.csv";
        const std::string serialHistogram = testing::ReadFile(serialDir / file);
        EXPECT_FALSE(serialHistogram.empty()) << file;
        EXPECT_TRUE(testing::ReadFile(slicesDir / file) == serialHistogram) << what << ": " << file;
      }
      // The merged summary is the serial run's, on stdout.
      EXPECT_NE(serial.err.find(merged.out), std::string::npos) << merged.out;
    }
  }
}

TEST(Campaign, BadImpactsArgumentsAreUsageErrors) {
  const std::vector<std::string> values = {"0:3",
                                           "1:0",
                                           "3",
                                           ":3",
                                           "3:",
                                           "a:1",
                                           "1:b",
                                           "-1:2",
                                           "2:-1",
                                           "1:2:3",
                                           "+1:2",
                                           "1 :2",
                                           "99999999999999999999:1"};
  testing::TempDir dir;
  for (const std::string& value : values) {
    const ZanthRunResult run = RunZanth(Campaign{"cu.mdl"}, dir.path(), {"--impacts", value});
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_NE(run.err.find("--impacts needs FIRST:COUNT"), std::string::npos) << value << run.err;
    EXPECT_EQ(run.out, "") << value;
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--impacts"},
        std::vector<std::string>{"--impacts", "1:2", "--impacts", "3:2"},
        std::vector<std::string>{"--impacts", "1:2", "--batch", "batch.txt"}}) {
    const ZanthRunResult run = testing::RunZanth(arguments, dir.path());
    EXPECT_EQ(run.status, 2) << arguments.back();
    EXPECT_NE(run.err.find("--impacts"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "STATS.TXT"));
}

// zanth-merge --check on real slice tables of zanth-run --impacts: nothing and status 0
// for a slice the campaign may merge, else its reason and 1, whichever way the table or
// the input files make it incomplete.
TEST(Campaign, CheckSaysWhySliceMustRunAgain) {
  testing::TempDir dir;
  const Campaign campaign{"cu.mdl"};
  // Copies of the inputs, so that one can change after the run.
  std::vector<std::string> inputs;
  for (const std::string& input : campaign.Inputs()) {
    inputs.push_back(dir.Write(fs::path(input).filename().string(), testing::ReadFile(input)));
  }
  const std::string originalModel = testing::ReadFile(inputs[2]);
  auto run = [&](const std::string& where, const std::string& points) {
    std::vector<std::string> options = {"--impacts", points, "--results", "results.csv"};
    options.insert(options.end(), inputs.begin(), inputs.end());
    options.insert(options.end(), {"inivars.znt", "dynvars.znt"});
    fs::create_directories(dir.path() / where);
    return testing::RunZanth(options, dir.path() / where);
  };
  ASSERT_EQ(run("s1", "1:3").status, 0);
  ASSERT_EQ(run("s13", "13:3").status, 0);  // past the impact file's twelve points
  const std::string table = dir.Read("s1/results.csv");
  const std::size_t endAt = table.find("# Simulation 1 ended: ");
  ASSERT_NE(endAt, std::string::npos);
  const std::size_t endStop = table.find('\n', endAt) + 1;
  const std::string endLine = table.substr(endAt, endStop - endAt - 1);
  ASSERT_EQ(endLine,
            "# Simulation 1 ended: slice done after impact point 3; the impact file goes on");
  auto withEnd = [&](const std::string& line) {
    return table.substr(0, endAt) + line + table.substr(endStop);
  };

  struct Case {
    const char* what;
    std::string table;  // s1's table as it is checked; empty: as zanth-run wrote it
    std::string tableName = "check.csv";
    std::string model;  // the model file's bytes at the check; empty: unchanged
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"as run", "", "s1/results.csv", "", 0, ""},
      {"a slice past the end of the whole run", "", "s13/results.csv", "", 0, ""},
      {"stopped by an input error, as the whole run would be",
       withEnd("# Simulation 1 ended: stopped at impact point 2 (an input error or a partner "
               "overflow)\n"),
       "check.csv", "", 0, ""},
      {"no table", "", "missing.csv", "", 1, "has no results table\n"},
      {"killed: no end line", table.substr(0, endAt) + table.substr(endStop), "check.csv", "", 1,
       "has no end line (killed while it ran)\n"},
      {"halted", withEnd("# Simulation 1 ended: halted at impact point 2\n"), "check.csv", "", 1,
       "ended: halted at impact point 2\n"},
      {"halted before it began", withEnd("# Simulation 1 ended: halted before impact point 1\n"),
       "check.csv", "", 1, "ended: halted before impact point 1\n"},
      {"an input changed during the run",
       withEnd(endLine + "; the model file changed during the run\n"), "check.csv", "", 1,
       "ended: slice done after impact point 3; the impact file goes on; the model file "
       "changed during the run\n"},
      {"an input changed since the run", "", "s1/results.csv", originalModel + "\n", 1,
       "was run on input files that have changed since\n"},
      {"cut inside a line", table.substr(0, endAt + 10), "check.csv", "", 1,
       "has a results table that cannot be read: check.csv: ends inside a line (the run that "
       "wrote it did not finish)\n"},
  };
  for (const Case& c : cases) {
    if (!c.table.empty()) dir.Write(c.tableName, c.table);
    dir.Write("cu.mdl", c.model.empty() ? originalModel : c.model);
    std::vector<std::string> arguments = {"--check", c.tableName};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    const ZanthRunResult check = testing::RunZanth(
        {.args = arguments, .workDir = dir.path(), .program = ZANTH_MERGE_BINARY});
    EXPECT_EQ(check.status, c.status) << c.what << ": " << check.err;
    EXPECT_EQ(check.out, c.out) << c.what;
    EXPECT_EQ(check.err, "") << c.what;
  }

  // Not the table and five files alone: a usage error.
  const std::vector<std::string> bad[] = {
      {"--check", "s1/results.csv"},
      {"--check", "s1/results.csv", inputs[0], inputs[1], inputs[2], inputs[3]},
      {"--check", "s1/results.csv", inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], "x"},
      {"--results", "m.csv", "--check", "s1/results.csv", inputs[0], inputs[1], inputs[2]},
  };
  for (const std::vector<std::string>& arguments : bad) {
    const ZanthRunResult check = testing::RunZanth(
        {.args = arguments, .workDir = dir.path(), .program = ZANTH_MERGE_BINARY});
    EXPECT_EQ(check.status, 2) << arguments.size();
    EXPECT_EQ(check.out, "");
    EXPECT_NE(check.err.find("zanth-merge --check SLICE.csv PROJECTILE"), std::string::npos)
        << check.err;
  }
}

// 65537 one-step trajectories of a three-atom target: the run numbers wrap to 0 after
// 65535, the trajectory column does not, and the merge keys on it.
TEST(Campaign, PastTheRunNumbersWrapTheTrajectoryKeysTheMerge) {
  testing::TempDir dir;
  testing::SimulationInputs inputs;
  inputs.Run.SamplingMode = "1";
  inputs.Run.TerminationTime = "0.05";
  inputs.Impact.clear();
  for (int k = 0; k < 65537; ++k) inputs.Impact += "0.0 0.0\r\n";
  const SimulationFiles files = inputs.Write(dir);
  auto run = [&](const std::string& where, std::vector<std::string> options) {
    options.insert(options.end(),
                   {"--terse", "--results", "results.csv", "--emitted", "emitted.csv"});
    for (const std::string* name : {&files.ProjectileFile, &files.TargetFile, &files.ModelFile,
                                    &files.RunFile, &files.ImpactFile}) {
      options.push_back((dir.path() / *name).string());
    }
    options.insert(options.end(), {"inivars.znt", "dynvars.znt"});
    fs::create_directories(dir.path() / where);
    return testing::RunZanth(options, dir.path() / where);
  };
  ASSERT_EQ(run("serial", {}).status, 0);
  ASSERT_EQ(run("s1", {"--impacts", "1:65534"}).status, 0);
  ASSERT_EQ(run("s65535", {"--impacts", "65535:9"}).status, 0);

  const testing::CsvTable serial = testing::ReadCsvTable(dir.Read("serial/results.csv"));
  ASSERT_EQ(serial.Rows.size(), 65537u);
  for (const std::size_t row : {65533u, 65534u, 65535u, 65536u}) {
    EXPECT_EQ(serial.Text(row, "trajectory"), std::to_string(row + 1));
    EXPECT_EQ(serial.Text(row, "run"), std::to_string((row + 1) % 65536));
  }

  const ZanthRunResult merged = testing::RunZanth(
      {.args = {"--results", "results.csv", "s1/results.csv", "s65535/results.csv", "--emitted",
                "emitted.csv", "s1/emitted.csv", "s65535/emitted.csv", "--dynvars", "dynvars.znt",
                "s1/dynvars.znt", "s65535/dynvars.znt"},
       .workDir = dir.path(),
       .program = ZANTH_MERGE_BINARY});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(WithoutProvenance(dir.Read("results.csv")),
            WithoutProvenance(dir.Read("serial/results.csv")));
  EXPECT_EQ(WithoutProvenance(dir.Read("emitted.csv")),
            WithoutProvenance(dir.Read("serial/emitted.csv")));
  EXPECT_TRUE(dir.Read("dynvars.znt") == dir.Read("serial/dynvars.znt"));
}

}  // namespace
}  // namespace zanth
