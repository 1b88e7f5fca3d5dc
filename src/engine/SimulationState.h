// All data of one simulation in three parts: the inputs as read, the particle arrays
// with their collision-partner rows, and the bookkeeping of the trajectories. One
// instance per RunSimulation call. Particle 0 is the projectile, particles 1..n the
// target atoms.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BoundaryOptions.h"
#include "engine/ExecutionContext.h"
#include "engine/HostChannel.h"
#include "engine/PartnerCells.h"
#include "engine/PartnerRows.h"
#include "engine/PotentialModel.h"
#include "engine/ProgramContext.h"

namespace zanth {

class ParticleRecordFile;

// Record writer chosen by the output selection: appends a record or not, and says
// whether the frame goes on with the next particle.
using OutputWriter = bool (*)(ParticleRecordFile& file, int32_t i, uint16_t run, double x, double y,
                              double z, double px, double py, double pz, double time, double mass);

// Extremes of all particle positions (m), widened; "inside" is strict on all axes, and
// along z alone when the sides are periodic (the crystal goes on past them).
struct TargetBox {
  double XMax = 0, XMin = 0, YMax = 0, YMin = 0, ZMax = 0, ZMin = 0;
  bool LaterallyUnbounded = false;
};

// The seven file names of one simulation, in the order RunSimulation takes them.
struct SimulationFiles {
  std::string ProjectileFile;
  std::string TargetFile;
  std::string ModelFile;
  std::string RunFile;
  std::string ImpactFile;
  std::string InitialConditionsFile = "inivars.znt";
  std::string DynamicalVariablesFile = "dynvars.znt";
};

// What the five input files say, as read (and, for the model, as set up from it): the
// parameters a trajectory takes and never changes.
struct InputsAsRead {
  // --- Run file -------------------------------------------------------------------
  uint16_t SamplingMode = 0;           // bit 0: sample at termination; 2, 3: periodically
  uint16_t SamplingPeriod = 0;         // steps; 0: no initial-conditions file
  uint16_t OutputSelection = 0;        // 0..5
  double IncidenceTheta = 0;           // rad from the surface plane
  double IncidencePhi = 0;             // rad, azimuth from +x towards +y
  double InitialTimeStep = 0;          // s
  int32_t PartnerRefreshInterval = 0;  // K: rebuild every K+1 steps
  double TerminationTime = 0;          // s
  int32_t MaxPartners = 0;             // a row reaching this many partners overflows
  OutputWriter OutputSelector = nullptr;

  // --- Projectile and impact point -------------------------------------------------
  double ProjectileEnergy = 0;  // keV
  double ProjectileMass = 0;    // amu
  int32_t ProjectileZ = 0;
  std::string ProjectileName;
  double ImpactX = 0, ImpactY = 0;  // Å from atom 1

  // --- Model file --------------------------------------------------------------------
  PotentialModel Model;
  int32_t StaticLattice = 0;        // 0: thermal displacements applied
  double SurfaceBindingEnergy = 0;  // J
  double TerminationEnergy = 0;     // J
  double MsdBulk = 0;               // Å²
  double MsdSurfaceNormal = 0;      // Å²
  double MsdSurfaceParallel = 0;    // Å²

  // --- Run file's option lines ---------------------------------------------------------
  BoundaryOptions Boundaries;

  SimulationFiles Files;
  bool BatchMode = false;
};

// The particles (n+1 elements each; 0 the projectile), their collision partners and the
// box they started in.
struct ParticleArrays {
  int32_t AtomCount = 0;                                   // n, target atoms
  std::vector<double> PosX, PosY, PosZ;                    // m
  std::vector<double> VelX, VelY, VelZ;                    // m/s
  std::vector<double> ForceX, ForceY, ForceZ;              // N, start of step
  std::vector<double> PredForceX, PredForceY, PredForceZ;  // N, at predicted positions
  std::vector<double> PredX, PredY, PredZ;                 // m, predicted positions
  std::vector<double> Mass;                                // kg
  std::vector<uint16_t> AtomType;                          // atomic number Z

  // --- Collision partners -------------------------------------------------------
  PartnerRows Partners;             // k > i for each particle i, with the pair forces
  PartnerCells PartnerSearchCells;  // workspace of BuildPartnerLists

  TargetBox Box;
  LateralPeriod Period;  // of the sides; none when they are open
};

// Which file a name reached when it was first opened in a simulation: the record files
// are opened again for every frame, and each reopen must reach the same file. One that
// has been replaced meanwhile (a link put in its place, pointing at an input) is never
// written: its records are lost, with ESTALE as the reason. A file another program is
// writing (it holds the lock) is not written either: EBUSY.
struct FileIdentity {
  FileIdentity() = default;
  FileIdentity(const FileIdentity&) = delete;
  FileIdentity& operator=(const FileIdentity&) = delete;
  ~FileIdentity();
  bool Known = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  // The file, kept open for the whole simulation once it has been opened: every frame
  // is written through it, and it holds the advisory lock of the file's writer.
  std::FILE* Kept = nullptr;
};

// What the simulation counts and keeps track of from one trajectory to the next.
struct TrajectoryBookkeeping {
  uint16_t RunCount = 0;
  uint16_t FirstRun = 1;  // RunCount of this simulation's first trajectory (a slice's first)
  // The impact point of the trajectory, from 1 as RunCount but without its 16-bit wrap.
  uint64_t Trajectory = 0;
  uint64_t FirstTrajectory = 1;  // Trajectory of this simulation's first trajectory
  uint16_t MaxPartnersUsed = 0;
  double SearchRadius = 0, SearchRadiusSq = 0;  // m, m²
  double EnergyErrorSum = 0;                    // %
  // The heat bath of the damped border and the thermal start: the crystal's Einstein
  // frequency (rad/s), measured at each trajectory's start; 0 until then.
  double EinsteinFrequency = 0;
  // Steps the thermal crystal ran to give the trajectory in progress its start state
  // (the equilibration for the first, the decorrelation for each later one).
  int64_t ThermalStartSteps = 0;
  std::string LogText;

  // The files the output data files' names reached at their first open in this
  // simulation: every reopen must reach them again.
  FileIdentity InitialConditionsIdentity;
  FileIdentity DynamicalVariablesIdentity;
  // Each output file's loss is said once per simulation.
  bool InitialConditionsLossReported = false;
  bool DynamicalVariablesLossReported = false;
  bool StatsLossReported = false;
};

// One simulation: its inputs, its particles and its bookkeeping, the workers that run it,
// with the program it runs in and the host it reports to. A function that needs only one
// part takes that part (a SimulationState converts to each).
struct SimulationState : InputsAsRead, ParticleArrays, TrajectoryBookkeeping, ExecutionContext {
  SimulationState(ProgramContext& program, HostChannel& host) : Program(program), Host(host) {}
  SimulationState(const SimulationState&) = delete;
  SimulationState& operator=(const SimulationState&) = delete;

  ProgramContext& Program;
  HostChannel& Host;
};

// Composes a log line in LogText, cuts it to 100 bytes and sends notification 0x401.
void SendLog(SimulationState& state, std::string_view text);

// Allocation in the order particle arrays, mass and type, partner rows; release in
// the reverse order. ReleaseParticleArrays also drops the Morse table and the
// many-body interaction. The partner rows start empty; their pairs get room at the
// first rebuild. The workers are started with the partner rows and end with them.
void AllocateParticleArrays(ParticleArrays& particles, int32_t n);
void AllocateMassAndType(ParticleArrays& particles, int32_t n);
void AllocatePartnerArrays(SimulationState& state, int32_t rows);
void ReleasePartnerArrays(SimulationState& state);
void ReleaseMassAndType(ParticleArrays& particles);
void ReleaseParticleArrays(SimulationState& state);

}  // namespace zanth
