/*
 * Finds the lattice constant of lowest energy, then builds a crystal with a vacancy, two slabs and
 * a slab missing a top atom, and takes the figures as energy differences between them. The bulk
 * energy per atom at that constant is the reference for the cohesive, vacancy and surface figures,
 * so it is computed first. Cells are relaxed in place, and the first failure ends the work with
 * its reason in `problem`.
 */
#include "lattice/CrystalProperties.h"

#include <algorithm>
#include <cmath>

#include "lattice/Relaxation.h"

namespace zanth::lattice {
namespace {

// Nearest-neighbour distances scanned for the minimum of e(a), Å.
constexpr double ShortestBond = 1.5, LongestBond = 6.0, ScanStep = 0.01;

double EnergyPerAtom(const CrystalModel& model, Lattice lattice, double a) {
  const Cell cell = BulkCrystal(lattice, a, 1);
  std::vector<Vec3> forces;
  return EvaluateCell(model, cell, forces) / cell.Positions.size();
}

// The minimum of e(a): the lowest of a scan over the bond length, then golden sections
// to the rounding of the energy.
std::optional<double> EquilibriumLatticeConstant(const CrystalModel& model, Lattice lattice) {
  // Dividing a bond length by this gives a: for fcc it is about 0.7071, so a bond of 2.5 Å means a
  // ≈ 3.536 Å.
  const double perBond = NearestNeighbourDistance(lattice, 1.0);  // bond / a
  const double longest = std::min(LongestBond, model.Cutoff());
  double best = 0, lowest = INFINITY;
  for (double bond = ShortestBond; bond <= longest; bond += ScanStep) {
    const double e = EnergyPerAtom(model, lattice, bond / perBond);
    if (e < lowest) lowest = e, best = bond;
  }
  // A lowest point at either end of the scan is no proven minimum, and `best` is still 0 if no
  // energy was below infinity; both give nullopt. Past this test the minimum has a scanned point
  // on either side.
  if (!(best > ShortestBond && best + ScanStep <= longest)) return std::nullopt;
  // The ratio satisfies ratio² = 1 − ratio, so the inner point that survives a cut already sits
  // where the next one needs it and a step costs one energy. For fcc the bracket starts at about
  // 0.028 Å and takes some fifty cuts to reach 1e-12.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double lo = (best - ScanStep) / perBond, hi = (best + ScanStep) / perBond;
  double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  double e1 = EnergyPerAtom(model, lattice, x1), e2 = EnergyPerAtom(model, lattice, x2);
  for (int k = 0; k < 100 && hi - lo > 1e-12; ++k) {
    if (e1 <= e2) {
      hi = x2, x2 = x1, e2 = e1;
      x1 = hi - ratio * (hi - lo), e1 = EnergyPerAtom(model, lattice, x1);
    } else {
      lo = x1, x1 = x2, e1 = e2;
      x2 = lo + ratio * (hi - lo), e2 = EnergyPerAtom(model, lattice, x2);
    }
  }
  return (lo + hi) / 2;
}

// Layers enough that the two faces of a slab are three cut-offs apart, in whole
// stacking periods (two layers of (100), three of (111): six fits both).
int SlabLayers(const CrystalModel& model, Lattice lattice, Face face, double a) {
  const int layers =
      static_cast<int>(std::ceil(3 * model.Cutoff() / LayerSpacing(lattice, face, a)));
  // Rounds up to a multiple of six: a cut-off of 5.5 Å and a spacing of 1.3 Å need 13 layers and
  // get (13 + 5) / 6 * 6 = 18.
  return std::max(12, (layers + 5) / 6 * 6);
}

// Repeats of the cubic or face cell that put an atom's periodic images two cut-offs away.
int RepeatsBeyondCutoff(const CrystalModel& model, double period, int fewest) {
  // A cut-off of 8 Å and a period of 3.6 Å give ceil(16 / 3.6) = 5.
  return std::max(fewest, static_cast<int>(std::ceil(2 * model.Cutoff() / period)));
}

double Area(const Cell& cell) { return cell.Lengths[0] * cell.Lengths[1]; }

// The first atom wins among equal heights. The cell must hold at least one atom, as the index is
// used to erase it.
std::size_t HighestAtom(const Cell& cell) {
  std::size_t top = 0;
  for (std::size_t i = 1; i < cell.Positions.size(); ++i) {
    if (cell.Positions[i][2] > cell.Positions[top][2]) top = i;
  }
  return top;
}

}  // namespace

std::optional<CrystalProperties> ComputeCrystalProperties(const CrystalModel& model,
                                                          Lattice lattice, std::string& problem) {
  const std::optional<double> a0 = EquilibriumLatticeConstant(model, lattice);
  if (!a0) {
    // The text repeats ShortestBond and LongestBond as numbers, so it has to change with them.
    problem =
        "the bulk energy has no minimum for nearest-neighbour distances between 1.5 Å and "
        "the cut-off or 6 Å";
    return std::nullopt;
  }
  const double a = *a0;
  CrystalProperties p;
  p.LatticeConstant = a;
  const double bulk = EnergyPerAtom(model, lattice, a);
  p.CohesiveEnergy = model.IsolatedAtomEnergy() - bulk;

  // Moves the cell's atoms to their relaxed places and returns the energy there, or fills
  // `problem` and returns nullopt.
  const auto relaxed = [&](Cell& cell, const char* what) -> std::optional<double> {
    const Relaxation r = Relax(model, cell);
    if (!r.Converged) {
      problem = std::string("the relaxation of the ") + what + " did not converge (largest force " +
                std::to_string(r.LargestForce) + " eV/Å after " + std::to_string(r.Steps) +
                " steps)";
      return std::nullopt;
    }
    return r.Energy;
  };

  Cell vacancy = BulkCrystal(lattice, a, RepeatsBeyondCutoff(model, a, 4));
  vacancy.Positions.erase(vacancy.Positions.begin());
  const std::optional<double> withVacancy = relaxed(vacancy, "crystal with a vacancy");
  if (!withVacancy) return std::nullopt;
  // The size is read after the erasure, so it is already N − 1.
  p.VacancyFormationEnergy = *withVacancy - vacancy.Positions.size() * bulk;

  for (Face face : {Face::F100, Face::F111}) {
    Cell slab = Slab(lattice, face, a, 1, SlabLayers(model, lattice, face, a));
    const std::optional<double> e = relaxed(slab, face == Face::F100 ? "(100) slab" : "(111) slab");
    if (!e) return std::nullopt;
    // Halved for the slab's two faces; 0.1 eV/Å² becomes about 1.602 J/m².
    const double gamma = (*e - slab.Positions.size() * bulk) / (2 * Area(slab)) *
                         JoulesPerSquareMetrePerEvPerSquareAngstrom;
    (face == Face::F100 ? p.SurfaceEnergy100 : p.SurfaceEnergy111) = gamma;
  }

  // One repeat served above, where the layers were whole; a missing atom needs a wide slab to keep
  // clear of its own images.
  Cell slab = Slab(lattice, Face::F100, a, RepeatsBeyondCutoff(model, a, 4),
                   SlabLayers(model, lattice, Face::F100, a));
  const std::optional<double> whole = relaxed(slab, "(100) slab");
  if (!whole) return std::nullopt;
  // The order matters from here: the atom leaves the relaxed slab, the sudden energy is taken
  // while the rest are still in place, and only then does the second relaxation move them.
  slab.Positions.erase(slab.Positions.begin() + HighestAtom(slab));
  std::vector<Vec3> forces;
  p.SuddenRemovalEnergy = EvaluateCell(model, slab, forces) + model.IsolatedAtomEnergy() - *whole;
  const std::optional<double> without = relaxed(slab, "(100) slab without a top-layer atom");
  if (!without) return std::nullopt;
  p.SurfaceBindingEnergy = *without + model.IsolatedAtomEnergy() - *whole;
  return p;
}

}  // namespace zanth::lattice
