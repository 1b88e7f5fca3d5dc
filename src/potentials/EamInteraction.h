// A many-body potential of the embedded-atom kind (EamPotential) as the interaction of
// the target's atoms:
//   E = Σ_i F_i(ρ_i) + ½ Σ_i Σ_{k≠i} φ_ik(r_ik),   ρ_i = Σ_{k≠i} f_ik(r_ik),
// every term within the potential's cut-off (r < rc). Each force pass runs two passes
// over the atoms first: the densities ρ_i at the pass's positions, then F_i'(ρ_i); the
// force on i from k is then
//   −(F_i' f_ik'(r) + F_k' f_ki'(r) + φ_ik'(r)) (r_i − r_k)/r.
// The pair term of each type pair goes over to the model's target-target screened
// Coulomb (ScreenKind11, a11) below the model's splice range r1 < r2 through a quintic
// splice (QuinticSplice.h): φ for r ≥ r2, the splice on [r1, r2), the screened form below
// r1. Densities and embedding stay as tabulated. The projectile's pairs keep the model's
// screened Coulomb (PairLoop.h), and every pair is evaluated again at the predicted
// positions: the start-of-step force of a pair does not stand in for a many-body one.
//
// The engine works in SI; the tables in eV and Å: distances are converted to Å where a
// table is read, energies and slopes back to J and N where a sum takes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/BoundaryOptions.h"
#include "engine/Interaction.h"
#include "engine/PartnerRows.h"
#include "potentials/EamPotential.h"
#include "potentials/QuinticSplice.h"

namespace zanth {

class EamInteraction final : public Interaction {
 public:
  // The potential with the pair terms spliced on [r1, r2) (m) to the model's
  // target-target screened Coulomb (its ScreenKind11 and a11 set). Check Fitted().
  EamInteraction(std::shared_ptr<const EamPotential> potential, const PotentialModel& model,
                 double r1, double r2);

  // True when every type pair's splice could be fitted (finite coefficients, r1 < r2
  // inside the cut-off).
  bool Fitted() const { return fitted_; }
  const EamPotential& Potential() const { return *potential_; }
  double CutoffRadius() const { return cutoff_; }  // m

  int32_t TakeTargetAtoms(const ParticleArrays& particles, int32_t n) override;
  void AtomPasses(ParticleArrays& particles, WorkerTeam& workers, const PotentialModel& model,
                  int32_t n, ForcePass pass) override;
  void StoreRows(ParticleArrays& particles, const PotentialModel& model, IndexRange rows,
                 ForcePass pass) const override;
  void StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model, int32_t n,
                         ForcePass pass, const ForceArrays& force) const override;
  double PotentialEnergy(SimulationState& state) const override;

  // φ of the type pair (a, b) at r (Å) as the forces take it, spliced: eV and eV/Å.
  EamValueSlope PairTerm(int a, int b, double r) const;
  // The densities ρ_i and the embedding slopes F_i' (eV per density unit) of the last
  // pass, for particles 0..n (0 for the projectile).
  const std::vector<double>& Densities() const { return density_; }
  const std::vector<double>& EmbeddingSlopes() const { return embeddingSlope_; }

 private:
  struct TypePair {
    double Inner = 0, Outer = 0;  // Å, r1 and r2
    QuinticSplice Splice;
    uint16_t Za = 0, Zb = 0;
  };

  void DensityRow(const double* x, const double* y, const double* z, const LateralPeriod& period,
                  int32_t i, PartnerRows& rows) const;
  // After DensityRow at the same positions: it reads the distances that DensityRow left.
  void ForceRow(const double* x, const double* y, const double* z, const LateralPeriod& period,
                int32_t i, PartnerRows& rows) const;
  void StoreForceRows(ParticleArrays& particles, const PotentialModel& model, IndexRange rows,
                      ForcePass pass) const;
  void Embed(int32_t i);

  std::shared_ptr<const EamPotential> potential_;
  int types_ = 0;
  std::vector<TypePair> pairs_;  // types × types
  int32_t screenKind_ = 0;
  double screenLength_ = 0;  // m, a11
  double cutoff_ = 0;        // m
  double cutoffSq_ = 0;      // m²
  bool fitted_ = false;
  std::vector<int32_t> type_;  // per particle, -1 for the projectile
  std::vector<double> density_, embeddingSlope_;
};

}  // namespace zanth
