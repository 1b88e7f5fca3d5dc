// The comment lines of a results table that say where a simulation's rows come from:
// its five input files by name and SHA-256, the impact points it was asked to run,
// and how it ended (with the inputs that changed while it ran). They are what lets separately run
// slices of one impact file be checked and merged into the table of the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SimulationState.h"
#include "simulation/ImpactSlice.h"
#include "simulation/Simulation.h"

namespace zanth::results {

inline constexpr std::size_t InputFileCount = 5;
// "projectile", "target", "model", "run", "impact": the order RunSimulation takes them.
extern const char* const InputFileRoles[InputFileCount];

struct InputFile {
  std::string Name;    // as passed to the simulation
  std::string Digest;  // SHA-256 in hexadecimal; empty when the file was not hashed
  // A pipe, a FIFO or a device: not hashed, left for the simulation to read.
  bool NotRegularFile = false;
  bool operator==(const InputFile&) const = default;
};
using InputFiles = std::array<InputFile, InputFileCount>;
// One flag per input file, in the order of InputFileRoles.
using InputFlags = std::array<bool, InputFileCount>;

// The digests of the five input files that are regular files.
InputFiles DigestInputFiles(const SimulationFiles& files);
// The five input files digested anew at the end: those whose digest at the start is no
// longer theirs (the target and model files, read again at every impact point, and the
// impact file, read as the run goes, most of all; a file not hashed at the start cannot
// be compared).
InputFlags InputsChangedSince(const InputFiles& atStart, const SimulationFiles& files);

// "NAME (SHA-256 DIGEST)", "NAME (not readable)" or "NAME (not hashed: not a regular file)".
std::string DescribeInput(const InputFile& file);
// "the model file", "the target file and the model file"; empty when none is flagged.
std::string NameInputs(const InputFlags& flagged);

enum class EndKind {
  ImpactFileEnded,     // the impact file ends after the last trajectory: so does the whole run
  SliceDone,           // the slice ran all its trajectories and the impact file goes on
  BeyondWholeRun,      // the whole run ends before the slice's first impact point
  Stopped,             // an input error or a partner overflow stopped the simulation
  StoppedBeforeStart,  // an input error before any impact point
  Halted,              // the user halted it
  HaltedBeforeStart,   // a signal came before the first trajectory: none ran
};

struct SimulationEnd {
  EndKind Kind = EndKind::Stopped;
  uint64_t Point = 0;             // the impact point the kind refers to (see EndLine)
  InputFlags ChangedDuringRun{};  // inputs whose digest at the end differs from the start
  bool operator==(const SimulationEnd&) const = default;
};

SimulationEnd DescribeEnd(const ImpactSlice& slice, const ImpactProgress& progress,
                          SimulationOutcome outcome);

// The lines (without "# ") before a simulation's rows, and the one after them.
std::vector<std::string> HeadLines(int simulation, const InputFiles& inputs,
                                   const ImpactSlice& slice);
std::string EndLine(int simulation, const SimulationEnd& end);

// What the lines of one simulation recorded, read back.
struct RecordedSimulation {
  int Simulation = 0;
  InputFiles Inputs;
  InputFlags InputSeen{};
  std::optional<ImpactSlice> Slice;
  std::optional<SimulationEnd> End;
};

// Takes one comment line (without "# "); false when it is none of the lines above
// (or belongs to another simulation than the one already seen, in which case
// otherSimulation is set).
bool ReadProvenanceLine(std::string_view line, RecordedSimulation& into, bool& otherSimulation);

}  // namespace zanth::results
