// The crystal-properties tool: its crystals, the figures of a nearest-neighbour Morse
// potential (known in closed form), and the real binary on model files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZanthRunProcess.h"
#include "inputs/EamFileReader.h"
#include "lattice/Crystal.h"
#include "lattice/CrystalModel.h"
#include "lattice/CrystalProperties.h"
#include "lattice/Relaxation.h"

namespace zanth::lattice {
namespace {

using testing::TempDir;

const std::filesystem::path Mishin = "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy";

// Neighbours of atom i within 1 % beyond the nearest-neighbour distance.
int NearestNeighbours(const Cell& cell, int i, double nn) {
  int count = 0;
  for (const Neighbour& n : ListNeighbours(cell, 1.01 * nn)) count += n.I == i;
  return count;
}

TEST(LatticeCrystals, EveryAtomHasItsNeighboursAndTheTopLayerItsBrokenBonds) {
  const struct {
    Lattice lattice;
    Face face;
    int bulk, top;  // nearest neighbours inside and in the top layer
    int perLayer;   // atoms per layer of the face's smallest cell
  } cases[] = {
      {Lattice::Fcc, Face::F100, 12, 8, 2},
      {Lattice::Fcc, Face::F111, 12, 9, 2},
      {Lattice::Bcc, Face::F100, 8, 4, 1},
      {Lattice::Bcc, Face::F111, 8, 4, 2},
  };
  const double a = 3.6;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.lattice)) + " " +
                 std::to_string(static_cast<int>(c.face)));
    const double nn = NearestNeighbourDistance(c.lattice, a);
    const Cell bulk = BulkCrystal(c.lattice, a, 2);
    EXPECT_EQ(bulk.Positions.size(), c.lattice == Lattice::Fcc ? 32u : 16u);
    for (int i = 0; i < static_cast<int>(bulk.Positions.size()); ++i) {
      EXPECT_EQ(NearestNeighbours(bulk, i, nn), c.bulk);
    }
    const int layers = 12;
    const Cell slab = Slab(c.lattice, c.face, a, 2, layers);
    ASSERT_EQ(slab.Positions.size(), static_cast<std::size_t>(4 * c.perLayer * layers));
    const double top = (layers - 1) * LayerSpacing(c.lattice, c.face, a);
    for (int i = 0; i < static_cast<int>(slab.Positions.size()); ++i) {
      const double z = slab.Positions[i][2];
      ASSERT_GT(z, -1e-9);
      ASSERT_LT(z, top + 1e-9);
      if (std::fabs(z - top) < 1e-6) {
        EXPECT_EQ(NearestNeighbours(slab, i, nn), c.top) << i;
      } else if (z > 3 * a && z < top - 3 * a) {
        EXPECT_EQ(NearestNeighbours(slab, i, nn), c.bulk) << i;
      }
    }
  }
}

// Morse with D = 0.3429 eV, r0 = 2.866 Å, cut between the first and the second
// neighbours: every bond sits at r0 in every relaxed cell and binds by
// D' = V(rc) − V(r0) = D + V(rc), so that
//   a0 = √2 r0 (fcc), 2r0/√3 (bcc);  Ec = Z D' / 2;  vacancy: Ec (every bond of one atom);
//   γ = D' × (bonds cut per area) / 2;  surface binding: D' × (bonds of a top atom).
struct NearestMorse : PairFunction {
  static constexpr double D = 0.3429, R0 = 2.866;
  explicit NearestMorse(double alpha) : Alpha(alpha) {}
  void Evaluate(double r, double& energy, double& slope) const override {
    const double e = std::exp(-Alpha * (r - R0));
    energy = D * (e * e - 2 * e);
    slope = -2 * D * Alpha * (e * e - e);
  }
  double Alpha;  // 1/Å
  // D' for the cut-off rc.
  double BondEnergy(double rc) const {
    double v, slope;
    Evaluate(rc, v, slope);
    return D + v;
  }
};

TEST(LatticeProperties, NearestNeighbourMorseGivesItsClosedForms) {
  const double r0 = NearestMorse::R0;
  const double toJoules = JoulesPerSquareMetrePerEvPerSquareAngstrom;
  const double fcc = std::sqrt(2.0) * r0, bcc = 2 * r0 / std::sqrt(3.0);
  const struct {
    Lattice lattice;
    double alpha, cutoff, a, bonds, top100;  // bonds per bulk atom, of a (100) top-layer atom
    double cut100, cut111;                   // bonds cut per Å² by each face
  } cases[] = {
      // fcc (100): 4 bonds up from each of 2 atoms per a²; (111): 3 up per atom of √3a²/4.
      {Lattice::Fcc, 1.3588, 3.5, fcc, 12, 8, 4 * 2 / (fcc * fcc),
       3 * 4 / (std::sqrt(3.0) * fcc * fcc)},
      // bcc (100): 4 bonds up per atom of a²; (111): 3 bonds one layer up and 1 three
      // layers up cross between two layers from each of three layers, per atom of √3a².
      // A narrow well keeps the lattice from shrinking until the second shell (at a) comes
      // inside the cut-off.
      {Lattice::Bcc, 5.0, 3.1, bcc, 8, 4, 4 / (bcc * bcc), 6 / (std::sqrt(3.0) * bcc * bcc)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.lattice));
    const double D = NearestMorse(c.alpha).BondEnergy(c.cutoff);
    const auto model = PairCrystalModel(std::make_unique<NearestMorse>(c.alpha), c.cutoff);
    std::string problem;
    const auto p = ComputeCrystalProperties(*model, c.lattice, problem);
    ASSERT_TRUE(p) << problem;
    EXPECT_NEAR(p->LatticeConstant, c.a, 1e-7);
    EXPECT_NEAR(p->CohesiveEnergy, c.bonds * D / 2, 1e-9);
    EXPECT_NEAR(p->VacancyFormationEnergy, c.bonds * D / 2, 1e-7);
    EXPECT_NEAR(p->SurfaceEnergy100, c.cut100 * D / 2 * toJoules, 1e-7);
    EXPECT_NEAR(p->SurfaceEnergy111, c.cut111 * D / 2 * toJoules, 1e-7);
    EXPECT_NEAR(p->SurfaceBindingEnergy, c.top100 * D, 1e-7);
    EXPECT_NEAR(p->SuddenRemovalEnergy, c.top100 * D, 1e-7);
  }
}

// LAMMPS's energy and forces of displaced copper cells with periodic sides
// (tests/lattice/data, made by its regenerate.sh): the sums over the periodic images,
// several of them per pair in a bulk cell less than two cut-offs wide.
TEST(LatticeCrystals, PeriodicSumsAgreeWithLammps) {
  if (!std::filesystem::exists(Mishin)) GTEST_SKIP() << "no " << Mishin << " (lammps-data)";
  EamFileReading reading = ReadEamFile(Mishin, EamStyle::Setfl);
  ASSERT_TRUE(reading.Potential);
  const auto model = EamCrystalModel(*reading.Potential, 0);
  for (const char* name : {"periodic-bulk", "periodic-slab"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(ZANTH_TEST_DATA "/data/") + name + ".txt");
    ASSERT_TRUE(in);
    Cell cell;
    double energy = 0;
    std::vector<Vec3> lammps;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string key;
      if (!(words >> key) || key[0] == '#') continue;
      if (key == "periodic") {
        for (bool& periodic : cell.Periodic) {
          std::string flag;
          words >> flag;
          periodic = flag == "p";
        }
      } else if (key == "box") {
        words >> cell.Lengths[0] >> cell.Lengths[1] >> cell.Lengths[2];
      } else if (key == "energy") {
        words >> energy;
      } else {
        Vec3 x, f;
        x[0] = std::stod(key);
        words >> x[1] >> x[2] >> f[0] >> f[1] >> f[2];
        cell.Positions.push_back(x);
        lammps.push_back(f);
      }
    }
    std::vector<Vec3> forces;
    EXPECT_NEAR(EvaluateCell(*model, cell, forces), energy, 1e-8 * std::fabs(energy));
    ASSERT_EQ(forces.size(), lammps.size());
    for (std::size_t i = 0; i < forces.size(); ++i) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(forces[i][k], lammps[i][k], 1e-6) << i << " " << k;
    }
  }
}

// Atoms pushed off a perfect crystal come back to its energy, with no force left.
TEST(LatticeRelaxation, DisplacedCrystalReturnsToThePerfectOne) {
  const auto model = PairCrystalModel(std::make_unique<NearestMorse>(1.3588), 6.0);
  Cell cell = BulkCrystal(Lattice::Fcc, 3.6, 3);
  std::vector<Vec3> forces;
  const double perfect = EvaluateCell(*model, cell, forces);
  for (std::size_t i = 0; i < cell.Positions.size(); ++i) {
    for (int k = 0; k < 3; ++k) cell.Positions[i][k] += 0.08 * std::sin(7.0 * i + 3.0 * k);
  }
  ASSERT_GT(EvaluateCell(*model, cell, forces), perfect + 0.1);
  const Relaxation relaxed = Relax(*model, cell);
  ASSERT_TRUE(relaxed.Converged) << relaxed.LargestForce << " after " << relaxed.Steps;
  EXPECT_LE(relaxed.LargestForce, 1e-6);
  EXPECT_NEAR(relaxed.Energy, perfect, 1e-9 * std::fabs(perfect));
  EXPECT_NEAR(EvaluateCell(*model, cell, forces), relaxed.Energy, 1e-12 * std::fabs(perfect));
}

TEST(LatticeProperties, PurelyRepulsiveModelHasNoCrystal) {
  struct Repulsive : PairFunction {
    void Evaluate(double r, double& energy, double& slope) const override {
      energy = 1 / r;
      slope = -1 / (r * r);
    }
  };
  const auto model = PairCrystalModel(std::make_unique<Repulsive>(), 5.0);
  std::string problem;
  EXPECT_FALSE(ComputeCrystalProperties(*model, Lattice::Fcc, problem));
  EXPECT_NE(problem.find("has no minimum"), std::string::npos) << problem;
}

// The first eighteen lines of a model file (copper Morse, splice 1.2-1.8 Å).
std::string ModelLines(const std::string& line19 = "") {
  std::string text =
      "0 a01\n1.0\n0 a11\n1.0\n0 Morse spliced on\n0.3429 D\n1.3588 alpha\n2.866 r0\n"
      "1.2 r1\n1.8 r2\n1 static lattice\n63.546 mass\nfree\nfree\nfree\n0.0 sbe\n"
      "0.001 termination\n0.007 0.014 0.014 msd\n";
  return line19.empty() ? text : text + line19 + "\n";
}

std::map<std::string, double> ReadJson(const std::string& text) {
  std::map<std::string, double> values;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find('"'), close = line.find('"', open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    values[line.substr(open + 1, close - open - 1)] = std::stod(line.substr(line.find(':') + 1));
  }
  return values;
}

testing::ZanthRunResult RunLattice(const std::vector<std::string>& arguments, const TempDir& dir) {
  return testing::RunZanth(
      {.args = arguments, .workDir = dir.path(), .program = ZANTH_LATTICE_BINARY});
}

// Mishin, Mehl, Papaconstantopoulos, Voter and Kress, Phys. Rev. B 63, 224106 (2001),
// Table III, EAM1 copper: a0 = 3.615 Å, E0 = −3.54 eV, vacancy formation 1.27 eV,
// surface energies γ(100) = 1345 and γ(111) = 1239 mJ/m².
TEST(ZanthLattice, MishinCopperGivesItsPublishedFigures) {
  if (!std::filesystem::exists(Mishin))
    GTEST_SKIP() << "no " << Mishin << " (Debian package lammps-data)";
  TempDir dir;
  // Line 19 names the file relative to the model file's folder, wherever the tool runs.
  std::filesystem::create_directory(dir.path() / "model");
  std::filesystem::create_symlink(Mishin, dir.path() / "model/Cu_mishin1.eam.alloy");
  dir.Write("model/cu.mdl", ModelLines("eam/alloy Cu_mishin1.eam.alloy Mishin et al. 2001"));
  const auto run = RunLattice({"--json", "cu.json", "model/cu.mdl", "Cu"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("Cu (Z 29), fcc, eam/alloy potential Cu_mishin1.eam.alloy, cut-off 5.50679 Å"),
      std::string::npos)
      << run.out;
  const std::map<std::string, double> figures = ReadJson(dir.Read("cu.json"));
  const struct {
    const char* key;
    double published;
  } expected[] = {
      {"lattice_constant", 3.615},        {"cohesive_energy", 3.54},
      {"vacancy_formation_energy", 1.27}, {"surface_energy_100", 1.345},
      {"surface_energy_111", 1.239},
  };
  for (const auto& e : expected) {
    ASSERT_EQ(figures.count(e.key), 1u) << e.key;
    EXPECT_NEAR(figures.at(e.key), e.published, 0.01 * e.published) << e.key;
  }
  ASSERT_EQ(figures.count("surface_binding_energy"), 1u);
  // Removing a top atom costs more than the cohesive energy: it leaves a surface vacancy.
  EXPECT_GT(figures.at("surface_binding_energy"), figures.at("cohesive_energy"));
  EXPECT_NE(run.out.find("surface binding energy"), std::string::npos);
}

// A pair model file read as the simulation reads it, in eV and Å: the copper Morse cut
// between the first and second neighbours gives the closed forms above.
TEST(ZanthLattice, PairModelFileGivesItsMorseFigures) {
  TempDir dir;
  dir.Write("cu.mdl", ModelLines("a note on line 19"));
  const auto run = RunLattice({"--cutoff=3.5", "--json=cu.json", "cu.mdl", "29"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::map<std::string, double> figures = ReadJson(dir.Read("cu.json"));
  const double bond = NearestMorse(1.3588).BondEnergy(3.5);
  EXPECT_NEAR(figures.at("lattice_constant"), std::sqrt(2.0) * NearestMorse::R0, 1e-7);
  EXPECT_NEAR(figures.at("cohesive_energy"), 6 * bond, 1e-8);
  EXPECT_NEAR(figures.at("surface_binding_energy"), 8 * bond, 1e-6);
}

// The bundled examples' Morse copper, whose READMEs give its lattice sums: cut off at
// 5 Å in equilibrium at 3.7524 Å with 2.33 eV per atom, at 8 Å 3.6161 Å and 3.466 eV.
TEST(ZanthLattice, ExampleMorseCopperGivesTheLatticeSumsOfItsReadme) {
  TempDir dir;
  const std::string model = ZANTH_TEST_DATA "/../../examples/cu100-ar1kev/cu.mdl";
  const struct {
    const char* cutoff;
    double a, cohesive;
    double aTolerance, cohesiveTolerance;  // the READMEs' last digits
  } cases[] = {{"5", 3.7524, 2.33, 5e-5, 5e-3}, {"8", 3.6161, 3.466, 5e-5, 5e-4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoff);
    const auto run = RunLattice({"--cutoff", c.cutoff, "--json", "m.json", model, "Cu"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::map<std::string, double> figures = ReadJson(dir.Read("m.json"));
    EXPECT_NEAR(figures.at("lattice_constant"), c.a, c.aTolerance);
    EXPECT_NEAR(figures.at("cohesive_energy"), c.cohesive, c.cohesiveTolerance);
  }
}

TEST(ZanthLattice, RefusesWhatItCannotComputeWithAReason) {
  TempDir dir;
  dir.Write("cu.mdl", ModelLines());
  dir.Write("unknown.mdl", ModelLines("eam/foo Cu_mishin1.eam.alloy"));
  dir.Write("nofile.mdl", ModelLines("eam/alloy"));
  dir.Write("missing.mdl", ModelLines("eam/alloy absent.eam.alloy"));
  dir.Write("mishin.mdl", ModelLines("eam/alloy " + Mishin.string()));
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"cu.mdl"}, 2, "a model file and an element are needed"},
      {{"--lattice", "hcp", "cu.mdl", "Cu"}, 2, "--lattice needs fcc or bcc"},
      {{"--cutoff", "-1", "cu.mdl", "Cu"}, 2, "--cutoff needs a positive distance in Å"},
      {{"cu.mdl", "Xx"}, 2, "Xx is no element (an atomic number or a symbol)"},
      {{"--json", "cu.mdl", "--cutoff", "3.5", "cu.mdl", "Cu"}, 2, "nothing was written"},
      {{"cu.mdl", "Cu"}, 1, "a pair model holds no cut-off: give it with --cutoff Å"},
      {{"absent.mdl", "Cu"}, 1, "absent.mdl: No such file or directory"},
      {{"unknown.mdl", "Cu"},
       1,
       "unknown.mdl: line 19: unknown many-body style \"eam/foo\" (eam, eam/alloy or eam/fs)"},
      {{"nofile.mdl", "Cu"},
       1,
       "nofile.mdl: line 19: many-body style eam/alloy names no potential file"},
      {{"missing.mdl", "Cu"}, 1, "absent.eam.alloy: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto run = RunLattice(c.args, dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  if (std::filesystem::exists(Mishin)) {
    const auto nickel = RunLattice({"mishin.mdl", "Ni"}, dir);
    EXPECT_EQ(nickel.status, 1);
    EXPECT_NE(nickel.err.find("no element of atomic number 28 (the file holds Cu (29))"),
              std::string::npos)
        << nickel.err;
  }
  EXPECT_EQ(dir.Read("cu.mdl"), ModelLines());
}

}  // namespace
}  // namespace zanth::lattice
