#include "engine/NumberFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zanth {

namespace {

constexpr std::size_t Fixed8Length = 8;
constexpr std::size_t FixedMaxLength = 10;
// The exact decimal expansion of any float ends within 149 decimals: asking for
// more only appends zeros that the 10-character cut drops anyway.
constexpr int MaxDecimals = 160;

// Texts for magnitudes no sensible report produces: overflow of the float rounding
// and results of a failed computation.
std::string NonFinite(float f) {
  if (std::isnan(f)) return "NAN";
  return f < 0 ? "-INF" : "INF";
}

// Fixed point with `decimals` decimals, correctly rounded from the float's exact value.
// Only a negative value gets a "-": negative zero prints as zero.
std::string FixedText(float f, int decimals) {
  if (!std::isfinite(f)) return NonFinite(f);
  if (f == 0) f = 0;
  char text[8 + 39 + MaxDecimals];  // sign, point, 39 integer digits of FLT_MAX
  const auto result = std::to_chars(std::begin(text), std::end(text), f, std::chars_format::fixed,
                                    std::clamp(decimals, 0, MaxDecimals));
  return std::string(text, result.ptr);
}

}  // namespace

std::string FormatFixed8(double x) {
  return FixedText(static_cast<float>(x), 8).substr(0, Fixed8Length);
}

std::string FormatFixed(double x, int decimals) {
  return FixedText(static_cast<float>(x), decimals).substr(0, FixedMaxLength);
}

std::string FormatScientific(double x) {
  const auto f = static_cast<float>(x);
  if (!std::isfinite(f)) return NonFinite(f);
  if (f == 0) return "0.0E+0";
  // to_chars rounds to two significant digits and carries into the exponent:
  // "-9.96" becomes "-1.0e+01".
  char text[32];
  const auto result =
      std::to_chars(std::begin(text), std::end(text), f, std::chars_format::scientific, 1);
  const std::string_view digits(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t mark = digits.find('e');
  std::string_view exponent = digits.substr(mark + 2);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  std::string formatted(digits.substr(0, mark));
  formatted += 'E';
  formatted += digits[mark + 1];
  formatted += exponent;
  return formatted;
}

std::string FormatInteger(int32_t value) { return std::to_string(value); }

}  // namespace zanth
