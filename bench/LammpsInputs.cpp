// Writes the LAMMPS input for the same impact as zanth's first trajectory of a
// simulation: the launched state (positions, velocities, masses) as a data file, the
// pair forces and energies of the model as tables from zanth's own pair routines, and
// an input script that runs the given number of steps at zanth's initial time step with
// the neighbour lists rebuilt every PartnerRefreshInterval+1 steps and zanth's first
// search radius as cut-off plus skin. bench/lammps-compare.sh times both programs.
// energy-offset.txt holds what zanth's potential energy exceeds LAMMPS's by (eV):
// zanth's analysis gives every projectile pair beyond the cut-off the cut-off energy,
// which LAMMPS's tables count from. Apart from it the two agree when the states do.
//
//     lammps_inputs PRJ TRG MDL RUN IMP STEPS OUTDIR
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "LaunchedTrajectory.h"
#include "engine/Constants.h"
#include "potentials/PairForce.h"
#include "potentials/PairForms.h"

namespace zanth {
namespace {

namespace c = constants;

constexpr int TablePoints = 20000;
constexpr double TableInner = 0.05;  // Å: closer than any pair of a keV cascade comes

// The energy (J) of a pair at r (m) by the form the final-state analysis gives it just
// inside the cut-off, which the table's last point, at the cut-off itself, keeps too.
double PairEnergy(const PotentialModel& m, PairClass pair, double r, uint16_t zi, uint16_t zk) {
  return EvaluatePairForm<Terms::Energy>(AnalysisFormInside(m, pair, r), {m}, pair, zi, zk, r)
      .Energy;
}

// One table section: r (Å), energy (eV) and force (eV/Å) of a pair class. The energy is
// counted from its value at the cut-off, as zanth's analysis counts it (a pair beyond the
// cut-off keeps that energy), so that LAMMPS's total energy is conserved as zanth's is and
// the two differ only by a constant.
void WriteTable(std::ofstream& out, const std::string& name, const PotentialModel& m,
                PairClass pair, uint16_t zi, uint16_t zk, bool none) {
  const double rc = m.CutoffRadius * c::AngstromsPerMetre;
  const double cutoffEnergy = none ? 0 : PairEnergy(m, pair, m.CutoffRadius, zi, zk);
  out << name << "\nN " << TablePoints << " R " << TableInner << " " << rc << "\n\n";
  for (int p = 0; p < TablePoints; ++p) {
    const double rA = TableInner + (rc - TableInner) * p / (TablePoints - 1);
    const double r = rA * c::MetresPerAngstrom;
    double energy = 0, force = 0;
    if (!none) {
      force = PairForceOverR(m, pair, zi, zk, r) * r;  // N
      energy = PairEnergy(m, pair, r, zi, zk) - cutoffEnergy;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%d %.10g %.12g %.12g\n", p + 1, rA, energy * c::EVPerJoule,
                  force * c::EVPerJoule * c::MetresPerAngstrom);
    out << line;
  }
  out << "\n";
}

int Main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: lammps_inputs PRJ TRG MDL RUN IMP STEPS OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[7];
  std::filesystem::create_directories(dir);
  const SimulationFiles files{argv[1],
                              argv[2],
                              argv[3],
                              argv[4],
                              argv[5],
                              (dir / "ini.znt").string(),
                              (dir / "dyn.znt").string()};
  Launched launched(files);
  launched.SetFirstSearchRadius();
  const SimulationState& s = launched.state;
  const PotentialModel& m = s.Model;
  const int32_t n = launched.n;

  // Type 1 is the projectile, then one type per atomic number of the target.
  std::map<uint16_t, int> typeOf;
  for (int32_t i = 1; i <= n; ++i) typeOf.emplace(s.AtomType[i], 0);
  int types = 1;
  for (auto& [z, type] : typeOf) type = ++types;

  std::ofstream data(dir / "data.lmp");
  char line[256];
  data << "zanth's launched state\n\n" << n + 1 << " atoms\n" << types << " atom types\n\n";
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int32_t i = 0; i <= n; ++i) {
    const double p[3] = {s.PosX[i], s.PosY[i], s.PosZ[i]};
    for (int a = 0; a < 3; ++a)
      lo[a] = std::min(lo[a], p[a] * c::AngstromsPerMetre),
      hi[a] = std::max(hi[a], p[a] * c::AngstromsPerMetre);
  }
  const char* axis[3] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    std::snprintf(line, sizeof line, "%.6f %.6f %slo %shi\n", lo[a] - 10, hi[a] + 10, axis[a],
                  axis[a]);
    data << line;
  }
  data << "\nMasses\n\n";
  std::snprintf(line, sizeof line, "1 %.6f\n", s.Mass[0] / c::KilogramsPerAmu);
  data << line;
  for (const auto& [z, type] : typeOf) {
    for (int32_t i = 1; i <= n; ++i) {
      if (s.AtomType[i] != z) continue;
      std::snprintf(line, sizeof line, "%d %.6f\n", type, s.Mass[i] / c::KilogramsPerAmu);
      data << line;
      break;
    }
  }
  data << "\nAtoms # atomic\n\n";
  for (int32_t i = 0; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %d %.12g %.12g %.12g\n", i + 1,
                  i == 0 ? 1 : typeOf[s.AtomType[i]], s.PosX[i] * c::AngstromsPerMetre,
                  s.PosY[i] * c::AngstromsPerMetre, s.PosZ[i] * c::AngstromsPerMetre);
    data << line;
  }
  data << "\nVelocities\n\n";
  constexpr double AngstromPerPicosecondPerMetrePerSecond = 0.01;
  for (int32_t i = 0; i <= n; ++i) {
    std::snprintf(line, sizeof line, "%d %.12g %.12g %.12g\n", i + 1,
                  s.VelX[i] * AngstromPerPicosecondPerMetrePerSecond,
                  s.VelY[i] * AngstromPerPicosecondPerMetrePerSecond,
                  s.VelZ[i] * AngstromPerPicosecondPerMetrePerSecond);
    data << line;
  }

  double offset = 0;  // J
  for (int32_t i = 1; i <= n; ++i) {
    offset +=
        PairEnergy(m, PairClass::ProjectileTarget, m.CutoffRadius, s.AtomType[0], s.AtomType[i]);
  }
  std::snprintf(line, sizeof line, "%.12g\n", offset * c::EVPerJoule);
  std::ofstream(dir / "energy-offset.txt") << line;

  std::ofstream table(dir / "pair.table");
  table << "# zanth's pair forms, from its own routines: r (A), energy (eV), force (eV/A)\n\n";
  std::ofstream input(dir / "in.lmp");
  const double rc = m.CutoffRadius * c::AngstromsPerMetre;
  input << "units metal\natom_style atomic\natom_modify map array\nboundary s s s\n"
        << "read_data data.lmp\npair_style table linear " << TablePoints << "\n";
  WriteTable(table, "P1_1", m, PairClass::ProjectileTarget, s.AtomType[0], s.AtomType[0], true);
  input << "pair_coeff 1 1 pair.table P1_1 " << rc << "\n";
  for (const auto& [z, type] : typeOf) {
    char name[32];
    std::snprintf(name, sizeof name, "P1_%d", type);
    WriteTable(table, name, m, PairClass::ProjectileTarget, s.AtomType[0], z, false);
    input << "pair_coeff 1 " << type << " pair.table " << name << " " << rc << "\n";
  }
  // A many-body model's target pairs are LAMMPS's own eam style: only the projectile's
  // pairs come from tables then.
  for (const auto& [zi, ti] : typeOf) {
    for (const auto& [zk, tk] : typeOf) {
      if (tk < ti || m.ManyBody) continue;
      char name[32];
      std::snprintf(name, sizeof name, "P%d_%d", ti, tk);
      WriteTable(table, name, m, PairClass::TargetTarget, zi, zk, false);
      input << "pair_coeff " << ti << " " << tk << " pair.table " << name << " " << rc << "\n";
    }
  }
  const long steps = std::atol(argv[6]);
  std::snprintf(line, sizeof line, "neighbor %.6f bin\nneigh_modify every %d delay 0 check no\n",
                s.SearchRadius * c::AngstromsPerMetre - rc, s.PartnerRefreshInterval + 1);
  input << line;
  std::snprintf(line, sizeof line, "timestep %.10g\n", s.InitialTimeStep * 1e12);
  input << line << "fix 1 all nve\nthermo " << steps << "\nrun " << steps << "\n";
  return 0;
}

}  // namespace
}  // namespace zanth

int main(int argc, char** argv) { return zanth::Main(argc, argv); }
