// The figures a sputtering study averages over the trajectories of one simulation:
// the sputter yield by the escape rule with its standard error, in all and per element,
// the final analysis' count beside it, reflection and transmission coefficients, the
// mean energy of the sputtered atoms and the range of the energy error, after a line
// that says how the trajectories ended: a yield counts only the atoms that had left
// when each trajectory stopped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TrajectoryReport.h"

namespace zanth::results {

// What one trajectory adds to the summary: from its report, or from its results row and
// emitted rows read back (zanth-merge), which hold the same doubles.
struct SummaryRow {
  struct Atom {
    int AtomicNumber = 0;
    double Energy = 0;  // eV, kinetic before the surface barrier
  };
  int32_t Sputtered = 0;          // by the escape rule
  int32_t AnalysisSputtered = 0;  // the final analysis' count
  bool Reflected = false, Transmitted = false;
  double ProjectileEnergy = 0;      // eV, final
  double EnergyError = 0;           // %, of the whole crystal's energy
  double EnergyChange = 0;          // eV
  double EnergyChangeRelative = 0;  // %, of the projectile's energy
  TrajectoryStop EndedBy = TrajectoryStop::Time;
  double Time = 0;                   // fs, the trajectory's length
  std::vector<Atom> SputteredAtoms;  // in table order; Sputtered of them when known
};

// The results table's word for how a trajectory ended (its ended_by column), and back.
const char* TrajectoryStopName(TrajectoryStop stop);
bool TrajectoryStopNamed(std::string_view name, TrajectoryStop& stop);

SummaryRow SummaryRowOf(const TrajectoryReport& report);

// A mean over trajectories with its standard error s/√N (s the sample standard
// deviation); the error needs at least two values.
struct Estimate {
  double Mean = 0;
  double StandardError = 0;
  bool HasError = false;
};

class RunSummary {
 public:
  void Add(const TrajectoryReport& report) { Add(SummaryRowOf(report)); }
  void Add(const SummaryRow& row);
  // The rows came without their atoms (a merge without the emitted tables): the
  // per-element yields and the mean energy are not known.
  void AtomsNotKnown() { atomsKnown_ = false; }

  int Trajectories() const { return static_cast<int>(rows_.size()); }
  Estimate Yield() const;  // sputtered atoms per trajectory
  Estimate YieldOf(int atomicNumber) const;
  Estimate AnalysisCount() const;  // the final analysis' count per trajectory
  Estimate ReflectionCoefficient() const;
  Estimate TransmissionCoefficient() const;
  Estimate ReflectedEnergy() const;  // eV, over the reflected projectiles
  long SputteredAtoms() const;
  double MeanSputteredEnergy() const;  // eV, kinetic before the surface barrier

  // The summary as text lines (no line ends), headed by title.
  std::vector<std::string> Lines(const std::string& title) const;

 private:
  std::vector<SummaryRow> rows_;
  bool atomsKnown_ = true;
};

}  // namespace zanth::results
