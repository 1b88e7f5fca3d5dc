// Splitting a program's output for comparison: text into lines, a table row into fields.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zanth::testing {

// The lines of a text, without their "\n"; a last line without one counts too.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The comma-separated fields of one table row, empty fields included.
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// A results or emitted table from its rules line ("# Zanth ...") on: without the lines
// before it, which say who wrote the table, when and where, and so differ between the
// serial run of a campaign and its merged files.
inline std::string WithoutProvenance(const std::string& table) {
  const std::size_t rules = table.rfind("# Zanth ", 0) == 0 ? 0 : table.find("\n# Zanth ");
  return rules == std::string::npos ? table : table.substr(rules == 0 ? 0 : rules + 1);
}

}  // namespace zanth::testing
