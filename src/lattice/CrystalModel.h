// The energy and forces of a crystal cell under one element's interaction: an
// embedded-atom potential or a pair model, over the pairs within the cut-off including
// those with the periodic images.
#pragma once

#include <memory>
#include <vector>

#include "lattice/Crystal.h"
#include "potentials/EamPotential.h"

namespace zanth::lattice {

// Atom i's neighbour j, as the image j + Shift (Å) of the cell's atom.
struct Neighbour {
  int I, J;
  Vec3 Shift;
};

// Every ordered pair (i, j, image) within `reach` of each other now: both (i, j) and
// (j, i) appear, an atom's own images too. Positions may lie outside the cell.
std::vector<Neighbour> ListNeighbours(const Cell& cell, double reach);

// A neighbour's separation from atom i: d = x_i − (x_j + shift) and r = |d|.
struct PairGeometry {
  int I, J;
  Vec3 D;
  double R;
};

class CrystalModel {
 public:
  virtual ~CrystalModel() = default;
  virtual double Cutoff() const = 0;              // Å
  virtual double IsolatedAtomEnergy() const = 0;  // eV
  // The energy (eV) of n atoms whose pairs within the cut-off are `pairs` (every ordered
  // pair), and the force on each (eV/Å).
  virtual double Evaluate(int n, const std::vector<PairGeometry>& pairs,
                          std::vector<Vec3>& forces) const = 0;
};

// E = Σ F(ρ_i) + ½ Σ φ(r), ρ_i = Σ f(r), for the element of type `type` of the file.
std::unique_ptr<CrystalModel> EamCrystalModel(const EamPotential& potential, int type);

// E = ½ Σ [V(r) − V(rc)] over the pairs within the cut-off rc, V(r) and dV/dr (eV,
// eV/Å) given by `pair`: the energy the simulation's analysis gives a configuration
// (every pair beyond the cut-off keeps V(rc)) relative to atoms far apart, continuous
// where a neighbour shell crosses the cut-off.
struct PairFunction {
  virtual ~PairFunction() = default;
  // At any r > 0 up to the cut-off itself.
  virtual void Evaluate(double r, double& energy, double& slope) const = 0;
};
std::unique_ptr<CrystalModel> PairCrystalModel(std::unique_ptr<PairFunction> pair, double cutoff);

// The listed neighbours that lie within the cut-off now, with their separations.
void MeasurePairs(const Cell& cell, const std::vector<Neighbour>& neighbours, double cutoff,
                  std::vector<PairGeometry>& pairs);

// The energy and forces of the cell now, listing its pairs from scratch.
double EvaluateCell(const CrystalModel& model, const Cell& cell, std::vector<Vec3>& forces);

}  // namespace zanth::lattice
