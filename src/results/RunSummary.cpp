#include "results/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "results/TrajectoryFigures.h"

namespace zanth::results {

namespace {

std::string Figure(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value + 0.0);
  return buffer;
}

}  // namespace

void RunSummary::Add(const TrajectoryReport& report) {
  std::vector<double> energies;
  for (const SputteredAtom& atom : report.Sputtered) {
    energies.push_back(KineticEnergyEV(atom.Mass, atom.VelX, atom.VelY, atom.VelZ));
  }
  Add(report.SputteredCount, IsReflected(report), report.EnergyError, energies);
}

void RunSummary::Add(int32_t sputtered, bool reflected, double energyError,
                     const std::vector<double>& emittedEnergies) {
  if (yields_.empty()) {
    lowestError_ = highestError_ = energyError;
  } else {
    lowestError_ = std::min(lowestError_, energyError);
    highestError_ = std::max(highestError_, energyError);
  }
  yields_.push_back(sputtered);
  if (reflected) ++reflected_;
  for (double energy : emittedEnergies) {
    ++emittedAtoms_;
    emittedEnergySum_ += energy;
  }
}

double RunSummary::MeanYield() const {
  double sum = 0;
  for (int32_t yield : yields_) sum += yield;
  return sum / Trajectories();
}

double RunSummary::YieldStandardError() const {
  const double mean = MeanYield();
  double squares = 0;
  for (int32_t yield : yields_) squares += (yield - mean) * (yield - mean);
  const double n = Trajectories();
  return std::sqrt(squares / (n - 1)) / std::sqrt(n);
}

double RunSummary::ReflectionCoefficient() const {
  return static_cast<double>(reflected_) / Trajectories();
}

double RunSummary::MeanEmittedEnergy() const { return emittedEnergySum_ / emittedAtoms_; }

std::vector<std::string> RunSummary::Lines(const std::string& title) const {
  const int n = Trajectories();
  std::vector<std::string> lines = {title + ": " + std::to_string(n) + " trajectories"};
  if (n == 0) return lines;
  std::string yield = "Mean sputter yield: " + Figure(MeanYield());
  yield += n > 1 ? " +/- " + Figure(YieldStandardError()) +
                       " atoms per projectile (standard error s/sqrt(N))"
                 : " atoms per projectile (one trajectory: no standard error)";
  lines.push_back(yield);
  lines.push_back("Reflection coefficient: " + Figure(ReflectionCoefficient()) + " (" +
                  std::to_string(reflected_) + " of " + std::to_string(n) +
                  " projectiles reflected)");
  lines.push_back(emittedAtoms_ > 0
                      ? "Mean emitted energy: " + Figure(MeanEmittedEnergy()) + " eV over " +
                            std::to_string(emittedAtoms_) +
                            " sputtered atoms (kinetic, after the surface barrier)"
                      : "Mean emitted energy: none sputtered");
  lines.push_back("Energy error dE/(KE+PE): " + Figure(lowestError_) + " % to " +
                  Figure(highestError_) + " %");
  return lines;
}

}  // namespace zanth::results
