/*
 * Reads a table file whole into memory and sorts its lines into a Table in one pass. The pass goes
 * through three stages: provenance lines up to the rules, then the head up to the units line, then
 * rows and comments mixed. A caller next turns column names into positions with FindColumns,
 * splits each row with RowFields and picks the fields at those positions. Failures come back as
 * false with a message that names the file.
 */
#include "results/TableReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/DeviceFiles.h"
#include "results/ResultsTables.h"

namespace zanth::results {

namespace {

constexpr std::string_view CommentMark = "# ";
constexpr std::string_view FormatMark = "# Table format ";

// The whole file; false, with the system's reason, when it cannot be opened or read (a
// folder or a device included).
bool ReadWholeFile(const std::string& fileName, std::string& text, std::string& reason) {
  // A device (/dev/zero) would be read until the memory runs out.
  if (IsDeviceFile(fileName)) {
    reason = ReadErrorText(ENODEV);
    return false;
  }
  // The pointer closes the file on each way out of the function.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                       std::fclose);
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  // fread gives 0 both at the end of the file and on an error, and only ferror tells which. On
  // Linux a folder can be opened for reading and fails here, at the first read.
  if (std::ferror(file.get()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

// The kind of table the rules line names, for a table given in the other's place.
std::string_view KindOf(const Table& table) {
  if (table.Head.find("# Zanth trajectory results") != std::string::npos) return "a results table";
  if (table.Head.find("# Zanth emitted atoms") != std::string::npos) return "an emitted table";
  return {};
}

}  // namespace

// There is always at least one field: an empty line gives one empty field, and "a,,b" gives three
// with the middle one empty. The fields are views into the line's text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Lines are only ever appended to table, so it must come in empty. On false it may hold what was
// read up to the fault.
bool ReadTable(const std::string& fileName, Table& table, std::string& error) {
  std::string text, reason;
  if (!ReadWholeFile(fileName, text, reason)) {
    error = fileName + ": cannot be read: " + reason;
    return false;
  }
  // Past this test each line has its "\n", so the search for the line's end below cannot fail. An
  // empty file gets through and is refused at the end for want of names and units.
  if (!text.empty() && text.back() != '\n') {
    error = fileName + ": ends inside a line (the run that wrote it did not finish)";
    return false;
  }
  int plainLines = 0;    // names and units
  bool inRules = false;  // past the provenance lines
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    // One past the newline, so line keeps its "\n" for Head and Rows, while content goes without
    // it.
    const std::size_t end = text.find('\n', start) + 1;
    const std::string_view line(text.data() + start, end - start);
    const std::string_view content = line.substr(0, line.size() - 1);
    start = end;
    ++lineNumber;
    const bool comment = content.starts_with('#');
    if (plainLines < 2 && content.starts_with(FormatMark)) {
      // Columns of another format would be read under the wrong names or units; a table
      // without the line is of format 1, written before it was.
      const std::string_view format = content.substr(FormatMark.size());
      // The number runs up to the colon, or to the end of the line if there is none: "2: more"
      // gives "2".
      const std::string_view number = format.substr(0, format.find(':'));
      if (number != std::to_string(TableFormat)) {
        error = fileName + ": is a table of format " + std::string(number) +
                "; this program reads format " + std::to_string(TableFormat);
        return false;
      }
    }
    if (plainLines < 2) {
      // Once set, this stays set. A line that is not a comment also sets it, so a table without a
      // rules line still has its names and units read.
      inRules = inRules || !comment || content.starts_with(RulesMark);
      if (!inRules) {
        // Lines before the rules that are not recognised are passed over without an error.
        if (ReadWriterProvenanceLine(content, table.Writer)) table.WriterRecorded = true;
        continue;
      }
      table.Head += line;
      // Comment lines in the head do not count: the first plain line is the names, the second the
      // units, and those after them are rows.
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

// The positions count from 0 and stand in the order of wanted, not of the table. If a name occurs
// twice, its first column is taken.
bool FindColumns(const Table& table, const std::vector<std::string_view>& wanted,
                 std::vector<std::size_t>& at, const std::string& fileName, std::string& error) {
  at.clear();
  for (std::string_view name : wanted) {
    std::size_t k = 0;
    while (k < table.Names.size() && table.Names[k] != name) ++k;
    if (k == table.Names.size()) {
      error = fileName + ": has no column " + std::string(name);
      if (const std::string_view kind = KindOf(table); !kind.empty()) {
        error += "; it is " + std::string(kind) + ": are the tables given the wrong way round?";
      }
      return false;
    }
    at.push_back(k);
  }
  return true;
}

bool RowFields(const Table& table, std::size_t r, std::vector<std::string_view>& fields,
               const std::string& fileName, std::string& error) {
  std::string_view line = table.Rows[r];
  // Removes the "\n" that ReadTable keeps on each row, which would otherwise end up in the last
  // field and spoil its reading as a number.
  line.remove_suffix(1);
  fields = Fields(line);
  // With as many fields as names, the positions from FindColumns can index the fields without a
  // range check. The fields are views into table.Rows and last only while that row is unchanged.
  if (fields.size() == table.Names.size()) return true;
  error = fileName + ": line " + std::to_string(table.RowLines[r]) + " has " +
          std::to_string(fields.size()) + " fields, not " + std::to_string(table.Names.size());
  return false;
}

std::string BadField(const std::string& fileName, std::size_t line, std::string_view column) {
  return fileName + ": line " + std::to_string(line) + ": " + std::string(column) +
         " is not a number of its kind";
}

}  // namespace zanth::results
