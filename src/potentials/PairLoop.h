// The pair loops of the force step over one partner row. Each pair's force comes from
// the same operations in the same order wherever it is computed (scalar, four pairs
// at a time with AVX2, on any worker), so every variant gives the same bytes.
//
// The start-of-step pass writes every pair's force into its row: 0 beyond the cut-off
// (d² > rc²). The choice is made without a branch: a +0.0 added to a sum that started
// from +0.0, or subtracted from any sum, changes nothing, so a pair beyond the cut-off
// may be carried through the sums instead of skipped. The predicted pass re-evaluates
// a pair only when the sum of the absolute components of its start-of-step force
// exceeds MinimumForce, and otherwise lets that force stand in; the exact predictor
// runs the start-of-step kernels at the predicted positions instead, so that every
// pair, one come within the cut-off during the step too, gets its force there.
//
// A row's kernel stores the pass's force of each pair in the row; the sums are formed
// from the rows afterwards (RowSums.h). The kernels take a full row as well as a half
// one: the partners need not follow i.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/PartnerRows.h"
#include "engine/PotentialModel.h"
#include "potentials/MorseTable.h"
#include "potentials/PairForce.h"
#include "potentials/RowSums.h"

namespace zanth {

// What the pair loop reads of the model and the particles, in locals.
struct PairLoopInput {
  PairLoopInput(const PotentialModel& model, const double* x, const double* y, const double* z,
                const uint16_t* atomType)
      : Model(&model),
        X(x),
        Y(y),
        Z(z),
        AtomType(atomType),
        Morse(model.MorseTable.empty() ? nullptr : model.MorseTable.data()),
        CutoffRadius(model.CutoffRadius),
        CutoffSq(model.CutoffRadius * model.CutoffRadius),
        SplineOuter(model.SplineOuter),
        MinimumForce(model.MinimumForce) {}

  const PotentialModel* Model;
  const double* X;  // m, the positions of the pass
  const double* Y;
  const double* Z;
  const uint16_t* AtomType;
  const float* Morse;   // the Morse table, or none
  double CutoffRadius;  // m
  double CutoffSq;      // m², rc² of the start-of-step pass
  double SplineOuter;   // m
  double MinimumForce;  // N
};

// F/r (N/m) of a target pair at r (m), as PairForceOverR chooses it. Most pairs lie
// beyond SplineOuter and take the table (0 beyond the cut-off); the few closer ones,
// coincident atoms and NaN take the whole choice, with the lower index's atom first so
// that the pair's two rows round alike.
inline double TargetForceOverR(const PairLoopInput& in, double r, int32_t i, int32_t k) {
  if (in.Morse == nullptr || !(r > in.SplineOuter) || r == 0) {
    const int32_t lower = i < k ? i : k, upper = i < k ? k : i;
    return PairForceOverR(*in.Model, PairClass::TargetTarget, in.AtomType[lower],
                          in.AtomType[upper], r);
  }
  const double g = MorseTableLookup(in.Morse, r);
  return r > in.CutoffRadius ? 0.0 : g;
}

inline double ProjectileForceOverR(const PairLoopInput& in, double r, int32_t k) {
  return PairForceOverR(*in.Model, PairClass::ProjectileTarget, in.AtomType[0], in.AtomType[k], r);
}

// One pair of row i at the start of the step, stored; forceOverR(r, k) gives F/r.
template <typename ForceOverR>
inline void StartPair(const PairLoopInput& in, int32_t i, PartnerPair& pair,
                      ForceOverR forceOverR) {
  const int32_t k = pair.Partner;
  const double dx = in.X[i] - in.X[k], dy = in.Y[i] - in.Y[k], dz = in.Z[i] - in.Z[k];
  const double d2 = dx * dx + dy * dy + dz * dz;
  const double g = forceOverR(std::sqrt(d2), k);
  const bool inside = !(d2 > in.CutoffSq);
  pair.ForceX = inside ? dx * g : 0.0;
  pair.ForceY = inside ? dy * g : 0.0;
  pair.ForceZ = inside ? dz * g : 0.0;
}

// One pair of row i at the predicted positions: re-evaluated and stored, or its
// start-of-step force left to stand in.
template <typename ForceOverR>
inline void PredictedPair(const PairLoopInput& in, int32_t i, PartnerPair& pair,
                          ForceOverR forceOverR) {
  if (!(std::fabs(pair.ForceX) + std::fabs(pair.ForceY) + std::fabs(pair.ForceZ) > in.MinimumForce))
    return;
  const int32_t k = pair.Partner;
  const double dx = in.X[i] - in.X[k], dy = in.Y[i] - in.Y[k], dz = in.Z[i] - in.Z[k];
  const double g = forceOverR(std::sqrt(dx * dx + dy * dy + dz * dz), k);
  pair.ForceX = dx * g;
  pair.ForceY = dy * g;
  pair.ForceZ = dz * g;
}

template <bool Start, typename ForceOverR>
inline void ScalarRow(const PairLoopInput& in, int32_t i, PartnerPair* pair, PartnerPair* end,
                      ForceOverR forceOverR) {
  for (; pair != end; ++pair) {
    if constexpr (Start) {
      StartPair(in, i, *pair, forceOverR);
    } else {
      PredictedPair(in, i, *pair, forceOverR);
    }
  }
}

// The projectile's row (row 0): screened Coulomb with its own cut-off, always scalar.
template <bool Start>
inline void ProjectileRow(const PairLoopInput& in, PartnerPair* pair, PartnerPair* end) {
  ScalarRow<Start>(in, 0, pair, end,
                   [&in](double r, int32_t k) { return ProjectileForceOverR(in, r, k); });
}

// The full row of target atom k (PartnerRows::FullRow): its pair with the projectile,
// which comes first when k has one, by the projectile's form; the others by the target
// kernel.
template <bool Start, typename TargetRow>
inline void FullTargetRow(const PairLoopInput& in, int32_t k, PartnerPair* pair, PartnerPair* end,
                          TargetRow targetRow) {
  if (pair != end && pair->Partner == 0) {
    ScalarRow<Start>(in, k, pair, pair + 1,
                     [&in, k](double r, int32_t) { return ProjectileForceOverR(in, r, k); });
    ++pair;
  }
  targetRow(in, k, pair, end);
}

// Stores the pass's force of every pair of a target row i >= 1 in the row.
using TargetRowKernel = void (*)(const PairLoopInput& in, int32_t i, PartnerPair* pair,
                                 PartnerPair* end);

// The kernels for target rows of one instruction set: the start-of-step pass and the
// predicted pass, and the application of any row to the sums.
struct TargetRowKernels {
  const char* Name;
  TargetRowKernel Start, Predicted;
  RowApplier Apply;
};

const TargetRowKernels& ScalarTargetRows();
// The AVX2 kernels, or none where the build or the processor has no AVX2.
const TargetRowKernels* Avx2TargetRows();
// The AVX-512 kernels (F, DQ, VL), or none where the build or the processor lacks them.
const TargetRowKernels* Avx512TargetRows();
// The kernels the force step uses: the widest the processor has, unless the environment
// variable ZANTH_SIMD names a narrower one ("avx2" or "scalar"). Chosen once per process;
// every choice gives the same bytes.
const TargetRowKernels& ChosenTargetRows();

}  // namespace zanth
