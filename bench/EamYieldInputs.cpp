// Writes the LAMMPS inputs of the embedded-atom yield campaign (bench/eam-yield-lammps.sh):
// for each impact point of the impact file the state zanth launches, thermal
// displacements drawn in the serial run's order, as a data file; and the pair tables of
// what LAMMPS's eam/alloy does not hold: the projectile's screened Coulomb with each
// target element, and for each pair of target elements the difference between zanth's
// spliced pair term and the file's φ below the splice's outer end (eam/alloy adds φ).
//
//     eam_yield_inputs PRJ TRG MDL RUN IMP OUTDIR
//
// data-K.lmp (K from 1) begins with the comment "escape TOP BOTTOM HEIGHT" (Å): the
// escape rule's limits of that trajectory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LaunchedTrajectory.h"
#include "engine/Constants.h"
#include "engine/EscapeRule.h"
#include "inputs/ProjectileFile.h"
#include "potentials/EamInteraction.h"
#include "potentials/PairForce.h"
#include "potentials/PairForms.h"

namespace zanth {
namespace {

namespace c = constants;

constexpr int TablePoints = 20000;
constexpr double TableInner = 0.05;  // Å: closer than any pair of a keV cascade comes

void WriteData(const std::filesystem::path& file, const SimulationState& s, int32_t n) {
  std::vector<double> z(s.PosZ.begin(), s.PosZ.begin() + n + 1);
  const EscapeLimits limits = FindEscapeLimits(z, EscapeHeight(s));
  std::ofstream data(file);
  char line[256];
  std::snprintf(line, sizeof line, "escape %.12g %.12g %.12g\n\n%d atoms\n2 atom types\n\n",
                limits.Top * c::AngstromsPerMetre, limits.Bottom * c::AngstromsPerMetre,
                EscapeHeight(s) * c::AngstromsPerMetre, n + 1);
  data << line;
  data << "-200 200 xlo xhi\n-200 200 ylo yhi\n-200 200 zlo zhi\n\nMasses\n\n";
  std::snprintf(line, sizeof line, "1 %.10g\n2 %.10g\n", s.Mass[0] / c::KilogramsPerAmu,
                s.Mass[1] / c::KilogramsPerAmu);
  data << line << "\nAtoms # atomic\n\n";
  for (int32_t i = 0; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %d %.15g %.15g %.15g\n", i + 1, i == 0 ? 1 : 2,
                  s.PosX[i] * c::AngstromsPerMetre, s.PosY[i] * c::AngstromsPerMetre,
                  s.PosZ[i] * c::AngstromsPerMetre);
    data << line;
  }
  data << "\nVelocities\n\n";
  for (int32_t i = 0; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %.15g %.15g %.15g\n", i + 1, s.VelX[i] * 0.01,
                  s.VelY[i] * 0.01, s.VelZ[i] * 0.01);  // m/s to Å/ps
    data << line;
  }
}

void WriteTables(const std::filesystem::path& file, const SimulationState& s) {
  const PotentialModel& m = s.Model;
  const auto& eam = dynamic_cast<const EamInteraction&>(*m.ManyBody);
  const int type = eam.Potential().TypeOfAtomicNumber(s.AtomType[1]);
  std::ofstream table(file);
  char line[160];
  // The projectile and a target atom: zanth's screened Coulomb, counted from the cut-off.
  const double rc = m.CutoffRadius * c::AngstromsPerMetre;
  const double atCutoff =
      EvaluatePairForm<Terms::Energy>(PairForm::ScreenedCoulomb, {m}, PairClass::ProjectileTarget,
                                      s.AtomType[0], s.AtomType[1], m.CutoffRadius)
          .Energy;
  table << "# zanth's projectile pair and its splice of the target pairs: r (A), E (eV), F (eV/A)\n\n";
  table << "PROJECTILE\nN " << TablePoints << " R " << TableInner << " " << rc << "\n\n";
  for (int p = 0; p < TablePoints; ++p) {
    const double rA = TableInner + (rc - TableInner) * p / (TablePoints - 1);
    const double r = rA * c::MetresPerAngstrom;
    const double energy = EvaluatePairForm<Terms::Energy>(PairForm::ScreenedCoulomb, {m},
                                                          PairClass::ProjectileTarget,
                                                          s.AtomType[0], s.AtomType[1], r)
                              .Energy -
                          atCutoff;
    const double force = PairForceOverR(m, PairClass::ProjectileTarget, s.AtomType[0], s.AtomType[1], r) * r;
    std::snprintf(line, sizeof line, "%d %.10g %.12g %.12g\n", p + 1, rA, energy * c::EVPerJoule,
                  force * c::EVPerJoule * c::MetresPerAngstrom);
    table << line;
  }
  // Two target atoms: what the splice adds to φ below r2 (0 at r2 and beyond).
  const double r2 = m.SplineOuter * c::AngstromsPerMetre;
  table << "\nSPLICE\nN " << TablePoints << " R " << TableInner << " " << r2 << "\n\n";
  for (int p = 0; p < TablePoints; ++p) {
    const double rA = TableInner + (r2 - TableInner) * p / (TablePoints - 1);
    const EamValueSlope spliced = eam.PairTerm(type, type, rA);
    const EamValueSlope tabulated = eam.Potential().PairEnergy(type, type, rA);
    const bool beyond = p == TablePoints - 1;
    std::snprintf(line, sizeof line, "%d %.10g %.12g %.12g\n", p + 1, rA,
                  beyond ? 0.0 : spliced.Value - tabulated.Value,
                  beyond ? 0.0 : -(spliced.Slope - tabulated.Slope));
    table << line;
  }
}

int Main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: eam_yield_inputs PRJ TRG MDL RUN IMP OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[6];
  std::filesystem::create_directories(dir);
  const SimulationFiles files{argv[1], argv[2], argv[3], argv[4], argv[5],
                              (dir / "ini.znt").string(), (dir / "dyn.znt").string()};
  Launched launched(files);  // impact 1
  SimulationState& s = launched.state;
  if (!s.Model.ManyBody) Fail("the model file chooses no many-body potential");
  WriteTables(dir / "pair.table", s);
  TextFileReader impacts;
  impacts.OpenForReading(files.ImpactFile);
  for (int k = 1;; ++k) {
    if (k > 1) {
      s.RunCount = static_cast<uint16_t>(k);
      if (ReadImpactPoint(s, impacts) != 0 || !SetUpTarget(s)) Fail("impact point unreadable");
      LaunchProjectile(s, launched.n, s.ProjectileEnergy);
    } else if (ReadImpactPoint(s, impacts) != 0) {
      Fail("the impact file cannot be read");
    }
    WriteData(dir / ("data-" + std::to_string(k) + ".lmp"), s, launched.n);
    if (impacts.AtEnd()) break;
  }
  return 0;
}

}  // namespace
}  // namespace zanth

int main(int argc, char** argv) { return zanth::Main(argc, argv); }
