#pragma once
// "--name=value" as people type it, for the options that take a value: split into
// "--name" "value" before the program's own parser sees the list. Anything else stays
// as it is, so that "--terse=1" is still an unknown option and a file name after "--"
// is never split.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zanth::support {

inline std::vector<std::string> SplitOptionValues(
    std::vector<std::string> arguments, std::initializer_list<std::string_view> withValue) {
  std::vector<std::string> split;
  split.reserve(arguments.size());
  bool optionsEnded = false;
  for (std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = std::string_view(argument).substr(0, equals);
    if (!optionsEnded && equals != std::string::npos && name.starts_with("--") &&
        std::find(withValue.begin(), withValue.end(), name) != withValue.end()) {
      split.emplace_back(name);
      split.push_back(argument.substr(equals + 1));
    } else {
      optionsEnded = optionsEnded || argument == "--";
      split.push_back(std::move(argument));
    }
  }
  return split;
}

}  // namespace zanth::support
