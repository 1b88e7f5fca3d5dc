// Telling the host which input file stops the simulation and why, and which values a
// file cut short left at 0 (HostChannel::InputFailed, InputCutShort).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/InputProblem.h"
#include "engine/SimulationState.h"
#include "inputs/TextFileReader.h"

namespace zanth {

// The reader's first failure in words: the system's reason for a file that could not
// be opened or read, the line and the token for a number that is not one.
InputProblem DescribeReadFailure(const std::string& file, const TextFileReader::Failure& failure);

// Sends the reader's first failure as the problem of the file.
void ReportReadFailure(SimulationState& state, const std::string& file,
                       const TextFileReader& reader);
void ReportInputProblem(SimulationState& state, const std::string& file, int line,
                        std::string reason);

// A value error of a file: ": ++++ Error ++++" and the line logged, and the line told to
// the host in the log's words, with the file's name standing for " in KIND file".
void LogValueError(SimulationState& state, const std::string& file, std::string_view kind,
                   const std::string& line);

// The values of a file that were not there to read: a file that ends early gives 0
// for each of them without any error of the reader.
class MissingValues {
 public:
  // After each value read: notes its name when the reader found the end instead.
  void Check(const TextFileReader& reader, const char* name) {
    if (reader.ValueMissing()) names_.push_back(name);
  }
  // Tells the host when any were missing.
  void Report(SimulationState& state, const std::string& file) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace zanth
