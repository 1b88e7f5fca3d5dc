#include "potentials/PairInteraction.h"

#include "engine/SimulationState.h"
#include "potentials/Analysis.h"
#include "potentials/PairLoop.h"
#include "potentials/RowSums.h"

namespace zanth {

namespace {

template <bool Start>
PairLoopInput PassInput(const ParticleArrays& s, const PotentialModel& model) {
  return Start
             ? PairLoopInput(model, s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.AtomType.data())
             : PairLoopInput(model, s.PredX.data(), s.PredY.data(), s.PredZ.data(),
                             s.AtomType.data());
}

// Row i of the pass: the projectile's (0) or a target atom's.
template <bool Start>
inline void StoreRow(const PairLoopInput& in, TargetRowKernel targetRow, PartnerRows& partners,
                     int32_t i) {
  if (i == 0) {
    ProjectileRow<Start>(in, partners.Row(0), partners.RowEnd(0));
  } else {
    targetRow(in, i, partners.Row(i), partners.RowEnd(i));
  }
}

template <bool Start>
TargetRowKernel TargetRows() {
  return Start ? ChosenTargetRows().Start : ChosenTargetRows().Predicted;
}

template <bool Start>
void StorePassRows(ParticleArrays& s, const PotentialModel& model, IndexRange rows) {
  const PairLoopInput in = PassInput<Start>(s, model);
  const TargetRowKernel targetRow = TargetRows<Start>();
  for (int32_t i = rows.Begin; i < rows.End; ++i) StoreRow<Start>(in, targetRow, s.Partners, i);
}

template <bool Start>
void StoreAndApplyPass(ParticleArrays& s, const PotentialModel& model, int32_t n,
                       const ForceArrays& force) {
  const PairLoopInput in = PassInput<Start>(s, model);
  const TargetRowKernel targetRow = TargetRows<Start>();
  PartnerRows& rows = s.Partners;
  ProjectileRow<Start>(in, rows.Row(0), rows.RowEnd(0));
  ApplyRow(0, rows.Row(0), rows.RowEnd(0), force);
  for (int32_t i = 1; i <= n; ++i) {
    targetRow(in, i, rows.Row(i), rows.RowEnd(i));
    ApplyRow(i, rows.Row(i), rows.RowEnd(i), force);
  }
}

}  // namespace

void PairInteraction::StoreRows(ParticleArrays& particles, const PotentialModel& model,
                                IndexRange rows, ForcePass pass) const {
  if (pass == ForcePass::Start) {
    StorePassRows<true>(particles, model, rows);
  } else {
    StorePassRows<false>(particles, model, rows);
  }
}

void PairInteraction::StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model,
                                        int32_t n, ForcePass pass, const ForceArrays& force) const {
  if (pass == ForcePass::Start) {
    StoreAndApplyPass<true>(particles, model, n, force);
  } else {
    StoreAndApplyPass<false>(particles, model, n, force);
  }
}

double PairInteraction::PotentialEnergy(SimulationState& state) const {
  return zanth::PotentialEnergy(state);
}

Interaction& InteractionOf(const PotentialModel& model) {
  static PairInteraction pairForms;
  return model.ManyBody ? *model.ManyBody : pairForms;
}

}  // namespace zanth
