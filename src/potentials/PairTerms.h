// What the evaluator of every pair form returns, and which part of it a caller uses.
#pragma once

namespace zanth {

// A pair's energy and its force over distance at one distance r. F/r is positive when
// repulsive: the force on i from j is (r_i − r_j)·F/r.
struct PairTerms {
  double Energy = 0;      // J
  double ForceOverR = 0;  // N/m
};

// The terms a caller uses: the force step needs F/r only, the analysis the energy only.
// An evaluator computes only what is asked for; the exponentials are the cost, and the
// compiler keeps an unused std::exp (it may set errno).
enum class Terms { Both, Energy, ForceOverR };

}  // namespace zanth
