#include "simulation/Simulation.h"

#include <charconv>
#include <string>
#include <utility>

#include "engine/Constants.h"
#include "engine/DeviceFiles.h"
#include "engine/NumberFormats.h"
#include "engine/OutputFiles.h"
#include "engine/TargetPreparation.h"
#include "engine/WholeAppend.h"
#include "inputs/InputProblems.h"
#include "inputs/ManyBodyChoice.h"
#include "inputs/ParameterSummary.h"
#include "inputs/ProjectileFile.h"
#include "inputs/RunFile.h"
#include "inputs/TargetFile.h"
#include "inputs/TextFileReader.h"
#include "simulation/HeatBath.h"
#include "simulation/PeriodicSides.h"
#include "simulation/Sampling.h"
#include "simulation/TargetSetUp.h"
#include "simulation/ThermalStart.h"
#include "simulation/Trajectory.h"

namespace zanth {

namespace {

constexpr const char* InitialisationError =
    "Initialisation error - aborting.\r.RUN, .IMP or .TRG file format/data error.";

constexpr std::pair<const char*, std::string SimulationFiles::*> InputRoles[] = {
    {".PRJ file", &SimulationFiles::ProjectileFile},
    {".TRG file", &SimulationFiles::TargetFile},
    {".MDL file", &SimulationFiles::ModelFile},
    {".RUN file", &SimulationFiles::RunFile},
    {".IMP file", &SimulationFiles::ImpactFile}};

// False, after an error box, when one of the five inputs is a device: /dev/zero would
// never end. Nothing has been read or written then.
bool InputsAreFiles(HostChannel& host, const SimulationFiles& f) {
  for (const auto& [what, name] : InputRoles) {
    if (IsDeviceFile(f.*name)) {
      host.ShowError(DeviceRefusal(what, f.*name) + " - aborting.");
      return false;
    }
  }
  return true;
}

// Appends raw bytes to STATS.TXT in the current directory, creating it when missing:
// whole or not at all.
void AppendToStats(SimulationState& state, const std::string& bytes) {
  // A failed append does not stop the simulation. StatsLossReported goes along with the error
  // because this function is called both at the start and at the end.
  const int error = AppendWhole(StatsFile, bytes);
  if (error != 0) ReportLostOutput(state, state.StatsLossReported, StatsFile, error);
}

// An angle (rad) in degrees, fixed with 2 decimals, right-aligned in at least 4 places.
std::string StatsAngle(double radians) {
  // Room for the longest finite double in fixed notation: a sign, 309 digits, the point and 2
  // decimals make 313 characters, so the conversion cannot run out of space.
  char text[400];
  const auto result =
      std::to_chars(std::begin(text), std::end(text), radians * constants::DegreesPerRadian,
                    std::chars_format::fixed, 2);
  std::string angle(text, result.ptr);
  // Two decimals already give four characters at least, as in 0.00, so the padding shows only for
  // text such as inf.
  if (angle.size() < 4) angle.insert(0, 4 - angle.size(), ' ');
  return angle;
}

// The incidence angles in code page 437: theta (0xE9) and phi (0xED) with degree signs.
std::string IncidenceLine(const InputsAsRead& state) {
  // A hex escape takes in all hex digits that follow it, so the character after each one must not
  // be a hex digit; here it is a space, a semicolon or the carriage return.
  return "\xE9 = " + StatsAngle(state.IncidenceTheta) +
         "\xF8; \xED = " + StatsAngle(state.IncidencePhi) + "\xF8\r\n";
}

std::string FileNamesLines(const SimulationFiles& f) {
  // IncidenceLine ends in a line break, so the leading one here leaves an empty line between two
  // simulations in the record.
  return "\r\n" + f.ProjectileFile + " " + f.TargetFile + " " + f.ModelFile + "\r\n" + f.RunFile +
         " " + f.ImpactFile + " " + f.InitialConditionsFile + " " + f.DynamicalVariablesFile +
         "\r\n";
}

// The loop over the impact points, with the arrays in place. Returns how it ended.
SimulationOutcome RunImpactPoints(SimulationState& state, int32_t n, const ImpactSlice& slice,
                                  ImpactProgress& progress, bool inputsOpen) {
  TextFileReader impactFile;
  impactFile.OpenForReading(state.Files.ImpactFile);
  if (impactFile.TakeStatus() != 0) {
    SendLog(state, ": File not found");
    ReportReadFailure(state, state.Files.ImpactFile, impactFile);
    return SimulationOutcome::StoppedOnError;
  }
  if (state.SamplingMode != 0 && inputsOpen) EmptyDynamicalVariablesFile(state);
  if (!EnterImpactSlice(state, impactFile, slice, progress)) {
    impactFile.CloseInput();
    return SimulationOutcome::Completed;
  }

  SimulationOutcome outcome = SimulationOutcome::Completed;
  ThermalStart thermal;
  for (;;) {
    // A signal after the last service step of a trajectory halts before the next.
    if (state.Program.SignalReceived) {
      outcome = SimulationOutcome::Halted;
      break;
    }
    ++state.RunCount;
    ++state.Trajectory;
    ++progress.Started;
    state.Host.NewTrajectory();
    SendLog(state, ": Run count: " + FormatInteger(state.RunCount));
    const int status = ReadImpactPoint(state, impactFile);
    if (status != 0) ReportReadFailure(state, state.Files.ImpactFile, impactFile);
    if (status != 0 || !SetUpTarget(state)) {
      state.Host.ShowError(InitialisationError);
      outcome = SimulationOutcome::StoppedOnError;
      break;
    }
    LaunchProjectile(state, n, state.ProjectileEnergy);
    if (!KnowEinsteinFrequency(state, n) || !thermal.Prepare(state, n)) {
      outcome = SimulationOutcome::StoppedOnError;
      break;
    }
    const TrajectoryEnd end = FollowTrajectory(state, state.Box, n, state.InitialTimeStep);
    if (end == TrajectoryEnd::HaltConfirmed) {
      outcome = SimulationOutcome::Halted;
      break;
    }
    if (end == TrajectoryEnd::PartnerOverflow) {
      outcome = SimulationOutcome::StoppedOnError;
      break;
    }
    // The end test follows each trajectory, so an empty file still runs one at (0, 0).
    if (NoImpactPointLeft(impactFile)) {
      progress.ImpactFileEnded = true;
      break;
    }
    if (progress.Started == slice.Count) break;
  }
  impactFile.CloseInput();
  return outcome;
}

// Allocates the arrays, runs the impact points and releases everything again.
SimulationOutcome RunWithArrays(SimulationState& state, int32_t n, const ImpactSlice& slice,
                                ImpactProgress& progress, bool inputsOpen) {
  AllocateParticleArrays(state, n);
  GraphSnapshot& graph = state.Program.Graph;
  graph.PosX = state.PosX.data();
  graph.PosY = state.PosY.data();
  graph.PosZ = state.PosZ.data();
  graph.AtomCount = n;
  AllocateMassAndType(state, n);
  AllocatePartnerArrays(state, n + 1);

  const SimulationOutcome outcome = RunImpactPoints(state, n, slice, progress, inputsOpen);

  ReleasePartnerArrays(state);
  ReleaseMassAndType(state);
  ReleaseParticleArrays(state);
  // The snapshot must not point at released arrays.
  graph = GraphSnapshot{};
  return outcome;
}

}  // namespace

bool AllInputsOpen(const SimulationFiles& f) {
  for (const auto& role : InputRoles)
    if (!OpensForReading(f.*role.second)) return false;
  // The potential file that the model's line 19 names is an input as well.
  const ManyBodyLineReading manyBody = ReadManyBodyLine(f.ModelFile);
  return !manyBody.Choice || OpensForReading(manyBody.Choice->Path);
}

SimulationOutcome RunSimulation(ProgramContext& program, HostChannel& host,
                                const SimulationFiles& files, bool batchMode) {
  ImpactProgress progress;
  return RunSimulation(program, host, files, batchMode, ImpactSlice{}, progress);
}

SimulationOutcome RunSimulation(ProgramContext& program, HostChannel& host,
                                const SimulationFiles& files, bool batchMode,
                                const ImpactSlice& slice, ImpactProgress& progress) {
  progress = ImpactProgress{};
  SimulationState state(program, host);
  state.Files = files;
  state.BatchMode = batchMode;
  program.NextRunRequested = false;
  program.HaltRequested = false;
  // A signal that came before this simulation (during a batch's checks, while inputs
  // were digested) halts it before anything is read or written.
  if (program.SignalReceived) return SimulationOutcome::Halted;
  if (!InputsAreFiles(host, files)) return SimulationOutcome::StoppedOnError;
  const bool inputsOpen = AllInputsOpen(files);
  NoteExistingFile(files.InitialConditionsFile, state.InitialConditionsIdentity);
  NoteExistingFile(files.DynamicalVariablesFile, state.DynamicalVariablesIdentity);
  if (inputsOpen) AppendToStats(state, FileNamesLines(files));

  // The readers get the state's own names: a problem's role is the name it came from.
  const int32_t n = CountTargetLines(state, state.Files.TargetFile);
  if (n < 1) {
    host.ShowError("No data in .TRG file: aborting");
    SendLog(state, ": No data in .TRG file: aborted");
    return SimulationOutcome::StoppedOnError;
  }

  SimulationOutcome outcome;
  if (ReadProjectileFile(state, state.Files.ProjectileFile) ||
      ReadRunFile(state, state.Files.RunFile) || !CheckPeriodicSides(state)) {
    outcome = SimulationOutcome::StoppedOnError;
  } else if (ShowParameterSummary(state)) {
    SendLog(state, ": ...Aborted");
    outcome = SimulationOutcome::Declined;
  } else {
    outcome = RunWithArrays(state, n, slice, progress, inputsOpen);
  }

  if (progress.Started >= 1) {
    SendLog(state, ": Cumulative error in system energy:" +
                       FormatFixed(state.EnergyErrorSum / RunsInSimulation(state), 2) + " %");
    if (inputsOpen) AppendToStats(state, IncidenceLine(state));
  }
  return outcome;
}

}  // namespace zanth
