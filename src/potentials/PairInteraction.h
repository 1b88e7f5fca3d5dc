// The pair forms as an interaction: screened Coulomb, splice and the Morse table by the
// choice of PairForms.h, no passes over the atoms, the energy of the analysis by
// PotentialEnergy (Analysis.h).
#pragma once

#include "engine/Interaction.h"

namespace zanth {

class PairInteraction final : public Interaction {
 public:
  void StoreRows(ParticleArrays& particles, const PotentialModel& model, IndexRange rows,
                 ForcePass pass) const override;
  void StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model, int32_t n,
                         ForcePass pass, const ForceArrays& force) const override;
  double PotentialEnergy(SimulationState& state) const override;
};

// The pair forms' pass on the full rows (PartnerRows::Full) of particles [begin, end):
// each row's pair forces stored and summed into `force`, from +0.0 in slot order.
// Touches no other particle's row or sum, so several workers may take disjoint stretches.
void StoreAndSumFullRows(ParticleArrays& particles, const PotentialModel& model,
                         IndexRange particlesRange, ForcePass pass, const ForceArrays& force);

// The model's interaction: its many-body potential, or the pair forms.
Interaction& InteractionOf(const PotentialModel& model);

}  // namespace zanth
