/*
 * Writes two comma-separated tables: one row per trajectory, and one row per atom in a report's
 * Emitted list. Two static arrays pair a column's name and unit with a function that appends its
 * value, and the header, the rows and the schema come from walking these arrays. A table must be
 * opened and then begun, which empties the file and writes the opening comment lines and the
 * header, before rows are appended. A row is built in a member string and handed to the file
 * whole. A value that does not exist becomes an empty field, so the commas still line up.
 */
#include "results/ResultsTables.h"

#include <cmath>
#include <iterator>

#include "engine/Constants.h"
#include "engine/Geometry.h"
#include "results/RunSummary.h"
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
  // A plain function pointer, so the lambdas in the tables must capture nothing. It appends the
  // value without a comma or line end, and may append nothing to leave the field empty.
  void (*Append)(std::string& text, const Row& row);
};

// Holds the caller's report by reference, so it must not outlive the Append call that makes it.
struct TrajectoryRow {
  int Simulation;
  const TrajectoryReport& Report;
};

// Carries the report beside the atom because some columns need both, such as the offsets from the
// point of impact and the refraction at the report's surface binding energy.
struct AtomRow {
  int Simulation;
  const TrajectoryReport& Report;
  const EmittedAtom& Atom;
};

void Number(std::string& text, double value) { AppendNumber(text, value); }
// The long parameter takes the report's integers and its yes-or-no flags alike; a flag comes out
// as 1 or 0.
void Count(std::string& text, long value) { AppendNumber(text, value); }

// Empty for a time that never came (NaN).
void Femtoseconds(std::string& text, double seconds) {
  // A time of 2.5e-13 s is written as 250; for NaN nothing is appended, and AppendRow still sets
  // the field's comma.
  if (!std::isnan(seconds)) Number(text, seconds * constants::FemtosecondsPerSecond);
}
void Angstroms(std::string& text, double metres) { Number(text, metres * AngstromsPerMetre); }

// The offset (m) of the point of impact to an atom's start: on periodic sides the nearest
// image's.
double OriginOffsetX(const AtomRow& a) {
  // Atom minus impact, so a positive offset lies towards +x. With a period of 20 Å, an atom at 19
  // Å and an impact at 1 Å differ by 18 Å, but the nearest image lies at -2 Å. The lambda is
  // generic so that it accepts whatever type of sides WithSides passes for this period.
  return WithSides(a.Report.Period, [&](const auto& sides) {
    return sides.ImageX(a.Atom.InitialX - a.Report.ImpactPointX);
  });
}
double OriginOffsetY(const AtomRow& a) {
  return WithSides(a.Report.Period, [&](const auto& sides) {
    return sides.ImageY(a.Atom.InitialY - a.Report.ImpactPointY);
  });
}

using R = TrajectoryRow;
// Array order is the column order in the file and in the schema. Femtoseconds and Angstroms
// convert from seconds and metres, while fields written with Number, such as ImpactX and the
// energies, are already in the unit named. Moving, renaming or dropping an entry changes the
// format that TableFormat numbers.
const Column<R> TrajectoryColumns[] = {
    {"simulation", "-", [](std::string& t, const R& r) { Count(t, r.Simulation); }},
    {"trajectory", "-", [](std::string& t, const R& r) { Count(t, r.Report.Trajectory); }},
    {"run", "-", [](std::string& t, const R& r) { Count(t, r.Report.Run); }},
    {"impact_x", "Å", [](std::string& t, const R& r) { Number(t, r.Report.ImpactX); }},
    {"impact_y", "Å", [](std::string& t, const R& r) { Number(t, r.Report.ImpactY); }},
    {"steps", "-", [](std::string& t, const R& r) { Count(t, r.Report.StepCount); }},
    {"time", "fs", [](std::string& t, const R& r) { Femtoseconds(t, r.Report.ElapsedTime); }},
    {"initial_energy", "eV", [](std::string& t, const R& r) { Number(t, r.Report.InitialEnergy); }},
    {"final_energy", "eV", [](std::string& t, const R& r) { Number(t, r.Report.FinalEnergy); }},
    {"energy_error", "%", [](std::string& t, const R& r) { Number(t, r.Report.EnergyError); }},
    {"energy_change", "eV", [](std::string& t, const R& r) { Number(t, EnergyChange(r.Report)); }},
    {"energy_change_relative", "%",
     [](std::string& t, const R& r) { Number(t, EnergyChangeRelative(r.Report)); }},
    {"escape_above", "Å", [](std::string& t, const R& r) { Angstroms(t, r.Report.Limits.Above); }},
    {"escape_below", "Å", [](std::string& t, const R& r) { Angstroms(t, r.Report.Limits.Below); }},
    {"sputtered", "-", [](std::string& t, const R& r) { Count(t, r.Report.SputteredCount); }},
    {"bottom_sputtered", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.BottomSputteredCount); }},
    {"analysis_sputtered", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.AnalysisSputteredCount); }},
    {"analysis_sputtered_fraction", "-",
     [](std::string& t, const R& r) { Number(t, r.Report.AnalysisSputteredFraction); }},
    {"analysis_mean_normal_energy", "eV",
     [](std::string& t, const R& r) {
       // A mean over no atoms has no value, and a 0 here would read as a measured energy.
       if (r.Report.AnalysisSputteredCount > 0) Number(t, r.Report.AnalysisMeanNormalEnergy);
     }},
    {"reflected", "-", [](std::string& t, const R& r) { Count(t, r.Report.ProjectileReflected); }},
    {"transmitted", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.ProjectileTransmitted); }},
    {"projectile_escape_time", "fs",
     [](std::string& t, const R& r) { Femtoseconds(t, r.Report.ProjectileCrossingTime); }},
    {"projectile_energy", "eV",
     [](std::string& t, const R& r) {
       // SummaryRowOf computes its projectile energy by the same call from the same fields, so the
       // table and the summary agree. Change the two together.
       Number(t, KineticEnergyEV(r.Report.ProjectileMass, r.Report.ProjectileVelX,
                                 r.Report.ProjectileVelY, r.Report.ProjectileVelZ));
     }},
    {"projectile_x", "Å", [](std::string& t, const R& r) { Angstroms(t, r.Report.ProjectileX); }},
    {"projectile_y", "Å", [](std::string& t, const R& r) { Angstroms(t, r.Report.ProjectileY); }},
    {"projectile_z", "Å", [](std::string& t, const R& r) { Angstroms(t, r.Report.ProjectileZ); }},
    {"largest_partner_row", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.LargestPartnerRow); }},
    {"ended_by", "-",
     [](std::string& t, const R& r) { t += TrajectoryStopName(r.Report.EndedBy); }},
    {"dynvars_records", "-",
     [](std::string& t, const R& r) { Count(t, r.Report.DynamicalVariablesRecords); }},
    {"late_rebuilds", "-", [](std::string& t, const R& r) { Count(t, r.Report.LateRebuilds); }},
    {"border_energy", "eV",
     [](std::string& t, const R& r) {
       // NaN marks a run without a border. A border that took out nothing is still written as a
       // number, so empty and 0 mean different things.
       if (!std::isnan(r.Report.BorderEnergy)) Number(t, r.Report.BorderEnergy);
     }},
    {"thermal_steps", "-",
     [](std::string& t, const R& r) {
       // Zero steps counts as no thermal start, so this column is either empty or positive.
       if (r.Report.ThermalStartSteps > 0) Count(t, r.Report.ThermalStartSteps);
     }},
};

// The surface barrier's planar refraction of the atom's motion before the barrier.
PlanarRefraction Refraction(const AtomRow& a) {
  // Takes VelZBeforeBarrier and not VelZ, because the barrier may already have slowed VelZ and
  // would then be counted twice. Three columns call this, and each works the result out afresh
  // from the same input.
  return RefractAtPlanarBarrier(a.Atom.Mass, a.Atom.VelX, a.Atom.VelY, a.Atom.VelZBeforeBarrier,
                                a.Report.SurfaceBindingEnergy);
}

using A = AtomRow;
// The first three columns repeat the key of the results table, so that an atom can be joined to
// its trajectory. The same order and format rules hold as for TrajectoryColumns.
const Column<A> AtomColumns[] = {
    {"simulation", "-", [](std::string& t, const A& a) { Count(t, a.Simulation); }},
    {"trajectory", "-", [](std::string& t, const A& a) { Count(t, a.Report.Trajectory); }},
    {"run", "-", [](std::string& t, const A& a) { Count(t, a.Report.Run); }},
    {"index", "-", [](std::string& t, const A& a) { Count(t, a.Atom.Index); }},
    {"atomic_number", "-", [](std::string& t, const A& a) { Count(t, a.Atom.AtomicNumber); }},
    {"layer", "-", [](std::string& t, const A& a) { Count(t, a.Atom.Layer); }},
    {"depth", "Å", [](std::string& t, const A& a) { Number(t, DepthOfOrigin(a.Report, a.Atom)); }},
    {"initial_x", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.InitialX); }},
    {"initial_y", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.InitialY); }},
    {"initial_z", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.InitialZ); }},
    {"origin_dx", "Å", [](std::string& t, const A& a) { Angstroms(t, OriginOffsetX(a)); }},
    {"origin_dy", "Å", [](std::string& t, const A& a) { Angstroms(t, OriginOffsetY(a)); }},
    {"x", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.X); }},
    {"y", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.Y); }},
    {"z", "Å", [](std::string& t, const A& a) { Angstroms(t, a.Atom.Z); }},
    {"sputtered", "-", [](std::string& t, const A& a) { Count(t, a.Atom.Sputtered); }},
    {"bottom_sputtered", "-",
     [](std::string& t, const A& a) { Count(t, a.Atom.LeftThroughBottom); }},
    {"analysis_sputtered", "-",
     [](std::string& t, const A& a) { Count(t, a.Atom.CountedByAnalysis); }},
    {"escape_time", "fs", [](std::string& t, const A& a) { Femtoseconds(t, a.Atom.CrossingTime); }},
    {"energy_before_barrier", "eV",
     [](std::string& t, const A& a) {
       // Uses the z velocity from before the barrier, as does the polar angle below, so that the
       // two describe one and the same motion.
       Number(t, KineticEnergyEV(a.Atom.Mass, a.Atom.VelX, a.Atom.VelY, a.Atom.VelZBeforeBarrier));
     }},
    {"polar_before_barrier", "degree",
     [](std::string& t, const A& a) {
       Number(t, PolarAngleDegrees(a.Atom.VelX, a.Atom.VelY, a.Atom.VelZBeforeBarrier));
     }},
    {"energy", "eV",
     [](std::string& t, const A& a) {
       // Differs from energy_before_barrier only in the z velocity, since the barrier acts on the
       // motion normal to the surface.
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
    {"normal_energy_over_barrier", "eV",
     [](std::string& t, const A& a) { Number(t, Refraction(a).NormalEnergyOverBarrier); }},
    {"refracted_energy", "eV",
     [](std::string& t, const A& a) {
       // For E = 10 eV, of which 6 eV is normal to the surface, and U = 4 eV, the normal energy
       // over the barrier is 2 eV, the refracted energy 6 eV and cos²θ' = 2/6, a polar angle of
       // about 54.7 degrees. With a normal energy of 3 eV the atom does not pass, and both
       // refracted fields stay empty.
       const PlanarRefraction r = Refraction(a);
       if (r.Passes) Number(t, r.Energy);
     }},
    {"refracted_polar", "degree",
     [](std::string& t, const A& a) {
       const PlanarRefraction r = Refraction(a);
       if (r.Passes) Number(t, r.Polar);
     }},
};

// The array is taken by reference so that N is deduced and no separate column count can go stale.
// The results header starts "simulation,trajectory,run,impact_x" over "-,-,-,Å".
template <typename Row, std::size_t N>
std::string HeaderLines(const Column<Row> (&columns)[N]) {
  std::string names, units;
  for (const Column<Row>& column : columns) {
    // The comma operator puts both appends under the one if. Testing names alone serves both lines
    // because it is empty only before the first column, which holds as long as the first column
    // has a name.
    if (!names.empty()) names += ',', units += ',';
    names += column.Name;
    units += column.Unit;
  }
  return names + '\n' + units + '\n';
}

// Adds one line to the end of text without clearing it, which lets EmittedTable gather several
// rows in one string. Values are not quoted, so an Append function must not write a comma or a
// line end.
template <typename Row, std::size_t N>
void AppendRow(std::string& text, const Column<Row> (&columns)[N], const Row& row) {
  for (std::size_t c = 0; c < N; ++c) {
    // The test is on the index and not on text being empty, since text may already hold earlier
    // rows and a field may be empty.
    if (c > 0) text += ',';
    columns[c].Append(text, row);
  }
  text += '\n';
}

// Goes both into the file's header and into the schema's Rules. The adjacent literals join into
// one string, where each rule starts with "# " and ends with "\n". The opening words must stay
// equal to the RulesMark given in ResultsTableSchema. The text has to follow any change in what a
// column means.
constexpr char ResultsComments[] =
    "# Zanth trajectory results: one row per trajectory, written as it ends.\n"
    "# trajectory: the impact point, counted from 1 without end; run: the same in the 16"
    " bits the record files store, so it wraps to 0 after 65535. (simulation, trajectory)"
    " is the key of a row.\n"
    "# The escape rule: a particle has left the crystal when, at the end of the trajectory"
    " and before the surface barrier, it lies above escape_above moving outward (through the"
    " surface) or below escape_below moving inward (through the bottom). escape_above is the"
    " highest target atom of the initial-conditions state plus the rule's height (the cut-off"
    " radius unless zanth-run --escape-height says otherwise), escape_below the lowest minus"
    " that height: no atom still in the lattice reaches it.\n"
    "# sputtered: target atoms that left through the surface (the sputter yield);"
    " bottom_sputtered: target atoms that left through the bottom.\n"
    "# reflected, transmitted: 1 when the projectile left through the surface or the bottom;"
    " projectile_escape_time: when it first crossed that limit moving away (empty for"
    " neither).\n"
    "# analysis_sputtered, analysis_sputtered_fraction, analysis_mean_normal_energy: the final"
    " analysis' figures as the log shows them (target atoms above z = 1 Å moving outward, which"
    " takes in adatoms and lifted atoms still bound; the mean is of the energy of motion normal"
    " to the surface, empty when none counted).\n"
    "# energy_error: dE/(KE+PE) as the log shows it, relative to the whole crystal's energy;"
    " energy_change: dE; energy_change_relative: dE relative to the projectile's energy.\n"
    "# largest_partner_row: the longest collision-partner row built in this trajectory.\n"
    "# ended_by: time (termination time reached), energy (the fastest particle inside the"
    " target fell below the termination energy), request (Go to next run, a confirmed halt or"
    " a partner overflow).\n"
    "# dynvars_records: the records this trajectory appended to the dynamical-variables"
    " file (0 when the run file samples nothing); zanth-merge checks each file against"
    " them.\n"
    "# late_rebuilds: the partner rebuilds that came after some particle had moved more than"
    " half the skin (search radius - cut-off) since the one before, so that the rows may"
    " have missed a pair within the cut-off; the last rows count too when the trajectory"
    " ended so. 0 with the run file's option rebuild-on-displacement.\n"
    "# border_energy: the energy the damped border (the run file's border line) took out of"
    " the crystal, the kinetic energy its heat bath removed less what it gave; energy_error"
    " and energy_change count it as the crystal's (empty without a border).\n"
    "# thermal_steps: the steps the thermal crystal (the run file's thermal line) ran to"
    " give this trajectory its start state: the equilibration before the first, the"
    " decorrelation before each later one (empty without a thermal start).\n";

// The same layout as ResultsComments; its opening words must match the RulesMark in
// EmittedTableSchema.
constexpr char EmittedComments[] =
    "# Zanth emitted atoms: one row per target atom, per trajectory, that left the crystal by"
    " the escape rule of the results table or that the final analysis counts as sputtered"
    " (above z = 1 Å moving outward).\n"
    "# simulation, trajectory, run: the row of the results table the atom belongs to.\n"
    "# sputtered, bottom_sputtered: 1 when it left through the surface or the bottom;"
    " analysis_sputtered: 1 when the final analysis counts it.\n"
    "# escape_time: when it first crossed the limit it left through, moving away (for an atom"
    " that left through neither, the upper limit moving outward; empty when it never did).\n"
    "# atomic_number: of the target file's line; layer: layer of the initial lattice it"
    " started in, 1 at the top (a new layer below each gap of more than 0.4 Å in the initial"
    " heights); depth: how far below the highest target atom it started.\n"
    "# initial_*: position in the initial-conditions state; origin_dx, origin_dy: that"
    " position from the point of impact. With periodic sides initial_x and initial_y are"
    " wrapped into the cell and origin_dx, origin_dy are the nearest image's; x, y, z are"
    " never wrapped.\n"
    "# energy_before_barrier, polar_before_barrier: the final motion before the surface"
    " barrier; x, y, z, energy, polar, azimuth: the final state after it (kinetic energy;"
    " polar angle from the outward normal; azimuth from +x towards +y, the same before and"
    " after).\n"
    "# barrier_applied: 1 when the atom was high and fast enough for the surface barrier to"
    " lower its outward speed; outward_motion_removed: 1 when that left it no outward"
    " motion.\n"
    "# normal_energy_over_barrier: E⊥ - U, the energy of its motion normal to the surface"
    " before the barrier less the surface binding energy U; refracted_energy,"
    " refracted_polar: E - U and the polar angle after a planar barrier, cos²θ' ="
    " (E⊥ - U)/(E - U) (empty when E⊥ ≤ U or it moves inward).\n";

// The line before the column names that names the format of the columns.
std::string FormatLine() {
  // Ends its own line, because Begin joins it directly to the column names.
  return "# Table format " + std::to_string(TableFormat) +
         ": the columns and units of share/zanth/tables.json of that format.\n";
}

// The views in the schema point at the string literals of the column array, which last for the
// whole program, so the schema may be kept after the call.
template <typename Row, std::size_t N>
std::vector<ColumnSchema> SchemaOf(const Column<Row> (&columns)[N]) {
  std::vector<ColumnSchema> schema;
  for (const Column<Row>& column : columns) schema.push_back({column.Name, column.Unit});
  return schema;
}

}  // namespace

// The values fill Kind, RulesMark, Columns and Rules in the order of their declaration; the first
// three strings and the rules are easy to swap unnoticed, as they share one type.
TableSchema ResultsTableSchema() {
  return {"results", "# Zanth trajectory results", SchemaOf(TrajectoryColumns), ResultsComments};
}

TableSchema EmittedTableSchema() {
  return {"emitted", "# Zanth emitted atoms", SchemaOf(AtomColumns), EmittedComments};
}

// When Open fails, Begin is not run, so nothing is emptied and error keeps the reason Open gave.
bool ResultsTable::Create(const std::string& fileName, const std::string& provenance,
                          std::string& error) {
  return Open(fileName, error) && Begin(provenance, error);
}

// Leaves what the file holds in place, so a caller can open several tables before it empties the
// first.
bool ResultsTable::Open(const std::string& fileName, std::string& error) {
  return file_.Open(fileName, error);
}

// Needs a successful Open first. The provenance is joined straight to the rules, so it must end
// with its own line end, or the first rule would run on from its last line.
bool ResultsTable::Begin(const std::string& provenance, std::string& error) {
  file_.Empty();
  file_.Write(provenance + ResultsComments + FormatLine() + HeaderLines(TrajectoryColumns));
  // Sets error only on failure; on success the caller's string stays as it was.
  if (file_.Failed()) error = file_.FailureText();
  return !file_.Failed();
}

// Reuses row_ to spare an allocation for each trajectory. The result of the write is not returned
// here; the file can be reached through File().
void ResultsTable::Append(int simulation, const TrajectoryReport& report) {
  row_.clear();
  AppendRow(row_, TrajectoryColumns, TrajectoryRow{simulation, report});
  file_.Write(row_);
}

// A line must hold no line end of its own, as the text after it would lack the "# " and look like
// a row. RunSummary::Lines gives lines of this kind.
void ResultsTable::AppendComments(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "# " + line + '\n';
  file_.Write(text);
}

// Follows the same two steps as ResultsTable::Create, with the same stop after a failed Open.
bool EmittedTable::Create(const std::string& fileName, const std::string& provenance,
                          std::string& error) {
  return Open(fileName, error) && Begin(provenance, error);
}

bool EmittedTable::Open(const std::string& fileName, std::string& error) {
  return file_.Open(fileName, error);
}

// The same order as in ResultsTable::Begin: old content goes first, then the header is written in
// one piece, then the outcome is checked.
bool EmittedTable::Begin(const std::string& provenance, std::string& error) {
  file_.Empty();
  file_.Write(provenance + EmittedComments + FormatLine() + HeaderLines(AtomColumns));
  if (file_.Failed()) error = file_.FailureText();
  return !file_.Failed();
}

// Gathers the rows of one trajectory and writes them together. A report without emitted atoms adds
// no row, so a trajectory may appear in the results table and be absent here.
void EmittedTable::Append(int simulation, const TrajectoryReport& report) {
  rows_.clear();
  for (const EmittedAtom& atom : report.Emitted) {
    AppendRow(rows_, AtomColumns, AtomRow{simulation, report, atom});
  }
  file_.Write(rows_);
}

}  // namespace zanth::results
