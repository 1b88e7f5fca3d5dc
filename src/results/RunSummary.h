// The figures a sputtering study averages over the trajectories of one simulation:
// yield with its standard error, reflection coefficient, mean emitted energy and the
// range of the energy error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/TrajectoryReport.h"

namespace zanth::results {

class RunSummary {
 public:
  void Add(const TrajectoryReport& report);
  // The same from a results row read back: its sputtered count, reflected flag, energy
  // error (%) and the final kinetic energies (eV) of its sputtered atoms, in order.
  void Add(int32_t sputtered, bool reflected, double energyError,
           const std::vector<double>& emittedEnergies);

  int Trajectories() const { return static_cast<int>(yields_.size()); }
  double MeanYield() const;  // sputtered atoms per trajectory
  // s/√N with the sample standard deviation s; needs at least two trajectories.
  double YieldStandardError() const;
  double ReflectionCoefficient() const;  // reflected projectiles per trajectory
  long EmittedAtoms() const { return emittedAtoms_; }
  double MeanEmittedEnergy() const;  // eV, kinetic after the surface barrier
  double LowestEnergyError() const { return lowestError_; }   // %
  double HighestEnergyError() const { return highestError_; }  // %

  // The summary as text lines (no line ends), headed by title.
  std::vector<std::string> Lines(const std::string& title) const;

 private:
  std::vector<int32_t> yields_;
  int reflected_ = 0;
  long emittedAtoms_ = 0;
  double emittedEnergySum_ = 0;  // eV
  double lowestError_ = 0, highestError_ = 0;
};

}  // namespace zanth::results
