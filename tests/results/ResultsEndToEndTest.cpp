// The real zanth-run with --results and --emitted on a 203-atom Cu(100) slab hit by
// 1 keV argon at five points (tests/results/cu-small): the tables against the log, the
// record files and an independent summary; the other outputs untouched by the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RecordFiles.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"
#include "engine/NumberFormats.h"

namespace zanth {
namespace {

using testing::ZanthRunResult;
using testing::CsvFields;
using testing::Lines;
using testing::TempDir;

constexpr double EVPerJoule = 6.241449214576030838e18;

// A results or emitted table: leading comments, names, units, rows, and the comment
// lines that follow the header (the summaries).
struct Table {
  std::vector<std::string> Names, Units, Trailing;
  std::vector<std::vector<std::string>> Rows;

  const std::string& Text(std::size_t row, const std::string& column) const {
    const auto at = std::find(Names.begin(), Names.end(), column);
    EXPECT_NE(at, Names.end()) << column;
    return Rows.at(row).at(static_cast<std::size_t>(at - Names.begin()));
  }
  double Number(std::size_t row, const std::string& column) const {
    return std::stod(Text(row, column));
  }
};

Table ReadTable(const std::string& text) {
  Table table;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with("#")) {
      // Each simulation's provenance lines ("# Simulation N ...") are not summaries.
      if (!table.Names.empty() && !line.starts_with("# Simulation ")) {
        table.Trailing.push_back(line);
      }
      continue;
    }
    if (table.Names.empty()) {
      table.Names = CsvFields(line);
    } else if (table.Units.empty()) {
      table.Units = CsvFields(line);
    } else {
      table.Rows.push_back(CsvFields(line));
      EXPECT_EQ(table.Rows.back().size(), table.Names.size()) << line;
    }
  }
  return table;
}

// The log lines of each trajectory (from its ": Run count: " line to the next).
std::vector<std::vector<std::string>> Trajectories(const std::string& log) {
  std::vector<std::vector<std::string>> runs;
  for (const std::string& line : Lines(log)) {
    if (line.starts_with(": Run count: ")) runs.emplace_back();
    if (!runs.empty()) runs.back().push_back(line);
  }
  return runs;
}

std::vector<std::string> Prefixed(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

void ExpectNear(double actual, double expected, double relative, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), relative * std::max(1.0, std::fabs(expected)))
      << what << ": " << actual << " against " << expected;
}

class ResultsEndToEnd : public ::testing::Test {
 protected:
  static void CopyInputs(const TempDir& where) {
    for (const auto& entry : std::filesystem::directory_iterator(ZANTH_TEST_DATA "/cu-small")) {
      std::filesystem::copy_file(entry.path(), where.path() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Copies the input set into where and runs zanth-run there with the options first.
  ZanthRunResult Run(const TempDir& where, std::vector<std::string> options,
                const std::string& runFile = "normal.run") {
    CopyInputs(where);
    options.insert(options.end(), {"ar1kev.prj", "cu.trg", "cu.mdl", runFile, "points.imp"});
    return testing::RunZanth(options, where.path());
  }

  TempDir dir;
};

TEST_F(ResultsEndToEnd, RowsAgreeWithTheLogAndTheRecordFiles) {
  const ZanthRunResult run = Run(dir, {"--results", "results.csv", "--emitted", "emitted.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadTable(dir.Read("results.csv"));
  const Table emitted = ReadTable(dir.Read("emitted.csv"));
  const auto logged = Trajectories(run.out);
  ASSERT_EQ(logged.size(), 5u);
  ASSERT_EQ(results.Rows.size(), 5u);
  const double impacts[5][2] = {{0.3, 0.2}, {0.9, 0.45}, {1.2, 1.0}, {1.8, 0.9}, {0.0, 0.0}};

  std::map<int, std::vector<std::size_t>> emittedRows;  // by run
  for (std::size_t e = 0; e < emitted.Rows.size(); ++e) {
    EXPECT_EQ(emitted.Text(e, "simulation"), "1");
    emittedRows[std::stoi(emitted.Text(e, "run"))].push_back(e);
  }

  // The final frame of each run in dynvars.znt (all particles, after the barrier).
  std::map<int, std::vector<ParticleRecord>> finalFrames;
  for (const auto& frame : testing::ReadFrames((dir / "dynvars.znt"))) finalFrames[frame[0].Run] = frame;

  int largestSoFar = 0, sputteredSomewhere = 0;
  for (std::size_t r = 0; r < 5; ++r) {
    const std::vector<std::string>& log = logged[r];
    const std::string where = "run " + std::to_string(r + 1);
    EXPECT_EQ(results.Text(r, "run"), std::to_string(r + 1));
    EXPECT_EQ(results.Number(r, "impact_x"), impacts[r][0]) << where;
    EXPECT_EQ(results.Number(r, "impact_y"), impacts[r][1]) << where;
    EXPECT_EQ(Prefixed(log, ": No. of timesteps executed = ").at(0),
              ": No. of timesteps executed = " + results.Text(r, "steps")) << where;
    EXPECT_EQ(Prefixed(log, ": Time elapsed = ").at(0),
              ": Time elapsed = " + FormatFixed(results.Number(r, "time"), 2) + " fs.") << where;

    const auto energies = Prefixed(log, ": Total System Energy: ");
    ASSERT_EQ(energies.size(), 2u) << where;
    const double initial = results.Number(r, "initial_energy");
    const double final = results.Number(r, "final_energy");
    EXPECT_EQ(energies[0], ": Total System Energy: " + FormatFixed8(initial) + " eV") << where;
    EXPECT_EQ(energies[1], ": Total System Energy: " + FormatFixed8(final) + " eV") << where;
    EXPECT_EQ(Prefixed(log, ": dE = ").at(0).rfind(
                  ": dE = " + FormatFixed8(final - initial) + " eV; dE/(KE+PE) = " +
                      FormatFixed(results.Number(r, "energy_error"), 4) + " %; ", 0),
              0u) << where;

    const int count = std::stoi(results.Text(r, "sputtered"));
    sputteredSomewhere += count > 0;
    EXPECT_EQ(Prefixed(log, ":' No. of sputtered atoms: ").at(0),
              ":' No. of sputtered atoms: " + results.Text(r, "sputtered") +
                  "   Sputtered fraction: " + FormatFixed(results.Number(r, "sputtered_fraction"), 2))
        << where;
    const auto mean = Prefixed(log, ":' Mean sputtered atom energy: ");
    if (count > 0) {
      ASSERT_EQ(mean.size(), 1u) << where;
      EXPECT_EQ(mean[0], ":' Mean sputtered atom energy: " +
                             FormatFixed8(results.Number(r, "mean_sputtered_normal_energy")) + " eV");
    } else {
      EXPECT_TRUE(mean.empty()) << where;
      EXPECT_EQ(results.Text(r, "mean_sputtered_normal_energy"), "") << where;
    }
    EXPECT_EQ(Prefixed(log, ": Projectile (x,y,z) coordinates (A): ").at(1),
              ": Projectile (x,y,z) coordinates (A): " +
                  FormatFixed8(results.Number(r, "projectile_x")) + " " +
                  FormatFixed8(results.Number(r, "projectile_y")) + " " +
                  FormatFixed8(results.Number(r, "projectile_z")))
        << where;
    // The log shows the simulation's running maximum; the table each trajectory's own.
    largestSoFar = std::max(largestSoFar, std::stoi(results.Text(r, "largest_partner_row")));
    EXPECT_EQ(Prefixed(log, ": Maximum no. of collision partners required was: ").at(0),
              ": Maximum no. of collision partners required was: " + std::to_string(largestSoFar));
    EXPECT_EQ(results.Text(r, "ended_by"), "energy") << where;

    // The projectile and the sputtered atoms against the final frame of the run.
    const std::vector<ParticleRecord>& frame = finalFrames.at(static_cast<int>(r + 1));
    ASSERT_EQ(frame.size(), 204u);
    const ParticleRecord& p = frame[0];
    const double p2 = double(p.Px) * p.Px + double(p.Py) * p.Py + double(p.Pz) * p.Pz;
    ExpectNear(results.Number(r, "projectile_energy"), p2 / (2 * p.Mass) * EVPerJoule, 1e-5,
               where + " projectile energy");
    const bool reflected = p.Z > 1e-10f && p.Pz > 0;
    EXPECT_EQ(results.Text(r, "reflected"), reflected ? "1" : "0") << where;

    const std::vector<std::size_t>& rows = emittedRows[static_cast<int>(r + 1)];
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(count)) << where;
    int previousIndex = 0;
    for (std::size_t e : rows) {
      const int index = std::stoi(emitted.Text(e, "index"));
      EXPECT_GT(index, previousIndex) << where;
      previousIndex = index;
      const ParticleRecord& a = frame.at(static_cast<std::size_t>(index));
      ASSERT_EQ(a.Index, index);
      ExpectNear(emitted.Number(e, "x"), a.X * 1e10, 1e-6, where + " x");
      ExpectNear(emitted.Number(e, "y"), a.Y * 1e10, 1e-6, where + " y");
      ExpectNear(emitted.Number(e, "z"), a.Z * 1e10, 1e-6, where + " z");
      EXPECT_GT(emitted.Number(e, "z"), 1.0) << where;
      const double a2 = double(a.Px) * a.Px + double(a.Py) * a.Py + double(a.Pz) * a.Pz;
      ExpectNear(emitted.Number(e, "energy"), a2 / (2 * a.Mass) * EVPerJoule, 1e-5, where + " energy");
      const double polar = std::atan2(std::hypot(double(a.Px), double(a.Py)), double(a.Pz));
      ExpectNear(emitted.Number(e, "polar"), polar * 180 / M_PI, 1e-4, where + " polar");
      const bool removed = emitted.Text(e, "outward_motion_removed") == "1";
      EXPECT_EQ(removed, a.Pz <= 0) << where << " index " << index;
      if (removed) {
        EXPECT_EQ(emitted.Text(e, "barrier_applied"), "1");
      }
    }
  }
  EXPECT_GE(sputteredSomewhere, 2) << "the fixture should sputter in several runs";
  EXPECT_EQ(results.Text(4, "reflected"), "1") << "the head-on impact at (0, 0) bounces back";
  EXPECT_LT(std::stoi(results.Text(4, "largest_partner_row")), largestSoFar)
      << "the last trajectory's own longest row, below the simulation's maximum";

  // inivars.znt holds the initial state of the last run, where the emitted rows start.
  const std::vector<ParticleRecord> initial = testing::ReadRecords(dir / "inivars.znt");
  ASSERT_EQ(initial.size(), 204u);
  for (std::size_t e : emittedRows[5]) {
    const ParticleRecord& a = initial.at(std::stoul(emitted.Text(e, "index")));
    ExpectNear(emitted.Number(e, "initial_x"), a.X * 1e10, 1e-6, "initial x");
    ExpectNear(emitted.Number(e, "initial_y"), a.Y * 1e10, 1e-6, "initial y");
    ExpectNear(emitted.Number(e, "initial_z"), a.Z * 1e10, 1e-6, "initial z");
  }
}

TEST_F(ResultsEndToEnd, SummaryMatchesAnIndependentComputation) {
  const ZanthRunResult run = Run(dir, {"--terse", "--results", "results.csv", "--emitted", "emitted.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadTable(dir.Read("results.csv"));
  const Table emitted = ReadTable(dir.Read("emitted.csv"));
  const std::size_t n = results.Rows.size();
  ASSERT_EQ(n, 5u);

  double sum = 0, reflected = 0, lowest = 1e300, highest = -1e300;
  for (std::size_t r = 0; r < n; ++r) {
    sum += results.Number(r, "sputtered");
    reflected += results.Number(r, "reflected");
    lowest = std::min(lowest, results.Number(r, "energy_error"));
    highest = std::max(highest, results.Number(r, "energy_error"));
  }
  const double mean = sum / n;
  double squares = 0;
  for (std::size_t r = 0; r < n; ++r) squares += std::pow(results.Number(r, "sputtered") - mean, 2);
  const double standardError = std::sqrt(squares / (n - 1)) / std::sqrt(double(n));
  double energy = 0;
  for (std::size_t e = 0; e < emitted.Rows.size(); ++e) energy += emitted.Number(e, "energy");
  ASSERT_GT(emitted.Rows.size(), 0u);
  energy /= emitted.Rows.size();

  // The summary on stderr is the one at the end of the results table.
  const std::vector<std::string> summary = Lines(run.err);
  ASSERT_EQ(summary.size(), 5u) << run.err;
  ASSERT_EQ(results.Trailing.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(results.Trailing[k], "# " + summary[k]);

  EXPECT_EQ(summary[0], "Summary: 5 trajectories");
  double shownMean = 0, shownError = 0, shownReflection = 0, shownEnergy = 0, shownLow = 0,
         shownHigh = 0;
  long atoms = 0;
  ASSERT_EQ(std::sscanf(summary[1].c_str(), "Mean sputter yield: %lf +/- %lf atoms per projectile",
                        &shownMean, &shownError), 2) << summary[1];
  ASSERT_EQ(std::sscanf(summary[2].c_str(), "Reflection coefficient: %lf", &shownReflection), 1);
  ASSERT_EQ(std::sscanf(summary[3].c_str(), "Mean emitted energy: %lf eV over %ld sputtered atoms",
                        &shownEnergy, &atoms), 2) << summary[3];
  ASSERT_EQ(std::sscanf(summary[4].c_str(), "Energy error dE/(KE+PE): %lf %% to %lf %%", &shownLow,
                        &shownHigh), 2) << summary[4];
  ExpectNear(shownMean, mean, 1e-5, "mean yield");
  ExpectNear(shownError, standardError, 1e-5, "standard error");
  ExpectNear(shownReflection, reflected / n, 1e-5, "reflection");
  ExpectNear(shownEnergy, energy, 1e-5, "mean emitted energy");
  EXPECT_EQ(atoms, static_cast<long>(emitted.Rows.size()));
  ExpectNear(shownLow, lowest, 1e-5, "lowest error");
  ExpectNear(shownHigh, highest, 1e-5, "highest error");
}

TEST_F(ResultsEndToEnd, OtherOutputsAreByteIdenticalWithAndWithoutTheTables) {
  std::map<bool, std::vector<std::vector<std::string>>> rowsByVerbosity;
  for (const bool terse : {false, true}) {
    TempDir plain, tabled;
    std::vector<std::string> mode;
    if (terse) mode.push_back("--terse");
    std::vector<std::string> options = mode;
    options.insert(options.end(), {"--results", "results.csv", "--emitted", "emitted.csv"});
    const ZanthRunResult without = Run(plain, mode);
    const ZanthRunResult with = Run(tabled, options);
    ASSERT_EQ(without.status, 0);
    ASSERT_EQ(with.status, 0);
    EXPECT_EQ(with.out, without.out) << "terse " << terse;
    EXPECT_EQ(with.err.substr(0, without.err.size()), without.err);
    for (const char* file : {"STATS.TXT", "inivars.znt", "dynvars.znt"}) {
      ASSERT_FALSE(plain.Read(file).empty()) << file;
      EXPECT_TRUE(plain.Read(file) == tabled.Read(file)) << file << " terse " << terse;
    }
    rowsByVerbosity[terse] = ReadTable(tabled.Read("results.csv")).Rows;
  }
  // Terse mode logs no sputtering lines, yet its table has the same figures.
  EXPECT_EQ(rowsByVerbosity[true], rowsByVerbosity[false]);
}

TEST_F(ResultsEndToEnd, BatchItemsAreNumberedAndSummarisedOneByOne) {
  dir.Write("batch.txt", testing::CrLf({"normal incidence", "ar1kev.prj", "cu.trg", "cu.mdl",
                                        "normal.run", "points.imp", "n-ini.znt", "n-dyn.znt",
                                        "grazing incidence", "ar1kev.prj", "cu.trg", "cu.mdl",
                                        "grazing.run", "points.imp", "g-ini.znt", "g-dyn.znt"}));
  CopyInputs(dir);
  const ZanthRunResult run = testing::RunZanth(
      {"--terse", "--batch", "batch.txt", "--results", "results.csv"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadTable(dir.Read("results.csv"));
  ASSERT_EQ(results.Rows.size(), 10u);
  for (std::size_t r = 0; r < 10; ++r) {
    EXPECT_EQ(results.Text(r, "simulation"), r < 5 ? "1" : "2");
    EXPECT_EQ(results.Text(r, "run"), std::to_string(r % 5 + 1)) << "runs count anew";
    if (r >= 5) {
      EXPECT_EQ(results.Text(r, "ended_by"), "time");
    }
  }
  const std::vector<std::string> err = Lines(run.err);
  EXPECT_EQ(Prefixed(err, "Summary"),
            (std::vector<std::string>{"Summary of batch item 1: 5 trajectories",
                                      "Summary of batch item 2: 5 trajectories"}));
  EXPECT_EQ(Prefixed(results.Trailing, "# Summary"),
            (std::vector<std::string>{"# Summary of batch item 1: 5 trajectories",
                                      "# Summary of batch item 2: 5 trajectories"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "emitted.csv"));
}

TEST_F(ResultsEndToEnd, TrajectoryEndedByAPartnerOverflowIsStillARow) {
  const ZanthRunResult run = Run(dir, {"--results", "results.csv", "--emitted", "emitted.csv"},
                            "crowded.run");
  EXPECT_EQ(run.status, 1);
  const Table results = ReadTable(dir.Read("results.csv"));
  ASSERT_EQ(results.Rows.size(), 1u) << "the overflow ends the simulation";
  EXPECT_EQ(results.Text(0, "ended_by"), "request");
  EXPECT_EQ(results.Text(0, "largest_partner_row"), "2") << "rows keep MaxPartners - 1";
  EXPECT_EQ(results.Trailing.at(0), "# Summary: 1 trajectories");
}

TEST_F(ResultsEndToEnd, UnwritableTablesAreRefusedBeforeAnythingRuns) {
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--results", "no/such/dir/results.csv"},
       "zanth-run: Cannot write no/such/dir/results.csv: No such file or directory\n"},
      {{"--emitted", "folder"}, "zanth-run: Cannot write folder: Is a directory\n"},
      {{"--results", "/dev/full"}, "zanth-run: Cannot write /dev/full: No space left on device\n"},
      {{"--results", "same.csv", "--emitted", "./same.csv"},
       "zanth-run: the emitted table \"./same.csv\" is the same file as the results table "
       "\"same.csv\"; nothing was written\n"},
  };
  for (const Case& c : cases) {
    const ZanthRunResult run = Run(dir, c.options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "STATS.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "dynvars.znt"));
  }
  for (const char* option : {"--results", "--emitted"}) {
    const ZanthRunResult run = testing::RunZanth({"a", "b", "c", "d", "e", option}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err).at(0), std::string("zanth-run: ") + option + " needs a file name");
  }
}

}  // namespace
}  // namespace zanth
