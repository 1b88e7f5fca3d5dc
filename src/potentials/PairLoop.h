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

#include "engine/Geometry.h"
#include "engine/PartnerRows.h"
#include "engine/PotentialModel.h"
#include "potentials/MorseTable.h"
#include "potentials/PairForce.h"
#include "potentials/RowSums.h"

namespace zanth {

// What the pair loop reads of the model and the particles, in locals.
struct PairLoopInput {
  PairLoopInput(const PotentialModel& model, const double* x, const double* y, const double* z,
                const uint16_t* atomType, const LateralPeriod& period = {})
      : Model(&model),
        X(x),
        Y(y),
        Z(z),
        AtomType(atomType),
        Morse(model.MorseTable.empty() ? nullptr : model.MorseTable.data()),
        CutoffRadius(model.CutoffRadius),
        CutoffSq(model.CutoffRadius * model.CutoffRadius),
        SplineOuter(model.SplineOuter),
        MinimumForce(model.MinimumForce),
        Period(period) {}

  const PotentialModel* Model;
  const double* X;  // m, the positions of the pass
  const double* Y;
  const double* Z;
  const uint16_t* AtomType;
  const float* Morse;    // the Morse table, or none
  double CutoffRadius;   // m
  double CutoffSq;       // m², rc² of the start-of-step pass
  double SplineOuter;    // m
  double MinimumForce;   // N
  LateralPeriod Period;  // of the sides: the kernels take the minimum image when periodic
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

// r_i − r_k (m) of the pass's positions.
template <typename Sides>
inline Displacement PairDisplacement(const PairLoopInput& in, const Sides& sides, int32_t i,
                                     int32_t k) {
  return DisplacementBetween(sides, in.X[i], in.Y[i], in.Z[i], in.X[k], in.Y[k], in.Z[k]);
}

// One pair of row i at the start of the step, stored; forceOverR(r, k) gives F/r.
template <typename Sides, typename ForceOverR>
inline void StartPair(const PairLoopInput& in, const Sides& sides, int32_t i, PartnerPair& pair,
                      ForceOverR forceOverR) {
  const Displacement d = PairDisplacement(in, sides, i, pair.Partner);
  const double d2 = d.SquaredLength();
  const double g = forceOverR(std::sqrt(d2), pair.Partner);
  const bool inside = !(d2 > in.CutoffSq);
  pair.ForceX = inside ? d.X * g : 0.0;
  pair.ForceY = inside ? d.Y * g : 0.0;
  pair.ForceZ = inside ? d.Z * g : 0.0;
}

// One pair of row i at the predicted positions: re-evaluated and stored, or its
// start-of-step force left to stand in.
template <typename Sides, typename ForceOverR>
inline void PredictedPair(const PairLoopInput& in, const Sides& sides, int32_t i, PartnerPair& pair,
                          ForceOverR forceOverR) {
  if (!(std::fabs(pair.ForceX) + std::fabs(pair.ForceY) + std::fabs(pair.ForceZ) > in.MinimumForce))
    return;
  const Displacement d = PairDisplacement(in, sides, i, pair.Partner);
  const double g = forceOverR(std::sqrt(d.SquaredLength()), pair.Partner);
  pair.ForceX = d.X * g;
  pair.ForceY = d.Y * g;
  pair.ForceZ = d.Z * g;
}

template <bool Start, typename Sides, typename ForceOverR>
inline void ScalarRowOn(const PairLoopInput& in, const Sides& sides, int32_t i, PartnerPair* pair,
                        PartnerPair* end, ForceOverR forceOverR) {
  for (; pair != end; ++pair) {
    if constexpr (Start) {
      StartPair(in, sides, i, *pair, forceOverR);
    } else {
      PredictedPair(in, sides, i, *pair, forceOverR);
    }
  }
}

// The sides a kernel for `Sides` takes from the pass.
template <typename Sides>
inline Sides SidesOf(const PairLoopInput& in) {
  if constexpr (Sides::Periodic) {
    return PeriodicSides(in.Period);
  } else {
    return OpenSides{};
  }
}

// The pairs [pair, end) of row i, scalar, on the pass's sides.
template <bool Start, typename ForceOverR>
inline void ScalarRow(const PairLoopInput& in, int32_t i, PartnerPair* pair, PartnerPair* end,
                      ForceOverR forceOverR) {
  WithSides(in.Period,
            [&](const auto& sides) { ScalarRowOn<Start>(in, sides, i, pair, end, forceOverR); });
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
// predicted pass, and the application of any row to the sums. Open and periodic sides
// have kernels of their own (PairLoopInput::Period tells which a pass takes), so that
// the open sides' code is that of a program without periodic sides.
struct TargetRowKernels {
  const char* Name;
  TargetRowKernel Start, Predicted;  // open sides
  RowApplier Apply;
  TargetRowKernel PeriodicStart, PeriodicPredicted;  // the minimum image across the sides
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
