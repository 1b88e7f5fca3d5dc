// Merging the slices of one simulation's impact file into the tables and the
// dynamical-variables file that the whole run writes.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace zanth::merge {

// One slice's files; Emitted and DynamicalVariables are empty when not merged.
struct SliceFiles {
  std::string Results;
  std::string Emitted;
  std::string DynamicalVariables;
};

struct MergeRequest {
  std::vector<SliceFiles> Slices;  // in any order
  std::string ResultsOutput;
  std::string EmittedOutput;             // "" when not wanted
  std::string DynamicalVariablesOutput;  // "" when not wanted
  // The lines that open each merged table: who merged (WriterProvenance.h). Each slice
  // merged follows with one line of who wrote it.
  std::string Provenance;
  // Set by a signal handler: the merge stops at its next file or buffer, removes what
  // it wrote, and says so (Interrupted). Never set when nullptr.
  const std::atomic<bool>* Stop = nullptr;
};

// What a refusal was: the slices or outputs refused, or a stop on a signal.
enum class MergeFailure { Refused, Interrupted };

// Checks that the slices come from the same five input files and cover the impact
// points of the whole run from 1, without gap or overlap, up to where the whole run
// ends, and writes the merged files. A slice that stopped early (an input error or a
// partner overflow) ends the merge there, as it ends the whole run; notes say what
// was left out; summary is the merged table's summary. The outputs may be no slice's
// file nor each other. All or nothing: each output is written under a temporary name
// in its folder, and all are renamed to theirs once every one is whole. False, with
// every existing file as it was, when the slices are refused, an output cannot be
// written or the merge was stopped (failure says which).
bool MergeSlices(const MergeRequest& request, std::vector<std::string>& notes,
                 std::vector<std::string>& summary, std::string& error,
                 MergeFailure* failure = nullptr);

}  // namespace zanth::merge
