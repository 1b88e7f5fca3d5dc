#include "results/ResultsTables.h"

#include <iterator>

#include "engine/Constants.h"
#include "results/TrajectoryFigures.h"

namespace zanth::results {

namespace {

using constants::AngstromsPerMetre;

// A column: its name, its unit, and how its field is written. One table of columns
// gives the header and the rows, so that they cannot drift apart.
template <typename Row>
struct Column {
  const char* Name;
  const char* Unit;
  void (*Append)(std::string& text, const Row& row);
};

struct TrajectoryRow {
  int Simulation;
  const TrajectoryReport& Report;
};

struct AtomRow {
  int Simulation;
  const TrajectoryReport& Report;
  const SputteredAtom& Atom;
};

void Number(std::string& text, double value) { AppendNumber(text, value); }
void Count(std::string& text, long value) { AppendNumber(text, value); }

const char* EndName(TrajectoryStop end) {
  switch (end) {
    case TrajectoryStop::Time: return "time";
    case TrajectoryStop::Energy: return "energy";
    case TrajectoryStop::Request: return "request";
  }
  return "";
}

using R = TrajectoryRow;
const Column<R> TrajectoryColumns[] = {
    {"simulation", "-", [](std::string& t, const R& r) { Count(t, r.Simulation); }},
    {"run", "-", [](std::string& t, const R& r) { Count(t, r.Report.Run); }},
    {"impact_x", "Å", [](std::string& t, const R& r) { Number(t, r.Report.ImpactX); }},
    {"impact_y", "Å", [](std::string& t, const R& r) { Number(t, r.Report.ImpactY); }},
    {"steps", "-", [](std::string& t, const R& r) { Count(t, r.Report.StepCount); }},
    {"time", "fs",
     [](std::string& t, const R& r) {
       Number(t, r.Report.ElapsedTime * constants::FemtosecondsPerSecond);
     }},
    {"initial_energy", "eV", [](std::string& t, const R& r) { Number(t, r.Report.InitialEnergy); }},
    {"final_energy", "eV", [](std::string& t, const R& r) { Number(t, r.Report.FinalEnergy); }},
    {"energy_error", "%", [](std::string& t, const R& r) { Number(t, r.Report.EnergyError); }},
    {"sputtered", "-", [](std::string& t, const R& r) { Count(t, r.Report.SputteredCount); }},
    {"sputtered_fraction", "-",
     [](std::string& t, const R& r) { Number(t, r.Report.SputteredFraction); }},
    {"mean_sputtered_normal_energy", "eV",
     [](std::string& t, const R& r) {
       if (r.Report.SputteredCount > 0) Number(t, r.Report.MeanSputteredEnergy);
     }},
    {"reflected", "-", [](std::string& t, const R& r) { Count(t, IsReflected(r.Report)); }},
    {"projectile_energy", "eV",
     [](std::string& t, const R& r) {
       Number(t, KineticEnergyEV(r.Report.ProjectileMass, r.Report.ProjectileVelX,
                                 r.Report.ProjectileVelY, r.Report.ProjectileVelZ));
     }},
    {"projectile_x", "Å",
     [](std::string& t, const R& r) { Number(t, r.Report.ProjectileX * AngstromsPerMetre); }},
    {"projectile_y", "Å",
     [](std::string& t, const R& r) { Number(t, r.Report.ProjectileY * AngstromsPerMetre); }},
    {"projectile_z", "Å",
     [](std::string& t, const R& r) { Number(t, r.Report.ProjectileZ * AngstromsPerMetre); }},
    {"largest_partner_row", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.LargestPartnerRow); }},
    {"ended_by", "-", [](std::string& t, const R& r) { t += EndName(r.Report.EndedBy); }},
    {"dynvars_records", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.DynamicalVariablesRecords); }},
};

using A = AtomRow;
const Column<A> AtomColumns[] = {
    {"simulation", "-", [](std::string& t, const A& a) { Count(t, a.Simulation); }},
    {"run", "-", [](std::string& t, const A& a) { Count(t, a.Report.Run); }},
    {"index", "-", [](std::string& t, const A& a) { Count(t, a.Atom.Index); }},
    {"initial_x", "Å",
     [](std::string& t, const A& a) { Number(t, a.Atom.InitialX * AngstromsPerMetre); }},
    {"initial_y", "Å",
     [](std::string& t, const A& a) { Number(t, a.Atom.InitialY * AngstromsPerMetre); }},
    {"initial_z", "Å",
     [](std::string& t, const A& a) { Number(t, a.Atom.InitialZ * AngstromsPerMetre); }},
    {"x", "Å", [](std::string& t, const A& a) { Number(t, a.Atom.X * AngstromsPerMetre); }},
    {"y", "Å", [](std::string& t, const A& a) { Number(t, a.Atom.Y * AngstromsPerMetre); }},
    {"z", "Å", [](std::string& t, const A& a) { Number(t, a.Atom.Z * AngstromsPerMetre); }},
    {"energy", "eV",
     [](std::string& t, const A& a) {
       Number(t, KineticEnergyEV(a.Atom.Mass, a.Atom.VelX, a.Atom.VelY, a.Atom.VelZ));
     }},
    {"polar", "degree",
     [](std::string& t, const A& a) {
       Number(t, PolarAngleDegrees(a.Atom.VelX, a.Atom.VelY, a.Atom.VelZ));
     }},
    {"azimuth", "degree",
     [](std::string& t, const A& a) { Number(t, AzimuthDegrees(a.Atom.VelX, a.Atom.VelY)); }},
    {"barrier_applied", "-", [](std::string& t, const A& a) { Count(t, a.Atom.BarrierApplied); }},
    {"outward_motion_removed", "-",
     [](std::string& t, const A& a) { Count(t, OutwardMotionRemoved(a.Atom)); }},
};

template <typename Row, std::size_t N>
std::string HeaderLines(const Column<Row> (&columns)[N]) {
  std::string names, units;
  for (const Column<Row>& column : columns) {
    if (!names.empty()) names += ',', units += ',';
    names += column.Name;
    units += column.Unit;
  }
  return names + '\n' + units + '\n';
}

template <typename Row, std::size_t N>
void AppendRow(std::string& text, const Column<Row> (&columns)[N], const Row& row) {
  for (std::size_t c = 0; c < N; ++c) {
    if (c > 0) text += ',';
    columns[c].Append(text, row);
  }
  text += '\n';
}

constexpr char ResultsComments[] =
    "# Zanth trajectory results: one row per trajectory, written as it ends.\n"
    "# sputtered, sputtered_fraction, mean_sputtered_normal_energy: the final analysis' figures"
    " (target atoms above z = 1 Å moving outward; the mean is of the energy of motion"
    " normal to the surface, empty when none sputtered).\n"
    "# reflected: 1 when the projectile ends above z = 1 Å moving outward (the rule that"
    " makes a target atom sputtered), else 0.\n"
    "# largest_partner_row: the longest collision-partner row built in this trajectory.\n"
    "# ended_by: time (termination time reached), energy (the fastest particle inside the"
    " target fell below the termination energy), request (Go to next run, a confirmed halt or"
    " a partner overflow).\n"
    "# dynvars_records: the records this trajectory appended to the dynamical-variables"
    " file (0 when the run file samples nothing); zanth-merge checks each file against"
    " them.\n";

constexpr char EmittedComments[] =
    "# Zanth sputtered atoms: one row per target atom that the final analysis counts as"
    " sputtered (above z = 1 Å moving outward), per trajectory.\n"
    "# initial_*: position in the initial-conditions state; x, y, z, energy, polar, azimuth:"
    " the final state after the surface barrier (kinetic energy; polar angle from the outward"
    " normal; azimuth from +x towards +y).\n"
    "# barrier_applied: 1 when the atom was high and fast enough for the surface barrier to"
    " lower its outward speed; outward_motion_removed: 1 when that left it no outward"
    " motion.\n";

}  // namespace

bool ResultsTable::Create(const std::string& fileName, std::string& error) {
  if (!file_.Create(fileName, error)) return false;
  file_.Write(ResultsComments + HeaderLines(TrajectoryColumns));
  if (file_.Failed()) error = file_.FailureText();
  return !file_.Failed();
}

void ResultsTable::Append(int simulation, const TrajectoryReport& report) {
  row_.clear();
  AppendRow(row_, TrajectoryColumns, TrajectoryRow{simulation, report});
  file_.Write(row_);
}

void ResultsTable::AppendComments(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "# " + line + '\n';
  file_.Write(text);
}

bool EmittedTable::Create(const std::string& fileName, std::string& error) {
  if (!file_.Create(fileName, error)) return false;
  file_.Write(EmittedComments + HeaderLines(AtomColumns));
  if (file_.Failed()) error = file_.FailureText();
  return !file_.Failed();
}

void EmittedTable::Append(int simulation, const TrajectoryReport& report) {
  rows_.clear();
  for (const SputteredAtom& atom : report.Sputtered) {
    AppendRow(rows_, AtomColumns, AtomRow{simulation, report, atom});
  }
  file_.Write(rows_);
}

}  // namespace zanth::results
