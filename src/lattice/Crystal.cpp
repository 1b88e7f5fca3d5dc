#include "lattice/Crystal.h"

#include <cmath>

namespace zanth::lattice {
namespace {

// The atoms of the cubic cell in units of a.
std::vector<Vec3> Basis(Lattice lattice) {
  if (lattice == Lattice::Fcc) return {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  return {{0, 0, 0}, {0.5, 0.5, 0.5}};
}

// A face's frame: orthonormal axes in cubic coordinates (the normal last) and the
// periods along the first two in units of a.
struct Frame {
  std::array<Vec3, 3> Axes;
  double PeriodX, PeriodY;
};

Frame FrameOf(Lattice lattice, Face face) {
  if (face == Face::F100) return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, 1, 1};
  const double s2 = std::sqrt(2.0), s3 = std::sqrt(3.0), s6 = std::sqrt(6.0);
  // x along [1-10], y along [11-2], z along [111]: a/2[1-10] and a/2[11-2] are
  // translations of fcc, a[1-10] and a[11-2] the shortest of bcc along them.
  const std::array<Vec3, 3> axes = {
      {{1 / s2, -1 / s2, 0}, {1 / s6, 1 / s6, -2 / s6}, {1 / s3, 1 / s3, 1 / s3}}};
  if (lattice == Lattice::Fcc) return {axes, s2 / 2, s6 / 2};
  return {axes, s2, s6};
}

}  // namespace

double NearestNeighbourDistance(Lattice lattice, double a) {
  return lattice == Lattice::Fcc ? a / std::sqrt(2.0) : a * std::sqrt(3.0) / 2;
}

double LayerSpacing(Lattice lattice, Face face, double a) {
  if (face == Face::F100) return a / 2;
  return lattice == Lattice::Fcc ? a / std::sqrt(3.0) : a / (2 * std::sqrt(3.0));
}

Cell BulkCrystal(Lattice lattice, double a, int repeats) {
  Cell cell;
  cell.Lengths = {repeats * a, repeats * a, repeats * a};
  for (int i = 0; i < repeats; ++i) {
    for (int j = 0; j < repeats; ++j) {
      for (int k = 0; k < repeats; ++k) {
        for (const Vec3& b : Basis(lattice)) {
          cell.Positions.push_back({(i + b[0]) * a, (j + b[1]) * a, (k + b[2]) * a});
        }
      }
    }
  }
  return cell;
}

// The lattice points of a block of cubic cells large enough to cover the slab in any
// orientation, kept where they fall inside it in the face's frame.
Cell Slab(Lattice lattice, Face face, double a, int repeats, int layers) {
  const Frame frame = FrameOf(lattice, face);
  const double spacing = LayerSpacing(lattice, face, a);
  Cell cell;
  cell.Lengths = {repeats * frame.PeriodX * a, repeats * frame.PeriodY * a, layers * spacing};
  cell.Periodic = {true, true, false};
  const double tolerance = 1e-6 * a;
  const double reach =
      std::sqrt(cell.Lengths[0] * cell.Lengths[0] + cell.Lengths[1] * cell.Lengths[1] +
                cell.Lengths[2] * cell.Lengths[2]);
  const int n = static_cast<int>(std::ceil(reach / a)) + 1;
  for (int i = -n; i <= n; ++i) {
    for (int j = -n; j <= n; ++j) {
      for (int k = -n; k <= n; ++k) {
        for (const Vec3& b : Basis(lattice)) {
          const Vec3 p = {(i + b[0]) * a, (j + b[1]) * a, (k + b[2]) * a};
          Vec3 u;
          bool inside = true;
          for (int axis = 0; axis < 3; ++axis) {
            const Vec3& e = frame.Axes[axis];
            u[axis] = p[0] * e[0] + p[1] * e[1] + p[2] * e[2];
            inside = inside && u[axis] > -tolerance && u[axis] < cell.Lengths[axis] - tolerance;
          }
          if (inside) cell.Positions.push_back(u);
        }
      }
    }
  }
  return cell;
}

}  // namespace zanth::lattice
