#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TextLines.h"
#include "results/ResultsTables.h"
#include "results/RunSummary.h"
#include "results/TrajectoryFigures.h"

namespace zanth::results {
namespace {

using testing::CsvFields;
using testing::Lines;
using testing::TempDir;

// Lines of the table that are neither comments nor the two header lines.
std::vector<std::string> DataLines(const std::string& text) {
  std::vector<std::string> data;
  int headers = 0;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with("#")) continue;
    if (headers < 2) {
      ++headers;
      continue;
    }
    data.push_back(line);
  }
  return data;
}

TEST(TrajectoryFigures, AnglesOfMotionFromTheOutwardNormal) {
  struct Case {
    double vx, vy, vz, polar, azimuth;
  };
  for (const Case c : {Case{0, 0, 5, 0, 0}, Case{3, 0, 0, 90, 0}, Case{0, 2, 0, 90, 90},
                       Case{-1, -1, 0, 90, 225}, Case{0, 0, -1, 180, 0}, Case{1, 0, 1, 45, 0},
                       Case{0, -1, 1, 45, 270}, Case{-1, 0, -1, 135, 180}}) {
    EXPECT_NEAR(PolarAngleDegrees(c.vx, c.vy, c.vz), c.polar, 1e-12) << c.vx << c.vy << c.vz;
    EXPECT_NEAR(AzimuthDegrees(c.vx, c.vy), c.azimuth, 1e-12) << c.vx << c.vy;
  }
  // 1 eV of copper: 0.5 m v² with m = 63.546 amu.
  const double mass = 63.546 * 1.66053e-27, speed = std::sqrt(2 * 1.602192e-19 / mass);
  EXPECT_NEAR(KineticEnergyEV(mass, 0, speed * 0.6, speed * 0.8), 1.0, 1e-12);
}

TEST(TrajectoryFigures, ReflectedAndRemovedFollowTheSputteringRule) {
  struct Case {
    double z, vz;
    bool reflected;
  };
  for (const Case c : {Case{1.0000001e-10, 1, true}, Case{1e-10, 1, false}, Case{5e-10, 0, false},
                       Case{5e-10, -1, false}, Case{-3e-10, 100, false}}) {
    TrajectoryReport report;
    report.ProjectileZ = c.z;
    report.ProjectileVelZ = c.vz;
    EXPECT_EQ(IsReflected(report), c.reflected) << c.z << " " << c.vz;
  }
  struct AtomCase {
    bool applied;
    double vz;
    bool removed;
  };
  for (const AtomCase c : {AtomCase{true, -1, true}, AtomCase{true, 0, true},
                           AtomCase{true, 1, false}, AtomCase{false, 1, false}}) {
    SputteredAtom atom;
    atom.BarrierApplied = c.applied;
    atom.VelZ = c.vz;
    EXPECT_EQ(OutwardMotionRemoved(atom), c.removed) << c.applied << " " << c.vz;
  }
}

TrajectoryReport SampleReport(uint16_t run, int32_t sputtered) {
  TrajectoryReport r;
  r.Run = run;
  r.ImpactX = 0.9025;
  r.ImpactY = -1.805;
  r.StepCount = 1234;
  r.ElapsedTime = 123.456789e-15;
  r.InitialEnergy = 1000.0123456789;
  r.FinalEnergy = 999.987654321;
  r.EnergyError = (r.FinalEnergy - r.InitialEnergy) * 100 / r.InitialEnergy;
  r.SputteredCount = sputtered;
  r.SputteredFraction = sputtered / 3.0;
  r.MeanSputteredEnergy = sputtered > 0 ? 4.25 : 0;
  r.LargestPartnerRow = 17;
  r.EndedBy = run == 1 ? TrajectoryStop::Energy : TrajectoryStop::Request;
  r.DynamicalVariablesRecords = run == 1 ? 4000000000 : 0;  // beyond 32 bits
  r.ProjectileX = 1.5e-10;
  r.ProjectileY = -2.5e-10;
  r.ProjectileZ = 4e-10;
  r.ProjectileVelZ = 1000;
  r.ProjectileMass = 6.6e-26;
  for (int32_t i = 0; i < sputtered; ++i) {
    SputteredAtom atom;
    atom.Index = 2 + i;
    atom.InitialX = 1.805e-10;
    atom.InitialZ = -1.805e-10 * i;
    atom.X = 3e-10;
    atom.Y = -3e-10;
    atom.Z = 6e-10 + i * 1e-10;
    atom.VelX = 1000;
    atom.VelZ = i == 0 ? -500 : 1000;
    atom.Mass = 1.05e-25;
    atom.BarrierApplied = true;
    r.Sputtered.push_back(atom);
  }
  return r;
}

TEST(ResultsTable, HeaderNamesAndUnitsThenOneExactRowPerTrajectory) {
  TempDir dir;
  ResultsTable table;
  std::string error;
  ASSERT_TRUE(table.Create(dir / "results.csv", error)) << error;
  const TrajectoryReport first = SampleReport(1, 2), second = SampleReport(2, 0);
  table.Append(1, first);
  table.Append(3, second);
  table.AppendComments({"Summary: 2 trajectories", "Mean sputter yield: 1"});
  EXPECT_FALSE(table.File().Failed());

  const std::vector<std::string> lines = Lines(dir.Read("results.csv"));
  std::vector<std::string> header;
  for (const std::string& line : lines) {
    if (!line.starts_with("#")) header.push_back(line);
  }
  ASSERT_EQ(header.size(), 4u);
  EXPECT_EQ(header[0],
            "simulation,run,impact_x,impact_y,steps,time,initial_energy,final_energy,"
            "energy_error,sputtered,sputtered_fraction,mean_sputtered_normal_energy,reflected,"
            "projectile_energy,projectile_x,projectile_y,projectile_z,largest_partner_row,"
            "ended_by,dynvars_records");
  EXPECT_EQ(header[1], "-,-,Å,Å,-,fs,eV,eV,%,-,-,eV,-,eV,Å,Å,Å,-,-,-");
  EXPECT_EQ(CsvFields(header[0]).size(), CsvFields(header[1]).size());

  // Every figure reads back as the double it was.
  const std::vector<std::string> row = CsvFields(header[2]);
  ASSERT_EQ(row.size(), CsvFields(header[0]).size());
  EXPECT_EQ(row[0], "1");
  EXPECT_EQ(row[1], "1");
  EXPECT_EQ(std::stod(row[2]), first.ImpactX);
  EXPECT_EQ(std::stod(row[3]), first.ImpactY);
  EXPECT_EQ(row[4], "1234");
  EXPECT_EQ(std::stod(row[5]), first.ElapsedTime * 1e15);
  EXPECT_EQ(std::stod(row[6]), first.InitialEnergy);
  EXPECT_EQ(std::stod(row[7]), first.FinalEnergy);
  EXPECT_EQ(std::stod(row[8]), first.EnergyError);
  EXPECT_EQ(row[9], "2");
  EXPECT_EQ(std::stod(row[10]), 2 / 3.0);
  EXPECT_EQ(row[11], "4.25");
  EXPECT_EQ(row[12], "1");
  EXPECT_DOUBLE_EQ(std::stod(row[13]), 0.5 * 6.6e-26 * 1000 * 1000 * 6.241449214576030838e18);
  EXPECT_EQ(std::stod(row[14]), 1.5e-10 * 1e10);
  EXPECT_EQ(std::stod(row[15]), -2.5e-10 * 1e10);
  EXPECT_EQ(std::stod(row[16]), 4e-10 * 1e10);
  EXPECT_EQ(row[17], "17");
  EXPECT_EQ(row[18], "energy");
  EXPECT_EQ(row[19], "4000000000");

  const std::vector<std::string> quiet = CsvFields(header[3]);
  EXPECT_EQ(quiet[0], "3");
  EXPECT_EQ(quiet[9], "0");
  EXPECT_EQ(quiet[10], "0");
  EXPECT_EQ(quiet[11], "") << "no mean without a sputtered atom";
  EXPECT_EQ(quiet[18], "request");
  EXPECT_EQ(quiet[19], "0");

  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "# Summary: 2 trajectories");
  EXPECT_EQ(lines.back(), "# Mean sputter yield: 1");
}

TEST(EmittedTable, OneRowPerSputteredAtomWithItsFinalMotion) {
  TempDir dir;
  EmittedTable table;
  std::string error;
  ASSERT_TRUE(table.Create(dir / "emitted.csv", error)) << error;
  table.Append(1, SampleReport(1, 2));
  table.Append(1, SampleReport(2, 0));
  table.Append(2, SampleReport(5, 1));
  const std::string text = dir.Read("emitted.csv");
  std::vector<std::string> header;
  for (const std::string& line : Lines(text)) {
    if (!line.starts_with("#")) header.push_back(line);
  }
  ASSERT_GE(header.size(), 2u);
  EXPECT_EQ(header[0],
            "simulation,run,index,initial_x,initial_y,initial_z,x,y,z,energy,polar,azimuth,"
            "barrier_applied,outward_motion_removed");
  EXPECT_EQ(header[1], "-,-,-,Å,Å,Å,Å,Å,Å,eV,degree,degree,-,-");

  const std::vector<std::string> rows = DataLines(text);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> first = CsvFields(rows[0]), second = CsvFields(rows[1]);
  EXPECT_EQ(first[0] + first[1] + first[2], "112");
  EXPECT_EQ(std::stod(first[3]), 1.805e-10 * 1e10);
  EXPECT_EQ(std::stod(first[6]), 3e-10 * 1e10);
  EXPECT_EQ(std::stod(first[7]), -3e-10 * 1e10);
  EXPECT_EQ(std::stod(first[9]), KineticEnergyEV(1.05e-25, 1000, 0, -500));
  EXPECT_NEAR(std::stod(first[10]), 180 - std::atan(2.0) * 180 / M_PI, 1e-12);
  EXPECT_EQ(first[11], "0");
  EXPECT_EQ(first[12] + first[13], "11") << "the barrier turned it back";
  EXPECT_EQ(second[2], "3");
  EXPECT_NEAR(std::stod(second[10]), 45, 1e-12);
  EXPECT_EQ(second[12] + second[13], "10");
  EXPECT_EQ(CsvFields(rows[2])[0] + CsvFields(rows[2])[1], "25");
}

TEST(ResultsTables, UnwritableFileIsRefusedWithTheSystemsReason) {
  TempDir dir;
  struct Case {
    std::string fileName;
    std::string error;
  };
  for (const Case& c : {Case{dir / "no/such/folder.csv", "No such file or directory"},
                        Case{dir.path().string(), "Is a directory"},
                        Case{"/dev/full", "No space left on device"}}) {
    ResultsTable results;
    EmittedTable emitted;
    std::string error;
    EXPECT_FALSE(results.Create(c.fileName, error));
    EXPECT_EQ(error, "Cannot write " + c.fileName + ": " + c.error);
    error.clear();
    EXPECT_FALSE(emitted.Create(c.fileName, error));
    EXPECT_EQ(error, "Cannot write " + c.fileName + ": " + c.error);
  }
}

TEST(RunSummary, YieldWithStandardErrorReflectionEmittedEnergyAndErrorRange) {
  RunSummary summary;
  // Yields 0, 2, 3, 7: mean 3, squared deviations 9 + 1 + 0 + 16 = 26, s = sqrt(26/3),
  // standard error s / 2 = 1.47196.
  const int32_t yields[] = {0, 2, 3, 7};
  const double errors[] = {0.01, -0.25, 0.125, 0.0};
  double energySum = 0;
  for (int k = 0; k < 4; ++k) {
    TrajectoryReport report = SampleReport(static_cast<uint16_t>(k + 1), yields[k]);
    report.EnergyError = errors[k];
    report.ProjectileVelZ = k == 1 ? 1000 : -1000;  // one reflected
    for (const SputteredAtom& a : report.Sputtered) {
      energySum += 0.5 * a.Mass * (a.VelX * a.VelX + a.VelY * a.VelY + a.VelZ * a.VelZ) *
                   6.241449214576030838e18;
    }
    summary.Add(report);
  }
  EXPECT_EQ(summary.Trajectories(), 4);
  EXPECT_DOUBLE_EQ(summary.MeanYield(), 3);
  EXPECT_DOUBLE_EQ(summary.YieldStandardError(), std::sqrt(26.0 / 3) / 2);
  EXPECT_DOUBLE_EQ(summary.ReflectionCoefficient(), 0.25);
  EXPECT_EQ(summary.EmittedAtoms(), 12);
  EXPECT_DOUBLE_EQ(summary.MeanEmittedEnergy(), energySum / 12);
  char energy[32];
  std::snprintf(energy, sizeof energy, "%.6g", energySum / 12);
  EXPECT_EQ(summary.Lines("Summary"),
            (std::vector<std::string>{
                "Summary: 4 trajectories",
                "Mean sputter yield: 3 +/- 1.47196 atoms per projectile (standard error s/sqrt(N))",
                "Reflection coefficient: 0.25 (1 of 4 projectiles reflected)",
                std::string("Mean emitted energy: ") + energy +
                    " eV over 12 sputtered atoms (kinetic, after the surface barrier)",
                "Energy error dE/(KE+PE): -0.25 % to 0.125 %"}));
}

TEST(RunSummary, OneTrajectoryWithoutSputteringHasNoStandardErrorOrEnergy) {
  RunSummary summary;
  TrajectoryReport report = SampleReport(1, 0);
  report.EnergyError = -0.5;
  summary.Add(report);
  EXPECT_EQ(summary.Lines("Summary of simulation 2"),
            (std::vector<std::string>{
                "Summary of simulation 2: 1 trajectories",
                "Mean sputter yield: 0 atoms per projectile (one trajectory: no standard error)",
                "Reflection coefficient: 1 (1 of 1 projectiles reflected)",
                "Mean emitted energy: none sputtered",
                "Energy error dE/(KE+PE): -0.5 % to -0.5 %"}));
  EXPECT_EQ(RunSummary().Lines("Summary"), (std::vector<std::string>{"Summary: 0 trajectories"}));
}

}  // namespace
}  // namespace zanth::results
