/*
 * Turns failures met while reading the input files into InputProblem records and hands them to the
 * host. A reader's failure is first put into words by DescribeReadFailure; a caller with its own
 * reason goes through ReportInputProblem. Both paths add the role of the file, found by RoleOf
 * from the names in the simulation state.
 */
#include "inputs/InputProblems.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace zanth {

namespace {

// The token as it can be shown on any terminal: bytes outside printable ASCII as \xHH.
std::string Printable(const std::string& token) {
  // A space and the backslash are escaped too, so each "\x" in the result is one of these escapes:
  // "1 2" is shown as "1\x202".
  std::string shown;
  for (const unsigned char byte : token) {
    if (byte > ' ' && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
  return shown;
}

// Which input the file is: the simulation's own name of it when the reader was handed
// that (the same name may be given for two roles), else the first role of that name.
InputRole RoleOf(const SimulationFiles& files, const std::string& file) {
  // The order settles which role wins when a name serves for two and only its text can be
  // compared.
  const std::pair<const std::string*, InputRole> roles[] = {
      {&files.ProjectileFile, InputRole::Projectile},
      {&files.TargetFile, InputRole::Target},
      {&files.ModelFile, InputRole::Model},
      {&files.RunFile, InputRole::Run},
      {&files.ImpactFile, InputRole::Impact}};
  // Addresses come first: with one name for projectile and target, passing state.Files.TargetFile
  // itself gives Target, while a copy of it gives Projectile.
  for (const auto& [name, role] : roles) {
    if (name == &file) return role;
  }
  for (const auto& [name, role] : roles) {
    if (*name == file) return role;
  }
  return InputRole::Unnamed;
}

}  // namespace

InputProblem DescribeReadFailure(const std::string& file, const TextFileReader::Failure& failure) {
  InputProblem problem{file, failure.Line, {}};
  switch (failure.Status) {
    case TextFileReader::InvalidNumericFormat:
      problem.Reason = '"';
      problem.Reason += Printable(failure.Token);
      problem.Reason += failure.IntegerWanted ? "\" is not a whole number" : "\" is not a number";
      break;
    case TextFileReader::FileNotOpen:
      problem.Reason = "the file is not open";
      break;
    default:
      // Any other status is taken as an errno value.
      problem.Reason = std::strerror(failure.Status);
      break;
  }
  return problem;
}

void ReportReadFailure(SimulationState& state, const std::string& file,
                       const TextFileReader& reader) {
  InputProblem problem = DescribeReadFailure(file, reader.FirstFailure());
  // Callers should pass the string held in state.Files where they can, since RoleOf can then tell
  // equal names apart.
  problem.Role = RoleOf(state.Files, file);
  state.Host.InputFailed(problem);
}

void ReportInputProblem(SimulationState& state, const std::string& file, int line,
                        std::string reason) {
  state.Host.InputFailed(InputProblem{file, line, std::move(reason), RoleOf(state.Files, file)});
}

void LogValueError(SimulationState& state, const std::string& file, std::string_view kind,
                   const std::string& line) {
  SendLog(state, ": ++++ Error ++++");
  SendLog(state, line);
  // For kind "target", the line ": Bad mass in target file" is logged whole but reaches the host
  // as "Bad mass".
  std::string reason = line.substr(line.starts_with(": ") ? 2 : 0);
  const std::string words = " in " + std::string(kind) + " file";
  if (const std::size_t at = reason.find(words); at != std::string::npos) {
    reason.erase(at, words.size());
  }
  ReportInputProblem(state, file, 0, std::move(reason));
}

void MissingValues::Report(SimulationState& state, const std::string& file) const {
  if (!names_.empty()) state.Host.InputCutShort(file, names_);
}

}  // namespace zanth
