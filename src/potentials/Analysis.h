// Energies, momenta and sputtering figures of the whole particle system.
#pragma once

#include <cstdint>

#include "engine/SimulationState.h"

namespace zanth {

struct ConfigurationAnalysis {
  double TotalEnergy = 0;             // eV
  double PotentialEnergy = 0;         // eV
  double KineticEnergy = 0;           // eV, total - potential as logged
  double Px = 0, Py = 0, Pz = 0;      // kg m/s
  double Lx = 0, Ly = 0, Lz = 0;      // J s
  bool WasFinalPass = false;          // FinalPass as it stood when the call began
  bool HasSputterStatistics = false;  // computed only in the final pass in verbose mode
  int32_t SputteredCount = 0;
  double SputteredFraction = 0;
  double MeanSputteredEnergy = 0;  // eV, normal motion only; 0 when none sputtered
};

// Logs its report lines (verbose mode) and returns the figures; inverts FinalPass.
ConfigurationAnalysis AnalyseConfiguration(SimulationState& state);

// Potential energy (J) of the configuration by the pair forms (the analysis asks the
// model's interaction, InteractionOf): every projectile-target and target-target
// pair by its distance, target pairs shifted by their cut-off energy. The sum visits
// only the pairs inside the cut-off (it uses the partner search's workspace) and
// equals PotentialEnergyDirect to the last bit.
double PotentialEnergy(SimulationState& state);
// The same sum over all pairs one by one: the reference.
double PotentialEnergyDirect(const SimulationState& state);

// The projectile-target pairs' part of PotentialEnergy (J), which every interaction
// takes for the projectile.
double ProjectilePairsEnergy(const SimulationState& state);

// A target atom counts as sputtered above 1 Å moving outward: z (m), vz (m/s).
bool IsSputtered(double z, double vz);

// The sputtered count, fraction and mean normal energy (eV) of the current state, into
// result, without a log line: the figures the final pass logs in verbose mode.
void CountSputtered(const SimulationState& state, ConfigurationAnalysis& result);

}  // namespace zanth
