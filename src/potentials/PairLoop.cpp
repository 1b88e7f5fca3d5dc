/*
 * Supplies the scalar row kernels and picks the set that the force step runs. AVX-512 is tried
 * first, then AVX2, with scalar as the fallback, and ZANTH_SIMD can only narrow that choice.
 */
#include "potentials/PairLoop.h"

#include <cstdlib>
#include <cstring>

namespace zanth {

namespace {

template <bool Start, typename Sides>
void ScalarTargetRow(const PairLoopInput& in, int32_t i, PartnerPair* pair, PartnerPair* end) {
  ScalarRowOn<Start>(in, SidesOf<Sides>(in), i, pair, end,
                     [&in, i](double r, int32_t k) { return TargetForceOverR(in, r, i, k); });
}

// ZANTH_SIMD as given, or "".
const char* ForcedKernels() {
  const char* choice = std::getenv("ZANTH_SIMD");
  return choice == nullptr ? "" : choice;
}

}  // namespace

const TargetRowKernels& ScalarTargetRows() {
  static const TargetRowKernels kernels{
      "scalar", ScalarTargetRow<true, OpenSides>,     ScalarTargetRow<false, OpenSides>,
      ApplyRow, ScalarTargetRow<true, PeriodicSides>, ScalarTargetRow<false, PeriodicSides>};
  return kernels;
}

const TargetRowKernels& ChosenTargetRows() {
  // The static keeps the first result, so changing the variable later in the process has no
  // effect.
  static const TargetRowKernels& chosen = []() -> const TargetRowKernels& {
    const char* forced = ForcedKernels();
    if (std::strcmp(forced, "scalar") == 0) return ScalarTargetRows();
    // "avx2" only skips AVX-512, so it still ends at scalar where AVX2 is absent. An unknown value
    // acts as if unset.
    const TargetRowKernels* avx512 =
        std::strcmp(forced, "avx2") == 0 ? nullptr : Avx512TargetRows();
    if (avx512 != nullptr) return *avx512;
    const TargetRowKernels* avx2 = Avx2TargetRows();
    return avx2 != nullptr ? *avx2 : ScalarTargetRows();
  }();
  return chosen;
}

}  // namespace zanth
