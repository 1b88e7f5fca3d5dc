/*
 * Turns the tables of an embedded-atom file into per-knot cubic coefficients once, at
 * construction, so that the inline lookups in the header only pick a knot and evaluate two
 * polynomials. The constructor interpolates the embedding, density and r·φ tables into flat
 * arrays, then maps each (host, neighbour) pair to its density table. Nothing here changes
 * afterwards.
 */
#include "potentials/EamPotential.h"

#include <algorithm>
#include <cmath>

namespace zanth {

EamPotential::EamPotential(const EamTables& tables)
    : style_(tables.Style),
      elements_(tables.Elements),
      densityPoints_(tables.DensityPoints),
      distancePoints_(tables.DistancePoints),
      inverseDensityStep_(1.0 / tables.DensityStep),
      inverseDistanceStep_(1.0 / tables.DistanceStep),
      maximumDensity_((tables.DensityPoints - 1) * tables.DensityStep),
      cutoff_(tables.Cutoff) {
  const auto fill = [](const std::vector<std::vector<double>>& from, int points, double step,
                       std::vector<Knot>& to) {
    to.resize(from.size() * points);
    // Table t fills knots t·points onward; Interpolate takes its count from the table itself, so
    // each must hold exactly that many values.
    for (std::size_t t = 0; t < from.size(); ++t) Interpolate(from[t], step, &to[t * points]);
  };
  fill(tables.Embedding, densityPoints_, tables.DensityStep, embedding_);
  fill(tables.Density, distancePoints_, tables.DistanceStep, density_);
  fill(tables.ScaledPair, distancePoints_, tables.DistanceStep, scaledPair_);
  const int n = ElementCount();
  densityOf_.resize(n * n);
  for (int host = 0; host < n; ++host) {
    for (int neighbour = 0; neighbour < n; ++neighbour) {
      // An eam/fs block belongs to the neighbour that gives the density; its tables are
      // per host element.
      densityOf_[host * n + neighbour] =
          style_ == EamStyle::FinnisSinclair ? neighbour * n + host : neighbour;
    }
  }
}

// The knot slopes and cubic coefficients, in LAMMPS's order of operations so that both
// programs round alike.
void EamPotential::Interpolate(const std::vector<double>& f, double step, Knot* k) {
  const int n = static_cast<int>(f.size());
  enum { D0, D1, D2, C3, C4, C5, C6 };
  for (int m = 0; m < n; ++m) k[m][C6] = f[m];
  k[0][C5] = f[1] - f[0];
  k[1][C5] = 0.5 * (f[2] - f[0]);
  k[n - 2][C5] = 0.5 * (f[n - 1] - f[n - 3]);
  k[n - 1][C5] = f[n - 1] - f[n - 2];
  for (int m = 2; m <= n - 3; ++m) {
    k[m][C5] = ((f[m - 2] - f[m + 2]) + 8.0 * (f[m + 1] - f[m - 1])) / 12.0;
  }
  for (int m = 0; m < n - 1; ++m) {
    // These make the cubic meet the next knot's value and slope at p = 1: a rise of 1 between zero
    // slopes gives c4 = 3, c3 = −2.
    k[m][C4] = 3.0 * (f[m + 1] - f[m]) - 2.0 * k[m][C5] - k[m + 1][C5];
    k[m][C3] = k[m][C5] + k[m + 1][C5] - 2.0 * (f[m + 1] - f[m]);
  }
  k[n - 1][C4] = 0.0;
  k[n - 1][C3] = 0.0;
  for (int m = 0; m < n; ++m) {
    // Dividing by the step turns a slope per grid fraction into one per table unit.
    k[m][D2] = k[m][C5] / step;
    k[m][D1] = 2.0 * k[m][C4] / step;
    k[m][D0] = 3.0 * k[m][C3] / step;
  }
}

int EamPotential::TypeOfAtomicNumber(int z) const {
  for (int type = 0; type < ElementCount(); ++type) {
    if (elements_[type].AtomicNumber == z) return type;
  }
  return -1;
}

}  // namespace zanth
