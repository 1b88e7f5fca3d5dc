// The target rows four pairs at a time with AVX2. Only the functions of this file are
// compiled for it (target attribute): the shared inline helpers they call stay plain
// code, so a processor without AVX2 never meets an AVX2 instruction outside them.
// Only operations that round as their scalar counterparts are used: add, sub, mul,
// sqrt, exact conversions and truncation, compares and selects; no fused multiply-add.
// The kernels only store the pairs' forces; the sums and the scatters to the partners
// follow in slot order (ApplyRow), a pair's three components in one operation.
#include <immintrin.h>

#include "potentials/PairLoop.h"

#define ZANTH_AVX2 __attribute__((target("avx2")))

namespace zanth {

namespace {

struct Lanes {
  __m256d X, Y, Z;
};

// The minimum image of four lateral differences, as PeriodicSides takes it.
ZANTH_AVX2 inline __m256d Image(__m256d d, double period, double inverse) {
  const __m256d periods = _mm256_round_pd(_mm256_mul_pd(d, _mm256_set1_pd(inverse)),
                                          _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm256_sub_pd(d, _mm256_mul_pd(_mm256_set1_pd(period), periods));
}

// The four partners' displacements from i (loads, not gathers: as fast here).
template <typename Sides>
ZANTH_AVX2 inline Lanes Differences(const PairLoopInput& in, const Sides& sides, int32_t i,
                                    const PartnerPair* pair) {
  const int32_t k0 = pair[0].Partner, k1 = pair[1].Partner, k2 = pair[2].Partner,
                k3 = pair[3].Partner;
  Lanes d{_mm256_sub_pd(_mm256_set1_pd(in.X[i]),
                        _mm256_setr_pd(in.X[k0], in.X[k1], in.X[k2], in.X[k3])),
          _mm256_sub_pd(_mm256_set1_pd(in.Y[i]),
                        _mm256_setr_pd(in.Y[k0], in.Y[k1], in.Y[k2], in.Y[k3])),
          _mm256_sub_pd(_mm256_set1_pd(in.Z[i]),
                        _mm256_setr_pd(in.Z[k0], in.Z[k1], in.Z[k2], in.Z[k3]))};
  if constexpr (Sides::Periodic) {
    d.X = Image(d.X, sides.X, sides.InverseX);
    d.Y = Image(d.Y, sides.Y, sides.InverseY);
  }
  return d;
}

ZANTH_AVX2 inline __m256d SquaredLength(const Lanes& d) {
  return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(d.X, d.X), _mm256_mul_pd(d.Y, d.Y)),
                       _mm256_mul_pd(d.Z, d.Z));
}

// MorseTableLookup of four distances, 0 beyond the cut-off.
ZANTH_AVX2 inline __m256d MorseForceOverR(const PairLoopInput& in, __m256d r) {
  const __m256d t = _mm256_mul_pd(r, _mm256_set1_pd(constants::MorseGridPerMetre));
  const __m256d first = _mm256_set1_pd(constants::MorseTableFirstIndex);
  const __m256d last = _mm256_set1_pd(constants::MorseTableLastIndex);
  __m256d cell = _mm256_blendv_pd(t, first, _mm256_cmp_pd(t, first, _CMP_NGE_UQ));
  cell = _mm256_blendv_pd(cell, _mm256_sub_pd(last, _mm256_set1_pd(1)),
                          _mm256_cmp_pd(cell, last, _CMP_GE_OQ));
  const __m128i index = _mm256_cvttpd_epi32(cell);
  const __m256d f = _mm256_sub_pd(t, _mm256_cvtepi32_pd(index));
  alignas(16) int32_t entry[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(entry),
                  _mm_sub_epi32(index, _mm_set1_epi32(constants::MorseTableFirstIndex)));
  // Each interval's two entries in one load: (e0, e1) of lanes 0 and 1, then 2 and 3.
  const auto pairOf = [&in](int32_t e) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in.Morse + e)));
  };
  const __m128 lanes01 = _mm_movelh_ps(pairOf(entry[0]), pairOf(entry[1]));  // e0 e1 | e0 e1
  const __m128 lanes23 = _mm_movelh_ps(pairOf(entry[2]), pairOf(entry[3]));
  const __m256d e0 = _mm256_cvtps_pd(_mm_shuffle_ps(lanes01, lanes23, _MM_SHUFFLE(2, 0, 2, 0)));
  const __m256d e1 = _mm256_cvtps_pd(_mm_shuffle_ps(lanes01, lanes23, _MM_SHUFFLE(3, 1, 3, 1)));
  const __m256d g = _mm256_add_pd(e0, _mm256_mul_pd(f, _mm256_sub_pd(e1, e0)));
  return _mm256_andnot_pd(_mm256_cmp_pd(r, _mm256_set1_pd(in.CutoffRadius), _CMP_GT_OQ), g);
}

// TargetForceOverR of four pairs: the table for all, then the whole choice for the
// lanes in `wanted` that are close (r ≤ SplineOuter), coincident or NaN.
ZANTH_AVX2 inline __m256d TargetForceOverR4(const PairLoopInput& in, int32_t i,
                                            const PartnerPair* pair, __m256d r, int wanted) {
  __m256d g = MorseForceOverR(in, r);
  const __m256d close = _mm256_or_pd(_mm256_cmp_pd(r, _mm256_set1_pd(in.SplineOuter), _CMP_NGT_UQ),
                                     _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_EQ_OQ));
  const int patch = _mm256_movemask_pd(close) & wanted;
  if (patch != 0) {
    alignas(32) double rl[4], gl[4];
    _mm256_store_pd(rl, r);
    _mm256_store_pd(gl, g);
    for (int l = 0; l < 4; ++l) {
      if ((patch >> l & 1) != 0) gl[l] = TargetForceOverR(in, rl[l], i, pair[l].Partner);
    }
    g = _mm256_load_pd(gl);
  }
  return g;
}

struct Forces4 {
  alignas(32) double X[4], Y[4], Z[4];
};

ZANTH_AVX2 inline void Store4(PartnerPair* pair, const Forces4& f) {
  for (int l = 0; l < 4; ++l) {
    pair[l].ForceX = f.X[l];
    pair[l].ForceY = f.Y[l];
    pair[l].ForceZ = f.Z[l];
  }
}

// The pass's force of every pair of the row, stored in the row: the iterations are
// independent, so that the processor can overlap the long chain from the distance to
// the force of one group of four with the next.
template <bool Start, typename Sides>
ZANTH_AVX2 inline void Avx2TargetRowOn(const PairLoopInput& in, const Sides& sides, int32_t i,
                                       PartnerPair* pair, PartnerPair* end) {
  const auto forceOverR = [&in, i](double r, int32_t k) { return TargetForceOverR(in, r, i, k); };
  if (in.Morse == nullptr) {
    ScalarRowOn<Start>(in, sides, i, pair, end, forceOverR);
    return;
  }
  Forces4 f;
  for (; end - pair >= 4; pair += 4) {
    if constexpr (Start) {
      const Lanes d = Differences(in, sides, i, pair);
      const __m256d d2 = SquaredLength(d);
      const __m256d g = TargetForceOverR4(in, i, pair, _mm256_sqrt_pd(d2), 0xF);
      const __m256d outside = _mm256_cmp_pd(d2, _mm256_set1_pd(in.CutoffSq), _CMP_GT_OQ);
      _mm256_store_pd(f.X, _mm256_andnot_pd(outside, _mm256_mul_pd(d.X, g)));
      _mm256_store_pd(f.Y, _mm256_andnot_pd(outside, _mm256_mul_pd(d.Y, g)));
      _mm256_store_pd(f.Z, _mm256_andnot_pd(outside, _mm256_mul_pd(d.Z, g)));
      Store4(pair, f);
    } else {
      for (int l = 0; l < 4; ++l) {
        f.X[l] = pair[l].ForceX;
        f.Y[l] = pair[l].ForceY;
        f.Z[l] = pair[l].ForceZ;
      }
      const __m256d sign = _mm256_set1_pd(-0.0);
      const __m256d absSum =
          _mm256_add_pd(_mm256_add_pd(_mm256_andnot_pd(sign, _mm256_load_pd(f.X)),
                                      _mm256_andnot_pd(sign, _mm256_load_pd(f.Y))),
                        _mm256_andnot_pd(sign, _mm256_load_pd(f.Z)));
      const __m256d again = _mm256_cmp_pd(absSum, _mm256_set1_pd(in.MinimumForce), _CMP_GT_OQ);
      const int wanted = _mm256_movemask_pd(again);
      if (wanted == 0) continue;
      const Lanes d = Differences(in, sides, i, pair);
      const __m256d g = TargetForceOverR4(in, i, pair, _mm256_sqrt_pd(SquaredLength(d)), wanted);
      _mm256_store_pd(f.X, _mm256_blendv_pd(_mm256_load_pd(f.X), _mm256_mul_pd(d.X, g), again));
      _mm256_store_pd(f.Y, _mm256_blendv_pd(_mm256_load_pd(f.Y), _mm256_mul_pd(d.Y, g), again));
      _mm256_store_pd(f.Z, _mm256_blendv_pd(_mm256_load_pd(f.Z), _mm256_mul_pd(d.Z, g), again));
      Store4(pair, f);
    }
  }
  ScalarRowOn<Start>(in, sides, i, pair, end, forceOverR);
}

template <bool Start, typename Sides>
ZANTH_AVX2 void Avx2TargetRow(const PairLoopInput& in, int32_t i, PartnerPair* pair,
                              PartnerPair* end) {
  Avx2TargetRowOn<Start>(in, SidesOf<Sides>(in), i, pair, end);
}

// ApplyRow on quadruples: the pair's force with its fourth lane (the partner's index)
// masked to +0.0.
ZANTH_AVX2 void Avx2ApplyRow(int32_t i, const PartnerPair* pair, const PartnerPair* end,
                             ForceQuad* sums) {
  const __m256d force = _mm256_castsi256_pd(_mm256_setr_epi64x(-1, -1, -1, 0));
  __m256d own = _mm256_load_pd(&sums[i].X);
  for (; pair != end; ++pair) {
    const __m256d f = _mm256_and_pd(_mm256_load_pd(&pair->ForceX), force);
    double* partner = &sums[pair->Partner].X;
    own = _mm256_add_pd(own, f);
    _mm256_store_pd(partner, _mm256_sub_pd(_mm256_load_pd(partner), f));
  }
  _mm256_store_pd(&sums[i].X, own);
}

}  // namespace

const TargetRowKernels* Avx2TargetRows() {
  static const TargetRowKernels kernels{
      "avx2",       Avx2TargetRow<true, OpenSides>,     Avx2TargetRow<false, OpenSides>,
      Avx2ApplyRow, Avx2TargetRow<true, PeriodicSides>, Avx2TargetRow<false, PeriodicSides>};
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available ? &kernels : nullptr;
}

}  // namespace zanth
