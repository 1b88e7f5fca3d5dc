#include "inputs/RunOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Constants.h"

namespace zanth {

namespace c = constants;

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

// A number as the whole of a word ("+" allowed, as the other readers take it); none for a
// word that is not one or does not fit a double.
std::optional<double> Number(std::string_view word) {
  if (word.starts_with('+')) word.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The value named `name` of the option `keyword` at `values[at]`, or the reason it is
// refused: missing, not a number, or not above `least` (or not `least` or more when
// `orEqual`).
struct ValueReading {
  double Value = 0;
  std::string Error;
};
ValueReading ReadValue(const std::vector<std::string_view>& values, std::size_t at,
                       const char* keyword, const char* name, const char* what, double least,
                       bool orEqual) {
  const std::string named = std::string(keyword) + " " + name;
  if (at >= values.size()) return {0, named + " is missing"};
  const std::optional<double> value = Number(values[at]);
  if (value && (*value > least || (orEqual && *value == least))) return {*value, {}};
  return {0, named + " must be " + what + ", not " + Quoted(values[at])};
}

// The word after an option's `count` values, refused when it reads as one more value
// (`refusal` and the word): the line would otherwise run with less than its writer meant.
std::string ExtraValue(const std::vector<std::string_view>& values, std::size_t count,
                       const char* refusal) {
  if (values.size() > count && LooksLikeSwitchValue(values[count])) {
    return refusal + Quoted(values[count]);
  }
  return {};
}

std::string ReadExactPredictor(const std::vector<std::string_view>& values, InputsAsRead& inputs) {
  if (!values.empty() && LooksLikeSwitchValue(values.front())) {
    return "exact-predictor takes no value, not " + Quoted(values.front());
  }
  inputs.Model.ExactPredictor = true;
  return {};
}

// `periodic auto` or `periodic LX LY` (A).
std::string ReadPeriodic(const std::vector<std::string_view>& values, InputsAsRead& inputs) {
  BoundaryOptions& b = inputs.Boundaries;
  if (!values.empty() && values.front() == "auto") {
    if (std::string extra = ExtraValue(values, 1, "periodic auto takes no length, not ");
        !extra.empty()) {
      return extra;
    }
    b.PeriodicSides = true;
    b.PeriodFromTarget = true;
    return {};
  }
  if (values.empty()) return "periodic takes auto or the lateral period LX LY in A";
  const char* length = "above 0 A";
  const ValueReading x = ReadValue(values, 0, "periodic", "LX", length, 0, false);
  if (!x.Error.empty()) return x.Error;
  const ValueReading y = ReadValue(values, 1, "periodic", "LY", length, 0, false);
  if (!y.Error.empty()) return y.Error;
  if (std::string extra = ExtraValue(values, 2, "periodic takes two lengths, not also ");
      !extra.empty()) {
    return extra;
  }
  b.PeriodicSides = true;
  b.PeriodX = x.Value * c::MetresPerAngstrom;
  b.PeriodY = y.Value * c::MetresPerAngstrom;
  return {};
}

// `border WIDTH TEMPERATURE` (A, K), optionally `fixed LAYERS` after them.
std::string ReadBorder(const std::vector<std::string_view>& values, InputsAsRead& inputs) {
  const ValueReading width = ReadValue(values, 0, "border", "WIDTH", "above 0 A", 0, false);
  if (!width.Error.empty()) return width.Error;
  const ValueReading temperature =
      ReadValue(values, 1, "border", "TEMPERATURE", "0 K or more", 0, true);
  if (!temperature.Error.empty()) return temperature.Error;
  std::size_t count = 2;
  int32_t layers = 0;
  if (values.size() > count && values[count] == "fixed") {
    if (values.size() == count + 1) return "border fixed LAYERS is missing";
    const std::string_view word = values[count + 1];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), layers);
    if (error != std::errc() || end != word.data() + word.size() || layers < 1) {
      return "border LAYERS must be a whole number >= 1, not " + Quoted(word);
    }
    count += 2;
  }
  if (std::string extra =
          ExtraValue(values, count, "border takes 2 values [fixed LAYERS], not also ");
      !extra.empty()) {
    return extra;
  }
  BoundaryOptions& b = inputs.Boundaries;
  b.DampedBorder = true;
  b.BorderWidth = width.Value * c::MetresPerAngstrom;
  b.BorderTemperature = temperature.Value;
  b.FixedLayers = layers;
  return {};
}

// `thermal TEMPERATURE` (K).
std::string ReadThermal(const std::vector<std::string_view>& values, InputsAsRead& inputs) {
  const ValueReading temperature =
      ReadValue(values, 0, "thermal", "TEMPERATURE", "above 0 K", 0, false);
  if (!temperature.Error.empty()) return temperature.Error;
  if (std::string extra = ExtraValue(values, 1, "thermal takes one value, not also ");
      !extra.empty()) {
    return extra;
  }
  inputs.Boundaries.ThermalStart = true;
  inputs.Boundaries.ThermalTemperature = temperature.Value;
  return {};
}

std::string ReadRebuildOnDisplacement(const std::vector<std::string_view>& values,
                                      InputsAsRead& inputs) {
  if (!values.empty() && LooksLikeSwitchValue(values.front())) {
    return "rebuild-on-displacement takes no value, not " + Quoted(values.front());
  }
  inputs.Boundaries.RebuildOnDisplacement = true;
  return {};
}

struct RunOption {
  const char* Keyword;
  OptionReader Read;
};

constexpr RunOption Options[] = {
    {"exact-predictor", ReadExactPredictor},
    {"periodic", ReadPeriodic},
    {"border", ReadBorder},
    {"thermal", ReadThermal},
    {"rebuild-on-displacement", ReadRebuildOnDisplacement},
};

}  // namespace

RunOptionLineReading ApplyRunOptionLine(const std::string& text, InputsAsRead& inputs) {
  std::vector<std::string_view> words = Words(text);
  RunOptionLineReading reading;
  if (words.empty()) return reading;
  for (const RunOption& option : Options) {
    if (words.front() != option.Keyword) continue;
    reading.Keyword = option.Keyword;
    words.erase(words.begin());
    reading.Error = option.Read(words, inputs);
    return reading;
  }
  return reading;
}

}  // namespace zanth
