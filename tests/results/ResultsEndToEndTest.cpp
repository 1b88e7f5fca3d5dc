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

#include "CsvTable.h"
#include "RecordFiles.h"
#include "TempDir.h"
#include "TextLines.h"
#include "ZanthRunProcess.h"
#include "engine/NumberFormats.h"

namespace zanth {
namespace {

using testing::ZanthRunResult;
using Table = testing::CsvTable;
using testing::CsvFields;
using testing::Lines;
using testing::ReadCsvTable;
using testing::TempDir;

// Turns joules into eV for the p²/2m recomputed from the record files. The energy checks allow a
// relative 1e-5, so the factor has to agree with the one behind the tables more closely than that.
constexpr double EVPerJoule = 6.241449214576030838e18;

// The log lines of each trajectory (from its ": Run count: " line to the next).
std::vector<std::vector<std::string>> Trajectories(const std::string& log) {
  // Whatever comes before the first run header is dropped, because no block is open yet. Lines
  // after the last trajectory stay in the last block.
  std::vector<std::vector<std::string>> runs;
  for (const std::string& line : Lines(log)) {
    // The block is opened before the line is stored, so a header becomes the first line of its own
    // block and not the last line of the one before.
    if (line.starts_with(": Run count: ")) runs.emplace_back();
    if (!runs.empty()) runs.back().push_back(line);
  }
  return runs;
}

// Keeps whole lines in log order, so an index into the result means the first or second printing
// within a run. Callers use at() for lines that must exist: a missing one then throws and fails
// the test instead of reading past the end.
std::vector<std::string> Prefixed(const std::vector<std::string>& lines,
                                  const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

// The tolerance is relative above a magnitude of 1 and absolute below it. With relative 1e-5, an
// expected 200 allows 0.002, while an expected 0.01 still allows 1e-5, so values near zero do not
// demand impossible precision. A NaN fails, since the comparison is then false.
void ExpectNear(double actual, double expected, double relative, const std::string& what) {
  EXPECT_LE(std::fabs(actual - expected), relative * std::max(1.0, std::fabs(expected)))
      << what << ": " << actual << " against " << expected;
}

// GoogleTest builds a new fixture object for each test, so no test sees files that another left in
// dir. Tests that compare two runs add further TempDirs of their own.
class ResultsEndToEnd : public ::testing::Test {
 protected:
  static void CopyInputs(const TempDir& where) {
    for (const auto& entry : std::filesystem::directory_iterator(ZANTH_TEST_DATA "/cu-small")) {
      // Overwriting is needed because a test may call Run several times on one directory; without
      // it copy_file reports an error on the second copy.
      std::filesystem::copy_file(entry.path(), where.path() / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Copies the input set into where and runs zanth-run there with the options first.
  ZanthRunResult Run(const TempDir& where, std::vector<std::string> options,
                     const std::string& runFile = "normal.run") {
    CopyInputs(where);
    // The five input names are relative and are found because the process works in the directory
    // they were just copied to. They follow the options, so an option without its value would
    // swallow ar1kev.prj.
    options.insert(options.end(), {"ar1kev.prj", "cu.trg", "cu.mdl", runFile, "points.imp"});
    return testing::RunZanth(options, where.path());
  }

  TempDir dir;
};

TEST_F(ResultsEndToEnd, RowsAgreeWithTheLogAndTheRecordFiles) {
  const ZanthRunResult run = Run(dir, {"--results", "results.csv", "--emitted", "emitted.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadCsvTable(dir.Read("results.csv"));
  const Table emitted = ReadCsvTable(dir.Read("emitted.csv"));
  const auto logged = Trajectories(run.out);
  ASSERT_EQ(logged.size(), 5u);
  ASSERT_EQ(results.Rows.size(), 5u);
  // One point per trajectory, in table order. They are compared exactly, so the table's text must
  // read back as the very same doubles.
  const double impacts[5][2] = {{0.3, 0.2}, {0.9, 0.45}, {1.2, 1.0}, {1.8, 0.9}, {0.0, 0.0}};

  // The run number is enough as a key only because this is a single simulation; a batch counts its
  // runs anew for each item.
  std::map<int, std::vector<std::size_t>> emittedRows;  // by run
  for (std::size_t e = 0; e < emitted.Rows.size(); ++e) {
    EXPECT_EQ(emitted.Text(e, "simulation"), "1");
    emittedRows[std::stoi(emitted.Text(e, "run"))].push_back(e);
  }

  // The final frame of each run in dynvars.znt (all particles, after the barrier).
  std::map<int, std::vector<ParticleRecord>> finalFrames;
  // Each frame replaces the one stored before it for the same run, so the last one read remains.
  for (const auto& frame : testing::ReadFrames((dir / "dynvars.znt")))
    finalFrames[frame[0].Run] = frame;

  // These counters outlive the loop. The first follows the log's running maximum; the other two
  // count runs with at least one atom, to show afterwards that the conditional checks were really
  // exercised.
  int largestSoFar = 0, sputteredSomewhere = 0, escapedSomewhere = 0;
  for (std::size_t r = 0; r < 5; ++r) {
    const std::vector<std::string>& log = logged[r];
    const std::string where = "run " + std::to_string(r + 1);
    EXPECT_EQ(results.Text(r, "run"), std::to_string(r + 1));
    EXPECT_EQ(results.Number(r, "impact_x"), impacts[r][0]) << where;
    EXPECT_EQ(results.Number(r, "impact_y"), impacts[r][1]) << where;
    EXPECT_EQ(Prefixed(log, ": No. of timesteps executed = ").at(0),
              ": No. of timesteps executed = " + results.Text(r, "steps"))
        << where;
    // The log line is rebuilt from the table's number with the log's own precision, so the
    // comparison is of text and needs no tolerance. The energies and coordinates below are checked
    // the same way.
    EXPECT_EQ(Prefixed(log, ": Time elapsed = ").at(0),
              ": Time elapsed = " + FormatFixed(results.Number(r, "time"), 2) + " fs.")
        << where;

    // The log prints the total energy twice per trajectory, first for the initial state and then
    // for the final one.
    const auto energies = Prefixed(log, ": Total System Energy: ");
    ASSERT_EQ(energies.size(), 2u) << where;
    const double initial = results.Number(r, "initial_energy");
    const double final = results.Number(r, "final_energy");
    EXPECT_EQ(energies[0], ": Total System Energy: " + FormatFixed8(initial) + " eV") << where;
    EXPECT_EQ(energies[1], ": Total System Energy: " + FormatFixed8(final) + " eV") << where;
    // rfind with position 0 tests only the start of the line, so 0 means it begins with this text.
    // What follows the percentage is not compared. The difference is formed from the two table
    // columns, which must carry enough digits to reproduce all eight decimals.
    EXPECT_EQ(Prefixed(log, ": dE = ")
                  .at(0)
                  .rfind(": dE = " + FormatFixed8(final - initial) + " eV; dE/(KE+PE) = " +
                             FormatFixed(results.Number(r, "energy_error"), 4) + " %; ",
                         0),
              0u)
        << where;

    const int count = std::stoi(results.Text(r, "analysis_sputtered"));
    sputteredSomewhere += count > 0;
    EXPECT_EQ(Prefixed(log, ":' No. of sputtered atoms: ").at(0),
              ":' No. of sputtered atoms: " + results.Text(r, "analysis_sputtered") +
                  "   Sputtered fraction: " +
                  FormatFixed(results.Number(r, "analysis_sputtered_fraction"), 2))
        << where;
    // With no counted atom there is no mean: the log omits the line and the table leaves the cell
    // empty instead of writing 0.
    const auto mean = Prefixed(log, ":' Mean sputtered atom energy: ");
    if (count > 0) {
      ASSERT_EQ(mean.size(), 1u) << where;
      EXPECT_EQ(mean[0], ":' Mean sputtered atom energy: " +
                             FormatFixed8(results.Number(r, "analysis_mean_normal_energy")) +
                             " eV");
    } else {
      EXPECT_TRUE(mean.empty()) << where;
      EXPECT_EQ(results.Text(r, "analysis_mean_normal_energy"), "") << where;
    }
    // The second printing within the run is the one that matches the table's projectile columns,
    // hence at(1).
    EXPECT_EQ(
        Prefixed(log, ": Projectile (x,y,z) coordinates (A): ").at(1),
        ": Projectile (x,y,z) coordinates (A): " + FormatFixed8(results.Number(r, "projectile_x")) +
            " " + FormatFixed8(results.Number(r, "projectile_y")) + " " +
            FormatFixed8(results.Number(r, "projectile_z")))
        << where;
    // The log shows the simulation's running maximum; the table each trajectory's own.
    largestSoFar = std::max(largestSoFar, std::stoi(results.Text(r, "largest_partner_row")));
    EXPECT_EQ(Prefixed(log, ": Maximum no. of collision partners required was: ").at(0),
              ": Maximum no. of collision partners required was: " + std::to_string(largestSoFar));
    EXPECT_EQ(results.Text(r, "ended_by"), "energy") << where;

    // The projectile and the sputtered atoms against the final frame of the run.
    const std::vector<ParticleRecord>& frame = finalFrames.at(static_cast<int>(r + 1));
    // The 203 atoms of the slab and the projectile, which is record 0.
    ASSERT_EQ(frame.size(), 204u);
    const ParticleRecord& p = frame[0];
    // The momenta are in SI units. Argon of 1 keV carries about 4.6e-21 kg m/s, and the square,
    // about 2e-41, is below the smallest normal float of about 1.2e-38. The products are therefore
    // formed in double.
    const double p2 = double(p.Px) * p.Px + double(p.Py) * p.Py + double(p.Pz) * p.Pz;
    ExpectNear(results.Number(r, "projectile_energy"), p2 / (2 * p.Mass) * EVPerJoule, 1e-5,
               where + " projectile energy");
    // The escape rule: beyond the cut-off (5 Å) from the initial lattice, moving away.
    const double above = results.Number(r, "escape_above"),
                 below = results.Number(r, "escape_below");
    // Records hold metres and the table Å, hence the factor 1e10. Both conditions are needed: a
    // projectile beyond the limit but moving back has not been reflected.
    EXPECT_EQ(results.Text(r, "reflected"), p.Z * 1e10 > above && p.Pz > 0 ? "1" : "0") << where;
    EXPECT_EQ(results.Text(r, "transmitted"), p.Z * 1e10 < below && p.Pz < 0 ? "1" : "0") << where;
    const bool projectileLeft =
        results.Text(r, "reflected") == "1" || results.Text(r, "transmitted") == "1";
    // The escape time is filled in exactly when the projectile left on one side or the other.
    EXPECT_EQ(results.Text(r, "projectile_escape_time").empty(), !projectileLeft) << where;

    // operator[] yields an empty list for a run without emitted rows, where at() would throw. Such
    // a run then has to show zero in all its counts below.
    const std::vector<std::size_t>& rows = emittedRows[static_cast<int>(r + 1)];
    std::set<int> leftAbove, leftBelow;
    int counted = 0;
    // Starting at 0, the projectile's index, makes the strict comparison do three things: the rows
    // are in ascending order, no atom appears twice, and the projectile has no row.
    int previousIndex = 0;
    for (std::size_t e : rows) {
      const int index = std::stoi(emitted.Text(e, "index"));
      EXPECT_GT(index, previousIndex) << where;
      previousIndex = index;
      const ParticleRecord& a = frame.at(static_cast<std::size_t>(index));
      // Looking an atom up by position works only while the frame is ordered by index, so this is
      // asserted before any field is compared.
      ASSERT_EQ(a.Index, index);
      ExpectNear(emitted.Number(e, "x"), a.X * 1e10, 1e-6, where + " x");
      ExpectNear(emitted.Number(e, "y"), a.Y * 1e10, 1e-6, where + " y");
      ExpectNear(emitted.Number(e, "z"), a.Z * 1e10, 1e-6, where + " z");
      const double z = emitted.Number(e, "z");
      // The final analysis and the escape rule count separately. An atom a little above 1 Å may be
      // in the first count without having passed the escape limit, so a row can carry either flag
      // alone.
      if (emitted.Text(e, "analysis_sputtered") == "1") {
        ++counted;
        EXPECT_GT(z, 1.0) << where;
      }
      if (emitted.Text(e, "sputtered") == "1") {
        leftAbove.insert(index);
        EXPECT_GT(z, above) << where;
        // Energy and angle are those before the barrier. An angle below 90° means that the atom
        // was moving outward then, even if the barrier has since stopped it.
        EXPECT_GT(emitted.Number(e, "energy_before_barrier"), 0) << where;
        EXPECT_LT(emitted.Number(e, "polar_before_barrier"), 90) << where;
      }
      if (emitted.Text(e, "bottom_sputtered") == "1") {
        leftBelow.insert(index);
        EXPECT_LT(z, below) << where;
      }
      const bool left =
          emitted.Text(e, "sputtered") == "1" || emitted.Text(e, "bottom_sputtered") == "1";
      if (left) {
        // An escape is noted during the run, so its time lies after the start and no later than
        // the trajectory's own end.
        EXPECT_GT(emitted.Number(e, "escape_time"), 0) << where << " index " << index;
        EXPECT_LE(emitted.Number(e, "escape_time"), results.Number(r, "time")) << where;
      }
      const double a2 = double(a.Px) * a.Px + double(a.Py) * a.Py + double(a.Pz) * a.Pz;
      ExpectNear(emitted.Number(e, "energy"), a2 / (2 * a.Mass) * EVPerJoule, 1e-5,
                 where + " energy");
      // Measured from the outward normal and covering 0 to 180°: straight up gives 0, sideways 90
      // and downward 180. Equal sideways and upward momenta give 45. atan2 also copes with Pz = 0,
      // where a quotient would not.
      const double polar = std::atan2(std::hypot(double(a.Px), double(a.Py)), double(a.Pz));
      ExpectNear(emitted.Number(e, "polar"), polar * 180 / M_PI, 1e-4, where + " polar");
      const bool removed = emitted.Text(e, "outward_motion_removed") == "1";
      // The flag must be set exactly when the barrier acted on the atom and the final record shows
      // no outward momentum left.
      EXPECT_EQ(removed, a.Pz <= 0 && emitted.Text(e, "barrier_applied") == "1")
          << where << " index " << index;
    }
    EXPECT_EQ(counted, count) << where;
    // The sets hold indices of flagged rows, so their sizes tie the emitted table to the counts of
    // the results table.
    EXPECT_EQ(static_cast<int>(leftAbove.size()), std::stoi(results.Text(r, "sputtered"))) << where;
    escapedSomewhere += !leftAbove.empty();
    EXPECT_EQ(static_cast<int>(leftBelow.size()), std::stoi(results.Text(r, "bottom_sputtered")))
        << where;
    // Every atom of the final frame beyond a limit and moving away has its row (the
    // barrier only slows an atom that moves outward).
    for (std::size_t i = 1; i < frame.size(); ++i) {
      const ParticleRecord& a = frame[i];
      if (a.Z * 1e10 > above && a.Pz > 0) {
        EXPECT_TRUE(leftAbove.count(a.Index)) << where << " " << i;
      }
      if (a.Z * 1e10 < below && a.Pz < 0) {
        EXPECT_TRUE(leftBelow.count(a.Index)) << where << " " << i;
      }
    }
  }
  // Without these two, a fixture in which nothing sputtered would pass the checks above with empty
  // loops.
  EXPECT_GE(sputteredSomewhere, 2) << "the final analysis should count atoms in several runs";
  EXPECT_GE(escapedSomewhere, 1) << "atoms should leave the fixture in some run";
  EXPECT_EQ(results.Text(4, "reflected"), "1") << "the head-on impact at (0, 0) bounces back";
  // If the table repeated the log's running maximum, the two would be equal here and the mistake
  // would show.
  EXPECT_LT(std::stoi(results.Text(4, "largest_partner_row")), largestSoFar)
      << "the last trajectory's own longest row, below the simulation's maximum";

  // inivars.znt holds the initial state of the last run, where the emitted rows start
  // and the escape limits lie the cut-off above and below.
  const std::vector<ParticleRecord> initial = testing::ReadRecords(dir / "inivars.znt");
  ASSERT_EQ(initial.size(), 204u);
  // The limits are measured from the lattice alone, so the search starts at record 1; the
  // projectile's own starting height must not count as the top.
  float top = initial[1].Z, bottom = initial[1].Z;
  for (std::size_t i = 1; i < initial.size(); ++i) {
    top = std::max(top, initial[i].Z);
    bottom = std::min(bottom, initial[i].Z);
  }
  ExpectNear(results.Number(4, "escape_above"), top * 1e10 + 5, 1e-6, "escape_above");
  ExpectNear(results.Number(4, "escape_below"), bottom * 1e10 - 5, 1e-6, "escape_below");
  // Only run 5 can be compared, since the file describes the last run's initial state.
  for (std::size_t e : emittedRows[5]) {
    const ParticleRecord& a = initial.at(std::stoul(emitted.Text(e, "index")));
    ExpectNear(emitted.Number(e, "initial_x"), a.X * 1e10, 1e-6, "initial x");
    ExpectNear(emitted.Number(e, "initial_y"), a.Y * 1e10, 1e-6, "initial y");
    ExpectNear(emitted.Number(e, "initial_z"), a.Z * 1e10, 1e-6, "initial z");
  }
}

TEST_F(ResultsEndToEnd, SummaryMatchesAnIndependentComputation) {
  const ZanthRunResult run =
      Run(dir, {"--terse", "--results", "results.csv", "--emitted", "emitted.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadCsvTable(dir.Read("results.csv"));
  const Table emitted = ReadCsvTable(dir.Read("emitted.csv"));
  const std::size_t n = results.Rows.size();
  ASSERT_EQ(n, 5u);

  // Per-trajectory values of a results column, and their mean and s/sqrt(N).
  auto column = [&](const char* name) {
    std::vector<double> values;
    for (std::size_t r = 0; r < n; ++r) values.push_back(results.Number(r, name));
    return values;
  };
  auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / v.size();
  };
  // The sample standard deviation, with N - 1, divided by sqrt(N); it needs at least two values.
  // For 1, 0, 0, 0, 0 the mean is 0.2, the squares add up to 0.8, s is sqrt(0.2) and the error
  // 0.2.
  auto standardError = [&](const std::vector<double>& v) {
    double squares = 0;
    for (double x : v) squares += std::pow(x - mean(v), 2);
    return std::sqrt(squares / (v.size() - 1)) / std::sqrt(double(v.size()));
  };
  const std::vector<double> sputtered = column("sputtered"), counted = column("analysis_sputtered"),
                            reflected = column("reflected"), transmitted = column("transmitted"),
                            errors = column("energy_error");
  double energy = 0;
  int atoms = 0;
  for (std::size_t e = 0; e < emitted.Rows.size(); ++e) {
    // Rows also exist for atoms that only the final analysis counted or that left through the
    // bottom. They are no part of the mean energy.
    if (emitted.Text(e, "sputtered") != "1") continue;
    energy += emitted.Number(e, "energy_before_barrier");
    ++atoms;
  }
  ASSERT_GT(atoms, 0);

  // The summary on stderr is the one at the end of the results table.
  std::vector<std::string> summary = Lines(run.err);
  ASSERT_EQ(summary.size(), 10u) << run.err;
  ASSERT_EQ(results.Trailing.size(), 10u);
  // The table carries the same lines as comments, which keeps them apart from its data rows.
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(results.Trailing[k], "# " + summary[k]);

  EXPECT_EQ(summary[0], "Summary: 5 trajectories");
  // How they ended, from the rows' ended_by and time columns.
  std::map<std::string, std::vector<double>> ends;
  for (std::size_t r = 0; r < n; ++r) {
    ends[results.Text(r, "ended_by")].push_back(results.Number(r, "time"));
  }
  ASSERT_EQ(ends.size(), 1u) << "every trajectory of cu-small ends by the termination energy";
  char ended[96];
  std::snprintf(ended, sizeof ended,
                "Trajectories ended: 5 of 5 by the termination energy (mean %.1f fs)",
                mean(ends["energy"]));
  EXPECT_EQ(summary.at(1), ended);
  summary.erase(summary.begin() + 1);  // the figures below in their old places
  double shown[2] = {}, element[2] = {}, count[2] = {}, reflection[2] = {}, transmission[2] = {};
  double shownEnergy = 0, shownLow = 0, shownHigh = 0;
  long shownAtoms = 0;
  // A return of 2 shows that the wording up to the second number matched and that both were read.
  // Text behind the last number does not affect the count, so the closing words are not verified
  // by it.
  ASSERT_EQ(std::sscanf(summary[1].c_str(),
                        "Sputter yield (escape rule): %lf +/- %lf atoms per projectile", &shown[0],
                        &shown[1]),
            2)
      << summary[1];
  ASSERT_EQ(std::sscanf(summary[2].c_str(), "Sputter yield of Cu (Z = 29): %lf +/- %lf",
                        &element[0], &element[1]),
            2)
      << summary[2];
  ASSERT_EQ(
      std::sscanf(summary[3].c_str(),
                  "Final analysis' count (above z = 1 Å moving outward, bound atoms included):"
                  " %lf +/- %lf",
                  &count[0], &count[1]),
      2)
      << summary[3];
  ASSERT_EQ(std::sscanf(summary[4].c_str(), "Reflection coefficient: %lf +/- %lf", &reflection[0],
                        &reflection[1]),
            2)
      << summary[4];
  ASSERT_EQ(std::sscanf(summary[5].c_str(), "Transmission coefficient: %lf +/- %lf",
                        &transmission[0], &transmission[1]),
            2)
      << summary[5];
  ASSERT_EQ(std::sscanf(summary[6].c_str(), "Mean energy of sputtered atoms: %lf eV over %ld atoms",
                        &shownEnergy, &shownAtoms),
            2)
      << summary[6];
  ASSERT_EQ(std::sscanf(summary[7].c_str(), "Energy error dE/(KE+PE): %lf %% to %lf %%", &shownLow,
                        &shownHigh),
            2)
      << summary[7];
  EXPECT_TRUE(summary[8].starts_with("Energy change dE: ")) << summary[8];
  ExpectNear(shown[0], mean(sputtered), 1e-5, "yield");
  ExpectNear(shown[1], standardError(sputtered), 1e-5, "its standard error");
  // With a single element in the target, its yield has to equal the total one.
  ExpectNear(element[0], mean(sputtered), 1e-5, "copper is the only element");
  ExpectNear(count[0], mean(counted), 1e-5, "the final analysis' count");
  ExpectNear(count[1], standardError(counted), 1e-5, "its standard error");
  ExpectNear(reflection[0], mean(reflected), 1e-5, "reflection");
  ExpectNear(reflection[1], standardError(reflected), 1e-5, "its standard error");
  ExpectNear(transmission[0], mean(transmitted), 1e-5, "transmission");
  // The mean is taken over all atoms together, not over the means of the trajectories, so a run
  // with many atoms weighs more.
  ExpectNear(shownEnergy, energy / atoms, 1e-5, "mean energy of sputtered atoms");
  EXPECT_EQ(shownAtoms, atoms);
  // The range is of signed errors: the lowest is the most negative one, not the smallest in
  // magnitude.
  ExpectNear(shownLow, *std::min_element(errors.begin(), errors.end()), 1e-5, "lowest error");
  ExpectNear(shownHigh, *std::max_element(errors.begin(), errors.end()), 1e-5, "highest error");
}

TEST_F(ResultsEndToEnd, HistogramsOfTheTablesAndWhatIsRefused) {
  const ZanthRunResult run = Run(dir, {"--terse", "--escape-height", "1.5", "--results",
                                       "results.csv", "--emitted", "emitted.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Runs the histogram program in the directory that holds the tables, so that relative names work
  // for its inputs and outputs alike.
  auto histograms = [this](const std::vector<std::string>& arguments) {
    return testing::RunZanth(
        {.args = arguments, .workDir = dir.path(), .program = ZANTH_HISTOGRAMS_BINARY});
  };
  const ZanthRunResult made = histograms({"-o", "h", "results.csv", "emitted.csv"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(Lines(made.out).size(), 5u) << made.out;
  const Table results = ReadCsvTable(dir.Read("results.csv"));
  double sputtered = 0;
  for (std::size_t r = 0; r < results.Rows.size(); ++r) sputtered += results.Number(r, "sputtered");
  ASSERT_GT(sputtered, 0);
  // These three have bins for every sputtered atom. Energy and polar angle are left out of the
  // check because their bins end at 1000 eV and at 90°.
  for (const char* name : {"azimuth", "depth", "layer"}) {
    const Table histogram = ReadCsvTable(dir.Read(std::string("h/") + name + "-histogram.csv"));
    double atoms = 0, perImpact = 0;
    for (std::size_t r = 0; r < histogram.Rows.size(); ++r) {
      atoms += histogram.Number(r, "atoms");
      perImpact += histogram.Number(r, "per_impact");
    }
    EXPECT_EQ(atoms, sputtered) << name << ": every sputtered atom in one bin";
    // The bins' counts per impact must add up to the whole yield, the atoms divided by the number
    // of trajectories, including those that sputtered nothing.
    ExpectNear(perImpact, sputtered / results.Rows.size(), 1e-12, name);
  }

  const std::string table = dir.Read("results.csv");
  // An input that bears the name of an output. Without -o the program would write its energy
  // histogram to this very file, which the third case expects it to refuse.
  dir.Write("energy-histogram.csv", table);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Status 2 goes with a command line that is refused as it stands, status 1 with a named table
  // that cannot be read or lacks a column.
  for (const Case& c : {Case{{"results.csv"}, 2, "a results and an emitted table"},
                        Case{{"--bins", "results.csv", "emitted.csv"}, 2, "unknown option --bins"},
                        Case{{"energy-histogram.csv", "emitted.csv"}, 2, "nothing was written"},
                        Case{{"/dev/zero", "emitted.csv"}, 1, "/dev/zero: cannot be read: a device"},
                        Case{{"missing.csv", "emitted.csv"},
                             1,
                             "missing.csv: cannot be read: No such file or directory"},
                        Case{{"emitted.csv", "results.csv"},
                             1,
                             "results.csv: has no column energy_before_barrier; it is a results"
                             " table: are the tables given the wrong way round?"}}) {
    const ZanthRunResult refused = histograms(c.arguments);
    EXPECT_EQ(refused.status, c.status) << c.message;
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << c.message << ": " << refused.err;
  }
  EXPECT_EQ(dir.Read("energy-histogram.csv"), table) << "an input is never overwritten";
  // The successful call wrote into h, so a histogram here could only come from one of the refused
  // calls.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "polar-histogram.csv"));
}

TEST_F(ResultsEndToEnd, TheEscapeHeightIsAnOption) {
  TempDir other;
  const ZanthRunResult byDefault = Run(dir, {"--terse", "--results", "results.csv"});
  const ZanthRunResult lower =
      Run(other, {"--terse", "--escape-height", "1.5", "--results", "results.csv"});
  ASSERT_EQ(byDefault.status, 0) << byDefault.err;
  ASSERT_EQ(lower.status, 0) << lower.err;
  EXPECT_EQ(lower.out, byDefault.out) << "the log does not depend on it";
  const Table a = ReadCsvTable(dir.Read("results.csv")),
              b = ReadCsvTable(other.Read("results.csv"));
  ASSERT_EQ(a.Rows.size(), b.Rows.size());
  int more = 0;
  for (std::size_t r = 0; r < a.Rows.size(); ++r) {
    // The default height equals the 5 Å cut-off, so 1.5 Å brings each limit 5 - 1.5 = 3.5 Å closer
    // to the slab, the upper one down and the lower one up.
    ExpectNear(b.Number(r, "escape_above"), a.Number(r, "escape_above") - 3.5, 1e-12, "above");
    ExpectNear(b.Number(r, "escape_below"), a.Number(r, "escape_below") + 3.5, 1e-12, "below");
    // An atom that passes the higher limit has passed the lower one as well, so no trajectory's
    // count may fall. The final analysis' count uses its own fixed height and stays the same.
    EXPECT_GE(b.Number(r, "sputtered"), a.Number(r, "sputtered"));
    more += b.Number(r, "sputtered") > a.Number(r, "sputtered");
    EXPECT_EQ(b.Text(r, "analysis_sputtered"), a.Text(r, "analysis_sputtered"));
  }
  EXPECT_GT(more, 0) << "a lower limit lets more atoms count as gone";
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
    // The run with tables may add its summary to stderr, but only after everything the plain run
    // writes there.
    EXPECT_EQ(with.err.substr(0, without.err.size()), without.err);
    for (const char* file : {"STATS.TXT", "inivars.znt", "dynvars.znt"}) {
      // Two empty files would also be equal, so each must have content first.
      ASSERT_FALSE(plain.Read(file).empty()) << file;
      // Comparing inside EXPECT_TRUE keeps the contents of these files, two of them binary
      // records, out of a failure message.
      EXPECT_TRUE(plain.Read(file) == tabled.Read(file)) << file << " terse " << terse;
    }
    rowsByVerbosity[terse] = ReadCsvTable(tabled.Read("results.csv")).Rows;
  }
  // Terse mode logs no sputtering lines, yet its table has the same figures.
  EXPECT_EQ(rowsByVerbosity[true], rowsByVerbosity[false]);
}

TEST_F(ResultsEndToEnd, BatchItemsAreNumberedAndSummarisedOneByOne) {
  // Each item takes eight lines: a title, the five input names and the two record files it writes.
  // The items have record files of their own, so the second does not replace the first's.
  dir.Write("batch.txt", testing::CrLf({"normal incidence", "ar1kev.prj", "cu.trg", "cu.mdl",
                                        "normal.run", "points.imp", "n-ini.znt", "n-dyn.znt",
                                        "grazing incidence", "ar1kev.prj", "cu.trg", "cu.mdl",
                                        "grazing.run", "points.imp", "g-ini.znt", "g-dyn.znt"}));
  // Copied by hand because this test calls RunZanth directly; Run would append the five input
  // names to the command line.
  CopyInputs(dir);
  const ZanthRunResult run = testing::RunZanth(
      {"--terse", "--batch", "batch.txt", "--results", "results.csv"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const Table results = ReadCsvTable(dir.Read("results.csv"));
  ASSERT_EQ(results.Rows.size(), 10u);
  for (std::size_t r = 0; r < 10; ++r) {
    EXPECT_EQ(results.Text(r, "simulation"), r < 5 ? "1" : "2");
    // Five trajectories per item: row 7 belongs to simulation 2 and is its run 7 % 5 + 1 = 3.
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
  const ZanthRunResult run =
      Run(dir, {"--results", "results.csv", "--emitted", "emitted.csv"}, "crowded.run");
  // The run reports failure, yet both the row and the summary must have been written by then.
  EXPECT_EQ(run.status, 1);
  const Table results = ReadCsvTable(dir.Read("results.csv"));
  ASSERT_EQ(results.Rows.size(), 1u) << "the overflow ends the simulation";
  // A partner overflow shares this value with a halt and with Go to next run, as the wording of
  // the summary below shows.
  EXPECT_EQ(results.Text(0, "ended_by"), "request");
  EXPECT_EQ(results.Text(0, "largest_partner_row"), "2") << "rows keep MaxPartners - 1";
  EXPECT_EQ(results.Trailing.at(0), "# Summary: 1 trajectories");
  EXPECT_TRUE(results.Trailing.at(1).starts_with(
      "# Trajectories ended: 1 of 1 cut short by a halt, Go to next run or a partner overflow"))
      << "the summary says that its one trajectory is no whole one";
}

TEST_F(ResultsEndToEnd, UnwritableTablesAreRefusedBeforeAnythingRuns) {
  std::filesystem::create_directory(dir.path() / "folder");
  struct Case {
    std::vector<std::string> options;
    std::string message;
  };
  // Each target fails in a different way: a missing folder, a directory, a device that opens but
  // accepts no data, and one file under two spellings. /dev/full is noticed only by writing to it,
  // and ./same.csv only by comparing files instead of names.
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
    // Neither output exists, so the refusal came before the simulation opened its files. The cases
    // share one directory, so a file left by any of them would fail the later ones too.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "STATS.TXT"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "dynvars.znt"));
  }
  for (const char* option : {"--results", "--emitted"}) {
    // The option has to come last to lack its value. Run puts options first, where the next input
    // name would be taken as the table's name. The five names need not exist, as the command line
    // is refused before they matter.
    const ZanthRunResult run = testing::RunZanth({"a", "b", "c", "d", "e", option}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err).at(0), std::string("zanth-run: ") + option + " needs a file name");
  }
}

}  // namespace
}  // namespace zanth
