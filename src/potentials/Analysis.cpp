#include "potentials/Analysis.h"

#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "potentials/Morse.h"
#include "potentials/ScreenedCoulomb.h"
#include "potentials/Splice.h"

namespace zanth {

namespace {

double Distance(const SimulationState& s, int32_t i, int32_t j) {
  const double dx = s.PosX[i] - s.PosX[j];
  const double dy = s.PosY[i] - s.PosY[j];
  const double dz = s.PosZ[i] - s.PosZ[j];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Target-target energy (J) of a pair inside the cut-off, by the form of its distance.
double TargetPairEnergy(const PotentialModel& m, double r, uint16_t zi, uint16_t zj) {
  if (m.MorseOption == 1) return ScreenedEnergy(m, PairClass::TargetTarget, r, zi, zj);
  if (r >= m.SplineOuter) return MorseEnergy(r, m.MorseDepth, m.MorseAlpha, m.MorseR0);
  if (r > m.SplineInner) return SplineEnergy(m.SplineCoef, r);
  return ScreenedEnergy(m, PairClass::TargetTarget, r, zi, zj);
}

// The target-target energy (J) at the cut-off, which the potential energy subtracts
// once per target pair.
double TargetCutoffEnergy(const PotentialModel& m, uint16_t zi, uint16_t zj) {
  const double rc = m.CutoffRadius;
  if (m.MorseOption == 1) return ScreenedEnergy(m, PairClass::TargetTarget, rc, zi, zj);
  if (rc >= m.SplineOuter) return MorseEnergy(rc, m.MorseDepth, m.MorseAlpha, m.MorseR0);
  if (m.SplineInner < rc) return SplineEnergy(m.SplineCoef, rc);
  return ScreenedEnergy(m, PairClass::TargetTarget, rc, zi, zj);
}

// Potential energy (J) over every pair by direct distance, target pairs shifted by
// their cut-off energy.
double PotentialEnergy(const SimulationState& s, int32_t n) {
  const PotentialModel& m = s.Model;
  const double rc = m.CutoffRadius;
  if (n < 1) return 0;
  const double projectileCutoffEnergy =
      ScreenedEnergy(m, PairClass::ProjectileTarget, rc, s.AtomType[0], s.AtomType[1]);
  const double targetCutoffEnergy = TargetCutoffEnergy(m, s.AtomType[1], s.AtomType[n]);
  double potential = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double r = Distance(s, 0, i);
    potential += r >= rc ? projectileCutoffEnergy
                         : ScreenedEnergy(m, PairClass::ProjectileTarget, r, s.AtomType[0],
                                          s.AtomType[i]);
  }
  for (int32_t i = 1; i <= n - 1; ++i) {
    for (int32_t j = i + 1; j <= n; ++j) {
      const double r = Distance(s, i, j);
      potential += r >= rc ? targetCutoffEnergy : TargetPairEnergy(m, r, s.AtomType[i], s.AtomType[j]);
    }
  }
  potential -= 0.5 * n * (n - 1) * targetCutoffEnergy;
  return potential;
}

void LogSputterStatistics(SimulationState& s, ConfigurationAnalysis& result) {
  CountSputtered(s, result);
  SendLog(s, ":' No. of sputtered atoms: " + FormatInteger(result.SputteredCount) +
                 "   Sputtered fraction: " + FormatFixed(result.SputteredFraction, 2));
  if (result.SputteredCount > 0) {
    SendLog(s, ":' Mean sputtered atom energy: " + FormatFixed8(result.MeanSputteredEnergy) + " eV");
  }
}

void LogReport(SimulationState& s, const ConfigurationAnalysis& a) {
  using constants::AngularMomentumDisplayFactor;
  using constants::MomentumDisplayFactor;
  SendLog(s, ": Total System Energy: " + FormatFixed8(a.TotalEnergy) + " eV");
  SendLog(s, ": Potential: " + FormatFixed8(a.PotentialEnergy) + " eV; Kinetic : " +
                 FormatFixed8(a.KineticEnergy) + " eV");
  SendLog(s, ": Px:" + FormatFixed8(a.Px * MomentumDisplayFactor) + " Py:" +
                 FormatFixed8(a.Py * MomentumDisplayFactor) + " Pz:" +
                 FormatFixed8(a.Pz * MomentumDisplayFactor) + " (*1.0E+21 kg m/s)");
  SendLog(s, ": Lx:" + FormatFixed8(a.Lx * AngularMomentumDisplayFactor) + " Ly:" +
                 FormatFixed8(a.Ly * AngularMomentumDisplayFactor) + " Lz:" +
                 FormatFixed8(a.Lz * AngularMomentumDisplayFactor) + " (*1.0E+31 Js)");
  SendLog(s, ": Projectile (x,y,z) coordinates (A): " +
                 FormatFixed8(s.PosX[0] * constants::AngstromsPerMetre) + " " +
                 FormatFixed8(s.PosY[0] * constants::AngstromsPerMetre) + " " +
                 FormatFixed8(s.PosZ[0] * constants::AngstromsPerMetre));
}

}  // namespace

bool IsSputtered(double z, double vz) { return z > constants::SputterHeight && vz > 0; }

// Their energy of motion normal to the surface goes into the mean.
void CountSputtered(const SimulationState& s, ConfigurationAnalysis& result) {
  const int32_t n = s.AtomCount;
  int32_t count = 0;
  double energySum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (IsSputtered(s.PosZ[i], s.VelZ[i])) {
      count += 1;
      energySum += 0.5 * s.Mass[i] * (s.VelZ[i] * s.VelZ[i]);
    }
  }
  result.HasSputterStatistics = true;
  result.SputteredCount = count;
  result.SputteredFraction = n > 0 ? static_cast<double>(count) / n : 0;
  result.MeanSputteredEnergy = count > 0 ? energySum * constants::EVPerJoule / count : 0;
}

ConfigurationAnalysis AnalyseConfiguration(SimulationState& s) {
  const int32_t n = s.AtomCount;
  const bool verbose = s.Program.VerboseMode;
  ConfigurationAnalysis result;
  result.WasFinalPass = s.Program.FinalPass;
  if (verbose && result.WasFinalPass) SendLog(s, ":' Now getting final configuration...");

  double kinetic = 0;
  for (int32_t i = 0; i <= n; ++i) {
    const double m = s.Mass[i];
    const double x = s.PosX[i], y = s.PosY[i], z = s.PosZ[i];
    const double vx = s.VelX[i], vy = s.VelY[i], vz = s.VelZ[i];
    kinetic += 0.5 * m * (vx * vx + vy * vy + vz * vz);
    result.Lx += (y * vz - z * vy) * m;
    result.Ly += (z * vx - x * vz) * m;
    result.Lz += (x * vy - y * vx) * m;
    result.Px += m * vx;
    result.Py += m * vy;
    result.Pz += m * vz;
  }

  if (verbose && result.WasFinalPass) LogSputterStatistics(s, result);
  s.Program.FinalPass = !s.Program.FinalPass;

  const double potential = PotentialEnergy(s, n);
  const double total = kinetic + potential;
  result.TotalEnergy = total * constants::EVPerJoule;
  result.PotentialEnergy = potential * constants::EVPerJoule;
  result.KineticEnergy = result.TotalEnergy - result.PotentialEnergy;
  if (verbose) LogReport(s, result);
  return result;
}

}  // namespace zanth
