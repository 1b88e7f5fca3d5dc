/*
 * Computes embedded-atom energy and forces by visiting every pair, so the work grows with the
 * square of the atom count. A first pass sums the density at each atom, the embedding step turns
 * that into an energy and a slope, and a second pass adds pair energies and forces. The force on a
 * pair needs the finished slopes of both atoms, so the passes cannot be joined.
 */
#include "potentials/EamDirect.h"

#include <cmath>

namespace zanth {
namespace {

// Calls visit(i, j, displacement x_i − x_j, r) for every pair i < j within the cut-off.
template <typename Visit>
void ForEachPair(const EamPotential& potential, std::span<const EamVector> x, Visit visit) {
  const double cutoffSquared = potential.Cutoff() * potential.Cutoff();
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = i + 1; j < x.size(); ++j) {
      const EamVector d = {x[i][0] - x[j][0], x[i][1] - x[j][1], x[i][2] - x[j][2]};
      const double rSquared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      // A pair exactly at the cut-off is left out, and the root is taken only for pairs that
      // count.
      if (rSquared < cutoffSquared) visit(i, j, d, std::sqrt(rSquared));
    }
  }
}

}  // namespace

EamEnergyAndForces EvaluateEamDirect(const EamPotential& potential,
                                     std::span<const EamVector> positions,
                                     std::span<const int> types) {
  const std::size_t n = positions.size();
  std::vector<double> rho(n, 0.0);
  ForEachPair(potential, positions, [&](std::size_t i, std::size_t j, const EamVector&, double r) {
    // Both orders of the types are evaluated, since the density need not be symmetric in them.
    rho[i] += potential.Density(types[i], types[j], r).Value;
    rho[j] += potential.Density(types[j], types[i], r).Value;
  });
  EamEnergyAndForces result;
  result.Forces.assign(n, EamVector{0, 0, 0});
  std::vector<double> embeddingSlope(n);
  for (std::size_t i = 0; i < n; ++i) {
    const EamValueSlope f = potential.Embedding(types[i], rho[i]);
    result.Energy += f.Value;
    embeddingSlope[i] = f.Slope;
  }
  ForEachPair(
      potential, positions, [&](std::size_t i, std::size_t j, const EamVector& d, double r) {
        const EamValueSlope phi = potential.PairEnergy(types[i], types[j], r);
        result.Energy += phi.Value;
        // By the chain rule, a change of r alters the density at both atoms, hence two embedding
        // terms beside the pair's own slope.
        const double dEdr = embeddingSlope[i] * potential.Density(types[i], types[j], r).Slope +
                            embeddingSlope[j] * potential.Density(types[j], types[i], r).Slope +
                            phi.Slope;
        for (int k = 0; k < 3; ++k) {
          // With dEdr = 2, d = (3, 0, 4) and r = 5, atom i gets (-1.2, 0, -1.6), towards j; j gets
          // the opposite.
          const double f = -dEdr * d[k] / r;
          result.Forces[i][k] += f;
          result.Forces[j][k] -= f;
        }
      });
  return result;
}

}  // namespace zanth
