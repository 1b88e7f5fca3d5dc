// Static relaxation by FIRE (Bitzek et al., Phys. Rev. Lett. 97, 170201 (2006)): damped
// motion of unit masses that keeps going downhill as long as the force does not turn
// against the motion, until no force component exceeds the tolerance.
#pragma once

#include "lattice/Crystal.h"
#include "lattice/CrystalModel.h"

namespace zanth::lattice {

struct Relaxation {
  double Energy = 0;        // eV, at the final positions
  double LargestForce = 0;  // eV/Å, the largest force component there
  int Steps = 0;
  bool Converged = false;
};

// Moves the cell's atoms (the periods stay) to a minimum of the energy.
Relaxation Relax(const CrystalModel& model, Cell& cell, double forceTolerance = 1e-6,
                 int maximumSteps = 200000);

}  // namespace zanth::lattice
