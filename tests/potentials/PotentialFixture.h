// A small simulation state for the potential tests: 1 keV-class argon (Z 18) on copper
// (Z 29) with the Morse parameters of copper (D 0.34 eV, alpha 1.36/Å, r0 2.87 Å,
// splice 1.2-1.8 Å) and partner rows set by hand.
#pragma once

#include <initializer_list>
#include <vector>

#include "RecordingHost.h"
#include "engine/Constants.h"
#include "engine/SimulationState.h"

namespace zanth::testing {

inline constexpr double Angstrom = 1e-10;
inline constexpr double ArgonMass = 39.948 * constants::KilogramsPerAmu;
inline constexpr double CopperMass = 63.546 * constants::KilogramsPerAmu;

struct PotentialFixture {
  ProgramContext program;
  RecordingHost host;
  SimulationState state{program, host};

  // n target atoms of copper at the origin and an argon projectile, all at rest,
  // every partner row empty; the step and the rebuild on `threads` workers.
  explicit PotentialFixture(int32_t n, int32_t maxPartners = 20, int32_t threads = 1);

  // Copper model with the Morse option and cut-off given; runs the model set-up
  // (SetUpMorse, PrepareExponentFactors) with RunCount 1. False if the set-up failed.
  bool SetUpCopper(int32_t morseOption = 0, double cutoff = 5 * Angstrom, int32_t kind = 0);

  void Place(int32_t i, double x, double y, double z, double vx = 0, double vy = 0, double vz = 0);
  void SetPartners(int32_t i, std::initializer_list<int32_t> partners);
  void SetRow(int32_t i, const std::vector<int32_t>& partners);
  // Every pair (i, k > i) listed.
  void ListAllPairs();

 private:
  void PackRows();
  std::vector<std::vector<int32_t>> rows_;  // as set by hand
};

}  // namespace zanth::testing
