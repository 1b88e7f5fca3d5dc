#include "engine/InputProblem.h"

namespace zanth {

std::string DescribeInputProblem(const InputProblem& problem) {
  std::string text = problem.File + ": ";
  if (problem.Line > 0) text += "line " + std::to_string(problem.Line) + ": ";
  return text + problem.Reason;
}

std::string DescribeCutShort(const std::string& file, const std::vector<std::string>& values) {
  std::string text =
      file + ": warning: the file ends before its last line, so these values took 0: ";
  for (std::size_t k = 0; k < values.size(); ++k) text += (k > 0 ? ", " : "") + values[k];
  return text;
}

}  // namespace zanth
