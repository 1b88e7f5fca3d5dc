#include "lattice/Relaxation.h"

#include <algorithm>
#include <cmath>

namespace zanth::lattice {
namespace {

// FIRE's constants as its authors give them; the steps in units of Å, eV and unit mass,
// well below the period of a metal's stiffest vibration (≈ 2 in these units).
constexpr int DelaySteps = 5;
constexpr double Grow = 1.1, Shrink = 0.5, MixingStart = 0.1, MixingDecay = 0.99;
constexpr double FirstStep = 0.05, LongestStep = 0.3;
constexpr double LongestMove = 0.1;  // Å per step: no jump across a barrier
// Neighbours are listed this far beyond the cut-off, and again once an atom has moved
// half of it.
constexpr double Skin = 0.5;

double LargestComponent(const std::vector<Vec3>& forces) {
  double largest = 0;
  for (const Vec3& f : forces) {
    for (double c : f) largest = std::max(largest, std::fabs(c));
  }
  return largest;
}

}  // namespace

Relaxation Relax(const CrystalModel& model, Cell& cell, double forceTolerance, int maximumSteps) {
  const int n = static_cast<int>(cell.Positions.size());
  std::vector<Vec3> forces, velocities(n, Vec3{0, 0, 0});
  std::vector<Vec3> listed = cell.Positions;
  std::vector<Neighbour> neighbours = ListNeighbours(cell, model.Cutoff() + Skin);
  std::vector<PairGeometry> pairs;
  double step = FirstStep, mixing = MixingStart;
  int downhill = 0;
  Relaxation result;
  for (result.Steps = 0;; ++result.Steps) {
    double moved = 0;
    for (int i = 0; i < n; ++i) {
      double squared = 0;
      for (int k = 0; k < 3; ++k) squared += std::pow(cell.Positions[i][k] - listed[i][k], 2);
      moved = std::max(moved, squared);
    }
    if (std::sqrt(moved) > Skin / 2) {
      neighbours = ListNeighbours(cell, model.Cutoff() + Skin);
      listed = cell.Positions;
    }
    MeasurePairs(cell, neighbours, model.Cutoff(), pairs);
    result.Energy = model.Evaluate(n, pairs, forces);
    result.LargestForce = LargestComponent(forces);
    result.Converged = result.LargestForce <= forceTolerance;
    if (result.Converged || result.Steps == maximumSteps) return result;

    double power = 0, speedSquared = 0, forceSquared = 0;
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) {
        velocities[i][k] += step * forces[i][k];
        power += forces[i][k] * velocities[i][k];
        speedSquared += velocities[i][k] * velocities[i][k];
        forceSquared += forces[i][k] * forces[i][k];
      }
    }
    if (power <= 0) {
      for (Vec3& v : velocities) v = {0, 0, 0};
      step *= Shrink;
      mixing = MixingStart;
      downhill = 0;
    } else {
      // Steer the velocity towards the force, keeping its speed.
      const double scale = mixing * std::sqrt(speedSquared / forceSquared);
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
          velocities[i][k] = (1 - mixing) * velocities[i][k] + scale * forces[i][k];
        }
      }
      if (++downhill > DelaySteps) {
        step = std::min(step * Grow, LongestStep);
        mixing *= MixingDecay;
      }
    }
    double fastest = 0;
    for (const Vec3& v : velocities) {
      fastest = std::max(fastest, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    }
    const double move = std::min(step, fastest > 0 ? LongestMove / fastest : step);
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) cell.Positions[i][k] += move * velocities[i][k];
    }
  }
}

}  // namespace zanth::lattice
