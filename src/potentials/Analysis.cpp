#include "potentials/Analysis.h"

#include <cmath>
#include <string>

#include "engine/Constants.h"
#include "engine/Geometry.h"
#include "engine/NumberFormats.h"
#include "engine/PartnerSearch.h"
#include "potentials/PairForms.h"
#include "potentials/PairInteraction.h"
#include "potentials/RepeatedAddition.h"

namespace zanth {

namespace {

double Distance(const ParticleArrays& s, int32_t i, int32_t j) {
  return std::sqrt(WithSides(s.Period, [&](const auto& sides) {
    return DisplacementBetween(sides, s.PosX[i], s.PosY[i], s.PosZ[i], s.PosX[j], s.PosY[j],
                               s.PosZ[j])
        .SquaredLength();
  }));
}

// The energy (J) of a pair by the form the analysis chooses for it (PairForms.h).
double PairEnergy(const PairFormParameters& forms, PairClass pair, uint16_t zi, uint16_t zj,
                  double r) {
  return EvaluatePair<PairUse::Analysis, Terms::Energy>(forms, pair, zi, zj, r).Energy;
}

// The forms of the pass, with the energies that pairs beyond the cut-off keep: the
// projectile's of the pair (0, 1), the targets' of the pair (1, n). The potential energy
// takes the latter off again once per target pair. n ≥ 1.
PairFormParameters AnalysisForms(const SimulationState& s) {
  const PotentialModel& m = s.Model;
  const uint16_t* z = s.AtomType.data();
  return {m,
          {CutoffEnergy(m, PairClass::ProjectileTarget, z[0], z[1])},
          {CutoffEnergy(m, PairClass::TargetTarget, z[1], z[s.AtomCount])}};
}

// The n projectile-target pairs (J).
double ProjectilePairsOf(const SimulationState& s, int32_t n, const PairFormParameters& forms) {
  double potential = 0;
  for (int32_t i = 1; i <= n; ++i) {
    potential += PairEnergy(forms, PairClass::ProjectileTarget, s.AtomType[0], s.AtomType[i],
                            Distance(s, 0, i));
  }
  return potential;
}

// A target pair (i, j) (J).
double TargetPairEnergy(const SimulationState& s, const PairFormParameters& forms, int32_t i,
                        int32_t j) {
  return PairEnergy(forms, PairClass::TargetTarget, s.AtomType[i], s.AtomType[j],
                    Distance(s, i, j));
}

bool AllTargetAtomsFinite(const ParticleArrays& s, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) {
    if (!std::isfinite(s.PosX[i]) || !std::isfinite(s.PosY[i]) || !std::isfinite(s.PosZ[i]))
      return false;
  }
  return true;
}

// A little above rc² (m²): every pair whose distance rounds below rc is within it.
double NeighbourRadiusSq(double rc) { return rc * rc * (1 + 0x1p-40); }

}  // namespace

double ProjectilePairsEnergy(const SimulationState& s) {
  if (s.AtomCount < 1) return 0;
  return ProjectilePairsOf(s, s.AtomCount, AnalysisForms(s));
}

double PotentialEnergyDirect(const SimulationState& s) {
  const int32_t n = s.AtomCount;
  if (n < 1) return 0;
  const PairFormParameters forms = AnalysisForms(s);
  const double targetCutoffEnergy = forms.Beyond11.Energy;
  double potential = ProjectilePairsOf(s, n, forms);
  for (int32_t i = 1; i <= n - 1; ++i) {
    for (int32_t j = i + 1; j <= n; ++j) potential += TargetPairEnergy(s, forms, i, j);
  }
  potential -= 0.5 * n * (n - 1) * targetCutoffEnergy;
  return potential;
}

// The additions of the direct sum, in its order: each row's pairs inside the cut-off
// come from the neighbour rows, and the stretches of pairs beyond it between them add
// the cut-off energy in one jump that rounds exactly as the additions one by one.
double PotentialEnergy(SimulationState& s) {
  const int32_t n = s.AtomCount;
  const double rc = s.Model.CutoffRadius;
  const double rSq = NeighbourRadiusSq(rc);
  // Non-finite positions have no cells to be found in; a small target gains nothing.
  if (n < 2 || !(rc > 0) || !std::isfinite(rSq) || !AllTargetAtomsFinite(s, n)) {
    return PotentialEnergyDirect(s);
  }
  const PairFormParameters forms = AnalysisForms(s);
  const double targetCutoffEnergy = forms.Beyond11.Energy;
  double potential = ProjectilePairsOf(s, n, forms);
  NeighbourRows rows(s, n, rSq);
  for (int32_t i = 1; i <= n - 1; ++i) {
    const int32_t count = rows.Gather(i);
    const int32_t* near = rows.Partners();
    int32_t next = i + 1;  // first pair (i, j) not yet added
    for (int32_t w = 0; w < count; ++w) {
      const int32_t j = near[w];
      potential = AddRepeatedly(potential, targetCutoffEnergy, j - next);
      potential += TargetPairEnergy(s, forms, i, j);
      next = j + 1;
    }
    potential = AddRepeatedly(potential, targetCutoffEnergy, n + 1 - next);
  }
  potential -= 0.5 * n * (n - 1) * targetCutoffEnergy;
  return potential;
}

namespace {

void LogSputterStatistics(SimulationState& s, ConfigurationAnalysis& result) {
  CountSputtered(s, result);
  SendLog(s, ":' No. of sputtered atoms: " + FormatInteger(result.SputteredCount) +
                 "   Sputtered fraction: " + FormatFixed(result.SputteredFraction, 2));
  if (result.SputteredCount > 0) {
    SendLog(s,
            ":' Mean sputtered atom energy: " + FormatFixed8(result.MeanSputteredEnergy) + " eV");
  }
}

void LogReport(SimulationState& s, const ConfigurationAnalysis& a) {
  using constants::AngularMomentumDisplayFactor;
  using constants::MomentumDisplayFactor;
  SendLog(s, ": Total System Energy: " + FormatFixed8(a.TotalEnergy) + " eV");
  SendLog(s, ": Potential: " + FormatFixed8(a.PotentialEnergy) +
                 " eV; Kinetic : " + FormatFixed8(a.KineticEnergy) + " eV");
  SendLog(s, ": Px:" + FormatFixed8(a.Px * MomentumDisplayFactor) +
                 " Py:" + FormatFixed8(a.Py * MomentumDisplayFactor) +
                 " Pz:" + FormatFixed8(a.Pz * MomentumDisplayFactor) + " (*1.0E+21 kg m/s)");
  SendLog(s, ": Lx:" + FormatFixed8(a.Lx * AngularMomentumDisplayFactor) +
                 " Ly:" + FormatFixed8(a.Ly * AngularMomentumDisplayFactor) +
                 " Lz:" + FormatFixed8(a.Lz * AngularMomentumDisplayFactor) + " (*1.0E+31 Js)");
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

  const double potential = InteractionOf(s.Model).PotentialEnergy(s);
  const double total = kinetic + potential;
  result.TotalEnergy = total * constants::EVPerJoule;
  result.PotentialEnergy = potential * constants::EVPerJoule;
  result.KineticEnergy = result.TotalEnergy - result.PotentialEnergy;
  if (verbose) LogReport(s, result);
  return result;
}

}  // namespace zanth
