#include "merge/SliceTables.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

namespace zanth::merge {

namespace {

using results::ReadProvenanceLine;

constexpr std::string_view CommentMark = "# ";
constexpr std::string_view TrajectoriesSuffix = " trajectories";

struct Table {
  results::WriterProvenance Writer;    // the lines before the rules
  bool WriterRecorded = false;
  std::string Head;                    // the rules' comment lines, names, units
  std::vector<std::string> Names;
  std::vector<std::string> Comments;   // after the head, without "# "
  std::vector<std::string> Rows;       // with their "\n"
  std::vector<std::size_t> RowLines;   // line number of each row, from 1
};

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The whole file; false when it cannot be opened or read (a folder included).
bool ReadWholeFile(const std::string& fileName, std::string& text) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                       std::fclose);
  if (!file) return false;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  return std::ferror(file.get()) == 0;
}

bool ReadTable(const std::string& fileName, Table& table, std::string& error) {
  std::string text;
  if (!ReadWholeFile(fileName, text)) {
    error = fileName + ": cannot be read";
    return false;
  }
  if (!text.empty() && text.back() != '\n') {
    error = fileName + ": ends inside a line (the run that wrote it did not finish)";
    return false;
  }
  int plainLines = 0;  // names and units
  bool inRules = false;  // past the provenance lines
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    const std::string_view line(text.data() + start, end - start);
    const std::string_view content = line.substr(0, line.size() - 1);
    start = end;
    ++lineNumber;
    const bool comment = content.starts_with('#');
    if (plainLines < 2) {
      inRules = inRules || !comment || content.starts_with(results::RulesMark);
      if (!inRules) {
        if (results::ReadWriterProvenanceLine(content, table.Writer)) table.WriterRecorded = true;
        continue;
      }
      table.Head += line;
      if (comment) continue;
      if (++plainLines == 1) {
        for (std::string_view name : Fields(content)) table.Names.emplace_back(name);
      }
      continue;
    }
    if (comment) {
      table.Comments.emplace_back(content.starts_with(CommentMark) ? content.substr(2)
                                                                   : content.substr(1));
    } else {
      table.Rows.emplace_back(line);
      table.RowLines.push_back(lineNumber);
    }
  }
  if (plainLines < 2) {
    error = fileName + ": not a table of zanth-run (no column names and units)";
    return false;
  }
  return true;
}

// Positions of the named columns; false with the first that is missing.
bool FindColumns(const Table& table, const std::vector<std::string_view>& wanted,
                 std::vector<std::size_t>& at, const std::string& fileName, std::string& error) {
  at.clear();
  for (std::string_view name : wanted) {
    std::size_t k = 0;
    while (k < table.Names.size() && table.Names[k] != name) ++k;
    if (k == table.Names.size()) {
      error = fileName + ": has no column " + std::string(name);
      return false;
    }
    at.push_back(k);
  }
  return true;
}

template <typename T>
bool Number(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool RowFields(const Table& table, std::size_t r, std::vector<std::string_view>& fields,
               const std::string& fileName, std::string& error) {
  std::string_view line = table.Rows[r];
  line.remove_suffix(1);
  fields = Fields(line);
  if (fields.size() == table.Names.size()) return true;
  error = fileName + ": line " + std::to_string(table.RowLines[r]) + " has " +
          std::to_string(fields.size()) + " fields, not " + std::to_string(table.Names.size());
  return false;
}

std::string BadField(const std::string& fileName, std::size_t line, std::string_view column) {
  return fileName + ": line " + std::to_string(line) + ": " + std::string(column) +
         " is not a number of its kind";
}

}  // namespace

bool ReadSliceResults(const std::string& fileName, SliceResults& slice, std::string& error) {
  slice = SliceResults{};
  slice.FileName = fileName;
  Table table;
  if (!ReadTable(fileName, table, error)) return false;
  slice.Head = table.Head;
  slice.Writer = table.Writer;
  slice.WriterRecorded = table.WriterRecorded;

  for (const std::string& comment : table.Comments) {
    bool other = false;
    if (ReadProvenanceLine(comment, slice.Record, other)) continue;
    if (other) {
      error = fileName + ": holds more than one simulation (a batch run); only slices of one"
                         " simulation merge";
      return false;
    }
    // The summary's first line: "TITLE: N trajectories".
    const std::size_t colon = comment.rfind(": ");
    int count = 0;
    if (slice.SummaryTitle.empty() && colon != std::string::npos &&
        std::string_view(comment).ends_with(TrajectoriesSuffix) &&
        Number(std::string_view(comment).substr(colon + 2, comment.size() - colon - 2 -
                                                                TrajectoriesSuffix.size()),
               count)) {
      slice.SummaryTitle = comment.substr(0, colon);
    }
  }

  const std::vector<std::string_view> wanted = {
      "simulation",   "run",           "sputtered",         "bottom_sputtered",
      "analysis_sputtered", "reflected", "transmitted",     "projectile_energy",
      "energy_error", "energy_change", "energy_change_relative", "dynvars_records",
      "trajectory"};
  std::vector<std::size_t> at;
  if (!FindColumns(table, wanted, at, fileName, error)) return false;
  std::vector<std::string_view> fields;
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    if (!RowFields(table, r, fields, fileName, error)) return false;
    ResultsRow row;
    row.Text = table.Rows[r];
    results::SummaryRow& summary = row.Summary;
    int reflected = 0, transmitted = 0;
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
                         Number(fields[at[12]], row.Trajectory)};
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

bool ReadSliceEmitted(const std::string& fileName, SliceEmitted& slice, std::string& error) {
  slice = SliceEmitted{};
  slice.FileName = fileName;
  Table table;
  if (!ReadTable(fileName, table, error)) return false;
  slice.Head = table.Head;
  slice.Writer = table.Writer;
  slice.WriterRecorded = table.WriterRecorded;
  const std::vector<std::string_view> wanted = {
      "simulation",    "run",           "sputtered", "bottom_sputtered", "analysis_sputtered",
      "atomic_number", "energy_before_barrier", "trajectory"};
  std::vector<std::size_t> at;
  if (!FindColumns(table, wanted, at, fileName, error)) return false;
  std::vector<std::string_view> fields;
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    if (!RowFields(table, r, fields, fileName, error)) return false;
    EmittedRow row;
    row.Text = table.Rows[r];
    int sputtered = 0, bottom = 0, analysis = 0;
    const bool read[] = {Number(fields[at[0]], row.Simulation), Number(fields[at[1]], row.Run),
                         Number(fields[at[2]], sputtered),      Number(fields[at[3]], bottom),
                         Number(fields[at[4]], analysis),       Number(fields[at[5]], row.AtomicNumber),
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
    slice.Rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace zanth::merge
