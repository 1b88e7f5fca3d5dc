#include "potentials/EamInteraction.h"

#include <algorithm>
#include <cmath>

#include "engine/Constants.h"
#include "engine/Geometry.h"
#include "engine/PartnerSearch.h"
#include "engine/SimulationState.h"
#include "potentials/Analysis.h"
#include "potentials/PairLoop.h"
#include "potentials/RowSums.h"
#include "potentials/ScreenedCoulomb.h"

namespace zanth {

namespace c = constants;

namespace {

// eV/Å in N.
constexpr double NewtonsPerEVPerAngstrom = c::JoulesPerEV * c::AngstromsPerMetre;

// The model's target-target screened Coulomb of atomic numbers za, zb at r (Å), in eV, Å.
Curve ScreenedTerm(uint16_t za, uint16_t zb, int32_t kind, double a, double r) {
  const double m = r * c::MetresPerAngstrom;
  return {ScreenedEnergy(m, za, zb, kind, a) * c::EVPerJoule,
          ScreenedDerivative(m, za, zb, kind, a) * c::EVPerJoule * c::MetresPerAngstrom,
          ScreenedSecondDerivative(m, za, zb, kind, a) * c::EVPerJoule * c::MetresPerAngstrom *
              c::MetresPerAngstrom};
}

// φ of the tables at r (Å) with its curvature from the right: the interpolation is a
// cubic on each interval, so its slope is a quadratic there, whose derivative the
// one-sided three-point difference gives exactly (up to rounding) over [r, r + 2h].
Curve TabulatedPairFromTheRight(const EamPotential& p, int a, int b, double r) {
  const EamValueSlope at = p.PairEnergy(a, b, r);
  const double h = r * 0x1p-24;
  const double s1 = p.PairEnergy(a, b, r + h).Slope, s2 = p.PairEnergy(a, b, r + 2 * h).Slope;
  return {at.Value, at.Slope, (-3 * at.Slope + 4 * s1 - s2) / (2 * h)};
}

}  // namespace

EamInteraction::EamInteraction(std::shared_ptr<const EamPotential> potential,
                               const PotentialModel& model, double r1, double r2)
    : potential_(std::move(potential)),
      types_(potential_->ElementCount()),
      pairs_(static_cast<std::size_t>(types_ * types_)),
      screenKind_(model.ScreenKind11),
      screenLength_(model.a11),
      cutoff_(potential_->Cutoff() * c::MetresPerAngstrom),
      cutoffSq_(cutoff_ * cutoff_) {
  const double inner = r1 * c::AngstromsPerMetre, outer = r2 * c::AngstromsPerMetre;
  fitted_ = inner > 0 && inner < outer && outer < potential_->Cutoff();
  for (int a = 0; a < types_; ++a) {
    for (int b = 0; b < types_; ++b) {
      TypePair& pair = pairs_[static_cast<std::size_t>(a * types_ + b)];
      pair.Za = static_cast<uint16_t>(potential_->Element(a).AtomicNumber);
      pair.Zb = static_cast<uint16_t>(potential_->Element(b).AtomicNumber);
      pair.Inner = inner;
      pair.Outer = outer;
      if (!fitted_) continue;
      fitted_ =
          pair.Splice.Fit(inner, ScreenedTerm(pair.Za, pair.Zb, screenKind_, screenLength_, inner),
                          outer, TabulatedPairFromTheRight(*potential_, a, b, outer));
    }
  }
}

EamValueSlope EamInteraction::PairTerm(int a, int b, double r) const {
  const TypePair& pair = pairs_[static_cast<std::size_t>(a * types_ + b)];
  if (r >= pair.Outer) return potential_->PairEnergy(a, b, r);
  if (r >= pair.Inner) {
    const Curve spliced = pair.Splice.Evaluate(r);
    return {spliced.Value, spliced.Slope};
  }
  const double m = r * c::MetresPerAngstrom;
  return {ScreenedEnergy(m, pair.Za, pair.Zb, screenKind_, screenLength_) * c::EVPerJoule,
          ScreenedDerivative(m, pair.Za, pair.Zb, screenKind_, screenLength_) * c::EVPerJoule *
              c::MetresPerAngstrom};
}

int32_t EamInteraction::TakeTargetAtoms(const ParticleArrays& particles, int32_t n) {
  type_.assign(static_cast<std::size_t>(n) + 1, -1);
  density_.assign(static_cast<std::size_t>(n) + 1, 0.0);
  embeddingSlope_.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    const int type = potential_->TypeOfAtomicNumber(particles.AtomType[i]);
    if (type < 0) return particles.AtomType[i];
    type_[i] = type;
  }
  return 0;
}

// Row i's densities: each pair's f at i from k in ForceX, f at k from i negated in
// ForceY, so that the partner's sum, which subtracts the terms of earlier rows, adds
// it, and its distance (m) in ForceZ for the force pass that follows at the same
// positions. The projectile's row and pairs beyond the cut-off carry zeros.
void EamInteraction::DensityRow(const double* x, const double* y, const double* z,
                                const LateralPeriod& period, int32_t i, PartnerRows& rows) const {
  WithSides(period, [&](const auto& sides) {
    for (PartnerPair *pair = rows.Row(i), *end = rows.RowEnd(i); pair != end; ++pair) {
      pair->ForceX = 0;
      pair->ForceY = 0;
      pair->ForceZ = 0;
      if (i == 0) continue;
      const int32_t k = pair->Partner;
      const double d2 =
          DisplacementBetween(sides, x[i], y[i], z[i], x[k], y[k], z[k]).SquaredLength();
      if (!(d2 < cutoffSq_)) continue;
      const double rm = std::sqrt(d2);
      const double r = rm * c::AngstromsPerMetre;
      const int ti = type_[i], tk = type_[k];
      pair->ForceZ = rm;
      const double atI = potential_->Density(ti, tk, r).Value;
      // Atoms of one type give each other the same density: one lookup.
      pair->ForceX = atI;
      pair->ForceY = -(ti == tk ? atI : potential_->Density(tk, ti, r).Value);
    }
  });
}

void EamInteraction::Embed(int32_t i) {
  if (i == 0) {
    embeddingSlope_[0] = 0;
    return;
  }
  embeddingSlope_[i] = potential_->Embedding(type_[i], density_[i]).Slope;
}

void EamInteraction::AtomPasses(ParticleArrays& s, WorkerTeam& workers, const PotentialModel&,
                                int32_t n, ForcePass pass) {
  const bool start = pass == ForcePass::Start;
  const double* x = start ? s.PosX.data() : s.PredX.data();
  const double* y = start ? s.PosY.data() : s.PredY.data();
  const double* z = start ? s.PosZ.data() : s.PredZ.data();
  PartnerRows& rows = s.Partners;
  if (workers.Size() > 1) {
    workers.Run([&](int32_t w) {
      const IndexRange share = rows.RowShares[w];
      for (int32_t i = share.Begin; i < share.End; ++i) DensityRow(x, y, z, s.Period, i, rows);
      CopyTransposed(rows, share);
    });
    // ρ_k in the serial order: the earlier rows' terms, then its own row's.
    workers.Run([&](int32_t w) {
      for (int32_t k = rows.ParticleShares[w].Begin; k < rows.ParticleShares[w].End; ++k) {
        double rho = 0;
        const PairForce3* earlier = rows.EarlierForces.data() + rows.EarlierStart[k];
        const PairForce3* const earlierEnd = rows.EarlierForces.data() + rows.EarlierStart[k + 1];
        for (; earlier != earlierEnd; ++earlier) rho -= earlier->Y;
        for (const PartnerPair *pair = rows.Row(k), *end = rows.RowEnd(k); pair != end; ++pair)
          rho += pair->ForceX;
        density_[k] = rho;
        Embed(k);
      }
    });
    return;
  }
  std::fill_n(density_.data(), static_cast<std::size_t>(n) + 1, 0.0);
  for (int32_t i = 0; i <= n; ++i) {
    DensityRow(x, y, z, s.Period, i, rows);
    double rho = density_[i];
    for (const PartnerPair *pair = rows.Row(i), *end = rows.RowEnd(i); pair != end; ++pair) {
      rho += pair->ForceX;
      density_[pair->Partner] -= pair->ForceY;
    }
    density_[i] = rho;
  }
  for (int32_t i = 0; i <= n; ++i) Embed(i);
}

// Row i >= 1 of the force pass: every pair within the cut-off at the pass's positions,
// its distance as the density pass left it (0 beyond the cut-off and for coincident
// atoms, which feel no force).
void EamInteraction::ForceRow(const double* x, const double* y, const double* z,
                              const LateralPeriod& period, int32_t i, PartnerRows& rows) const {
  const int ti = type_[i];
  const double slopeI = embeddingSlope_[i];
  WithSides(period, [&](const auto& sides) {
    for (PartnerPair *pair = rows.Row(i), *end = rows.RowEnd(i); pair != end; ++pair) {
      const int32_t k = pair->Partner;
      const Displacement d = DisplacementBetween(sides, x[i], y[i], z[i], x[k], y[k], z[k]);
      const double rm = pair->ForceZ;  // m
      double g = 0;                    // F/r, N/m
      if (rm > 0) {
        const int tk = type_[k];
        const double r = rm * c::AngstromsPerMetre;
        const double atI = potential_->Density(ti, tk, r).Slope;
        const double atK = ti == tk ? atI : potential_->Density(tk, ti, r).Slope;
        const double dEdr =
            slopeI * atI + embeddingSlope_[k] * atK + PairTerm(ti, tk, r).Slope;  // eV/Å
        g = -dEdr * NewtonsPerEVPerAngstrom / rm;
      }
      pair->ForceX = d.X * g;
      pair->ForceY = d.Y * g;
      pair->ForceZ = d.Z * g;
    }
  });
}

void EamInteraction::StoreForceRows(ParticleArrays& s, const PotentialModel& model, IndexRange rows,
                                    ForcePass pass) const {
  const bool start = pass == ForcePass::Start;
  const double* x = start ? s.PosX.data() : s.PredX.data();
  const double* y = start ? s.PosY.data() : s.PredY.data();
  const double* z = start ? s.PosZ.data() : s.PredZ.data();
  int32_t i = rows.Begin;
  if (i == 0 && i < rows.End) {
    // Evaluated afresh in both passes, with the cut-off at the pass's positions.
    ProjectileRow<true>(PairLoopInput(model, x, y, z, s.AtomType.data(), s.Period),
                        s.Partners.Row(0), s.Partners.RowEnd(0));
    ++i;
  }
  for (; i < rows.End; ++i) ForceRow(x, y, z, s.Period, i, s.Partners);
}

void EamInteraction::StoreRows(ParticleArrays& particles, const PotentialModel& model,
                               IndexRange rows, ForcePass pass) const {
  StoreForceRows(particles, model, rows, pass);
}

void EamInteraction::StoreAndApplyRows(ParticleArrays& particles, const PotentialModel& model,
                                       int32_t n, ForcePass pass, const ForceArrays& force) const {
  StoreAndApplyInRowOrder(particles.Partners, n, ChosenTargetRows().Apply, force, [&](int32_t i) {
    StoreForceRows(particles, model, {i, i + 1}, pass);
  });
}

// The same terms as the force passes, at the state's positions: the densities summed in
// the order of the rows (each row's partners in increasing index), then Σ F_i and the
// pair terms. The projectile's pairs as the pair forms' analysis takes them.
double EamInteraction::PotentialEnergy(SimulationState& s) const {
  const int32_t n = s.AtomCount;
  double energy = ProjectilePairsEnergy(s);
  if (n < 1) return energy;
  std::vector<double> rho(static_cast<std::size_t>(n) + 1, 0.0);
  double pairSum = 0;  // eV
  // Each pair (i, k), k > i, within the cut-off, in row order.
  auto visitPairs = [&](auto&& visit) {
    bool finite = true;
    for (int32_t i = 1; i <= n; ++i)
      finite = finite && std::isfinite(s.PosX[i]) && std::isfinite(s.PosY[i]) &&
               std::isfinite(s.PosZ[i]);
    auto take = [&](int32_t i, int32_t k) {
      const double d2 = WithSides(s.Period, [&](const auto& sides) {
        return DisplacementBetween(sides, s.PosX[i], s.PosY[i], s.PosZ[i], s.PosX[k], s.PosY[k],
                                   s.PosZ[k])
            .SquaredLength();
      });
      if (d2 < cutoffSq_) visit(i, k, std::sqrt(d2) * c::AngstromsPerMetre);
    };
    if (!finite || n < 2) {
      for (int32_t i = 1; i < n; ++i)
        for (int32_t k = i + 1; k <= n; ++k) take(i, k);
      return;
    }
    NeighbourRows near(s, n, cutoffSq_ * (1 + 0x1p-40));
    for (int32_t i = 1; i < n; ++i) {
      const int32_t count = near.Gather(i);
      const int32_t* partners = near.Partners();
      for (int32_t w = 0; w < count; ++w) take(i, partners[w]);
    }
  };
  visitPairs([&](int32_t i, int32_t k, double r) {
    rho[i] += potential_->Density(type_[i], type_[k], r).Value;
    rho[k] += potential_->Density(type_[k], type_[i], r).Value;
    pairSum += PairTerm(type_[i], type_[k], r).Value;
  });
  double embedding = 0;  // eV
  for (int32_t i = 1; i <= n; ++i) embedding += potential_->Embedding(type_[i], rho[i]).Value;
  return energy + (embedding + pairSum) * c::JoulesPerEV;
}

}  // namespace zanth
