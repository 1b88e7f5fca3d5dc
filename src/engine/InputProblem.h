// What stopped a simulation on one of its input files, for a host that names the file
// beside the boxes and log lines (zanth-run: "cu.mdl, given as the model file
// (argument 3): No such file or directory").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanth {

// Which of the simulation's five inputs the file was given as: a file given in the
// wrong place reads as nonsense, and the role says where it was read.
enum class InputRole { Unnamed, Projectile, Target, Model, Run, Impact };

struct InputProblem {
  std::string File;    // as the simulation was given it
  int Line = 0;        // from 1; 0 when the problem belongs to no one line
  std::string Reason;  // "No such file or directory", "\"1,5\" is not a number", ...
  InputRole Role = InputRole::Unnamed;  // Unnamed: a file the inputs name (an EAM table)
};

// "projectile file", ...; "" for Unnamed.
const char* InputRoleName(InputRole role);

// "FILE, given as the ROLE file PLACE: line N: reason", without the line when no one
// line is to blame and without the role when it has none: the one text every host shows
// for the problem. place is the host's word for where the name was given, such as
// "(argument 1)"; it may be empty.
std::string DescribeInputProblem(const InputProblem& problem, std::string_view place = {});

// "FILE: warning: the file ends before its last line, so these values took 0: a, b": a
// file cut short (HostChannel::InputCutShort) in the words every host shows.
std::string DescribeCutShort(const std::string& file, const std::vector<std::string>& values);

}  // namespace zanth
