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
    k[m][C4] = 3.0 * (f[m + 1] - f[m]) - 2.0 * k[m][C5] - k[m + 1][C5];
    k[m][C3] = k[m][C5] + k[m + 1][C5] - 2.0 * (f[m + 1] - f[m]);
  }
  k[n - 1][C4] = 0.0;
  k[n - 1][C3] = 0.0;
  for (int m = 0; m < n; ++m) {
    k[m][D2] = k[m][C5] / step;
    k[m][D1] = 2.0 * k[m][C4] / step;
    k[m][D0] = 3.0 * k[m][C3] / step;
  }
}

EamValueSlope EamPotential::Evaluate(const Knot& k, double p) {
  return {((k[3] * p + k[4]) * p + k[5]) * p + k[6], (k[0] * p + k[1]) * p + k[2]};
}

int EamPotential::TypeOfAtomicNumber(int z) const {
  for (int type = 0; type < ElementCount(); ++type) {
    if (elements_[type].AtomicNumber == z) return type;
  }
  return -1;
}

// The grid coordinate counts knots from 1 as LAMMPS does (x/Δ + 1), so that the
// fraction rounds as there; the clamp before the conversion keeps it defined for any x,
// and a NaN distance or density gives NaN rather than a value from the table.
const EamPotential::Knot& EamPotential::DistanceKnot(const Knot* table, double r, double& p) const {
  p = r * inverseDistanceStep_ + 1.0;
  const int m = static_cast<int>(std::fmax(1.0, std::fmin(p, distancePoints_ - 1.0)));
  p = std::min(p - m, 1.0);  // a NaN stays NaN
  return table[m - 1];
}

EamValueSlope EamPotential::Embedding(int type, double rho) const {
  double p = rho * inverseDensityStep_ + 1.0;
  const int m = static_cast<int>(std::fmax(1.0, std::fmin(p, densityPoints_ - 1.0)));
  p = std::min(p - m, 1.0);  // a NaN stays NaN
  EamValueSlope f = Evaluate(EmbeddingTable(type)[m - 1], p);
  f.Value += f.Slope * std::fmax(rho - maximumDensity_, 0.0);
  return f;
}

EamValueSlope EamPotential::Density(int host, int neighbour, double r) const {
  double p;
  const Knot& k = DistanceKnot(DensityTable(host, neighbour), r, p);
  return Evaluate(k, p);
}

EamValueSlope EamPotential::PairEnergy(int a, int b, double r) const {
  double p;
  const Knot& k = DistanceKnot(PairTable(a, b), r, p);
  const EamValueSlope z = Evaluate(k, p);
  const double recip = 1.0 / r;
  const double phi = z.Value * recip;
  return {phi, z.Slope * recip - phi * recip};
}

}  // namespace zanth
