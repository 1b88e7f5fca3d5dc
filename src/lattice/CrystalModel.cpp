#include "lattice/CrystalModel.h"

#include <cmath>

namespace zanth::lattice {

std::vector<Neighbour> ListNeighbours(const Cell& cell, double reach) {
  // Images far enough to reach every pair whatever the atoms' places in the cell.
  int images[3];
  double low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = high[axis] = cell.Positions.empty() ? 0 : cell.Positions[0][axis];
    for (const Vec3& x : cell.Positions) {
      low[axis] = std::fmin(low[axis], x[axis]);
      high[axis] = std::fmax(high[axis], x[axis]);
    }
    // No shift that matters is longer than the reach plus the atoms' spread along the axis: reach
    // 6, spread 2 and length 4 give ceil(8 / 4) = 2, so images −2 to 2 are tried.
    images[axis] =
        cell.Periodic[axis]
            ? static_cast<int>(std::ceil((reach + high[axis] - low[axis]) / cell.Lengths[axis]))
            : 0;
  }
  const double reachSquared = reach * reach;
  const int n = static_cast<int>(cell.Positions.size());
  std::vector<Neighbour> list;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int a = -images[0]; a <= images[0]; ++a) {
        for (int b = -images[1]; b <= images[1]; ++b) {
          for (int c = -images[2]; c <= images[2]; ++c) {
            // An atom is no neighbour of itself (the models would divide by r = 0), but its own
            // images are kept.
            if (i == j && a == 0 && b == 0 && c == 0) continue;
            const Vec3 shift = {a * cell.Lengths[0], b * cell.Lengths[1], c * cell.Lengths[2]};
            double rSquared = 0;
            for (int k = 0; k < 3; ++k) {
              const double d = cell.Positions[i][k] - cell.Positions[j][k] - shift[k];
              rSquared += d * d;
            }
            if (rSquared < reachSquared) list.push_back({i, j, shift});
          }
        }
      }
    }
  }
  return list;
}

namespace {

class EamModel : public CrystalModel {
 public:
  EamModel(const EamPotential& potential, int type) : eam_(potential), type_(type) {}
  double Cutoff() const override { return eam_.Cutoff(); }
  double IsolatedAtomEnergy() const override { return eam_.Embedding(type_, 0.0).Value; }
  double Evaluate(int n, const std::vector<PairGeometry>& pairs,
                  std::vector<Vec3>& forces) const override {
    // The densities must be complete before the embedding slopes are taken, and the slopes of both
    // atoms known before the forces, hence two passes over the pairs.
    rho_.assign(n, 0.0);
    for (const PairGeometry& p : pairs) rho_[p.I] += eam_.Density(type_, type_, p.R).Value;
    double energy = 0;
    slope_.resize(n);
    for (int i = 0; i < n; ++i) {
      const EamValueSlope f = eam_.Embedding(type_, rho_[i]);
      energy += f.Value;
      slope_[i] = f.Slope;
    }
    forces.assign(n, Vec3{0, 0, 0});
    for (const PairGeometry& p : pairs) {
      const EamValueSlope phi = eam_.PairEnergy(type_, type_, p.R);
      const double density = eam_.Density(type_, type_, p.R).Slope;
      energy += 0.5 * phi.Value;
      // A change of r alters the density at both ends, so both slopes enter; phi.Slope is whole
      // because the two halved energies belong to one bond.
      const double dEdr = (slope_[p.I] + slope_[p.J]) * density + phi.Slope;
      for (int k = 0; k < 3; ++k) forces[p.I][k] -= dEdr * p.D[k] / p.R;
    }
    return energy;
  }

 private:
  // Held by reference: the potential must outlive the model.
  const EamPotential& eam_;
  int type_;
  // Scratch of Evaluate, kept to reuse its memory, so evaluations of one object must not overlap.
  mutable std::vector<double> rho_, slope_;
};

class PairModel : public CrystalModel {
 public:
  PairModel(std::unique_ptr<PairFunction> pair, double cutoff)
      : pair_(std::move(pair)), cutoff_(cutoff) {
    // Evaluated through pair_, since the parameter is null once moved from; the slope is not
    // needed.
    double slope;
    pair_->Evaluate(cutoff, cutoffEnergy_, slope);
  }
  double Cutoff() const override { return cutoff_; }
  double IsolatedAtomEnergy() const override { return 0; }
  double Evaluate(int n, const std::vector<PairGeometry>& pairs,
                  std::vector<Vec3>& forces) const override {
    double energy = 0;
    forces.assign(n, Vec3{0, 0, 0});
    for (const PairGeometry& p : pairs) {
      double v, slope;
      pair_->Evaluate(p.R, v, slope);
      // With V(r) = −0.30 and V(rc) = −0.02 the two entries of a pair add −0.14 each, −0.28
      // together. The constant leaves the forces unchanged.
      energy += 0.5 * (v - cutoffEnergy_);
      for (int k = 0; k < 3; ++k) forces[p.I][k] -= slope * p.D[k] / p.R;
    }
    return energy;
  }

 private:
  std::unique_ptr<PairFunction> pair_;
  double cutoff_;
  double cutoffEnergy_;  // eV, V(rc)
};

}  // namespace

std::unique_ptr<CrystalModel> EamCrystalModel(const EamPotential& potential, int type) {
  return std::make_unique<EamModel>(potential, type);
}

std::unique_ptr<CrystalModel> PairCrystalModel(std::unique_ptr<PairFunction> pair, double cutoff) {
  return std::make_unique<PairModel>(std::move(pair), cutoff);
}

void MeasurePairs(const Cell& cell, const std::vector<Neighbour>& neighbours, double cutoff,
                  std::vector<PairGeometry>& pairs) {
  pairs.clear();
  const double cutoffSquared = cutoff * cutoff;
  for (const Neighbour& n : neighbours) {
    PairGeometry p{n.I, n.J, {}, 0};
    double rSquared = 0;
    for (int k = 0; k < 3; ++k) {
      // The shift comes from the list but the positions are current, so a list made with a longer
      // reach still serves after small moves.
      p.D[k] = cell.Positions[n.I][k] - cell.Positions[n.J][k] - n.Shift[k];
      rSquared += p.D[k] * p.D[k];
    }
    if (rSquared >= cutoffSquared) continue;
    p.R = std::sqrt(rSquared);
    pairs.push_back(p);
  }
}

double EvaluateCell(const CrystalModel& model, const Cell& cell, std::vector<Vec3>& forces) {
  std::vector<PairGeometry> pairs;
  MeasurePairs(cell, ListNeighbours(cell, model.Cutoff()), model.Cutoff(), pairs);
  return model.Evaluate(static_cast<int>(cell.Positions.size()), pairs, forces);
}

}  // namespace zanth::lattice
