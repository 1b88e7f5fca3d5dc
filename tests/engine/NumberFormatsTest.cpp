/*
 * Compares the number formatters with exact texts, one table row per call. The expected texts show
 * that a floating-point value is first narrowed to float and then written, so its digits are the
 * float's and not those of the double passed in. The fixed-point forms are cut to a width of eight
 * or ten characters, while the scientific one keeps a single decimal.
 */
#include "engine/NumberFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace zanth {
namespace {

// The formatter has already run when a row is built, so actual holds finished text. Since actual
// is a std::string, the comparison with expected goes by content and not by pointer.
struct FormatCase {
  const char* call;
  std::string actual;
  const char* expected;
};

TEST(NumberFormats, ExactTexts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The sign and the point count towards the width: -0.0123 is -0.01230000 and keeps -0.01230. For
  // 0.99999997, whose float is 0.99999994, FormatFixed8 cuts to 0.999999, but FormatFixed with 6
  // decimals rounds there and gives 1.000000. In scientific form 9.96 rounds to 10.0, which is
  // rewritten as 1.0 with the exponent raised to 1. INT32_MIN has no positive counterpart in 32
  // bits, so a formatter that negates first would fail on it.
  const FormatCase cases[] = {
      // The report lines' own examples.
      {"Fixed8 39.948", FormatFixed8(39.948), "39.94800"},
      {"Fixed8 63.546", FormatFixed8(63.546), "63.54600"},
      {"Fixed8 238.03", FormatFixed8(238.03), "238.0299"},  // float below 238.03, no re-rounding
      {"Fixed8 0.0123", FormatFixed8(0.0123), "0.012300"},
      {"Fixed8 -0.0123", FormatFixed8(-0.0123), "-0.01230"},
      {"Fixed 5,3", FormatFixed(5, 3), "5.000"},
      {"Fixed 45,2", FormatFixed(45, 2), "45.00"},
      {"Fixed 0.1,4", FormatFixed(0.1, 4), "0.1000"},
      {"Fixed 123456.789,4", FormatFixed(123456.789, 4), "123456.789"},
      {"Sci 1.234e-11", FormatScientific(1.234e-11), "1.2E-11"},
      {"Sci 0.5", FormatScientific(0.5), "5.0E-1"},
      {"Sci 12", FormatScientific(12), "1.2E+1"},
      {"Sci 1", FormatScientific(1), "1.0E+0"},
      {"Sci -0.00123", FormatScientific(-0.00123), "-1.2E-3"},
      {"Sci 9.96", FormatScientific(9.96), "1.0E+1"},
      // Fixed8: rounding at the eighth decimal, then a plain cut.
      {"Fixed8 0", FormatFixed8(0), "0.000000"},
      {"Fixed8 -0", FormatFixed8(-0.0), "0.000000"},
      {"Fixed8 1.1", FormatFixed8(1.1), "1.100000"},
      {"Fixed8 0.99999997", FormatFixed8(0.99999997), "0.999999"},  // float 0.99999994
      {"Fixed8 -1e-10", FormatFixed8(-1e-10), "-0.00000"},
      {"Fixed8 -1234567.5", FormatFixed8(-1234567.5), "-1234567"},
      {"Fixed8 12345678.9", FormatFixed8(12345678.9), "12345679"},  // the point is cut off
      {"Fixed8 1e9", FormatFixed8(1e9), "10000000"},
      // Fixed: the float's digits, rounded at the last decimal asked for, at most 10 characters.
      {"Fixed 1.1,8", FormatFixed(1.1, 8), "1.10000002"},
      {"Fixed 0.99999997,6", FormatFixed(0.99999997, 6), "1.000000"},
      {"Fixed 0.99999997,7", FormatFixed(0.99999997, 7), "0.9999999"},
      {"Fixed 0.99999997,20", FormatFixed(0.99999997, 20), "0.99999994"},
      {"Fixed -123456.789,4", FormatFixed(-123456.789, 4), "-123456.78"},
      {"Fixed 2.675,2", FormatFixed(2.675, 2), "2.67"},  // float 2.67499995
      {"Fixed 5,0", FormatFixed(5, 0), "5"},
      {"Fixed 5,-1", FormatFixed(5, -1), "5"},
      {"Fixed 1e-45,200", FormatFixed(1e-45, 200), "0.00000000"},
      {"Fixed 3e38,2", FormatFixed(3e38, 2), "3000000005"},
      // Scientific: carry into the exponent, no leading zeros, zero exponent "0".
      {"Sci 0", FormatScientific(0), "0.0E+0"},
      {"Sci -0", FormatScientific(-0.0), "0.0E+0"},
      {"Sci -9.96", FormatScientific(-9.96), "-1.0E+1"},
      {"Sci 0.0996", FormatScientific(0.0996), "1.0E-1"},
      {"Sci 99.6", FormatScientific(99.6), "1.0E+2"},
      {"Sci 1.05e-10", FormatScientific(1.05e-10), "1.1E-10"},  // float slightly above
      {"Sci 1e-45", FormatScientific(1e-45), "1.4E-45"},        // smallest float
      {"Sci 3.4e38", FormatScientific(3.4e38), "3.4E+38"},
      {"Sci 1e-50", FormatScientific(1e-50), "0.0E+0"},  // rounds to float zero
      // Beyond the float range.
      {"Fixed8 1e39", FormatFixed8(1e39), "INF"},
      {"Fixed -1e39,2", FormatFixed(-1e39, 2), "-INF"},
      {"Sci nan", FormatScientific(nan), "NAN"},
      // Integers.
      {"Int 0", FormatInteger(0), "0"},
      {"Int 42", FormatInteger(42), "42"},
      {"Int -17", FormatInteger(-17), "-17"},
      {"Int max", FormatInteger(INT32_MAX), "2147483647"},
      {"Int min", FormatInteger(INT32_MIN), "-2147483648"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every wrong row by its call.
  for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.call;
}

}  // namespace
}  // namespace zanth
