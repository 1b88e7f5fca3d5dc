/*
 * Wraps the scalar row loop as function pointers, so the force step can switch instruction sets
 * without changing its own loop.
 */
#include "potentials/PairLoop.h"

#include <cstdlib>
#include <cstring>

namespace zanth {

namespace {

template <bool Start>
void ScalarTargetRow(const PairLoopInput& in, int32_t i, PartnerPair* pair, PartnerPair* end) {
  ScalarRow<Start>(in, i, pair, end,
                   [&in, i](double r, int32_t k) { return TargetForceOverR(in, r, i, k); });
}

bool ScalarForced() {
  // The match is exact: unset or any other value leaves AVX2 eligible.
  const char* choice = std::getenv("ZANTH_SIMD");
  return choice != nullptr && std::strcmp(choice, "scalar") == 0;
}

}  // namespace

const TargetRowKernels& ScalarTargetRows() {
  static const TargetRowKernels kernels{"scalar", ScalarTargetRow<true>, ScalarTargetRow<false>};
  return kernels;
}

const TargetRowKernels& ChosenTargetRows() {
  // Initialised once, even under concurrent first calls; later changes to the variable are
  // ignored.
  static const TargetRowKernels& chosen = []() -> const TargetRowKernels& {
    const TargetRowKernels* avx2 = Avx2TargetRows();
    return avx2 != nullptr && !ScalarForced() ? *avx2 : ScalarTargetRows();
  }();
  return chosen;
}

}  // namespace zanth
