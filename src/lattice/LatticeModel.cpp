/*
 * Builds the interaction of one element from a model file. ReadManyBodyChoice looks at the line
 * that may name a potential file; LoadLatticeModel then goes to LoadEam if one is chosen, else to
 * LoadPairModel, which runs the simulation's own model file reader on a small temporary state.
 * QuietHost collects that reader's messages instead of showing them. Both loaders return a
 * LatticeModel that owns what its CrystalModel needs, or nullopt with the reason in `problem`.
 */
#include "lattice/LatticeModel.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/CodePage437.h"
#include "engine/Constants.h"
#include "engine/DeviceFiles.h"
#include "engine/HostChannel.h"
#include "engine/ProgramContext.h"
#include "engine/SimulationState.h"
#include "inputs/EamFileReader.h"
#include "inputs/ModelFile.h"
#include "potentials/PairForms.h"

namespace zanth::lattice {
namespace {

// A host that keeps what the model file's reader says went wrong.
class QuietHost : public HostChannel {
 public:
  void LogLine(std::string_view) override {}
  void StepCount(int) override {}
  void Positions(const GraphSnapshot&) override {}
  void NewTrajectory() override {}
  void ShowError(std::string_view text) override {
    // The first message is kept and later ones are dropped; InputFailed does the same with
    // problems.
    if (error.empty()) error = text;
  }
  void ShowWarning(std::string_view) override {}
  // Answers yes without asking, so a question does not stop the reading.
  bool Confirm(std::string_view) override { return true; }
  void ProcessPendingInput() override {}
  void Beep() override {}
  void InputFailed(const InputProblem& p) override {
    if (!problem) problem = p;
  }
  std::string error;
  std::optional<InputProblem> problem;
};

// The model's target-target pair forms, in eV and Å.
class ModelPairFunction : public PairFunction {
 public:
  ModelPairFunction(const PotentialModel& model, uint16_t z) : model_(model), z_(z) {}
  void Evaluate(double r, double& energy, double& slope) const override {
    const double metres = r * constants::MetresPerAngstrom;
    // The form inside the cut-off, at rc too: the energy pairs beyond it keep.
    const PairTerms t =
        EvaluatePairForm<Terms::Both>(AnalysisFormInside(model_, PairClass::TargetTarget, metres),
                                      {model_}, PairClass::TargetTarget, z_, z_, metres);
    energy = t.Energy / constants::JoulesPerEV;
    // ForceOverR times r is the force −dV/dr in J/m, hence the sign; one factor turns it into J/Å
    // and the division into eV/Å. A force of 1.602e-9 N becomes a slope of −1 eV/Å.
    slope = -t.ForceOverR * metres * constants::MetresPerAngstrom / constants::JoulesPerEV;
  }

 private:
  // A copy, because the state the model was read into ends with LoadPairModel.
  PotentialModel model_;
  uint16_t z_;
};

std::optional<Lattice> LatticeNamed(std::string name) {
  // The cast to unsigned char is needed as tolower is undefined for negative values other than
  // EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "fcc") return Lattice::Fcc;
  if (name == "bcc") return Lattice::Bcc;
  return std::nullopt;
}

std::optional<LatticeModel> LoadEam(const ManyBodyChoice& choice, int z, std::string& problem) {
  EamFileReading reading = ReadEamFile(choice.Path, choice.Style);
  if (!reading.Potential) {
    problem = DescribeInputProblem(reading.Problem);
    return std::nullopt;
  }
  LatticeModel loaded;
  // On the heap, so that the potential keeps its address when `loaded` is moved to the caller: the
  // model made below refers to it.
  loaded.Eam = std::make_unique<EamPotential>(std::move(*reading.Potential));
  const int type = loaded.Eam->TypeOfAtomicNumber(z);
  if (type < 0) {
    problem = choice.Path + ": no element of atomic number " + std::to_string(z) +
              " (the file holds " + DescribeEamElements(*loaded.Eam) + ")";
    return std::nullopt;
  }
  loaded.Model = EamCrystalModel(*loaded.Eam, type);
  // Any name but fcc or bcc leaves this empty, and the caller has to choose the lattice.
  loaded.FileLattice = LatticeNamed(loaded.Eam->Element(type).Lattice);
  std::ostringstream text;
  const char* style = choice.Style == EamStyle::Funcfl  ? "eam"
                      : choice.Style == EamStyle::Setfl ? "eam/alloy"
                                                        : "eam/fs";
  text << style << " potential " << choice.File << ", cut-off " << loaded.Eam->Cutoff() << " Å";
  loaded.Description = text.str();
  return loaded;
}

std::optional<LatticeModel> LoadPairModel(const LatticeModelRequest& request,
                                          std::string& problem) {
  // Checked before the file is read, since both the reader's state and the energy shift V(rc) need
  // the cut-off.
  if (!request.Cutoff) {
    problem = request.ModelFile + ": a pair model holds no cut-off: give it with --cutoff Å";
    return std::nullopt;
  }
  ProgramContext program;
  QuietHost host;
  SimulationState state(program, host);
  AllocateParticleArrays(state, 1);
  AllocateMassAndType(state, 1);
  // Target element, mass and cut-off are put in place before the read, which works on this state.
  // A mass not given is NaN, for which ==, < and > are false against any number.
  state.AtomType[0] = state.AtomType[1] = static_cast<uint16_t>(request.AtomicNumber);
  state.Mass[1] = request.Mass.value_or(NAN);
  state.Model.CutoffRadius = *request.Cutoff * constants::MetresPerAngstrom;
  state.RunCount = state.FirstRun;
  const bool read = ReadModelFile(state, request.ModelFile);
  // Copied out before the state goes. The arrays are released before `read` is looked at, so that
  // success and failure share the same release.
  const PotentialModel model = state.Model;
  ReleasePartnerArrays(state);
  ReleaseMassAndType(state);
  ReleaseParticleArrays(state);
  if (!read) {
    // The reader's box says most: what is wrong with which value.
    std::string box = Cp437ToUtf8(host.error);
    // Carriage returns become spaces, so the box's lines run on within one message.
    for (char& c : box) c = c == '\r' ? ' ' : c;
    // The reader's problem if it reported one, else just the file name; the box text follows in
    // brackets.
    problem = host.problem ? DescribeInputProblem(*host.problem) : request.ModelFile;
    if (!box.empty()) problem += " (" + box + ")";
    return std::nullopt;
  }
  LatticeModel loaded;
  loaded.Model = PairCrystalModel(
      std::make_unique<ModelPairFunction>(model, static_cast<uint16_t>(request.AtomicNumber)),
      *request.Cutoff);
  std::ostringstream text;
  text << "pair model of " << std::filesystem::path(request.ModelFile).filename().string()
       << (model.MorseOption == 1 ? " (screened Coulomb)" : " (Morse spliced to screened Coulomb)")
       << ", cut-off " << *request.Cutoff << " Å";
  loaded.Description = text.str();
  return loaded;
}

}  // namespace

std::optional<ManyBodyChoice> ReadManyBodyChoice(const std::string& modelFile,
                                                 std::optional<InputProblem>& problem) {
  // A model file that cannot be read is said as such, before any of its lines is looked at.
  if (IsDeviceFile(modelFile)) {
    problem = InputProblem{modelFile, 0, ReadErrorText(ENODEV)};
    return std::nullopt;
  }
  // Opened just to learn whether it can be read; ReadManyBodyLine is given the name, not this
  // handle.
  if (std::FILE* file = std::fopen(modelFile.c_str(), "rb")) {
    std::fclose(file);
  } else {
    problem = InputProblem{modelFile, 0, ReadErrorText(errno)};
    return std::nullopt;
  }
  // A caller must look at `problem` before the result: nullopt without a problem means that the
  // line chooses no potential, nullopt with one that the reading failed.
  ManyBodyLineReading reading = ReadManyBodyLine(modelFile);
  if (!reading.Error.empty()) problem = InputProblem{modelFile, ManyBodyLine, reading.Error};
  return reading.Choice;
}

std::optional<LatticeModel> LoadLatticeModel(const LatticeModelRequest& request,
                                             std::string& problem) {
  std::optional<InputProblem> lineProblem;
  const std::optional<ManyBodyChoice> choice = ReadManyBodyChoice(request.ModelFile, lineProblem);
  // Without this check a faulty line would pass for no choice, and the file would be loaded as a
  // pair model.
  if (lineProblem) {
    problem = DescribeInputProblem(*lineProblem);
    return std::nullopt;
  }
  return choice ? LoadEam(*choice, request.AtomicNumber, problem) : LoadPairModel(request, problem);
}

}  // namespace zanth::lattice
