// A results or emitted table of zanth-run read back: its column names and units, its
// rows, and the comment lines that follow the header (the summaries).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TextLines.h"

namespace zanth::testing {

struct CsvTable {
  std::vector<std::string> Names, Units, Trailing;
  std::vector<std::vector<std::string>> Rows;

  const std::string& Text(std::size_t row, const std::string& column) const {
    const auto at = std::find(Names.begin(), Names.end(), column);
    EXPECT_NE(at, Names.end()) << column;
    return Rows.at(row).at(static_cast<std::size_t>(at - Names.begin()));
  }
  double Number(std::size_t row, const std::string& column) const {
    return std::stod(Text(row, column));
  }
};

inline CsvTable ReadCsvTable(const std::string& text) {
  CsvTable table;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with("#")) {
      // Each simulation's provenance lines ("# Simulation N ...") are not summaries.
      if (!table.Names.empty() && !line.starts_with("# Simulation ")) {
        table.Trailing.push_back(line);
      }
      continue;
    }
    if (table.Names.empty()) {
      table.Names = CsvFields(line);
    } else if (table.Units.empty()) {
      table.Units = CsvFields(line);
    } else {
      table.Rows.push_back(CsvFields(line));
      EXPECT_EQ(table.Rows.back().size(), table.Names.size()) << line;
    }
  }
  return table;
}

}  // namespace zanth::testing
