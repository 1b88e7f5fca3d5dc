#include "engine/InputProblem.h"

namespace zanth {

std::string DescribeInputProblem(const InputProblem& problem) {
  std::string text = problem.File + ": ";
  if (problem.Line > 0) text += "line " + std::to_string(problem.Line) + ": ";
  return text + problem.Reason;
}

}  // namespace zanth
