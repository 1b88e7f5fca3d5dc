/*
 * Puts input problems into words, adding role, place and line number only where the problem has
 * them.
 */
#include "engine/InputProblem.h"

namespace zanth {

const char* InputRoleName(InputRole role) {
  switch (role) {
    case InputRole::Projectile:
      return "projectile file";
    case InputRole::Target:
      return "target file";
    case InputRole::Model:
      return "model file";
    case InputRole::Run:
      return "run file";
    case InputRole::Impact:
      return "impact file";
    case InputRole::Unnamed:
      break;
  }
  return "";
}

std::string DescribeInputProblem(const InputProblem& problem, std::string_view place) {
  std::string text = problem.File;
  if (problem.Role != InputRole::Unnamed) {
    text += ", given as the ";
    text += InputRoleName(problem.Role);
    // A place without a role is dropped, since it is added only inside this branch.
    if (!place.empty()) (text += ' ') += place;
  }
  text += ": ";
  if (problem.Line > 0) text += "line " + std::to_string(problem.Line) + ": ";
  return text + problem.Reason;
}

std::string DescribeCutShort(const std::string& file, const std::vector<std::string>& values) {
  std::string text =
      file + ": warning: the file ends before its last line, so these values took 0: ";
  // The separator goes before every value but the first; an empty list leaves the text ending in
  // ": ".
  for (std::size_t k = 0; k < values.size(); ++k) text += (k > 0 ? ", " : "") + values[k];
  return text;
}

}  // namespace zanth
