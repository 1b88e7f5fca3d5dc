/*
 * Turns a slice's results table and emitted table back into typed rows for the merge. Both readers
 * take the same path: clear the output, read the file into a Table, copy its head and writer, look
 * the needed columns up by name, then convert and check one row after another. The results reader
 * also goes through the comment lines, for the simulation's record and the summary title. The
 * first failure returns false at once and may leave the slice partly filled, so its rows count
 * only after a return of true.
 */
#include "merge/SliceTables.h"

#include <string_view>

#include "results/TableReader.h"

namespace zanth::merge {

namespace {

using results::BadField;
using results::FindColumns;
using results::Number;
using results::ReadProvenanceLine;
using results::ReadTable;
using results::RowFields;
using results::Table;

// The leading space belongs to the suffix, so that what lies between the last ": " and the suffix
// is the bare number.
constexpr std::string_view TrajectoriesSuffix = " trajectories";

}  // namespace

bool ReadSliceResults(const std::string& fileName, SliceResults& slice, std::string& error) {
  // A slice object used again must not keep rows or a title from an earlier read, since the rows
  // below are appended and the title is set only while empty.
  slice = SliceResults{};
  slice.FileName = fileName;
  Table table;
  if (!ReadTable(fileName, table, error)) return false;
  slice.Head = table.Head;
  slice.Writer = table.Writer;
  slice.WriterRecorded = table.WriterRecorded;

  for (const std::string& comment : table.Comments) {
    bool other = false;
    // A line taken into the record needs no further look. The flag starts false for each comment
    // and is consulted only when the line was not taken.
    if (ReadProvenanceLine(comment, slice.Record, other)) continue;
    if (other) {
      error = fileName +
              ": holds more than one simulation (a batch run); only slices of one"
              " simulation merge";
      return false;
    }
    // The summary's first line: "TITLE: N trajectories".
    const std::size_t colon = comment.rfind(": ");
    // Only whether the text converts matters here; the count itself is not kept.
    int count = 0;
    // For "Cu 5 keV: 200 trajectories" the colon is at 8 and the size is 26, so the number starts
    // at 10 and has 26 - 8 - 2 - 13 = 3 characters, "200". Searching for the last ": " lets the
    // title contain one itself.
    if (slice.SummaryTitle.empty() && colon != std::string::npos &&
        std::string_view(comment).ends_with(TrajectoriesSuffix) &&
        Number(std::string_view(comment).substr(
                   colon + 2, comment.size() - colon - 2 - TrajectoriesSuffix.size()),
               count)) {
      slice.SummaryTitle = comment.substr(0, colon);
    }
  }

  // The order of these names gives at[0] to at[14] their meaning. The conversions in read[] must
  // stay in the same order, or a bad field would be reported under another column's name.
  const std::vector<std::string_view> wanted = {"simulation",
                                                "run",
                                                "sputtered",
                                                "bottom_sputtered",
                                                "analysis_sputtered",
                                                "reflected",
                                                "transmitted",
                                                "projectile_energy",
                                                "energy_error",
                                                "energy_change",
                                                "energy_change_relative",
                                                "dynvars_records",
                                                "trajectory",
                                                "time",
                                                "ended_by"};
  std::vector<std::size_t> at;
  if (!FindColumns(table, wanted, at, fileName, error)) return false;
  std::vector<std::string_view> fields;
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    if (!RowFields(table, r, fields, fileName, error)) return false;
    ResultsRow row;
    row.Text = table.Rows[r];
    results::SummaryRow& summary = row.Summary;
    // The two flags are read as integers and become bool once the row has passed, so any nonzero
    // figure counts as true.
    int reflected = 0, transmitted = 0;
    // Every field is converted before any result is looked at. If both "run" and "time" are bad,
    // the loop below stops at c = 1 and the message names "run".
    const bool read[] = {Number(fields[at[0]], row.Simulation),
                         Number(fields[at[1]], row.Run),
                         Number(fields[at[2]], summary.Sputtered),
                         Number(fields[at[3]], row.BottomSputtered),
                         Number(fields[at[4]], summary.AnalysisSputtered),
                         Number(fields[at[5]], reflected),
                         Number(fields[at[6]], transmitted),
                         Number(fields[at[7]], summary.ProjectileEnergy),
                         Number(fields[at[8]], summary.EnergyError),
                         Number(fields[at[9]], summary.EnergyChange),
                         Number(fields[at[10]], summary.EnergyChangeRelative),
                         Number(fields[at[11]], row.DynamicalRecords),
                         Number(fields[at[12]], row.Trajectory),
                         Number(fields[at[13]], summary.Time),
                         results::TrajectoryStopNamed(fields[at[14]], summary.EndedBy)};
    for (std::size_t c = 0; c < wanted.size(); ++c) {
      if (!read[c]) {
        error = BadField(fileName, table.RowLines[r], wanted[c]);
        return false;
      }
    }
    summary.Reflected = reflected != 0;
    summary.Transmitted = transmitted != 0;
    slice.Rows.push_back(std::move(row));
  }
  return true;
}

// Works as ReadSliceResults does, but leaves the table's comments alone: the simulation's record
// and the title are kept only in SliceResults.
bool ReadSliceEmitted(const std::string& fileName, SliceEmitted& slice, std::string& error) {
  slice = SliceEmitted{};
  slice.FileName = fileName;
  Table table;
  if (!ReadTable(fileName, table, error)) return false;
  slice.Head = table.Head;
  slice.Writer = table.Writer;
  slice.WriterRecorded = table.WriterRecorded;
  // These eight names go with at[0] to at[7]; a column added here needs its conversion at the same
  // position in read[].
  const std::vector<std::string_view> wanted = {"simulation",
                                                "run",
                                                "sputtered",
                                                "bottom_sputtered",
                                                "analysis_sputtered",
                                                "atomic_number",
                                                "energy_before_barrier",
                                                "trajectory"};
  std::vector<std::size_t> at;
  if (!FindColumns(table, wanted, at, fileName, error)) return false;
  std::vector<std::string_view> fields;
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    if (!RowFields(table, r, fields, fileName, error)) return false;
    EmittedRow row;
    row.Text = table.Rows[r];
    int sputtered = 0, bottom = 0, analysis = 0;
    const bool read[] = {Number(fields[at[0]], row.Simulation),
                         Number(fields[at[1]], row.Run),
                         Number(fields[at[2]], sputtered),
                         Number(fields[at[3]], bottom),
                         Number(fields[at[4]], analysis),
                         Number(fields[at[5]], row.AtomicNumber),
                         Number(fields[at[6]], row.EnergyBeforeBarrier),
                         Number(fields[at[7]], row.Trajectory)};
    for (std::size_t c = 0; c < wanted.size(); ++c) {
      if (!read[c]) {
        error = BadField(fileName, table.RowLines[r], wanted[c]);
        return false;
      }
    }
    row.Sputtered = sputtered != 0;
    row.BottomSputtered = bottom != 0;
    row.AnalysisSputtered = analysis != 0;
    // A row is appended only after all its fields converted, so Rows keeps the order of the table
    // with none left out.
    slice.Rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace zanth::merge
