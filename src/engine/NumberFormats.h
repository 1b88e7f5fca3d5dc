// The textual forms of every number in a log line. The three real formatters
// round their argument to single precision first.
#pragma once

#include <cstdint>
#include <string>

namespace zanth {

// Fixed point with 8 decimals, then cut to its first 8 characters (no re-rounding).
std::string FormatFixed8(double x);
// Fixed point with `decimals` decimals, cut to at most 10 characters.
std::string FormatFixed(double x, int decimals);
// Two significant digits, "E", sign, exponent without leading zeros: 1.2E-11, 0.0E+0.
std::string FormatScientific(double x);
// Decimal digits, "-" when negative.
std::string FormatInteger(int32_t value);

}  // namespace zanth
