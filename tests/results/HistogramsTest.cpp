// The distributions of the sputtered atoms: bins, counts per impact and their standard
// errors against a hand count, the planar barrier's choice, and tables that disagree.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CsvTable.h"
#include "TempDir.h"
#include "results/Histograms.h"

namespace zanth::results {
namespace {

using testing::TempDir;

// Three trajectories: the first sputters three atoms, the second none, the third two;
// one of the third's is beyond 1000 eV, and a planar barrier holds back one of the first's.
// An emitted row that the final analysis counted but that did not leave (sputtered 0)
// stays out of every histogram.
constexpr char Results[] =
    "# rules\nsimulation,trajectory,run,sputtered\n-,-,-,-\n# Simulation 1 ...\n1,1,1,3\n1,2,2,0\n"
    "1,3,3,2\n# Summary\n";
constexpr char Emitted[] =
    "simulation,trajectory,run,sputtered,energy_before_barrier,polar_before_barrier,azimuth,"
    "depth,layer,refracted_energy,refracted_polar\n"
    "-,-,-,-,eV,degree,degree,Å,-,eV,degree\n"
    "1,1,1,1,0.15,2,10,0.1,1,,\n"
    "1,1,1,1,0.14,7,15,0.2,1,0.1,8\n"
    "1,1,1,0,3,50,20,0.3,1,,\n"
    "1,1,1,1,5,44,355,1.9,2,4,50\n"
    "1,3,3,1,5.5,46,0,0.2,1,4.5,52\n"
    "1,3,3,1,2000,12,90,2.0,2,1999,13\n";

struct Row {
  double low, high, atoms, mean, error, density, densityError;
};

// The rows of one histogram, by its low edge.
std::map<double, Row> RowsOf(const std::vector<HistogramFile>& files, const std::string& name) {
  std::map<double, Row> rows;
  for (const HistogramFile& file : files) {
    if (file.Name != name) continue;
    const testing::CsvTable table = testing::ReadCsvTable(file.Text);
    EXPECT_EQ(table.Names,
              (std::vector<std::string>{"low", "high", "atoms", "per_impact", "per_impact_error",
                                        "density", "density_error"}));
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
      const Row row{table.Number(r, "low"),
                    table.Number(r, "high"),
                    table.Number(r, "atoms"),
                    table.Number(r, "per_impact"),
                    table.Number(r, "per_impact_error"),
                    table.Number(r, "density"),
                    table.Number(r, "density_error")};
      rows[row.low] = row;
    }
  }
  return rows;
}

std::vector<HistogramFile> Make(bool refracted) {
  TempDir dir;
  dir.Write("results.csv", Results);
  dir.Write("emitted.csv", Emitted);
  SputteredSamples samples;
  std::string error;
  EXPECT_TRUE(
      ReadSputteredSamples(dir / "results.csv", dir / "emitted.csv", refracted, samples, error))
      << error;
  EXPECT_EQ(samples.Trajectories, 3u);
  EXPECT_EQ(samples.Atoms.size(), 5u);
  return Histograms(samples);
}

TEST(Histograms, CountsPerImpactAndTheirStandardErrorsAgainstAHandCount) {
  const std::vector<HistogramFile> files = Make(false);
  ASSERT_EQ(files.size(), 5u);

  // Energy: ten bins per decade from 0.1 eV; 0.14 and 0.15 eV share the second bin, with
  // per-trajectory counts 2, 0, 0: mean 2/3, s = sqrt(4/3), error s/sqrt(3) = 2/3.
  const std::map<double, Row> energy = RowsOf(files, "energy");
  ASSERT_EQ(energy.size(), 40u);
  EXPECT_DOUBLE_EQ(energy.begin()->first, 0.1);
  EXPECT_DOUBLE_EQ(energy.rbegin()->second.high, 1000);
  const Row& low = std::next(energy.begin())->second;
  EXPECT_NEAR(low.low, std::pow(10, -0.9), 1e-15);
  EXPECT_EQ(low.atoms, 2);
  EXPECT_DOUBLE_EQ(low.mean, 2.0 / 3);
  EXPECT_DOUBLE_EQ(low.error, 2.0 / 3);
  EXPECT_DOUBLE_EQ(low.density, low.mean / (low.high - low.low));
  double atoms = 0;
  for (const auto& [edge, row] : energy) atoms += row.atoms;
  EXPECT_EQ(atoms, 4) << "the atom of 2000 eV lies beyond the last bin";
  EXPECT_NE(files[0].Text.find("at or beyond the last: 1 atoms"), std::string::npos);

  // Polar angle: 5° bins to 90°, density per steradian.
  const std::map<double, Row> polar = RowsOf(files, "polar");
  ASSERT_EQ(polar.size(), 18u);
  const Row& steep = polar.at(40);
  EXPECT_EQ(steep.atoms, 1) << "44°";
  EXPECT_DOUBLE_EQ(steep.mean, 1.0 / 3);
  EXPECT_DOUBLE_EQ(steep.error, std::sqrt(1.0 / 3) / std::sqrt(3.0));
  EXPECT_NEAR(steep.density,
              steep.mean / (2 * M_PI * (std::cos(40 * M_PI / 180) - std::cos(45 * M_PI / 180))),
              1e-15);
  EXPECT_EQ(polar.at(45).atoms, 1) << "46°";

  // Azimuth: 10° bins over the full turn; 355° in the last.
  const std::map<double, Row> azimuth = RowsOf(files, "azimuth");
  ASSERT_EQ(azimuth.size(), 36u);
  EXPECT_EQ(azimuth.at(350).atoms, 1);
  EXPECT_EQ(azimuth.at(10).atoms, 2) << "10° and 15°";

  // Depth in 0.5 Å bins down to the deepest origin; layers one by one.
  const std::map<double, Row> depth = RowsOf(files, "depth");
  ASSERT_EQ(depth.size(), 5u) << "0 to 2.5 Å for an origin 2.0 Å deep";
  EXPECT_EQ(depth.at(0).atoms, 3);
  EXPECT_EQ(depth.at(1.5).atoms, 1);
  const std::map<double, Row> layer = RowsOf(files, "layer");
  ASSERT_EQ(layer.size(), 2u);
  EXPECT_EQ(layer.at(0.5).atoms, 3);
  // Layer 2: counts 1, 0, 1: mean 2/3, s² = 1/3, error sqrt(1/9).
  EXPECT_DOUBLE_EQ(layer.at(1.5).mean, 2.0 / 3);
  EXPECT_DOUBLE_EQ(layer.at(1.5).error, std::sqrt(1.0 / 3) / std::sqrt(3.0));
}

TEST(Histograms, APlanarBarrierLeavesOutWhatItHoldsBack) {
  const std::vector<HistogramFile> files = Make(true);
  double energyAtoms = 0, azimuthAtoms = 0;
  for (const auto& [edge, row] : RowsOf(files, "energy")) energyAtoms += row.atoms;
  for (const auto& [edge, row] : RowsOf(files, "azimuth")) azimuthAtoms += row.atoms;
  EXPECT_EQ(energyAtoms, 3) << "one held back, one beyond 1000 eV";
  EXPECT_EQ(azimuthAtoms, 5) << "the azimuth does not depend on the barrier";
  EXPECT_EQ(RowsOf(files, "polar").at(50).atoms, 2) << "refracted: 50° and 52°";
  EXPECT_NE(files[0].Text.find("Held back by the barrier, and left out: 1 atoms"),
            std::string::npos);
}

// Run numbers are 16 bits: trajectory 65537 of a campaign has run 1 again. Its atom is
// its own, not trajectory 1's.
TEST(Histograms, TheTrajectoryNotTheWrappingRunKeysTheRows) {
  TempDir dir;
  dir.Write("results.csv", "simulation,trajectory,run,sputtered\n-,-,-,-\n1,1,1,0\n1,65537,1,1\n");
  dir.Write("emitted.csv",
            "simulation,trajectory,run,sputtered,energy_before_barrier,polar_before_barrier,"
            "azimuth,depth,layer\n-,-,-,-,eV,degree,degree,Å,-\n1,65537,1,1,5,44,355,1.9,2\n");
  SputteredSamples samples;
  std::string error;
  ASSERT_TRUE(ReadSputteredSamples(dir / "results.csv", dir / "emitted.csv", false, samples, error))
      << error;
  EXPECT_EQ(samples.Trajectories, 2u);
  ASSERT_EQ(samples.Atoms.size(), 1u);
  EXPECT_EQ(samples.Atoms[0].Trajectory, 1u);
  EXPECT_EQ(samples.Atoms[0].Energy, 5);
}

TEST(Histograms, TablesThatDisagreeAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string results, emitted, message;
  };
  const std::string emitted = Emitted;
  const Case cases[] = {
      {"a trajectory the results do not hold", Results, emitted + "1,4,4,1,1,1,1,1,1,1,1\n",
       "belongs to no trajectory of"},
      {"rows out of order", Results, emitted + "1,1,1,1,1,1,1,1,1,1,1\n",
       "belongs to no trajectory of"},
      {"a count that differs",
       "simulation,trajectory,run,sputtered\n-,-,-,-\n1,1,1,2\n1,2,2,0\n1,3,3,2\n", emitted,
       "holds 3 sputtered atoms of trajectory 1, but"},
      {"a column missing", "simulation,trajectory,run\n-,-,-\n1,1,1\n", emitted,
       "has no column sputtered"},
      {"tables without the trajectory key", "simulation,run,sputtered\n-,-,-\n1,1,3\n", emitted,
       "has no column trajectory"},
      {"a field that is no number", Results, emitted + "1,3,3,1,x,1,1,1,1,1,1\n",
       "energy_before_barrier is not a number"},
      // Numbers that pass no range test or overflow a bin's index: named with their line.
      {"a NaN energy", Results, emitted + "1,3,3,1,nan,1,1,1,1,1,1\n",
       "emitted.csv: line 9: energy_before_barrier is not a number"},
      {"a NaN polar angle", Results, emitted + "1,3,3,1,1,NaN,1,1,1,1,1\n",
       "polar_before_barrier is not a number"},
      {"an infinite depth", Results, emitted + "1,3,3,1,1,1,1,inf,1,1,1\n",
       "depth is not a number"},
      {"a depth beyond any target", Results, emitted + "1,3,3,1,1,1,1,1e300,1,1,1\n",
       "depth is not a number"},
      {"a negative depth", Results, emitted + "1,3,3,1,1,1,1,-2,1,1,1\n", "depth is not a number"},
      {"the largest layer", Results, emitted + "1,3,3,1,1,1,1,1,2147483647,1,1\n",
       "layer is not a number"},
      {"a polar angle beyond 180", Results, emitted + "1,3,3,1,1,190,1,1,1,1,1\n",
       "polar_before_barrier is not a number"},
      // Columns of another format: refused before a row is read, whatever they are named.
      {"a results table of a later format",
       "# Table format 2: other columns\n" + std::string(Results), emitted,
       "results.csv: is a table of format 2; this program reads format 1"},
      {"an emitted table of an earlier format", Results, "# Table format 0: x\n" + emitted,
       "emitted.csv: is a table of format 0; this program reads format 1"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("results.csv", c.results);
    dir.Write("emitted.csv", c.emitted);
    SputteredSamples samples;
    std::string error;
    EXPECT_FALSE(
        ReadSputteredSamples(dir / "results.csv", dir / "emitted.csv", false, samples, error))
        << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace zanth::results
