// Adding one term many times over, bit for bit as the loop would, without the loop.
#pragma once

#include <cstdint>

namespace zanth {

// The value of `sum` after `times` additions `sum = sum + term` in double precision
// (rounding to nearest, ties to even), any unit. The result is that of the loop to
// the last bit, including infinities, NaN and signed zeros; the cost grows with the
// number of binades the sum crosses, not with `times`.
double AddRepeatedly(double sum, double term, int64_t times);

}  // namespace zanth
