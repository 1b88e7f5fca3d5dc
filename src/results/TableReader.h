// A results or emitted table of zanth-run read back: its head (rules, names, units) as
// written, the comment lines after it, and its rows with their line numbers, and the
// helpers that pick and check the fields of a row. What zanth-merge and
// zanth-histograms read the tables with.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "results/WriterProvenance.h"

namespace zanth::results {

struct Table {
  WriterProvenance Writer;  // the lines before the rules
  bool WriterRecorded = false;
  std::string Head;  // the rules' comment lines, names, units
  std::vector<std::string> Names;
  std::vector<std::string> Comments;  // after the head, without "# "
  std::vector<std::string> Rows;      // with their "\n"
  std::vector<std::size_t> RowLines;  // line number of each row, from 1
};

// False with a message naming the file when it cannot be read, ends inside a line or
// has no column names and units.
bool ReadTable(const std::string& fileName, Table& table, std::string& error);

// The comma-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line);

// Positions of the named columns; false with the first that is missing.
bool FindColumns(const Table& table, const std::vector<std::string_view>& wanted,
                 std::vector<std::size_t>& at, const std::string& fileName, std::string& error);

// The fields of row r; false when they are not as many as the names.
bool RowFields(const Table& table, std::size_t r, std::vector<std::string_view>& fields,
               const std::string& fileName, std::string& error);

// "FILE: line N: COLUMN is not a number of its kind".
std::string BadField(const std::string& fileName, std::size_t line, std::string_view column);

// The whole text read as a number of type T, nothing around it; for a real, a finite
// one ("nan" and "inf" read, but no table of ours holds them: they would pass every
// range test and break the sums).
template <typename T>
bool Number(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
  return true;
}

}  // namespace zanth::results
