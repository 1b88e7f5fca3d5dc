// The results table (one row per trajectory) and the emitted table (one row per
// sputtered target atom), written as the trajectories end. Each opens with the comment
// lines of who wrote it (WriterProvenance.h), then comment lines ("# ") that state its
// rules, a line of column names and a line of their units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/TrajectoryReport.h"
#include "results/CsvFile.h"

namespace zanth::results {

// The tables' format, named by the line "# Table format N" before the column names:
// raised when a column is renamed, moved, dropped or changes its unit, so that a reader
// of another format knows that it cannot take the table as it is.
inline constexpr int TableFormat = 1;

// What a table holds, from the writer's own column table: the word a reader knows it
// by, the start of its rules line, each column's name and unit in order, and the
// comment lines of rules that say what the columns mean (TableSchema.h writes it all as
// JSON for the readers outside C++).
struct ColumnSchema {
  std::string_view Name;
  std::string_view Unit;
};
struct TableSchema {
  std::string_view Kind;       // "results", "emitted"
  std::string_view RulesMark;  // the first words of its rules line
  std::vector<ColumnSchema> Columns;
  std::string_view Rules;  // "# ..." lines, each ended by "\n"
};
TableSchema ResultsTableSchema();
TableSchema EmittedTableSchema();

class ResultsTable {
 public:
  // Creates the file with its header, opened by the provenance lines given; false with
  // the reason when it cannot be written (nor its header, as on a full disk).
  bool Create(const std::string& fileName, const std::string& provenance, std::string& error);
  // Create in two steps: Open checks the file and keeps it as it is; Begin empties it
  // and writes the header.
  bool Open(const std::string& fileName, std::string& error);
  bool Begin(const std::string& provenance, std::string& error);
  // One row; simulation counts the simulations of this program run from 1.
  void Append(int simulation, const TrajectoryReport& report);
  // Comment lines after the rows.
  void AppendComments(const std::vector<std::string>& lines);
  const CsvFile& File() const { return file_; }

 private:
  CsvFile file_;
  std::string row_;
};

class EmittedTable {
 public:
  bool Create(const std::string& fileName, const std::string& provenance, std::string& error);
  bool Open(const std::string& fileName, std::string& error);
  bool Begin(const std::string& provenance, std::string& error);
  // One row per sputtered atom of the report.
  void Append(int simulation, const TrajectoryReport& report);
  const CsvFile& File() const { return file_; }

 private:
  CsvFile file_;
  std::string rows_;
};

}  // namespace zanth::results
