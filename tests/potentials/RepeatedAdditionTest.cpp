#include "potentials/RepeatedAddition.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace zanth {
namespace {

double Loop(double sum, double term, int64_t times) {
  for (int64_t k = 0; k < times; ++k) sum = sum + term;
  return sum;
}

// Same bits, so that -0 differs from +0 and a NaN matches only its own payload.
void ExpectSameBits(double sum, double term, int64_t times, const std::string& what) {
  const double expected = Loop(sum, term, times);
  const double actual = AddRepeatedly(sum, term, times);
  EXPECT_EQ(std::bit_cast<uint64_t>(actual), std::bit_cast<uint64_t>(expected))
      << what << ": sum " << sum << " term " << term << " times " << times << " gave " << actual
      << ", the loop " << expected;
}

double Ulp(double x) { return std::nextafter(std::fabs(x), INFINITY) - std::fabs(x); }

TEST(AddRepeatedly, EqualsTheLoopInEveryCornerOfRounding) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  const double s = 1.2345678901234567e-15;  // J, a potential energy of some thousand eV
  const double u = Ulp(s);
  struct Case {
    const char* what;
    double sum, term;
    int64_t times;
  };
  const Case cases[] = {
      {"no additions", s, 1e-21, 0},
      {"fewer than a jump", s, 1e-21, 3},
      {"a term far below half an ulp leaves the sum", s, u / 8, 100000},
      {"a term of exactly half an ulp: ties to even", s, u / 2, 100000},
      {"half an ulp from an odd sum", std::nextafter(s, 1.0), u / 2, 100000},
      {"one and a half ulps: ties to even move by two", s, 1.5 * u, 100000},
      {"one and a half ulps from an odd sum", std::nextafter(s, 1.0), 1.5 * u, 100000},
      {"a shrinking tie", s, -2.5 * u, 100000},
      {"a shrinking tie from an odd sum", std::nextafter(s, 1.0), -2.5 * u, 100000},
      {"just above half an ulp", s, std::nextafter(u / 2, 1.0), 100000},
      {"just below half an ulp", s, std::nextafter(u / 2, 0.0), 100000},
      {"growing through many binades", s, 1e-21, 2000000},
      {"shrinking through binades and through zero", s, -3.3e-20, 100000},
      {"a negative sum growing in magnitude", -s, -7.77e-22, 1000000},
      {"a negative sum shrinking", -s, 7.77e-22, 1000000},
      {"starting at a power of two, shrinking", 0x1p-50, -0x1p-103 * 3, 100000},
      {"starting at a power of two, shrinking by a quarter ulp", 0x1p-50, -0x1p-104, 100000},
      // u = 2^-102 above 2^-50: the last addition lands 0.375 u below 2^-50, where the
      // grid is u/2 fine and the sum rounds to 2^-50 - u/2, not to 2^-50.
      {"landing just below a power of two", 0x1p-50 + 4 * 0x1p-102, -2.375 * 0x1p-102, 10},
      {"just below a power of two, growing", std::nextafter(0x1p-50, 0.0), 0x1p-103 * 3, 100000},
      {"from zero", 0.0, 1e-21, 100000},
      {"from negative zero", -0.0, 1e-21, 100000},
      {"a zero term on negative zero", -0.0, 0.0, 10},
      {"a negative zero term on negative zero", -0.0, -0.0, 10},
      {"a zero term", s, 0.0, 10},
      {"a term larger than the sum", 1e-21, 1e-15, 1000},
      {"subnormal sums", tiny, tiny * 3, 100000},
      {"from the normal range into subnormals", 0x1p-1020, -0x1p-1030, 5000},
      {"overflow to infinity", big / 2, big / 1000, 10000},
      {"an infinite sum", inf, 1e-21, 10},
      {"an infinite term", s, -inf, 10},
      {"infinities of both signs", -inf, inf, 10},
      {"a NaN term", s, nan, 10},
      {"a NaN sum", nan, 1.0, 10},
  };
  for (const Case& c : cases) ExpectSameBits(c.sum, c.term, c.times, c.what);
}

// Sums and terms of the potential-energy sum's scale, in both signs and at every ratio
// from far below an ulp to a large share of the sum.
TEST(AddRepeatedly, EqualsTheLoopOnRandomSumsAndTerms) {
  std::mt19937_64 random(20240521);
  std::uniform_real_distribution<double> exponent(-22.0, -12.0);
  std::uniform_real_distribution<double> ratio(-17.0, -1.0);
  std::uniform_int_distribution<int64_t> times(0, 20000);
  std::bernoulli_distribution negative(0.5);
  for (int trial = 0; trial < 2000; ++trial) {
    double sum = std::pow(10.0, exponent(random));
    double term = std::fabs(sum) * std::pow(10.0, ratio(random));
    if (negative(random)) sum = -sum;
    if (negative(random)) term = -term;
    // Every fourth term a multiple of half an ulp, where ties decide.
    if (trial % 4 == 0)
      term = std::copysign(std::floor(std::fabs(term) / Ulp(sum)) + 0.5, term) * Ulp(sum);
    ExpectSameBits(sum, term, times(random), "trial " + std::to_string(trial));
  }
}

}  // namespace
}  // namespace zanth
