// The damped border and the thermal start on copper slabs prepared as the driver
// prepares them: the real target set-up, force step, partner rows and trajectory loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CopperSlab.h"
#include "RecordingHost.h"
#include "SimulationInputs.h"
#include "TempDir.h"
#include "engine/Constants.h"
#include "engine/TargetPreparation.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "potentials/Analysis.h"
#include "simulation/DampedBorder.h"
#include "simulation/HeatBath.h"
#include "simulation/TargetSetUp.h"
#include "simulation/ThermalStart.h"
#include "simulation/Trajectory.h"

namespace zanth {
namespace {

constexpr double MorseCopperLattice = 3.7524e-10;  // m, the bundled example's
const char* const MishinCopper = "/usr/share/lammps/potentials/Cu_mishin1.eam.alloy";

// The target file of a copper (100) slab, atom 1 at the origin of the top layer.
// The atoms of its outermost planes (sides and bottom, not the surface) get frameMass
// (amu) instead of copper's.
std::string SlabTargetText(int cells, int layers, double lattice, double frameMass = 63.546) {
  const testing::Slab slab = testing::CopperSlab(cells, cells, layers, lattice);
  const auto [xMin, xMax] = std::minmax_element(slab.X.begin() + 1, slab.X.end());
  const auto [yMin, yMax] = std::minmax_element(slab.Y.begin() + 1, slab.Y.end());
  const double zMin = *std::min_element(slab.Z.begin() + 1, slab.Z.end());
  const double plane = 0.25 * lattice;  // half the spacing of the (100) planes
  std::string text;
  char line[120];
  for (int32_t i = 1; i <= slab.AtomCount(); ++i) {
    const bool frame = slab.X[i] < *xMin + plane || slab.X[i] > *xMax - plane ||
                       slab.Y[i] < *yMin + plane || slab.Y[i] > *yMax - plane ||
                       slab.Z[i] < zMin + plane;
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f 29 %.3f%s\r\n", slab.X[i] * 1e10,
                  slab.Y[i] * 1e10, slab.Z[i] * 1e10, frame && i > 1 ? frameMass : 63.546,
                  i == 1 ? " Cu(100) slab" : "");
    text += line;
  }
  return text;
}

// A Morse-copper slab with the model file's thermal displacements, 1 keV argon.
testing::SimulationInputs MorseSlab(int cells, int layers) {
  testing::SimulationInputs inputs;
  inputs.Target = SlabTargetText(cells, layers, MorseCopperLattice);
  inputs.Model = testing::CopperModelText({{11, "0 static lattice"}, {17, "0.001 termination"}});
  inputs.Run.PartnerRefresh = "10";
  inputs.Run.MaxPartners = "200";
  return inputs;
}

// The same slab held together by Mishin's embedded-atom copper (Debian's lammps-data).
testing::SimulationInputs EamSlab(int cells, int layers) {
  testing::SimulationInputs inputs = MorseSlab(cells, layers);
  inputs.Target = SlabTargetText(cells, layers, testing::CopperLattice);
  inputs.Model = testing::CopperModelText({{9, "0.8 r1"},
                                           {10, "1.2 r2"},
                                           {11, "0 static lattice"},
                                           {16, "0.0 surface binding"},
                                           {17, "0.001 termination"}}) +
                 "eam/alloy " + MishinCopper + "\r\n";
  inputs.Run.Cutoff = "5.6";
  inputs.Run.MaxPartners = "400";
  return inputs;
}

// One simulation on a slab, its impact points prepared as the driver prepares them.
struct SlabRun {
  SlabRun(const testing::TempDir& dir, const testing::SimulationInputs& inputs,
          int32_t threads = 1) {
    program.Threads = threads;
    state.Files = inputs.Write(dir);
    n = CountTargetLines(state, state.Files.TargetFile);
    EXPECT_GT(n, 0);
    EXPECT_FALSE(ReadProjectileFile(state, state.Files.ProjectileFile));
    EXPECT_FALSE(ReadRunFile(state, state.Files.RunFile));
    AllocateParticleArrays(state, n);
    AllocateMassAndType(state, n);
    AllocatePartnerArrays(state, n + 1);
    program.Graph = {state.PosX.data(), state.PosY.data(), state.PosZ.data(), n, 0.f, {}};
  }
  ~SlabRun() {
    ReleasePartnerArrays(state);
    ReleaseMassAndType(state);
    ReleaseParticleArrays(state);
  }

  // The next impact point's start state; false when the heat bath refuses it.
  bool NextImpact() {
    ++state.RunCount;
    ++state.Trajectory;
    if (!SetUpTarget(state)) return false;
    LaunchProjectile(state, n, state.ProjectileEnergy);
    if (!KnowEinsteinFrequency(state, n) || !thermal.Prepare(state, n)) return false;
    startZ = state.PosZ;
    return true;
  }

  bool Trajectory() { return RunTrajectory(state, state.Box, n, state.InitialTimeStep); }

  const TrajectoryReport& Report() const { return host.reports.back(); }

  // ½·m·v² of target atom i (J).
  double KineticEnergyOf(int32_t i) const {
    return 0.5 * state.Mass[i] *
           (state.VelX[i] * state.VelX[i] + state.VelY[i] * state.VelY[i] +
            state.VelZ[i] * state.VelZ[i]);
  }

  ProgramContext program;
  testing::RecordingHost host;
  SimulationState state{program, host};
  ThermalStart thermal;
  int32_t n = 0;
  std::vector<double> startZ;  // m, of the impact's start state
};

class HeatBathTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::ScopedCurrentDir inDir{dir.path()};
};

TEST_F(HeatBathTest, EveryImpactStartsFromItsOwnStateOfTheCrystalAtT) {
  // The bundled example's size: 1536 atoms, whose kinetic temperature fluctuates by 2 %.
  SlabRun run(dir, MorseSlab(8, 12));
  run.state.Boundaries.ThermalStart = true;
  run.state.Boundaries.ThermalTemperature = 300;
  std::vector<double> previousVelX;
  for (int impact = 1; impact <= 3; ++impact) {
    ASSERT_TRUE(run.NextImpact());
    EXPECT_NEAR(KineticTemperature(run.state, run.n), 300, 15) << "impact " << impact;
    EXPECT_EQ(run.state.ThermalStartSteps, 500) << "five Einstein periods to equilibrate";
    // The projectile 3 Å above atom 1 as read, moving as it was launched.
    EXPECT_EQ(run.state.PosZ[0], 3e-10);
    EXPECT_LT(run.state.VelZ[0], -6e4);
    if (!previousVelX.empty()) {
      double product = 0, squares = 0;
      for (int32_t i = 1; i <= run.n; ++i) {
        product += previousVelX[i] * run.state.VelX[i];
        squares += run.state.VelX[i] * run.state.VelX[i];
      }
      EXPECT_LT(std::abs(product / squares), 0.1) << "impact " << impact << " decorrelated";
    }
    previousVelX = run.state.VelX;
  }
  const std::vector<std::string> logs = run.host.Logs();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.starts_with(": Thermal start"); }),
            1)
      << "one line per simulation";
}

TEST_F(HeatBathTest, AHarmonicCrystalSharesItsEnergyEquallyBetweenMotionAndStrain) {
  // Copper atoms bound to their nearest neighbours only, each pair at the minimum of its
  // Morse potential: the perfect lattice is the crystal at rest, and at 30 K it is
  // harmonic. Its outermost planes are a frame of atoms too heavy to move in the run, so
  // that no edge atom is left free to wander: the inner atoms' potential energy above the
  // lattice's then equals their kinetic energy.
  constexpr double FrameMass = 1e6;  // amu
  testing::SimulationInputs inputs;
  inputs.Target = SlabTargetText(5, 8, testing::CopperLattice, FrameMass);
  inputs.Model = testing::CopperModelText({{8, "2.5562 r0"}, {17, "0.001 termination"}});
  inputs.Run.Cutoff = "3.0";  // between the first and second neighbours
  SlabRun run(dir, inputs);
  run.state.Boundaries.ThermalStart = true;
  run.state.Boundaries.ThermalTemperature = 30;
  auto apart = [&] { run.state.PosZ[0] = 1; };  // the projectile out of reach
  run.state.RunCount = 1;
  ASSERT_TRUE(SetUpTarget(run.state));
  apart();
  const double atRest = PotentialEnergy(run.state);
  double kinetic = 0, strain = 0;
  constexpr int States = 16;
  for (int k = 0; k < States; ++k) {
    ASSERT_TRUE(run.NextImpact());
    apart();
    for (int32_t i = 1; i <= run.n; ++i) {
      if (run.state.Mass[i] < 1e-24) kinetic += run.KineticEnergyOf(i) / States;
    }
    strain += (PotentialEnergy(run.state) - atRest) / States;
  }
  EXPECT_NEAR(strain / kinetic, 1, 0.1);
}

TEST_F(HeatBathTest, TheBorderHoldsTheBottomAndTheSidesOnlyWhileTheyAreOpen) {
  // A bath at 0 K over a step far longer than 1/γ stops its atoms dead and leaves every
  // other atom's velocity as it was: the stopped atoms are the border's.
  struct Case {
    bool periodic;
    int32_t fixedLayers;
  };
  for (const Case c : {Case{false, 0}, Case{true, 0}, Case{true, 1}}) {
    testing::SimulationInputs inputs = MorseSlab(6, 10);
    inputs.Target = SlabTargetText(6, 10, testing::CopperLattice);  // layers 1.8075 Å apart
    SlabRun run(dir, inputs);
    BoundaryOptions& options = run.state.Boundaries;
    options.DampedBorder = true;
    options.BorderWidth = 4e-10;  // the lowest three layers
    options.BorderTemperature = 0;
    options.FixedLayers = c.fixedLayers;
    ASSERT_TRUE(run.NextImpact());
    if (c.periodic) run.state.Period = {6 * testing::CopperLattice, 6 * testing::CopperLattice};
    DampedBorder border;
    border.Start(run.state, run.n);
    ParticleArrays& p = run.state;
    const std::vector<double> startX = p.PosX;
    for (int32_t i = 1; i <= run.n; ++i) {
      p.VelX[i] = 100, p.VelY[i] = -50, p.VelZ[i] = 20;
      p.PosX[i] += 1e-12;  // a step's move
    }
    border.Apply(p, 1e-9, 1);
    int32_t stopped = 0, putBack = 0;
    for (int32_t i = 1; i <= run.n; ++i) {
      const bool still = p.VelX[i] == 0 && p.VelY[i] == 0 && p.VelZ[i] == 0;
      const bool bottom = p.PosZ[i] < -12e-10;
      stopped += still;
      putBack += p.PosX[i] == startX[i];
      if (c.periodic) {
        EXPECT_EQ(still, bottom) << "atom " << i;
      } else if (bottom) {
        EXPECT_TRUE(still) << "atom " << i;
      }
    }
    const int32_t perLayer = 72;
    EXPECT_EQ(putBack, c.fixedLayers * perLayer);
    if (c.periodic) {
      EXPECT_EQ(stopped, 3 * perLayer);
    } else {
      EXPECT_GT(stopped, 3 * perLayer) << "the open sides too";
      EXPECT_EQ(p.VelX[1], 0) << "atom 1 lies at a corner of the top layer";
    }
    const double kinetic = 0.5 * p.Mass[1] * (100 * 100 + 50 * 50 + 20 * 20);
    EXPECT_NEAR(border.EnergyTaken(), (stopped - putBack) * kinetic * constants::EVPerJoule, 1e-9)
        << "the fixed atoms' motion is not the bath's";
  }
}

TEST_F(HeatBathTest, ACascadesEnergyChangeLessWhatTheBorderTookIsTheUndampedRunsError) {
  auto cascade = [&](bool damped) {
    testing::SimulationInputs inputs = EamSlab(8, 12);
    inputs.Run.InitialTimeStep = "1.0E-16";
    inputs.Run.TerminationTime = "300";
    inputs.Run.SamplingMode = "1";
    inputs.Impact = "0.9 0.9\r\n";
    auto run = std::make_unique<SlabRun>(dir, inputs);
    run->state.Boundaries.DampedBorder = damped;
    run->state.Boundaries.BorderWidth = 5e-10;
    run->state.Boundaries.BorderTemperature = 300;
    run->state.Boundaries.FixedLayers = 1;
    EXPECT_TRUE(run->NextImpact());
    EXPECT_TRUE(run->Trajectory());
    return run;
  };
  const auto free = cascade(false);
  const auto damped = cascade(true);
  const TrajectoryReport& f = free->Report();
  const TrajectoryReport& d = damped->Report();
  EXPECT_TRUE(std::isnan(f.BorderEnergy));
  const double freeError = std::abs(f.FinalEnergy - f.InitialEnergy);
  // Most of the projectile's energy reached the border within the run, and what the
  // border took balances the crystal's loss as closely as the integrator conserves the
  // undamped run's energy.
  EXPECT_GT(d.BorderEnergy, 500);
  EXPECT_LT(std::abs(d.FinalEnergy + d.BorderEnergy - d.InitialEnergy), 2 * freeError);
  // The log's dE and error count the border's take.
  EXPECT_EQ(d.EnergyError, RelativeEnergyError(d.InitialEnergy, d.FinalEnergy + d.BorderEnergy));
  const std::vector<std::string> logs = damped->host.Logs();
  const auto taken = std::find_if(logs.begin(), logs.end(), [](const std::string& line) {
    return line.starts_with(": Energy taken out by the damped border = ");
  });
  ASSERT_NE(taken, logs.end());
  EXPECT_TRUE(taken[1].starts_with(": dE = ")) << taken[1];
  const std::vector<std::string> freeLogs = free->host.Logs();
  EXPECT_EQ(std::count_if(freeLogs.begin(), freeLogs.end(),
                          [](const std::string& line) { return line.find("border") != line.npos; }),
            0);

  // The lowest layer stayed where it started, at rest; the layer above it moved.
  const std::vector<double>& startZ = damped->startZ;
  int32_t fixed = 0, moved = 0;
  for (int32_t i = 1; i <= damped->n; ++i) {
    const bool lowest = startZ[i] < -19e-10;
    const bool still = damped->state.PosZ[i] == startZ[i] && damped->state.VelX[i] == 0 &&
                       damped->state.VelY[i] == 0 && damped->state.VelZ[i] == 0;
    fixed += lowest && still;
    moved += !lowest && !still;
  }
  EXPECT_EQ(fixed, 128) << "the lowest layer of 8 × 8 cells";
  EXPECT_EQ(moved, damped->n - 128);
}

TEST_F(HeatBathTest, ABorderAt300KHoldsAThermalSlabAt300KOverFivePicoseconds) {
  struct Case {
    double start;     // K, of the thermal start
    int firstWindow;  // the first half picosecond held at 300 ± 15 K
  };
  // The slab starts at the border's temperature, or is brought to it within a picosecond.
  for (const Case c : {Case{300, 0}, Case{450, 2}, Case{150, 2}}) {
    // No cascade: an argon atom of 0.2 eV sets the step and bounces off the surface.
    testing::SimulationInputs inputs = MorseSlab(6, 10);
    inputs.Projectile = "0.0002 18 39.948 Ar\r\n";
    inputs.Run.InitialTimeStep = "1.0E-15";
    inputs.Run.TerminationTime = "5000";
    SlabRun run(dir, inputs);
    BoundaryOptions& options = run.state.Boundaries;
    options.ThermalStart = options.DampedBorder = true;
    options.ThermalTemperature = c.start;
    options.BorderTemperature = 300;
    options.BorderWidth = 5e-10;
    ASSERT_TRUE(run.NextImpact());

    // The slab's temperature at every service step, averaged over each half picosecond.
    constexpr int Windows = 10;
    std::vector<double> sum(Windows, 0), count(Windows, 0);
    run.host.onPositions = [&](const GraphSnapshot& snapshot) {
      const auto window = std::min(Windows - 1, static_cast<int>(snapshot.ElapsedTime / 0.5e-12));
      sum[window] += KineticTemperature(run.state, run.n);
      count[window] += 1;
    };
    ASSERT_TRUE(run.Trajectory());
    EXPECT_GE(run.Report().ElapsedTime, 5e-12);
    for (int w = c.firstWindow; w < Windows; ++w) {
      ASSERT_GT(count[w], 0);
      EXPECT_NEAR(sum[w] / count[w], 300, 15)
          << "from " << c.start << " K, at " << w * 0.5 << " ps";
    }
  }
}

}  // namespace
}  // namespace zanth
