#include "engine/SurfaceCell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace zanth {

namespace {

struct Vector {
  double x = 0, y = 0;
  double Length() const { return std::hypot(x, y); }
};

double Cross(const Vector& a, const Vector& b) { return a.x * b.y - a.y * b.x; }

// The layer's atoms by element and by square of PositionTolerance, so that the atom
// near a point is found among the few in the nine squares around it: a candidate's
// share is counted in time proportional to the layer.
class LayerIndex {
 public:
  explicit LayerIndex(const std::vector<TargetSite>& layer) : layer_(layer) {
    for (std::size_t k = 0; k < layer.size(); ++k) {
      int64_t i = 0, j = 0;
      if (Square(layer[k].X, i) && Square(layer[k].Y, j))
        squares_[Key(layer[k].AtomicNumber, i, j)].push_back(k);
    }
  }
  // True when an atom of the element lies within PositionTolerance of (x, y).
  bool Holds(int atomicNumber, double x, double y) const {
    int64_t i = 0, j = 0;
    if (!Square(x, i) || !Square(y, j)) return false;
    for (int64_t di = -1; di <= 1; ++di) {
      for (int64_t dj = -1; dj <= 1; ++dj) {
        const auto at = squares_.find(Key(atomicNumber, i + di, j + dj));
        if (at == squares_.end()) continue;
        for (const std::size_t k : at->second) {
          if (std::hypot(layer_[k].X - x, layer_[k].Y - y) < PositionTolerance) return true;
        }
      }
    }
    return false;
  }

 private:
  // Å beyond which a coordinate has no square (and no atom is found near it).
  static constexpr double Farthest = 1e9;
  static bool Square(double coordinate, int64_t& square) {
    if (!(std::fabs(coordinate) < Farthest)) return false;
    square = static_cast<int64_t>(std::floor(coordinate / PositionTolerance));
    return true;
  }
  static uint64_t Key(int atomicNumber, int64_t i, int64_t j) {
    // Squares within ±2^30 of the origin (Farthest / PositionTolerance < 2^35 is cut to
    // the key's bits; a collision costs a distance test, never a wrong match).
    return (static_cast<uint64_t>(atomicNumber) & 0xFF) << 56 ^
           (static_cast<uint64_t>(i) & 0xFFFFFFF) << 28 ^ (static_cast<uint64_t>(j) & 0xFFFFFFF);
  }
  const std::vector<TargetSite>& layer_;
  std::unordered_map<uint64_t, std::vector<std::size_t>> squares_;
};

// Share of the layer's atoms that d maps onto an atom of the same element. A finite
// slab loses the atoms of one edge; a vector that is no translation maps few or none.
double MatchedShare(const std::vector<TargetSite>& layer, const LayerIndex& index,
                    const Vector& d) {
  int matched = 0;
  for (const TargetSite& atom : layer)
    matched += index.Holds(atom.AtomicNumber, atom.X + d.x, atom.Y + d.y);
  return static_cast<double>(matched) / static_cast<double>(layer.size());
}

// The shortest translations of a crystal's layer are among its shortest vectors of one
// element; a layer whose first ones are none has no periodic order to find (a
// disordered or amorphous one), and trying every vector would take time in the square
// of its atoms.
constexpr std::size_t MostCandidates = 100;

// A translation maps at least this share of a slab's top layer onto itself: all but
// one edge row of a layer at least three rows wide.
constexpr double TranslationShare = 0.6;

}  // namespace

bool FindSurfaceCell(const std::vector<TargetSite>& atoms, SurfaceCell& cell, std::string& error) {
  if (atoms.empty()) {
    error = "the target file holds no atoms";
    return false;
  }
  const double top = std::max_element(atoms.begin(), atoms.end(), [](const auto& a, const auto& b) {
                       return a.Z < b.Z;
                     })->Z;
  std::vector<TargetSite> layer;
  for (const TargetSite& atom : atoms) {
    if (atom.Z > top - TopLayerThickness) layer.push_back(atom);
  }
  cell = SurfaceCell{};
  cell.TopLayerAtoms = static_cast<int>(layer.size());
  cell.TopZ = top;
  if (layer.size() < 3) {
    error = "its top layer (within " + std::to_string(TopLayerThickness).substr(0, 3) +
            " Å of z = " + std::to_string(top) + " Å) holds " + std::to_string(layer.size()) +
            " atoms: too few for a surface cell";
    return false;
  }

  // Candidates: from the atom nearest the middle of the layer to every other atom of its
  // element, shortest first (ties in a fixed order, so that the cell is always the same).
  double cx = 0, cy = 0;
  for (const TargetSite& atom : layer) cx += atom.X, cy += atom.Y;
  cx /= static_cast<double>(layer.size());
  cy /= static_cast<double>(layer.size());
  const TargetSite& centre =
      *std::min_element(layer.begin(), layer.end(), [&](const auto& a, const auto& b) {
        return std::hypot(a.X - cx, a.Y - cy) < std::hypot(b.X - cx, b.Y - cy);
      });
  std::vector<Vector> candidates;
  for (const TargetSite& atom : layer) {
    const Vector d{atom.X - centre.X, atom.Y - centre.Y};
    if (atom.AtomicNumber == centre.AtomicNumber && d.Length() > PositionTolerance) {
      candidates.push_back(d);
    }
  }
  // Among equally long ones, the one nearest +x counter-clockwise comes first.
  auto turn = [](const Vector& d) {
    const double angle = std::atan2(d.y, d.x);
    return angle < -1e-9 ? angle + 2 * M_PI : std::max(angle, 0.0);
  };
  std::sort(candidates.begin(), candidates.end(), [&](const Vector& a, const Vector& b) {
    const double la = a.Length(), lb = b.Length();
    if (std::fabs(la - lb) > PositionTolerance / 10) return la < lb;
    return turn(a) < turn(b);
  });

  if (candidates.size() > MostCandidates) candidates.resize(MostCandidates);
  const LayerIndex index(layer);
  std::vector<Vector> translations;
  for (const Vector& d : candidates) {
    if (translations.size() == 2) break;
    if (!translations.empty() &&
        std::fabs(Cross(translations[0], d)) < 1e-3 * translations[0].Length() * d.Length()) {
      continue;  // along the first: not independent
    }
    if (MatchedShare(layer, index, d) >= TranslationShare) translations.push_back(d);
  }
  if (translations.size() < 2) {
    error = "its top layer (" + std::to_string(layer.size()) +
            " atoms) has no two independent translations that map it onto itself among its " +
            std::to_string(candidates.size()) + " shortest vectors of one element";
    return false;
  }
  Vector a1 = translations[0], a2 = translations[1];
  // Shortest independent translations span a primitive cell; a right-handed order.
  if (Cross(a1, a2) < 0) a2 = {-a2.x, -a2.y};
  cell.A1x = a1.x;
  cell.A1y = a1.y;
  cell.A2x = a2.x;
  cell.A2y = a2.y;
  return true;
}

}  // namespace zanth
