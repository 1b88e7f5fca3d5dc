// The target rows eight pairs at a time with AVX-512, the rest of a row by the AVX2
// kernels. As there, only the functions of this file are compiled for the instruction
// set (target attribute), and only operations that round as their scalar counterparts
// are used: add, sub, mul, sqrt, exact conversions and truncation, compares and masked
// selects; no fused multiply-add. The partners' coordinates and the table entries are
// read by scalar loads: gathers are slower here.
#include <immintrin.h>

#include "potentials/PairLoop.h"

#define ZANTH_AVX512 __attribute__((target("avx512f,avx512dq,avx512vl,avx2")))

namespace zanth {

namespace {

constexpr int Width = 8;

struct Lanes {
  __m512d X, Y, Z;
};

// The AVX2 kernel that takes the rest of a row, on the same sides.
template <bool Start, typename Sides>
TargetRowKernel RestOfRow(const TargetRowKernels& rest) {
  if constexpr (Sides::Periodic) return Start ? rest.PeriodicStart : rest.PeriodicPredicted;
  return Start ? rest.Start : rest.Predicted;
}

ZANTH_AVX512 inline __m512d Partners(const double* a, const PartnerPair* pair) {
  return _mm512_setr_pd(a[pair[0].Partner], a[pair[1].Partner], a[pair[2].Partner],
                        a[pair[3].Partner], a[pair[4].Partner], a[pair[5].Partner],
                        a[pair[6].Partner], a[pair[7].Partner]);
}

// The minimum image of eight lateral differences, as PeriodicSides takes it.
ZANTH_AVX512 inline __m512d Image(__m512d d, double period, double inverse) {
  const __m512d periods = _mm512_roundscale_pd(_mm512_mul_pd(d, _mm512_set1_pd(inverse)),
                                               _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  return _mm512_sub_pd(d, _mm512_mul_pd(_mm512_set1_pd(period), periods));
}

template <typename Sides>
ZANTH_AVX512 inline Lanes Differences(const PairLoopInput& in, const Sides& sides, int32_t i,
                                      const PartnerPair* pair) {
  Lanes d{_mm512_sub_pd(_mm512_set1_pd(in.X[i]), Partners(in.X, pair)),
          _mm512_sub_pd(_mm512_set1_pd(in.Y[i]), Partners(in.Y, pair)),
          _mm512_sub_pd(_mm512_set1_pd(in.Z[i]), Partners(in.Z, pair))};
  if constexpr (Sides::Periodic) {
    d.X = Image(d.X, sides.X, sides.InverseX);
    d.Y = Image(d.Y, sides.Y, sides.InverseY);
  }
  return d;
}

ZANTH_AVX512 inline __m512d SquaredLength(const Lanes& d) {
  return _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(d.X, d.X), _mm512_mul_pd(d.Y, d.Y)),
                       _mm512_mul_pd(d.Z, d.Z));
}

// MorseTableLookup of eight distances, 0 beyond the cut-off.
ZANTH_AVX512 inline __m512d MorseForceOverR(const PairLoopInput& in, __m512d r) {
  const __m512d t = _mm512_mul_pd(r, _mm512_set1_pd(constants::MorseGridPerMetre));
  const __m512d first = _mm512_set1_pd(constants::MorseTableFirstIndex);
  const __m512d last = _mm512_set1_pd(constants::MorseTableLastIndex);
  __m512d cell = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(t, first, _CMP_NGE_UQ), t, first);
  cell = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(cell, last, _CMP_GE_OQ), cell,
                              _mm512_sub_pd(last, _mm512_set1_pd(1)));
  const __m256i index = _mm512_cvttpd_epi32(cell);
  const __m512d f = _mm512_sub_pd(t, _mm512_cvtepi32_pd(index));
  alignas(32) int32_t entry[Width];
  _mm256_store_si256(reinterpret_cast<__m256i*>(entry),
                     _mm256_sub_epi32(index, _mm256_set1_epi32(constants::MorseTableFirstIndex)));
  alignas(32) float low[Width], high[Width];
  for (int l = 0; l < Width; ++l) {
    low[l] = in.Morse[entry[l]];
    high[l] = in.Morse[entry[l] + 1];
  }
  const __m512d e0 = _mm512_cvtps_pd(_mm256_load_ps(low));
  const __m512d e1 = _mm512_cvtps_pd(_mm256_load_ps(high));
  const __m512d g = _mm512_add_pd(e0, _mm512_mul_pd(f, _mm512_sub_pd(e1, e0)));
  return _mm512_maskz_mov_pd(
      static_cast<__mmask8>(~_mm512_cmp_pd_mask(r, _mm512_set1_pd(in.CutoffRadius), _CMP_GT_OQ)),
      g);
}

// TargetForceOverR of eight pairs: the table for all, then the whole choice for the
// lanes in `wanted` that are close (r ≤ SplineOuter), coincident or NaN.
ZANTH_AVX512 inline __m512d TargetForceOverR8(const PairLoopInput& in, int32_t i,
                                              const PartnerPair* pair, __m512d r, __mmask8 wanted) {
  __m512d g = MorseForceOverR(in, r);
  const __mmask8 close = _mm512_cmp_pd_mask(r, _mm512_set1_pd(in.SplineOuter), _CMP_NGT_UQ) |
                         _mm512_cmp_pd_mask(r, _mm512_setzero_pd(), _CMP_EQ_OQ);
  const unsigned patch = close & wanted;
  if (patch != 0) {
    alignas(64) double rl[Width], gl[Width];
    _mm512_store_pd(rl, r);
    _mm512_store_pd(gl, g);
    for (int l = 0; l < Width; ++l) {
      if ((patch >> l & 1) != 0) gl[l] = TargetForceOverR(in, rl[l], i, pair[l].Partner);
    }
    g = _mm512_load_pd(gl);
  }
  return g;
}

struct Forces8 {
  alignas(64) double X[Width], Y[Width], Z[Width];
};

ZANTH_AVX512 inline void Store8(PartnerPair* pair, const Forces8& f) {
  for (int l = 0; l < Width; ++l) {
    pair[l].ForceX = f.X[l];
    pair[l].ForceY = f.Y[l];
    pair[l].ForceZ = f.Z[l];
  }
}

template <bool Start, typename Sides>
ZANTH_AVX512 inline void Avx512TargetRowOn(const PairLoopInput& in, const Sides& sides, int32_t i,
                                           PartnerPair* pair, PartnerPair* end) {
  const TargetRowKernels& rest = *Avx2TargetRows();
  if (in.Morse == nullptr) {
    RestOfRow<Start, Sides>(rest)(in, i, pair, end);
    return;
  }
  Forces8 f;
  for (; end - pair >= Width; pair += Width) {
    if constexpr (Start) {
      const Lanes d = Differences(in, sides, i, pair);
      const __m512d d2 = SquaredLength(d);
      const __m512d g = TargetForceOverR8(in, i, pair, _mm512_sqrt_pd(d2), 0xFF);
      const __mmask8 inside =
          static_cast<__mmask8>(~_mm512_cmp_pd_mask(d2, _mm512_set1_pd(in.CutoffSq), _CMP_GT_OQ));
      _mm512_store_pd(f.X, _mm512_maskz_mov_pd(inside, _mm512_mul_pd(d.X, g)));
      _mm512_store_pd(f.Y, _mm512_maskz_mov_pd(inside, _mm512_mul_pd(d.Y, g)));
      _mm512_store_pd(f.Z, _mm512_maskz_mov_pd(inside, _mm512_mul_pd(d.Z, g)));
      Store8(pair, f);
    } else {
      for (int l = 0; l < Width; ++l) {
        f.X[l] = pair[l].ForceX;
        f.Y[l] = pair[l].ForceY;
        f.Z[l] = pair[l].ForceZ;
      }
      const __m512d fx = _mm512_load_pd(f.X), fy = _mm512_load_pd(f.Y), fz = _mm512_load_pd(f.Z);
      const __m512d absSum =
          _mm512_add_pd(_mm512_add_pd(_mm512_abs_pd(fx), _mm512_abs_pd(fy)), _mm512_abs_pd(fz));
      const __mmask8 again =
          _mm512_cmp_pd_mask(absSum, _mm512_set1_pd(in.MinimumForce), _CMP_GT_OQ);
      if (again == 0) continue;
      const Lanes d = Differences(in, sides, i, pair);
      const __m512d g = TargetForceOverR8(in, i, pair, _mm512_sqrt_pd(SquaredLength(d)), again);
      _mm512_store_pd(f.X, _mm512_mask_blend_pd(again, fx, _mm512_mul_pd(d.X, g)));
      _mm512_store_pd(f.Y, _mm512_mask_blend_pd(again, fy, _mm512_mul_pd(d.Y, g)));
      _mm512_store_pd(f.Z, _mm512_mask_blend_pd(again, fz, _mm512_mul_pd(d.Z, g)));
      Store8(pair, f);
    }
  }
  RestOfRow<Start, Sides>(rest)(in, i, pair, end);
}

template <bool Start, typename Sides>
ZANTH_AVX512 void Avx512TargetRow(const PairLoopInput& in, int32_t i, PartnerPair* pair,
                                  PartnerPair* end) {
  Avx512TargetRowOn<Start>(in, SidesOf<Sides>(in), i, pair, end);
}

}  // namespace

const TargetRowKernels* Avx512TargetRows() {
  static const bool available = [] {
    __builtin_cpu_init();
    return Avx2TargetRows() != nullptr && __builtin_cpu_supports("avx512f") != 0 &&
           __builtin_cpu_supports("avx512dq") != 0 && __builtin_cpu_supports("avx512vl") != 0;
  }();
  if (!available) return nullptr;
  // Sums of quadruples are as wide as AVX2 is.
  static const TargetRowKernels kernels{"avx512",
                                        Avx512TargetRow<true, OpenSides>,
                                        Avx512TargetRow<false, OpenSides>,
                                        Avx2TargetRows()->Apply,
                                        Avx512TargetRow<true, PeriodicSides>,
                                        Avx512TargetRow<false, PeriodicSides>};
  return &kernels;
}

}  // namespace zanth
