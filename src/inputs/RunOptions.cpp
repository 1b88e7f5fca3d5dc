#include "inputs/RunOptions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace zanth {

namespace {

// The words of a line, split at blanks (every byte up to 32, as the readers take them).
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') ++at;
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// A word quoted for a message, cut short so that the log line stays within its width.
std::string Quoted(std::string_view word) {
  constexpr std::size_t Longest = 16;
  std::string quoted(1, '"');
  quoted.append(word.substr(0, Longest));
  quoted.append(word.size() > Longest ? "...\"" : "\"");
  return quoted;
}

// Words a reader would take for switching the option on or off: after an option that
// takes no value they would read as free text and could leave a user believing a
// run used the default pass.
bool LooksLikeSwitchValue(std::string_view word) {
  static constexpr std::array<std::string_view, 10> Switches = {
      "on", "off", "yes", "no", "true", "false", "ON", "OFF", "YES", "NO"};
  return std::find(Switches.begin(), Switches.end(), word) != Switches.end() ||
         word.find_first_not_of("+-.0123456789") == std::string_view::npos;
}

// An option's reading of the words after its keyword: the reason they are refused, or "".
using OptionReader = std::string (*)(const std::vector<std::string_view>& values,
                                     InputsAsRead& inputs);

std::string ReadExactPredictor(const std::vector<std::string_view>& values, InputsAsRead& inputs) {
  if (!values.empty() && LooksLikeSwitchValue(values.front())) {
    return "exact-predictor takes no value, not " + Quoted(values.front());
  }
  inputs.Model.ExactPredictor = true;
  return {};
}

struct RunOption {
  const char* Keyword;
  OptionReader Read;  // none: not available in this version
};

// The options of the run file. The boundary options are refused rather than ignored
// until they are built: a run asked for open sides or a thermal start would otherwise
// pass for the one the user chose.
constexpr RunOption Options[] = {
    {"exact-predictor", ReadExactPredictor},
    {"periodic", nullptr},
    {"border", nullptr},
    {"thermal", nullptr},
    {"rebuild-on-displacement", nullptr},
};

}  // namespace

RunOptionLineReading ApplyRunOptionLine(const std::string& text, InputsAsRead& inputs) {
  std::vector<std::string_view> words = Words(text);
  RunOptionLineReading reading;
  if (words.empty()) return reading;
  for (const RunOption& option : Options) {
    if (words.front() != option.Keyword) continue;
    reading.Keyword = option.Keyword;
    if (option.Read == nullptr) {
      reading.Error = reading.Keyword + " is not available in this version";
    } else {
      words.erase(words.begin());
      reading.Error = option.Read(words, inputs);
    }
    return reading;
  }
  return reading;
}

}  // namespace zanth
