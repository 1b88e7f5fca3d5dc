#include "engine/LateralTiling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/BoundaryOptions.h"
#include "engine/Constants.h"
#include "engine/Geometry.h"
#include "engine/NumberFormats.h"

namespace zanth {

namespace {

// |m|, |n| of the combinations m a1 + n a2 tried for a translation along an axis: a
// surface lattice whose shortest one along x needs more is turned off its axes.
constexpr int MostCombinedTranslations = 24;
// Layers of adatoms or islands over the crystal that the search for its surface cell
// looks beneath.
constexpr int MostLayersSkipped = 2;

std::string Angstroms(double length) { return FormatFixed(length, 3) + " A"; }

// The atoms sorted into columns of the repeated cell and slices along z, so that the
// atoms near a point are found among the few around it, directly or through a seam.
class PeriodicGrid {
 public:
  PeriodicGrid(const std::vector<TargetSite>& atoms, const LateralCell& cell, double width)
      : atoms_(atoms), cell_(cell), sides_(LateralPeriod{cell.X, cell.Y}) {
    const auto [low, high] = std::minmax_element(
        atoms.begin(), atoms.end(), [](const auto& a, const auto& b) { return a.Z < b.Z; });
    lowZ_ = low->Z;
    count_[0] = std::max(1, static_cast<int>(cell.X / width));
    count_[1] = std::max(1, static_cast<int>(cell.Y / width));
    count_[2] = std::max(1, static_cast<int>((high->Z - low->Z) / width) + 1);
    width_[0] = cell.X / count_[0];
    width_[1] = cell.Y / count_[1];
    width_[2] = width;
    start_.assign(CellCount() + 1, 0);
    std::vector<std::size_t> home(atoms.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      home[i] = Index(Column(0, atoms[i].X), Column(1, atoms[i].Y), Column(2, atoms[i].Z));
      ++start_[home[i] + 1];
    }
    for (std::size_t c = 0; c < CellCount(); ++c) start_[c + 1] += start_[c];
    members_.resize(atoms.size());
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < atoms.size(); ++i) members_[next[home[i]]++] = i;
  }

  // The atom nearest (x, y, z) within reach among those accept(j) takes, or -1, with its
  // distance in `distance`: through the seams (the minimum image) when imaged, else as
  // the file places them.
  template <typename Accept>
  std::ptrdiff_t Nearest(double x, double y, double z, double reach, bool imaged, Accept accept,
                         double& distance) const {
    std::ptrdiff_t nearest = -1;
    distance = reach;
    int first[3], last[3];
    const double c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
      const int centre = Column(a, c[a]);
      const int k = static_cast<int>(std::ceil(reach / width_[a]));
      first[a] = centre - k;
      last[a] = centre + k;
      if (a < 2 && last[a] - first[a] + 1 >= count_[a]) first[a] = 0, last[a] = count_[a] - 1;
    }
    first[2] = std::max(first[2], 0);
    last[2] = std::min(last[2], count_[2] - 1);
    for (int i = first[0]; i <= last[0]; ++i) {
      for (int j = first[1]; j <= last[1]; ++j) {
        for (int k = first[2]; k <= last[2]; ++k) {
          const std::size_t cellIndex = Index(Wrap(i, count_[0]), Wrap(j, count_[1]), k);
          for (std::size_t m = start_[cellIndex]; m < start_[cellIndex + 1]; ++m) {
            const std::size_t atom = members_[m];
            if (!accept(atom)) continue;
            const double r = Distance(x, y, z, atoms_[atom], imaged);
            if (r < distance) distance = r, nearest = static_cast<std::ptrdiff_t>(atom);
          }
        }
      }
    }
    return nearest;
  }

  double Distance(double x, double y, double z, const TargetSite& atom, bool imaged) const {
    const Displacement d = imaged
                               ? DisplacementBetween(sides_, x, y, z, atom.X, atom.Y, atom.Z)
                               : DisplacementBetween(OpenSides{}, x, y, z, atom.X, atom.Y, atom.Z);
    return std::sqrt(d.SquaredLength());
  }

 private:
  static int Wrap(int column, int count) { return ((column % count) + count) % count; }
  int Column(int axis, double coordinate) const {
    if (axis == 2) return static_cast<int>(std::floor((coordinate - lowZ_) / width_[2]));
    const double low = axis == 0 ? cell_.OriginX : cell_.OriginY;
    const double length = axis == 0 ? cell_.X : cell_.Y;
    const double offset = LateralPeriod::Wrapped(coordinate, low, length) - low;
    return std::clamp(static_cast<int>(std::floor(offset / width_[axis])), 0, count_[axis] - 1);
  }
  std::size_t CellCount() const {
    return static_cast<std::size_t>(count_[0]) * count_[1] * count_[2];
  }
  std::size_t Index(int i, int j, int k) const {
    return (static_cast<std::size_t>(k) * count_[1] + j) * count_[0] + i;
  }

  const std::vector<TargetSite>& atoms_;
  LateralCell cell_;
  PeriodicSides sides_;  // in Å
  double lowZ_ = 0;
  int count_[3] = {1, 1, 1};
  double width_[3] = {1, 1, 1};
  std::vector<std::size_t> start_, members_;
};

double Along(const TargetSite& atom, int axis) { return axis == 0 ? atom.X : atom.Y; }
double Length(const LateralCell& cell, int axis) { return axis == 0 ? cell.X : cell.Y; }
const char* SeamName(int axis) { return axis == 0 ? "x" : "y"; }

double Corner(const LateralCell& cell, int axis) { return axis == 0 ? cell.OriginX : cell.OriginY; }

// Whether the step `d` along the axis (0: x, 1: y) from a's place in the cell leaves it,
// or lands within PositionTolerance of a seam: the step crosses a seam. (Rows of the
// crystal lie clear of the seams; a site on one is a row missing there.)
bool StepCrosses(const TargetSite& a, double d, const LateralCell& cell, int axis) {
  const double low = Corner(cell, axis), length = Length(cell, axis);
  const double to = LateralPeriod::Wrapped(Along(a, axis), low, length) + d;
  return to < low + PositionTolerance || to >= low + length - PositionTolerance;
}

// Whether a meets b through the seam along the axis: the nearest image of b is not b as
// the file places it.
bool Crosses(const TargetSite& a, const TargetSite& b, const LateralCell& cell, int axis) {
  const double d = Along(b, axis) - Along(a, axis);
  const PeriodicSides sides(LateralPeriod{cell.X, cell.Y});
  return (axis == 0 ? sides.ImageX(d) : sides.ImageY(d)) != d;
}

// The surface cell of the target's lattice: of its top layer, or of the first layer below
// it that has one when the top holds too few atoms for one (adatoms, an island). The
// error is the top layer's.
bool FindLatticeCell(const std::vector<TargetSite>& atoms, SurfaceCell& cell, std::string& error) {
  if (FindSurfaceCell(atoms, cell, error)) return true;
  std::vector<TargetSite> below = atoms;
  std::string lower;
  for (int layer = 1; layer <= MostLayersSkipped && !below.empty(); ++layer) {
    const double top =
        std::max_element(below.begin(), below.end(), [](auto& a, auto& b) { return a.Z < b.Z; })->Z;
    std::erase_if(below, [&](const TargetSite& a) { return a.Z > top - TopLayerThickness; });
    if (!below.empty() && FindSurfaceCell(below, cell, lower)) return true;
  }
  return false;
}

// The layers of the target from the top, a new one below each gap of more than LayerGap
// in the heights: elements of atoms, layer by layer.
std::vector<std::vector<std::size_t>> Layers(const std::vector<TargetSite>& atoms) {
  std::vector<std::size_t> order(atoms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return atoms[a].Z > atoms[b].Z; });
  const double gap = constants::LayerGap * constants::AngstromsPerMetre;
  std::vector<std::vector<std::size_t>> layers;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || atoms[order[k - 1]].Z - atoms[order[k]].Z > gap) layers.emplace_back();
    layers.back().push_back(order[k]);
  }
  return layers;
}

// The corner of the cell along an axis: the seam in the middle of the widest gap between
// the atoms' positions taken into one period, the gap over the wrap first among equals.
double SeamCorner(const std::vector<TargetSite>& atoms, int axis, double length) {
  std::vector<double> wrapped;
  const double low = Along(*std::min_element(atoms.begin(), atoms.end(),
                                             [&](const auto& a, const auto& b) {
                                               return Along(a, axis) < Along(b, axis);
                                             }),
                           axis);
  for (const TargetSite& atom : atoms) {
    // A whole period from the lowest, as rounded, is the lowest's own place.
    const double w = LateralPeriod::Wrapped(Along(atom, axis), low, length);
    wrapped.push_back(w > low + length - PositionTolerance ? w - length : w);
  }
  std::sort(wrapped.begin(), wrapped.end());
  double widest = wrapped.front() + length - wrapped.back();
  double corner = (wrapped.back() + wrapped.front() + length) / 2 - length;
  for (std::size_t k = 1; k < wrapped.size(); ++k) {
    if (wrapped[k] - wrapped[k - 1] > widest + PositionTolerance) {
      widest = wrapped[k] - wrapped[k - 1];
      corner = (wrapped[k] + wrapped[k - 1]) / 2;
    }
  }
  return corner;
}

TilingMismatch Mismatch(std::size_t atom, std::string reason) {
  return {static_cast<int32_t>(atom) + 1, std::move(reason)};
}

std::string AtomNumber(std::size_t atom) { return FormatInteger(static_cast<int32_t>(atom) + 1); }

// Two atoms nearer each other through a seam than `closest` allows; nearer as the file
// places them they never are.
TilingMismatch Overlap(const std::vector<TargetSite>& atoms, const LateralCell& cell,
                       const PeriodicGrid& grid, double closest, const std::string& what) {
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const TargetSite& a = atoms[i];
    double r = 0;
    const std::ptrdiff_t j = grid.Nearest(
        a.X, a.Y, a.Z, closest, true, [&](std::size_t k) { return k != i; }, r);
    if (j < 0) continue;
    const int axis = Crosses(a, atoms[static_cast<std::size_t>(j)], cell, 0) ? 0 : 1;
    return Mismatch(i, "atoms " + AtomNumber(i) + " and " +
                           AtomNumber(static_cast<std::size_t>(j)) + " are " + Angstroms(r) +
                           " apart through the seam along " + SeamName(axis) + ", " + what);
  }
  return {};
}

// The translation along an axis (Å) as the atoms' own steps give it: the mean of every
// step by it from one atom onto another of its element.
double MeanStep(const std::vector<TargetSite>& atoms, const PeriodicGrid& grid, int axis,
                double translation) {
  double sum = 0;
  int steps = 0;
  for (const TargetSite& a : atoms) {
    const double x = a.X + (axis == 0 ? translation : 0);
    const double y = a.Y + (axis == 1 ? translation : 0);
    double r = 0;
    const std::ptrdiff_t j = grid.Nearest(
        x, y, a.Z, PositionTolerance, false,
        [&](std::size_t k) { return atoms[k].AtomicNumber == a.AtomicNumber; }, r);
    if (j < 0) continue;
    sum += Along(atoms[static_cast<std::size_t>(j)], axis) - Along(a, axis);
    ++steps;
  }
  return steps > 0 ? sum / steps : translation;
}

}  // namespace

bool FindAxisTranslations(const SurfaceCell& cell, double& alongX, double& alongY,
                          std::string& error) {
  constexpr double Far = std::numeric_limits<double>::infinity();
  alongX = alongY = Far;
  const double level = PositionTolerance / 10;
  for (int m = -MostCombinedTranslations; m <= MostCombinedTranslations; ++m) {
    for (int n = -MostCombinedTranslations; n <= MostCombinedTranslations; ++n) {
      const double x = m * cell.A1x + n * cell.A2x;
      const double y = m * cell.A1y + n * cell.A2y;
      if (std::fabs(y) < level && x > PositionTolerance) alongX = std::min(alongX, x);
      if (std::fabs(x) < level && y > PositionTolerance) alongY = std::min(alongY, y);
    }
  }
  if (alongX < Far && alongY < Far) return true;
  error = "its surface lattice (a1 = (" + FormatFixed(cell.A1x, 4) + ", " +
          FormatFixed(cell.A1y, 4) + ") A, a2 = (" + FormatFixed(cell.A2x, 4) + ", " +
          FormatFixed(cell.A2y, 4) + ") A) has no translation along " + (alongX < Far ? "y" : "x") +
          " to repeat the sides with";
  return false;
}

bool FindTargetPeriod(const std::vector<TargetSite>& atoms, LateralCell& cell, std::string& error) {
  SurfaceCell surface;
  std::string reason;
  if (!FindLatticeCell(atoms, surface, reason)) {
    error = "it has no surface cell to take the period from: " + reason;
    return false;
  }
  double translation[2] = {0, 0};
  if (!FindAxisTranslations(surface, translation[0], translation[1], reason)) {
    error = reason;
    return false;
  }
  // Each layer spans whole translations and less than one more (the spread of its atoms'
  // offsets within one); layers may be shifted against each other by part of one.
  double repeats[2] = {1, 1};
  for (const std::vector<std::size_t>& layer : Layers(atoms)) {
    for (int a = 0; a < 2; ++a) {
      const auto [low, high] = std::minmax_element(
          layer.begin(), layer.end(),
          [&](std::size_t i, std::size_t j) { return Along(atoms[i], a) < Along(atoms[j], a); });
      const double span = Along(atoms[*high], a) - Along(atoms[*low], a);
      repeats[a] =
          std::max(repeats[a], std::floor((span + PositionTolerance) / translation[a]) + 1);
    }
  }
  // The file's positions are rounded: the mean step gives the period to their precision
  // times the repeats, not the first translation's error times the repeats. (The steps
  // are looked for as the file places the atoms; any cell sorts them.)
  const LateralCell sorting{repeats[0] * translation[0], repeats[1] * translation[1], 0, 0};
  const PeriodicGrid grid(atoms, sorting, std::hypot(surface.A1x, surface.A1y));
  cell = CellAround(atoms, repeats[0] * MeanStep(atoms, grid, 0, translation[0]),
                    repeats[1] * MeanStep(atoms, grid, 1, translation[1]));
  return true;
}

LateralCell CellAround(const std::vector<TargetSite>& atoms, double x, double y) {
  LateralCell cell;
  cell.X = x;
  cell.Y = y;
  if (atoms.empty() || !(x > 0) || !(y > 0)) return cell;
  cell.OriginX = SeamCorner(atoms, 0, x);
  cell.OriginY = SeamCorner(atoms, 1, y);
  return cell;
}

TilingMismatch CheckTiling(const std::vector<TargetSite>& atoms, const LateralCell& cell) {
  if (atoms.empty()) return {};
  SurfaceCell surface;
  std::string reason;
  if (!FindLatticeCell(atoms, surface, reason)) {
    const PeriodicGrid grid(atoms, cell, 4 * constants::MinimumAtomDistance);
    return Overlap(atoms, cell, grid, constants::MinimumAtomDistance,
                   "within " + Angstroms(constants::MinimumAtomDistance) + " of each other");
  }
  double translation[2] = {0, 0};
  if (!FindAxisTranslations(surface, translation[0], translation[1], reason)) return {1, reason};

  // The crystal's nearest-neighbour distance, of the atoms as the file places them: no
  // farther than a1, which joins two atoms of one layer.
  const double reach = std::hypot(surface.A1x, surface.A1y) + PositionTolerance;
  const PeriodicGrid grid(atoms, cell, reach);
  double nearest = reach;
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const TargetSite& a = atoms[i];
    double r = 0;
    grid.Nearest(
        a.X, a.Y, a.Z, nearest, false, [&](std::size_t k) { return k != i; }, r);
    nearest = std::min(nearest, r);
  }
  const std::string crystal =
      "the crystal's nearest-neighbour distance being " + Angstroms(nearest);
  if (TilingMismatch overlap =
          Overlap(atoms, cell, grid, nearest - PositionTolerance, "closer than " + crystal);
      overlap.Atom != 0) {
    return overlap;
  }

  // A row of the crystal that runs into a seam goes on across it: an atom whose lattice
  // neighbour behind it is there, and whose translation ahead crosses the seam, finds an
  // atom of its element there. No site inside the cell is looked at: a vacancy, an
  // adatom or a step is the target's own and repeats with it.
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const TargetSite& a = atoms[i];
    const auto sameElement = [&](std::size_t k) { return atoms[k].AtomicNumber == a.AtomicNumber; };
    for (int axis = 0; axis < 2; ++axis) {
      for (const double sign : {1.0, -1.0}) {
        const double step = sign * translation[axis];
        // An atom of a's element at the site `d` along the axis from it, through a seam.
        auto held = [&](double d, double& offset) {
          const double x = a.X + (axis == 0 ? d : 0);
          const double y = a.Y + (axis == 1 ? d : 0);
          return grid.Nearest(x, y, a.Z, PositionTolerance, true, sameElement, offset) >= 0;
        };
        double offset = 0;
        if (!StepCrosses(a, step, cell, axis) || !held(-step, offset) || held(step, offset)) {
          continue;
        }

        // Said as the distance to the nearest neighbour across the seam where that shows
        // the mismatch, else as the lattice site that no atom fills. The nearest atom
        // across the seam lies within a translation and a neighbour.
        const double farthest = translation[axis] + reach;
        double across = 0;
        const std::ptrdiff_t neighbour = grid.Nearest(
            a.X, a.Y, a.Z, farthest, true,
            [&](std::size_t k) { return Crosses(a, atoms[k], cell, axis); }, across);
        const std::string seam =
            "across the seam along " + std::string(SeamName(axis)) + " atom " + AtomNumber(i);
        if (neighbour < 0 || std::fabs(across - nearest) > PositionTolerance) {
          return Mismatch(i, seam + " has its nearest neighbour " +
                                 (neighbour < 0 ? "farther than " + Angstroms(farthest)
                                                : "at " + Angstroms(across)) +
                                 ", " + crystal);
        }
        const double x = a.X + (axis == 0 ? step : 0);
        const double y = a.Y + (axis == 1 ? step : 0);
        grid.Nearest(x, y, a.Z, farthest, true, sameElement, offset);
        return Mismatch(i, seam + " finds no atom of its element one lattice translation (" +
                               Angstroms(translation[axis]) + ") away: the nearest lies " +
                               Angstroms(offset) + " from that site");
      }
    }
  }
  return {};
}

}  // namespace zanth
