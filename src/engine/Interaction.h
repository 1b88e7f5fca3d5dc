// What the force step and the analysis ask of the forces between the particles. The
// screened-Coulomb, splice and Morse pair forms are one interaction (PairInteraction);
// a many-body potential is another (EamInteraction). A model without an interaction of
// its own takes the pair forms.
//
// Every pass keeps the contract of the force step: each pair's terms come from the same
// operations wherever they are computed, and each particle's sums are formed in one
// fixed order (its own row in slot order after the rows before it in increasing row
// order), so every thread count and SIMD width gives the same bytes.
#pragma once

#include <cstdint>

namespace zanth {

struct IndexRange;
struct ParticleArrays;
struct PotentialModel;
struct SimulationState;
class WorkerTeam;

// Where a pass sums the forces on the particles.
struct ForceArrays {
  double* X;  // N, per particle
  double* Y;
  double* Z;
};

// The two force passes of a predictor-corrector step: at the start-of-step positions
// (PosX…) and at the predicted ones (PredX…).
enum class ForcePass { Start, Predicted };

class Interaction {
 public:
  virtual ~Interaction() = default;

  // Takes the atomic numbers (AtomType) of target atoms 1..n once the target is read:
  // each becomes a type of the interaction. Returns the first atomic number it has no
  // parameters for, 0 when it has them all. Pair forms take any.
  virtual int32_t TakeTargetAtoms(const ParticleArrays& particles, int32_t n) {
    (void)particles, (void)n;
    return 0;
  }

  // The passes over the particles that the force pass needs first (the density and the
  // embedding derivative of a many-body potential), at the pass's positions. Pair forms
  // need none. Runs on the workers when they are more than one.
  virtual void AtomPasses(ParticleArrays& particles, WorkerTeam& workers,
                          const PotentialModel& model, int32_t n, ForcePass pass) {
    (void)particles, (void)workers, (void)model, (void)n, (void)pass;
  }

  // Stores the pass's force (N) on i from k of every pair of rows [rows.Begin, rows.End)
  // in the rows. Touches nothing else, so several workers may store disjoint rows.
  virtual void StoreRows(ParticleArrays& particles, const PotentialModel& model, IndexRange rows,
                         ForcePass pass) const = 0;

  // The serial pass: rows 0..n stored as StoreRows stores them, each applied to the sums
  // in `force` (ApplyRow) as soon as it is stored, so that the sums of one row overlap
  // with the pairs of the next.
  virtual void StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model, int32_t n,
                                 ForcePass pass, const ForceArrays& force) const = 0;

  // The potential energy (J) of the state's configuration, for the analysis.
  virtual double PotentialEnergy(SimulationState& state) const = 0;
};

}  // namespace zanth
