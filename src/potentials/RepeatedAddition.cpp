#include "potentials/RepeatedAddition.h"

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

constexpr int64_t TwoTo52 = int64_t{1} << 52;
constexpr int64_t TwoTo53 = int64_t{1} << 53;

// Below this many additions the loop itself is the cheapest.
constexpr int64_t ShortestJump = 4;

}  // namespace

// Within one binade a sum moves on a fixed grid. Write |sum| = M·u with u its ulp and
// M an integer in [2^52, 2^53), and the term, signed towards growing |sum|, as Q·u
// (|Q| < 2^52 once |term| is below the binade's start). The exact sum M + Q rounds
// to the nearest integer, ties to the even one, as long as it stays inside
// [2^52, 2^53): every such addition adds the same D ulps, so K of them add K·D at
// once. Only a tie makes D depend on M's parity; its result is even, and an even D
// keeps it so. Outside that frame (zero, subnormal or top-binade sums, terms as large
// as the sum, infinities, NaN) additions are made one by one; after a non-finite or
// zero term, or at a non-finite sum, two of them reach the loop's fixed point.
double AddRepeatedly(double sum, double term, int64_t times) {
  while (times > 0) {
    if (times < ShortestJump) {
      for (; times > 0; --times) sum = sum + term;
      return sum;
    }
    if (term == 0 || !std::isfinite(sum) || !std::isfinite(term)) {
      for (int k = 0; k < 2 && times > 0; ++k, --times) sum = sum + term;
      return sum;
    }
    int p = 0;
    const double f = std::frexp(std::fabs(sum), &p);  // |sum| = f·2^p, f in [0.5, 1)
    if (sum == 0 || p < -1020 || p > 1023 || std::fabs(term) >= std::ldexp(1.0, p - 1)) {
      sum = sum + term;
      --times;
      continue;
    }
    const bool negative = sum < 0;
    const int64_t M = static_cast<int64_t>(std::ldexp(f, 53));
    // Exact unless it falls below the normal range, where only "far below half an ulp"
    // matters.
    const double towards = std::ldexp(negative ? -term : term, 53 - p);
    const bool grows = towards > 0;
    const double Q = std::fabs(towards) < 0.25 ? 0 : std::fabs(towards);
    const double whole = std::floor(Q);
    const double fraction = Q - whole;  // exact: the bits of Q below 1
    const int64_t W = static_cast<int64_t>(whole);
    const bool tie = fraction == 0.5;
    int64_t D = 0;  // ulps per addition, signed towards growing |sum|
    int64_t K = 0;  // additions that each add D
    if (grows) {
      D = W + ((fraction > 0.5 || (tie && ((M + W) & 1) != 0)) ? 1 : 0);
      // M + j·D + Q < 2^53 for j = 0..K-1.
      const int64_t room = TwoTo53 - M - W;
      if (room >= 1) K = D == 0 ? times : (room - 1) / D + 1;
    } else {
      D = -(W + ((fraction > 0.5 || (tie && ((M - W) & 1) != 0)) ? 1 : 0));
      // M + j·D - Q >= 2^52 for j = 0..K-1.
      const int64_t room = M - TwoTo52 - W - (fraction > 0 ? 1 : 0);
      if (room >= 0) K = D == 0 ? times : room / -D + 1;
    }
    if (tie && (D & 1) != 0) K = std::min<int64_t>(K, 1);
    if (K == 0) {
      sum = sum + term;
      --times;
      continue;
    }
    K = std::min(K, times);
    const double magnitude = std::ldexp(static_cast<double>(M + K * D), p - 53);
    sum = negative ? -magnitude : magnitude;
    times -= K;
  }
  return sum;
}

}  // namespace zanth
