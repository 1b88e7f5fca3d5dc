/*
 * Tests the figures derived from a sputtering trajectory, the two CSV tables that store them and
 * the summary over several trajectories. SampleReport builds one synthetic report, and the tests
 * override the fields they care about, so a changed value there shifts expectations in several
 * tests. The table tests create a file in a temporary folder, append reports, then read the text
 * back and look columns up by name through Header and CsvFields. Reports hold lengths in metres
 * and times in seconds, while the tables show Å, fs and eV, so expected values repeat the
 * conversion. The summary tests feed reports to RunSummary and compare both its numbers and its
 * finished text lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
  // Counts only lines that are not comments, so comments above or between the two header lines do
  // not shift where the data begins.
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

// Polar angles run from 0 (along +z) to 180 (along -z). Azimuths run counterclockwise from +x and
// stay non-negative: (-1, -1) gives 225, not -135, and (0, -1) gives 270. Motion straight along z
// has no azimuth of its own and must yield 0.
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
  // The speed is split 0.6 along y and 0.8 along z. As 0.36 + 0.64 = 1, the components have to be
  // squared and summed to give back 1 eV.
  EXPECT_NEAR(KineticEnergyEV(mass, 0, speed * 0.6, speed * 0.8), 1.0, 1e-12);
}

TEST(TrajectoryFigures, BarrierRemovalAndPlanarRefraction) {
  struct AtomCase {
    bool applied;
    double vz;
    bool removed;
  };
  // An atom counts as turned back when the barrier acted on it and its final vz is zero or
  // negative. The vz = 0 row fixes that boundary: no outward motion left is the same as removed.
  for (const AtomCase c : {AtomCase{true, -1, true}, AtomCase{true, 0, true},
                           AtomCase{true, 1, false}, AtomCase{false, 1, false}}) {
    EmittedAtom atom;
    atom.BarrierApplied = c.applied;
    atom.VelZ = c.vz;
    EXPECT_EQ(OutwardMotionRemoved(atom), c.removed) << c.applied << " " << c.vz;
  }

  // Copper with the given energies (eV) of motion along x and along z (sign: direction).
  const double mass = 63.546 * 1.66053e-27;
  // Inverts E = 0.5 m v², turning an energy in eV into a speed in m/s, so the cases below can be
  // written as energies along each axis.
  auto speed = [mass](double energy) { return std::sqrt(2 * energy * 1.602192e-19 / mass); };
  struct Case {
    double parallel, normal, sign, barrier;
    double over;  // E⊥ - U
    bool passes;
    double energy, polar;
  };
  // The barrier takes its height from the normal energy and leaves the parallel part alone. In the
  // second row 4 - 1 = 3 eV remain along z, 3 + 1 = 4 eV in total, and cos²θ' = 3/4 gives 30
  // degrees. The last row has the same 3 eV above the barrier but moves inward, so passing depends
  // on direction as well as on energy.
  for (const Case c : {Case{1, 1, 1, 0, 1, true, 2, 45},       // no barrier: nothing changes
                       Case{1, 4, 1, 1, 3, true, 4, 30},       // cos²θ' = 3/4
                       Case{0, 4, 1, 3.5, 0.5, true, 0.5, 0},  // along the normal
                       Case{1, 1.5, 1, 2, -0.5, false, 0, 0},  // E⊥ < U: held back
                       Case{1, 4, -1, 1, 3, false, 0, 0}}) {   // moving inward
    const PlanarRefraction r =
        RefractAtPlanarBarrier(mass, speed(c.parallel), 0, c.sign * speed(c.normal), c.barrier);
    const std::string what = std::to_string(c.parallel) + " " + std::to_string(c.normal) + " " +
                             std::to_string(c.barrier);
    // The energy over the barrier is defined for atoms that are held back too, where it may be
    // negative, so it is checked before the loop skips them.
    EXPECT_NEAR(r.NormalEnergyOverBarrier, c.over, 1e-9) << what;
    EXPECT_EQ(r.Passes, c.passes) << what;
    // Energy and polar angle are compared only for atoms that pass; the zeros in the other rows
    // are fillers.
    if (!c.passes) continue;
    EXPECT_NEAR(r.Energy, c.energy, 1e-9) << what;
    EXPECT_NEAR(r.Polar, c.polar, 1e-6) << what;
  }

  TrajectoryReport report;
  report.InitialEnergy = -5000;
  report.FinalEnergy = -5000.5;
  report.ProjectileInitialEnergy = 1000;
  EXPECT_DOUBLE_EQ(EnergyChange(report), -0.5);
  // The percentage is taken of the projectile's initial energy, not of the total: -0.5 × 100 /
  // 1000 = -0.05. Dividing by the total of -5000 would give +0.01, with the sign reversed.
  EXPECT_DOUBLE_EQ(EnergyChangeRelative(report), -0.05);
}

// Trajectory `run` in which `sputtered` atoms left through the surface and one more atom
// was counted by the final analysis only; the projectile was reflected.
TrajectoryReport SampleReport(uint16_t run, int32_t sputtered) {
  TrajectoryReport r;
  r.Run = run;
  r.Trajectory = run;
  // ImpactX and ImpactY are already in Å and reach the table unscaled. ImpactPointX and
  // ImpactPointY below are in metres and are what the atoms' origins are measured from.
  r.ImpactX = 0.9025;
  r.ImpactY = -1.805;
  r.ImpactPointX = 0.5e-10;
  r.ImpactPointY = -1e-10;
  r.StepCount = 1234;
  r.ElapsedTime = 123.456789e-15;
  r.InitialEnergy = 1000.0123456789;
  r.FinalEnergy = 999.987654321;
  r.EnergyError = (r.FinalEnergy - r.InitialEnergy) * 100 / r.InitialEnergy;
  r.ProjectileInitialEnergy = 1000;
  r.SurfaceBindingEnergy = 0;
  // The first limit is the height from which an atom's depth is measured, and the third and fourth
  // are the escape heights above and below. The tests read them back as 0.25, 5.25 and -14 Å.
  r.Limits = {0.25e-10, -9e-10, 5.25e-10, -14e-10};
  r.SputteredCount = sputtered;
  r.AnalysisSputteredCount = sputtered + 1;
  // With two sputtered atoms this is 3 / 3.0, exactly 1, which lets the table test compare without
  // a tolerance.
  r.AnalysisSputteredFraction = (sputtered + 1) / 3.0;
  r.AnalysisMeanNormalEnergy = 4.25;
  r.ProjectileReflected = true;
  r.ProjectileCrossingTime = 80e-15;
  r.LargestPartnerRow = 17;
  // Run 1 gets the non-zero rebuilds and records and ends by energy; other runs get zeros and end
  // by request, so two sample rows differ in these columns.
  r.LateRebuilds = run == 1 ? 6 : 0;
  r.EndedBy = run == 1 ? TrajectoryStop::Energy : TrajectoryStop::Request;
  r.DynamicalVariablesRecords = run == 1 ? 4000000000 : 0;  // beyond 32 bits
  r.ProjectileX = 1.5e-10;
  r.ProjectileY = -2.5e-10;
  r.ProjectileZ = 8e-10;
  r.ProjectileVelZ = 1000;
  r.ProjectileMass = 6.6e-26;
  // The bound is inclusive: the loop makes sputtered + 1 atoms, and the last is the one counted by
  // the analysis only. With sputtered = 0 that is the single atom in the report.
  for (int32_t i = 0; i <= sputtered; ++i) {
    EmittedAtom atom;
    atom.Index = 2 + i;
    atom.AtomicNumber = 29;
    atom.Layer = 1 + i;
    atom.InitialX = 1.805e-10;
    atom.InitialZ = -1.805e-10 * i;
    atom.X = 3e-10;
    atom.Y = -3e-10;
    atom.Z = i < sputtered ? 6e-10 + i * 1e-10 : 2e-10;
    atom.VelX = 1000;
    // The first atom ends up moving inward at -500 m/s, having had 1000 before the barrier; later
    // atoms keep 1000 out of 2500. One report thus holds both an atom that was turned back and,
    // given two or more sputtered, one that got through.
    atom.VelZ = i == 0 ? -500 : 1000;
    atom.VelZBeforeBarrier = atom.VelZ + 1500;
    atom.Mass = 1.05e-25;
    atom.Sputtered = i < sputtered;
    atom.CountedByAnalysis = true;
    // NaN stands for a crossing that never happened, and the tables must show it as an empty
    // field.
    atom.CrossingTime = i < sputtered ? 50e-15 * (i + 1) : std::nan("");
    atom.BarrierApplied = i < sputtered;
    r.Emitted.push_back(atom);
  }
  return r;
}

// A table's columns by name, the header's two lines checked against each other.
struct Header {
  std::vector<std::string> names, units;
  // Gives the column's position in the names line, which is also its position in a data row. An
  // unknown name is reported as a test failure with the name in the message.
  std::size_t At(const std::string& name) const {
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name;
    return static_cast<std::size_t>(at - names.begin());
  }
};

TEST(ResultsTable, HeaderNamesAndUnitsThenOneExactRowPerTrajectory) {
  TempDir dir;
  ResultsTable table;
  std::string error;
  ASSERT_TRUE(table.Create(dir / "results.csv", "", error)) << error;
  TrajectoryReport first = SampleReport(1, 2);
  // The border energy and thermal steps are set on the first report only, so the second row shows
  // that both columns stay empty when they do not apply.
  first.BorderEnergy = 12.5;  // a damped border took it out
  first.ThermalStartSteps = 1000;
  TrajectoryReport second = SampleReport(2, 0);
  // Run has 16 bits, so trajectory 65538 carries run number 65538 - 65536 = 2. The table has to
  // print both numbers as they are.
  second.Trajectory = 65538;  // its run number has wrapped
  second.ProjectileReflected = false;
  second.ProjectileTransmitted = true;
  second.ProjectileCrossingTime = std::nan("");
  // The report still holds a mean normal energy of 4.25, but with no atom counted the table must
  // leave that column empty.
  second.AnalysisSputteredCount = 0;
  table.Append(1, first);
  table.Append(3, second);
  table.AppendComments({"Summary: 2 trajectories", "Sputter yield (escape rule): 1"});
  EXPECT_FALSE(table.File().Failed());

  // The table is still open here, so appended rows and comments have to be in the file without
  // waiting for its destructor.
  const std::vector<std::string> lines = Lines(dir.Read("results.csv"));
  std::vector<std::string> header;
  for (const std::string& line : lines) {
    if (!line.starts_with("#")) header.push_back(line);
  }
  // Names, units and two rows make four lines outside the comments. This is asserted because the
  // code below indexes all four.
  ASSERT_EQ(header.size(), 4u);
  EXPECT_EQ(header[0],
            "simulation,trajectory,run,impact_x,impact_y,steps,time,initial_energy,final_energy,"
            "energy_error,energy_change,energy_change_relative,escape_above,escape_below,"
            "sputtered,bottom_sputtered,analysis_sputtered,analysis_sputtered_fraction,"
            "analysis_mean_normal_energy,reflected,transmitted,projectile_escape_time,"
            "projectile_energy,projectile_x,projectile_y,projectile_z,largest_partner_row,"
            "ended_by,dynvars_records,late_rebuilds,border_energy,thermal_steps");
  EXPECT_EQ(header[1], "-,-,-,Å,Å,-,fs,eV,eV,%,eV,%,Å,Å,-,-,-,-,eV,-,-,fs,eV,Å,Å,Å,-,-,-,-,eV,-");
  const Header h{CsvFields(header[0]), CsvFields(header[1])};
  EXPECT_EQ(h.names.size(), h.units.size());

  // Every figure reads back as the double it was.
  const std::vector<std::string> row = CsvFields(header[2]);
  ASSERT_EQ(row.size(), h.names.size());
  auto field = [&](const std::vector<std::string>& r, const char* name) { return r[h.At(name)]; };
  auto number = [&](const std::vector<std::string>& r, const char* name) {
    return std::stod(field(r, name));
  };
  // Neighbouring fields are joined and compared as one string: simulation 1, trajectory 1 and run
  // 1 read "111". The same shorthand is used for the flags and counts further down.
  EXPECT_EQ(field(row, "simulation") + field(row, "trajectory") + field(row, "run"), "111");
  EXPECT_EQ(number(row, "impact_x"), first.ImpactX);
  EXPECT_EQ(number(row, "impact_y"), first.ImpactY);
  EXPECT_EQ(field(row, "steps"), "1234");
  // The comparison is exact, so the expected side must do the same arithmetic as the table. A
  // different order of scaling could change the last bit and fail.
  EXPECT_EQ(number(row, "time"), first.ElapsedTime * 1e15);
  EXPECT_EQ(number(row, "initial_energy"), first.InitialEnergy);
  EXPECT_EQ(number(row, "final_energy"), first.FinalEnergy);
  EXPECT_EQ(number(row, "energy_error"), first.EnergyError);
  // The border's take still counts as the crystal's energy.
  const double change = first.FinalEnergy + 12.5 - first.InitialEnergy;
  EXPECT_EQ(number(row, "energy_change"), change);
  EXPECT_EQ(number(row, "energy_change_relative"), change * 100 / 1000);
  EXPECT_EQ(number(row, "escape_above"), 5.25e-10 * 1e10);
  EXPECT_EQ(number(row, "escape_below"), -14e-10 * 1e10);
  EXPECT_EQ(field(row, "sputtered") + field(row, "bottom_sputtered"), "20");
  EXPECT_EQ(field(row, "analysis_sputtered"), "3");
  EXPECT_EQ(number(row, "analysis_sputtered_fraction"), 1.0);
  EXPECT_EQ(field(row, "analysis_mean_normal_energy"), "4.25");
  EXPECT_EQ(field(row, "reflected") + field(row, "transmitted"), "10");
  EXPECT_EQ(number(row, "projectile_escape_time"), 80e-15 * 1e15);
  // About 0.206 eV. This uses a tolerance of a few units in the last place, since the product may
  // be rounded in a different order.
  EXPECT_DOUBLE_EQ(number(row, "projectile_energy"),
                   0.5 * 6.6e-26 * 1000 * 1000 * 6.241449214576030838e18);
  EXPECT_EQ(number(row, "projectile_x"), 1.5e-10 * 1e10);
  EXPECT_EQ(number(row, "projectile_y"), -2.5e-10 * 1e10);
  EXPECT_EQ(number(row, "projectile_z"), 8e-10 * 1e10);
  EXPECT_EQ(field(row, "largest_partner_row"), "17");
  EXPECT_EQ(field(row, "ended_by"), "energy");
  // The value exceeds 2147483647, so a signed 32-bit count could not hold it.
  EXPECT_EQ(field(row, "dynvars_records"), "4000000000");
  EXPECT_EQ(field(row, "late_rebuilds"), "6");
  EXPECT_EQ(field(row, "border_energy"), "12.5");
  EXPECT_EQ(field(row, "thermal_steps"), "1000");

  const std::vector<std::string> quiet = CsvFields(header[3]);
  EXPECT_EQ(field(quiet, "simulation"), "3");
  EXPECT_EQ(field(quiet, "trajectory") + "," + field(quiet, "run"), "65538,2");
  EXPECT_EQ(field(quiet, "sputtered") + field(quiet, "analysis_sputtered"), "00");
  EXPECT_EQ(field(quiet, "analysis_mean_normal_energy"), "") << "no mean without a counted atom";
  EXPECT_EQ(field(quiet, "reflected") + field(quiet, "transmitted"), "01");
  EXPECT_EQ(field(quiet, "projectile_escape_time"), "") << "a time that never came";
  EXPECT_EQ(field(quiet, "ended_by"), "request");
  EXPECT_EQ(field(quiet, "dynvars_records"), "0");
  EXPECT_EQ(field(quiet, "late_rebuilds"), "0");
  // With no border energy the change is the plain difference of the two totals.
  EXPECT_EQ(number(quiet, "energy_change"), second.FinalEnergy - second.InitialEnergy);
  EXPECT_EQ(field(quiet, "border_energy") + field(quiet, "thermal_steps"), "")
      << "neither a border nor a thermal start";

  ASSERT_GE(lines.size(), 2u);
  // Appended comments come after the rows, in the order given, each with "# " put before its text.
  EXPECT_EQ(lines[lines.size() - 2], "# Summary: 2 trajectories");
  EXPECT_EQ(lines.back(), "# Sputter yield (escape rule): 1");
}

TEST(EmittedTable, OneRowPerAtomThatLeftOrWasCountedWithItsMotionBeforeAndAfterTheBarrier) {
  TempDir dir;
  EmittedTable table;
  std::string error;
  ASSERT_TRUE(table.Create(dir / "emitted.csv", "", error)) << error;
  TrajectoryReport first = SampleReport(1, 2);
  // This is the barrier height in eV that the refraction columns use, matching the final argument
  // of 1 in the RefractAtPlanarBarrier calls below.
  first.SurfaceBindingEnergy = 1;
  table.Append(1, first);
  table.Append(1, SampleReport(2, 0));
  const std::string text = dir.Read("emitted.csv");
  std::vector<std::string> header;
  for (const std::string& line : Lines(text)) {
    if (!line.starts_with("#")) header.push_back(line);
  }
  ASSERT_GE(header.size(), 2u);
  EXPECT_EQ(
      header[0],
      "simulation,trajectory,run,index,atomic_number,layer,depth,initial_x,initial_y,initial_z,"
      "origin_dx,origin_dy,x,y,z,sputtered,bottom_sputtered,analysis_sputtered,escape_time,"
      "energy_before_barrier,polar_before_barrier,energy,polar,azimuth,barrier_applied,"
      "outward_motion_removed,normal_energy_over_barrier,refracted_energy,refracted_polar");
  EXPECT_EQ(header[1],
            "-,-,-,-,-,-,Å,Å,Å,Å,Å,Å,Å,Å,Å,-,-,-,fs,eV,degree,eV,degree,degree,-,-,eV,eV,degree");
  const Header h{CsvFields(header[0]), CsvFields(header[1])};
  EXPECT_EQ(h.names.size(), h.units.size());

  const std::vector<std::string> rows = DataLines(text);
  // A report with n sputtered atoms yields n + 1 rows, the extra one being counted by the analysis
  // only: 3 + 1 = 4.
  ASSERT_EQ(rows.size(), 4u) << "three of the first trajectory, one of the second";
  const std::vector<std::string> a = CsvFields(rows[0]), b = CsvFields(rows[1]),
                                 counted = CsvFields(rows[2]);
  auto field = [&](const std::vector<std::string>& r, const char* name) { return r[h.At(name)]; };
  auto number = [&](const std::vector<std::string>& r, const char* name) {
    return std::stod(field(r, name));
  };
  EXPECT_EQ(field(a, "simulation") + field(a, "trajectory") + field(a, "run") + field(a, "index"),
            "1112");
  EXPECT_EQ(field(a, "atomic_number") + field(a, "layer"), "291");
  // Depth is the first limit minus the initial z, so it grows downwards: 0.25 Å for the first atom
  // and 0.25 + 1.805 = 2.055 Å for the second.
  EXPECT_EQ(number(a, "depth"), (0.25e-10 - 0.0) * 1e10);
  EXPECT_EQ(number(b, "depth"), (0.25e-10 + 1.805e-10) * 1e10);
  EXPECT_EQ(number(a, "initial_x"), 1.805e-10 * 1e10);
  // The origin is the atom's starting point relative to the impact point: 1.805 - 0.5 = 1.305 Å
  // along x, and 0 + 1 = 1 Å along y.
  EXPECT_EQ(number(a, "origin_dx"), (1.805e-10 - 0.5e-10) * 1e10);
  EXPECT_EQ(number(a, "origin_dy"), (0 + 1e-10) * 1e10);
  EXPECT_EQ(number(a, "x"), 3e-10 * 1e10);
  EXPECT_EQ(number(a, "y"), -3e-10 * 1e10);
  EXPECT_EQ(field(a, "sputtered") + field(a, "bottom_sputtered") + field(a, "analysis_sputtered"),
            "101");
  EXPECT_EQ(number(a, "escape_time"), 50e-15 * 1e15);
  EXPECT_EQ(number(b, "escape_time"), 100e-15 * 1e15);
  // Before the barrier vz = 1000, after it -500: the barrier turned it back.
  EXPECT_EQ(number(a, "energy_before_barrier"), KineticEnergyEV(1.05e-25, 1000, 0, 1000));
  EXPECT_NEAR(number(a, "polar_before_barrier"), 45, 1e-12);
  EXPECT_EQ(number(a, "energy"), KineticEnergyEV(1.05e-25, 1000, 0, -500));
  // The speed is 1000 along x and -500 along z, so the angle to the downward normal is atan(2) =
  // 63.43 degrees and the polar angle is about 116.57.
  EXPECT_NEAR(number(a, "polar"), 180 - std::atan(2.0) * 180 / M_PI, 1e-12);
  EXPECT_EQ(field(a, "azimuth"), "0");
  EXPECT_EQ(field(a, "barrier_applied") + field(a, "outward_motion_removed"), "11");
  // Refraction starts from the motion before the barrier, vz = 1000, not from the final -500. The
  // normal energy over the barrier is then about 0.33 - 1 = -0.67 eV, which is still written
  // although the refracted energy and angle are left empty.
  const PlanarRefraction refraction = RefractAtPlanarBarrier(1.05e-25, 1000, 0, 1000, 1);
  EXPECT_EQ(number(a, "normal_energy_over_barrier"), refraction.NormalEnergyOverBarrier);
  ASSERT_FALSE(refraction.Passes) << "0.33 eV of normal motion below a barrier of 1 eV";
  EXPECT_EQ(field(a, "refracted_energy") + field(a, "refracted_polar"), "");
  EXPECT_EQ(field(b, "index"), "3");
  EXPECT_EQ(field(b, "barrier_applied") + field(b, "outward_motion_removed"), "10");
  // A barrier of 1 eV passed with 2.17 eV of normal motion.
  const PlanarRefraction passed = RefractAtPlanarBarrier(1.05e-25, 1000, 0, 2500, 1);
  ASSERT_TRUE(passed.Passes);
  EXPECT_EQ(number(b, "refracted_energy"), passed.Energy);
  EXPECT_EQ(number(b, "refracted_polar"), passed.Polar);
  // The third atom appears because the analysis counted it, even though it did not sputter.
  EXPECT_EQ(field(counted, "sputtered") + field(counted, "analysis_sputtered"), "01");
  EXPECT_EQ(field(counted, "escape_time"), "") << "it never crossed";
  EXPECT_EQ(field(CsvFields(rows[3]), "simulation") + field(CsvFields(rows[3]), "trajectory"),
            "12");
}

TEST(EmittedTable, PeriodicSidesGiveTheOriginOfTheNearestImage) {
  struct Case {
    double period;           // Å, along x and y; 0: open sides
    double initial, impact;  // Å, x and y alike
    double origin;           // Å, origin_dx and origin_dy
  };
  // With a period P the difference is brought to the nearest image: 9 - 1 = 8 exceeds half of 10
  // and becomes 8 - 10 = -2, while -4.5 - 4 = -8.5 becomes -8.5 + 10 = 1.5. A period of 0 switches
  // this off.
  const Case cases[] = {
      {0, 9.0, 1.0, 8.0},    // open sides: the plain difference
      {10, 4.0, 1.0, 3.0},   // within half a period
      {10, 9.0, 1.0, -2.0},  // across the seam, the other way
      {10, -4.5, 4.0, 1.5},  // across the seam, a start wrapped to the far side
  };
  for (const Case& c : cases) {
    TempDir dir;
    EmittedTable table;
    std::string error;
    ASSERT_TRUE(table.Create(dir / "emitted.csv", "", error)) << error;
    TrajectoryReport report = SampleReport(1, 1);
    report.Period = {c.period * 1e-10, c.period * 1e-10, 0, 0};
    report.ImpactPointX = report.ImpactPointY = c.impact * 1e-10;
    // Keeps only the first of the report's two atoms, so the table holds one row.
    report.Emitted.resize(1);
    report.Emitted[0].InitialX = report.Emitted[0].InitialY = c.initial * 1e-10;
    table.Append(1, report);
    const std::string text = dir.Read("emitted.csv");
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
      if (!line.starts_with("#")) {
        names = CsvFields(line);
        break;
      }
    }
    // Only the lookup by name is needed here, so the names also fill the place of the units.
    const Header h{names, names};
    const std::vector<std::string> row = CsvFields(DataLines(text).at(0));
    EXPECT_NEAR(std::stod(row[h.At("origin_dx")]), c.origin, 1e-9) << c.period << " " << c.initial;
    EXPECT_NEAR(std::stod(row[h.At("origin_dy")]), c.origin, 1e-9) << c.period << " " << c.initial;
    EXPECT_EQ(std::stod(row[h.At("x")]), 3.0) << "the final position is never wrapped";
  }
}

TEST(ResultsTables, UnwritableFileIsRefusedWithTheSystemsReason) {
  TempDir dir;
  struct Case {
    std::string fileName;
    std::string error;
  };
  // The first two paths fail on opening. The device /dev/full opens normally and fails only when
  // data reaches it, so Create has to push its header out and check the result before reporting
  // success.
  for (const Case& c : {Case{dir / "no/such/folder.csv", "No such file or directory"},
                        Case{dir.path().string(), "Is a directory"},
                        Case{"/dev/full", "No space left on device"}}) {
    ResultsTable results;
    EmittedTable emitted;
    std::string error;
    EXPECT_FALSE(results.Create(c.fileName, "", error));
    EXPECT_EQ(error, "Cannot write " + c.fileName + ": " + c.error);
    // Cleared so that the text checked next must come from the second table and cannot be left
    // over from the first.
    error.clear();
    EXPECT_FALSE(emitted.Create(c.fileName, "", error));
    EXPECT_EQ(error, "Cannot write " + c.fileName + ": " + c.error);
  }
}

std::string Shown(double value) {
  char text[32];
  // Six significant digits match the way the summary lines print their numbers. The longest such
  // text, with sign and exponent, fits easily in 32 characters.
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

TEST(RunSummary, EscapeRuleYieldPerElementAnalysisCountCoefficientsEnergiesAndErrors) {
  RunSummary summary;
  // Yields 0, 2, 3, 7: mean 3, squared deviations 9 + 1 + 0 + 16 = 26, s = sqrt(26/3),
  // standard error s / 2 = 1.47196. The last trajectory's first atom is gold: copper
  // 0, 2, 3, 6 (mean 2.75, s = 2.5, error 1.25), gold 0, 0, 0, 1 (0.25, s = 0.5, 0.25).
  const int32_t yields[] = {0, 2, 3, 7};
  const double errors[] = {0.01, -0.25, 0.125, 0.0};
  const double changes[] = {-0.5, 0.25, 0.0, -0.125};  // eV
  double energySum = 0;
  for (int k = 0; k < 4; ++k) {
    TrajectoryReport report = SampleReport(static_cast<uint16_t>(k + 1), yields[k]);
    report.EnergyError = errors[k];
    // Only the final energy is moved, so the energy change equals changes[k]. The energy error is
    // set apart from it, which puts the extremes of the two ranges in different trajectories.
    report.FinalEnergy = report.InitialEnergy + changes[k];
    report.ProjectileReflected = k == 1;
    report.ProjectileTransmitted = k == 2;
    // The report with seven sputtered atoms then has six of copper and one of gold.
    if (k == 3) report.Emitted[0].AtomicNumber = 79;
    // Two by the termination energy at 200 and 250 fs, one by the termination time, one
    // cut short.
    const TrajectoryStop ends[] = {TrajectoryStop::Energy, TrajectoryStop::Energy,
                                   TrajectoryStop::Time, TrajectoryStop::Request};
    const double lengths[] = {200e-15, 250e-15, 500e-15, 87.25e-15};  // s
    report.EndedBy = ends[k];
    report.ElapsedTime = lengths[k];
    for (const EmittedAtom& a : report.Emitted) {
      // Leaves out the last atom of the report, which the analysis counted but which did not
      // sputter; the mean energy covers sputtered atoms only.
      if (!a.Sputtered) continue;
      energySum += 0.5 * a.Mass *
                   (a.VelX * a.VelX + a.VelY * a.VelY + a.VelZBeforeBarrier * a.VelZBeforeBarrier) *
                   6.241449214576030838e18;
    }
    summary.Add(report);
  }
  EXPECT_EQ(summary.Trajectories(), 4);
  EXPECT_DOUBLE_EQ(summary.Yield().Mean, 3);
  EXPECT_DOUBLE_EQ(summary.Yield().StandardError, std::sqrt(26.0 / 3) / 2);
  EXPECT_DOUBLE_EQ(summary.YieldOf(29).StandardError, 1.25);
  // Trajectories without gold count as zero, so the mean is 1 / 4 and not 1.
  EXPECT_DOUBLE_EQ(summary.YieldOf(79).Mean, 0.25);
  // The counts are 1, 3, 4 and 8, one more than the yields, so the mean rises to 4 while the
  // standard error stays at 1.47196.
  EXPECT_DOUBLE_EQ(summary.AnalysisCount().Mean, 4);
  // One success in four: squared deviations 0.5625 + 3 × 0.0625 = 0.75, s = sqrt(0.75 / 3) = 0.5,
  // and s / 2 = 0.25.
  EXPECT_DOUBLE_EQ(summary.ReflectionCoefficient().StandardError, 0.25);
  EXPECT_EQ(summary.SputteredAtoms(), 12);
  EXPECT_DOUBLE_EQ(summary.MeanSputteredEnergy(), energySum / 12);
  const std::string reflected = Shown(0.5 * 6.6e-26 * 1000 * 1000 * 6.241449214576030838e18);
  // Ending times are averaged per cause with one decimal, so 200 and 250 fs give 225.0 and 87.25
  // fs shows as 87.2. The last two lines give the smallest and largest values over the
  // trajectories, with -0.5 eV being -0.05 % of 1000 eV.
  EXPECT_EQ(
      summary.Lines("Summary"),
      (std::vector<std::string>{
          "Summary: 4 trajectories",
          "Trajectories ended: 2 of 4 by the termination energy (mean 225.0 fs), 1 of 4 by the"
          " termination time (mean 500.0 fs), 1 of 4 cut short by a halt, Go to next run or a"
          " partner overflow (mean 87.2 fs)",
          "Sputter yield (escape rule): 3 +/- 1.47196 atoms per projectile (standard error"
          " s/sqrt(N))",
          "Sputter yield of Cu (Z = 29): 2.75 +/- 1.25 atoms per projectile",
          "Sputter yield of Au (Z = 79): 0.25 +/- 0.25 atoms per projectile",
          "Final analysis' count (above z = 1 Å moving outward, bound atoms included): 4 +/-"
          " 1.47196 atoms per projectile",
          "Reflection coefficient: 0.25 +/- 0.25 (1 of 4 projectiles reflected, their final"
          " energy " +
              reflected + " eV)",
          "Transmission coefficient: 0.25 +/- 0.25 (1 of 4 projectiles transmitted)",
          "Mean energy of sputtered atoms: " + Shown(energySum / 12) +
              " eV over 12 atoms (kinetic, before the surface barrier)",
          "Energy error dE/(KE+PE): -0.25 % to 0.125 %",
          "Energy change dE: -0.5 eV to 0.25 eV, -0.05 % to 0.025 % of the projectile energy"}));
}

// With N = 1 the sample deviation would divide by N - 1 = 0, so no "+/-" may appear. Causes of
// ending that did not occur, yields per element and the reflected energy are left out as well, and
// both ends of the energy ranges are the same value.
TEST(RunSummary, OneTrajectoryWithoutSputteringHasNoStandardErrorOrEnergy) {
  RunSummary summary;
  TrajectoryReport report = SampleReport(1, 0);
  report.EnergyError = -0.5;
  report.ProjectileReflected = false;
  summary.Add(report);
  EXPECT_EQ(summary.Lines("Summary of simulation 2"),
            (std::vector<std::string>{
                "Summary of simulation 2: 1 trajectories",
                "Trajectories ended: 1 of 1 by the termination energy (mean 123.5 fs)",
                "Sputter yield (escape rule): 0 atoms per projectile (one trajectory: no standard"
                " error)",
                "Final analysis' count (above z = 1 Å moving outward, bound atoms included): 1"
                " atoms per projectile",
                "Reflection coefficient: 0 (0 of 1 projectiles reflected)",
                "Transmission coefficient: 0 (0 of 1 projectiles transmitted)",
                "Mean energy of sputtered atoms: none sputtered",
                "Energy error dE/(KE+PE): -0.5 % to -0.5 %",
                "Energy change dE: -0.0246914 eV to -0.0246914 eV, -0.00246914 % to -0.00246914 %"
                " of the projectile energy"}));
  // With no trajectories the heading stands alone, since there is nothing to average or to take a
  // range of.
  EXPECT_EQ(RunSummary().Lines("Summary"), (std::vector<std::string>{"Summary: 0 trajectories"}));
}

}  // namespace
}  // namespace zanth::results
