// What stopped a simulation on one of its input files, for a host that names the file
// beside the boxes and log lines (zanth-run: "cu.mdl: No such file or directory").
#pragma once

#include <string>
#include <vector>

namespace zanth {

struct InputProblem {
  std::string File;    // as the simulation was given it
  int Line = 0;        // from 1; 0 when the problem belongs to no one line
  std::string Reason;  // "No such file or directory", "\"1,5\" is not a number", ...
};

// "FILE: line N: reason", or "FILE: reason" when no one line is to blame: the one text
// every host shows for the problem.
std::string DescribeInputProblem(const InputProblem& problem);

// "FILE: warning: the file ends before its last line, so these values took 0: a, b": a
// file cut short (HostChannel::InputCutShort) in the words every host shows.
std::string DescribeCutShort(const std::string& file, const std::vector<std::string>& values);

}  // namespace zanth
