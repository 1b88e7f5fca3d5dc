// Crystals of one element in orthogonal cells: the cubic cell of the bulk, periodic
// along all three axes, and slabs with a (100) or (111) face, periodic along the face
// and open above and below. Lengths in Å.
#pragma once

#include <array>
#include <vector>

namespace zanth::lattice {

using Vec3 = std::array<double, 3>;

enum class Lattice { Fcc, Bcc };
enum class Face { F100, F111 };

struct Cell {
  std::vector<Vec3> Positions;  // Å
  Vec3 Lengths{0, 0, 0};        // Å: the period along each periodic axis
  std::array<bool, 3> Periodic{true, true, true};
};

// repeats³ cubic cells of lattice constant a, periodic along x, y and z.
Cell BulkCrystal(Lattice lattice, double a, int repeats);

// `layers` atomic layers parallel to the face, the face normal along z (the top layer
// highest), repeats × repeats of the face's smallest rectangular cell along x and y.
Cell Slab(Lattice lattice, Face face, double a, int repeats, int layers);

// The distance between neighbouring layers parallel to the face.
double LayerSpacing(Lattice lattice, Face face, double a);

// The nearest-neighbour distance of the lattice.
double NearestNeighbourDistance(Lattice lattice, double a);

}  // namespace zanth::lattice
