/*
 * Builds the schema of the two tables as JSON text by hand. TablesSchemaJson writes the outer
 * object and calls AppendTable for each table, which sends each piece of variable text through
 * AppendString, so that quoting and escaping are done in one place.
 */
#include "results/TableSchemaJson.h"

#include <cstdio>
#include <string_view>

#include "results/ResultsTables.h"

namespace zanth::results {

namespace {

// A JSON string: UTF-8 kept as it is, quotes, backslashes and control bytes escaped.
void AppendString(std::string& json, std::string_view text) {
  json += '"';
  for (const char byte : text) {
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += byte;
    } else if (static_cast<unsigned char>(byte) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(byte));
      json += escape;
    } else {
      json += byte;
    }
  }
  json += '"';
}

void AppendTable(std::string& json, const TableSchema& table) {
  json += "    {\"kind\": ";
  AppendString(json, table.Kind);
  json += ",\n     \"rules_mark\": ";
  AppendString(json, table.RulesMark);
  json += ",\n     \"columns\": [";
  for (std::size_t k = 0; k < table.Columns.size(); ++k) {
    // The comma goes before each entry but the first, since JSON allows none after the last.
    json += k == 0 ? "\n       {\"name\": " : ",\n       {\"name\": ";
    AppendString(json, table.Columns[k].Name);
    json += ", \"unit\": ";
    AppendString(json, table.Columns[k].Unit);
    json += '}';
  }
  json += "],\n     \"rules\": [";
  std::string_view rules = table.Rules;
  for (bool first = true; !rules.empty(); first = false) {
    const std::size_t end = rules.find('\n');
    std::string_view line = rules.substr(0, end);
    if (line.starts_with("# ")) line.remove_prefix(2);
    json += first ? "\n       " : ",\n       ";
    AppendString(json, line);
    // Steps past the newline as well, so a newline at the very end adds no empty entry, while a
    // blank line in between gives "".
    rules.remove_prefix(end == std::string_view::npos ? rules.size() : end + 1);
  }
  json += "]}";
}

}  // namespace

std::string TablesSchemaJson() {
  std::string json = "{\"format\": " + std::to_string(TableFormat) + ",\n \"tables\": [\n";
  AppendTable(json, ResultsTableSchema());
  json += ",\n";
  AppendTable(json, EmittedTableSchema());
  json += "\n ]}\n";
  return json;
}

}  // namespace zanth::results
