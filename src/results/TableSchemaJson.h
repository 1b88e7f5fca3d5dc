// The tables' schema for readers outside C++ (zanth-plot, scripts): every column's name
// and unit in order, and the rules each table's header states, as JSON, taken from the
// writer's own column tables so that no reader keeps a copy of the names.
#pragma once

#include <string>

namespace zanth::results {

// {"format": 1, "tables": [{"kind": "results", "rules_mark": "# Zanth trajectory
// results", "columns": [{"name": ..., "unit": ...}, ...], "rules": ["...", ...]}, ...]}
std::string TablesSchemaJson();

}  // namespace zanth::results
