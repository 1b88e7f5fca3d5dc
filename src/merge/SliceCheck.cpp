/*
 * Decides whether a slice has to be run again, giving an empty text when its results table is
 * complete and its input files still have the recorded digests, and otherwise the first reason
 * found.
 */
#include "merge/SliceCheck.h"

#include <filesystem>
#include <string_view>

#include "merge/SliceTables.h"
#include "results/SimulationProvenance.h"

namespace zanth::merge {

namespace {

using results::EndKind;

constexpr std::string_view EndedPrefix = " ended: ";

// The end line as written, from "ended: " on.
std::string EndedText(const results::RecordedSimulation& record) {
  // Needs record.End to be set, which SliceIncomplete tests before it calls this.
  const std::string line = results::EndLine(record.Simulation, *record.End);
  const std::size_t at = line.find(EndedPrefix);
  return line.substr(at + 1);
}

}  // namespace

std::string SliceIncomplete(const std::string& tableName, const SimulationFiles& inputs) {
  // With an error code, a path that cannot be examined gives false instead of an exception.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(tableName, ignored)) return "has no results table";
  SliceResults slice;
  std::string error;
  if (!ReadSliceResults(tableName, slice, error)) {
    return "has a results table that cannot be read: " + error;
  }
  const results::RecordedSimulation& record = slice.Record;
  if (!record.End) return "has no end line (killed while it ran)";
  const results::SimulationEnd& end = *record.End;
  const bool halted = end.Kind == EndKind::Halted || end.Kind == EndKind::HaltedBeforeStart;
  // Other kinds of end, a stop among them, count as complete.
  if (halted || !results::NameInputs(end.ChangedDuringRun).empty()) return EndedText(record);
  // Left until the table itself has passed, since hashing has to read the input files.
  const results::InputFiles now = results::DigestInputFiles(inputs);
  for (std::size_t k = 0; k < results::InputFileCount; ++k) {
    // A file not hashed, then or now, cannot be shown unchanged.
    if (!record.InputSeen[k] || now[k].Digest.empty() || record.Inputs[k].Digest != now[k].Digest) {
      return "was run on input files that have changed since";
    }
  }
  return {};
}

}  // namespace zanth::merge
