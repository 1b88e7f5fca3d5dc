/*
 * Runs the pair forms over the partner rows in three ways: storing forces only, storing and
 * applying them over all rows, or storing and summing full rows. Each entry point binds the
 * positions of the pass, then turns the question of whether every pair is evaluated into a
 * template argument, so the loops do not test it per pair. Without the exact predictor, the
 * predicted pass reads the forces that the start pass left in the same rows, so the start pass
 * must come first.
 */
#include "potentials/PairInteraction.h"

#include "engine/SimulationState.h"
#include "potentials/Analysis.h"
#include "potentials/PairLoop.h"
#include "potentials/RowSums.h"

namespace zanth {

namespace {

// The result holds bare pointers into the particle arrays and the model, so neither may be resized
// or destroyed while the pass runs.
PairLoopInput PassInput(const ParticleArrays& s, const PotentialModel& model, ForcePass pass) {
  return pass == ForcePass::Start ? PairLoopInput(model, s.PosX.data(), s.PosY.data(),
                                                  s.PosZ.data(), s.AtomType.data(), s.Period)
                                  : PairLoopInput(model, s.PredX.data(), s.PredY.data(),
                                                  s.PredZ.data(), s.AtomType.data(), s.Period);
}

// True when the pass evaluates every pair as the start-of-step pass does: that pass
// itself, and the predicted pass of the exact predictor. Otherwise a pair below
// MinimumForce keeps its start-of-step force.
bool EveryPair(const PotentialModel& model, ForcePass pass) {
  // A pair beyond the cut-off at the start has stored 0, and 0 > MinimumForce is false, so without
  // the exact predictor it stays at zero even if it comes within the cut-off during the step.
  return pass == ForcePass::Start || model.ExactPredictor;
}

// Row i of the pass: the projectile's (0) or a target atom's.
template <bool Every>
inline void StoreRow(const PairLoopInput& in, TargetRowKernel targetRow, PartnerRows& partners,
                     int32_t i) {
  if (i == 0) {
    ProjectileRow<Every>(in, partners.Row(0), partners.RowEnd(0));
  } else {
    targetRow(in, i, partners.Row(i), partners.RowEnd(i));
  }
}

template <bool Every>
TargetRowKernel TargetRows(const PairLoopInput& in) {
  // Looked up once per pass, not per row. With Every set, the Start kernel also serves the
  // predicted positions, since the positions come from the input and not from the kernel.
  const TargetRowKernels& kernels = ChosenTargetRows();
  if (in.Period.Periodic()) return Every ? kernels.PeriodicStart : kernels.PeriodicPredicted;
  return Every ? kernels.Start : kernels.Predicted;
}

template <bool Every>
void StorePassRows(ParticleArrays& s, const PairLoopInput& in, IndexRange rows) {
  const TargetRowKernel targetRow = TargetRows<Every>(in);
  for (int32_t i = rows.Begin; i < rows.End; ++i) StoreRow<Every>(in, targetRow, s.Partners, i);
}

template <bool Every>
void StoreAndApplyPass(ParticleArrays& s, const PairLoopInput& in, int32_t n,
                       const ForceArrays& force) {
  const TargetRowKernel targetRow = TargetRows<Every>(in);
  StoreAndApplyInRowOrder(s.Partners, n, ChosenTargetRows().Apply, force,
                          [&](int32_t i) { StoreRow<Every>(in, targetRow, s.Partners, i); });
}

template <bool Every>
void StoreAndSumFullPass(ParticleArrays& s, const PairLoopInput& in, IndexRange range,
                         const ForceArrays& force) {
  const TargetRowKernel targetRow = TargetRows<Every>(in);
  PartnerRows& rows = s.Partners;
  for (int32_t k = range.Begin; k < range.End; ++k) {
    PartnerPair* const row = rows.FullRow(k);
    PartnerPair* const end = rows.FullRowEnd(k);
    if (k == 0) {
      ProjectileRow<Every>(in, row, end);
    } else {
      // A target's full row may open with the projectile, which the target kernel would evaluate
      // as a target pair, so FullTargetRow takes that pair off first.
      FullTargetRow<Every>(in, k, row, end, targetRow);
    }
    // Reads the forces just stored in the row, so it must follow the kernel.
    SumFullRow(row, end, force.X[k], force.Y[k], force.Z[k]);
  }
}

}  // namespace

void StoreAndSumFullRows(ParticleArrays& particles, const PotentialModel& model,
                         IndexRange particlesRange, ForcePass pass, const ForceArrays& force) {
  const PairLoopInput in = PassInput(particles, model, pass);
  if (EveryPair(model, pass)) {
    StoreAndSumFullPass<true>(particles, in, particlesRange, force);
  } else {
    StoreAndSumFullPass<false>(particles, in, particlesRange, force);
  }
}

void PairInteraction::StoreRows(ParticleArrays& particles, const PotentialModel& model,
                                IndexRange rows, ForcePass pass) const {
  const PairLoopInput in = PassInput(particles, model, pass);
  if (EveryPair(model, pass)) {
    StorePassRows<true>(particles, in, rows);
  } else {
    StorePassRows<false>(particles, in, rows);
  }
}

void PairInteraction::StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model,
                                        int32_t n, ForcePass pass, const ForceArrays& force) const {
  const PairLoopInput in = PassInput(particles, model, pass);
  if (EveryPair(model, pass)) {
    StoreAndApplyPass<true>(particles, in, n, force);
  } else {
    StoreAndApplyPass<false>(particles, in, n, force);
  }
}

double PairInteraction::PotentialEnergy(SimulationState& state) const {
  // The qualifier is needed: the bare name would find this member and recurse without end.
  return zanth::PotentialEnergy(state);
}

Interaction& InteractionOf(const PotentialModel& model) {
  static PairInteraction pairForms;
  return model.ManyBody ? *model.ManyBody : pairForms;
}

}  // namespace zanth
