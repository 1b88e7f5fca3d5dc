/*
 * Reads the model file line by line into the simulation state, converting to SI units, and then
 * sets up the potentials from it. The values come first, then the checks on them, then the
 * screening lengths, and last either the many-body potential or the Morse one. The set-up needs
 * the atom types, the target's mass and the cut-off radius already in the state. A false return
 * has been reported to the host beforehand.
 */
#include "inputs/ModelFile.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "inputs/EamFileReader.h"
#include "inputs/InputProblems.h"
#include "inputs/ManyBodyChoice.h"
#include "inputs/TextFileReader.h"
#include "potentials/EamInteraction.h"
#include "potentials/MorseSetUp.h"
#include "potentials/PairPotentials.h"

namespace zanth {

namespace c = constants;

namespace {

// Kinds come straight from the file, so this has to hold before one is passed to ScreeningLength.
bool IsScreeningKind(int32_t kind) { return kind >= 0 && kind < c::ScreeningKindCount; }

// One value per line, each named for the warning about a file that ends early.
class ModelLines {
 public:
  explicit ModelLines(TextFileReader& file) : file_(file) {}
  int32_t Integer(const char* name) {
    const int32_t value = file_.ReadInteger();
    // Check asks the reader about the value just read, so it has to come before the line is
    // skipped.
    missing.Check(file_, name);
    file_.SkipLine();
    return value;
  }
  double Real(const char* name) {
    const double value = Value(name);
    file_.SkipLine();
    return value;
  }
  // A value of a line that holds several.
  double Value(const char* name) {
    // Leaves the rest of the line unread for the next value; the caller skips the line after the
    // last one.
    const double value = file_.ReadReal();
    missing.Check(file_, name);
    return value;
  }
  MissingValues missing;

 private:
  TextFileReader& file_;
};

// The chosen potential read and set up as the model's interaction of the target pairs,
// spliced to the target-target screened Coulomb on [r1, r2); the Morse lines go unused.
bool SetUpManyBody(SimulationState& state, const std::string& fileName,
                   const ManyBodyChoice& choice) {
  PotentialModel& model = state.Model;
  // Logs, shows and reports one refusal and returns false, so a caller can return its result
  // directly. The file and line passed in are those to blame, which may be the potential file or
  // the model file.
  const auto refuse = [&](const std::string& log, const std::string& file, int line,
                          const std::string& reason) {
    SendLog(state, log);
    state.Host.ShowError("Cannot use the potential file " + choice.Path + " (line " +
                         std::to_string(ManyBodyLine) + " of " + fileName + "): " + reason + ".");
    ReportInputProblem(state, file, line, reason);
    return false;
  };
  EamFileReading reading = ReadEamFile(choice.Path, choice.Style);
  if (!reading.Potential) {
    const InputProblem& problem = reading.Problem;
    return refuse(": Cannot read potential file " + choice.File + " ...Aborting", choice.Path,
                  problem.Line,
                  problem.Line > 0 ? "line " + std::to_string(problem.Line) + ": " + problem.Reason
                                   : problem.Reason);
  }
  const double cutoff = reading.Potential->Cutoff();  // Å
  // The model keeps metres and the potential ångströms: a radius of 5.0e-10 m is 5 Å and is
  // refused for a cut-off of 5.5 Å. The negated comparison also refuses a radius that is not a
  // number.
  if (!(model.CutoffRadius * c::AngstromsPerMetre >= cutoff)) {
    return refuse(": Cut-off radius below the potential's", fileName, ManyBodyLine,
                  "the run file's cut-off radius " +
                      FormatFixed(model.CutoffRadius * c::AngstromsPerMetre, 3) +
                      " A is below the potential's cut-off " + FormatFixed(cutoff, 3) + " A");
  }
  // The potential is moved out of reading here, so its cut-off was copied beforehand for the
  // message below.
  auto interaction = std::make_shared<EamInteraction>(
      std::make_shared<const EamPotential>(std::move(*reading.Potential)), model, model.SplineInner,
      model.SplineOuter);
  // A missing fit counts as an error of r1 and r2 only when the screening length is usable; the
  // caller has already reported an unusable one.
  if (IsUsableScreeningLength(model.a11) && !interaction->Fitted()) {
    SendLog(state, ": Error in spline range parameters");
    ReportInputProblem(state, fileName, 0,
                       "the splice range r1 < r2 (lines 9 and 10) must lie below the potential's "
                       "cut-off " +
                           FormatFixed(cutoff, 3) + " A");
    return false;
  }
  // The model is changed only after the last refusal, so a rejected potential leaves these two
  // fields as they were.
  model.MinimumForce = 0;
  model.ManyBody = std::move(interaction);
  return true;
}

}  // namespace

bool ReadModelFile(SimulationState& state, const std::string& fileName) {
  PotentialModel& model = state.Model;
  TextFileReader file;
  file.OpenForReading(fileName);
  // One check after opening is enough, as nothing has been read yet. The report takes its details
  // from the reader's first failure.
  if (file.TakeStatus() != 0) {
    SendLog(state, ": Cannot open " + fileName + " ...Aborting");
    ReportReadFailure(state, fileName, file);
    return false;
  }

  ModelLines lines(file);
  model.ScreenKind01 = lines.Integer("projectile-target screening kind");
  const double screenScale01 = lines.Real("projectile-target screening scale");
  model.ScreenKind11 = lines.Integer("target-target screening kind");
  const double screenScale11 = lines.Real("target-target screening scale");
  model.MorseOption = lines.Integer("Morse option");
  model.MorseDepth = lines.Real("Morse well depth D") * c::JoulesPerEV;
  // An inverse length takes the inverse of the factor used for r0: 1 per Å is 1e10 per metre.
  model.MorseAlpha = lines.Real("Morse alpha") * c::AngstromsPerMetre;
  model.MorseR0 = lines.Real("Morse r0") * c::MetresPerAngstrom;
  model.SplineInner = lines.Real("splice inner end r1") * c::MetresPerAngstrom;
  model.SplineOuter = lines.Real("splice outer end r2") * c::MetresPerAngstrom;
  state.StaticLattice = lines.Integer("static-lattice switch");
  const double targetMass = lines.Real("target mass");  // amu

  // Negated comparison: a difference that is not a number warns too.
  if (state.StaticLattice == 0 &&
      !(std::abs(targetMass - state.Mass[1]) <= c::TargetMassTolerance)) {
    state.Host.ShowWarning("Masses specified in .TRG & .MDL files differ by > 0.1 amu.");
  }

  for (int line = 0; line < c::ModelFreeLines; ++line) file.SkipLine();
  state.SurfaceBindingEnergy = lines.Real("surface binding energy") * c::JoulesPerEV;
  state.TerminationEnergy = lines.Real("termination energy") * c::JoulesPerEV;
  // The three displacements share a line, hence Value and a single SkipLine after the third.
  state.MsdBulk = lines.Value("bulk mean-square displacement");
  // Noted before the line is skipped, so that a negative value is reported where it stands.
  const int msdLine = file.Line();
  state.MsdSurfaceNormal = lines.Value("surface-normal mean-square displacement");
  state.MsdSurfaceParallel = lines.Value("surface-parallel mean-square displacement");
  file.SkipLine();
  // Line 19, which the eighteen lines leave free, may choose a many-body potential.
  const std::string freeLine =
      file.Line() == ManyBodyLine && !file.AtEnd() ? file.ReadRestOfLine() : std::string();

  // A negative variance would make the thermal displacements NaN.
  const bool negativeVariance =
      state.StaticLattice == 0 &&
      !(state.MsdBulk >= 0 && state.MsdSurfaceNormal >= 0 && state.MsdSurfaceParallel >= 0);
  // Format errors are collected over all the reads and tested once here, before any value is used
  // to set up a potential.
  const int status = file.TakeStatus();
  if (status != 0 || negativeVariance) {
    state.Host.ShowError("Format error in " + fileName + ".");
    // A format error goes first, since the displacements may then not be the file's values at all.
    if (status != 0) {
      ReportReadFailure(state, fileName, file);
    } else {
      ReportInputProblem(state, fileName, msdLine, "a mean-square displacement is negative");
    }
    file.CloseInput();
    return false;
  }
  file.CloseInput();
  // Read again at every impact point: said at the first.
  if (state.RunCount == state.FirstRun) lines.missing.Report(state, fileName);

  // A bad screening kind is reported here but fails the read only after the potentials
  // have been set up, as far as they can be.
  bool screeningFailed = false;
  // Reports without returning, so that errors in both lengths are told in one run.
  auto screeningError = [&](const char* length, const std::string& reason) {
    SendLog(state, std::string(": Error in ") + length);
    ReportInputProblem(state, fileName, 0, std::string("Error in ") + length + ": " + reason);
    screeningFailed = true;
  };
  auto badKind = [](int32_t kind) {
    return "screening kind " + std::to_string(kind) + " is not 0, 1 or 2";
  };
  constexpr const char* unusableLength = "the scaled screening length is not positive or too short";
  if (IsScreeningKind(model.ScreenKind01)) {
    // Index 0 is the projectile and 1 the target; the second length below takes the target's type
    // twice.
    model.a01 = ScreeningLength(model.ScreenKind01, state.AtomType[0], state.AtomType[1]);
  } else {
    screeningError("a01", badKind(model.ScreenKind01));
  }
  if (IsScreeningKind(model.ScreenKind11)) {
    model.a11 = ScreeningLength(model.ScreenKind11, state.AtomType[1], state.AtomType[1]);
  } else {
    screeningError("a11", badKind(model.ScreenKind11));
  }
  // Scaled before the usability test, because a factor of zero or below can spoil a good length.
  model.a01 *= screenScale01;
  model.a11 *= screenScale11;
  // The kind is tested again so that a bad one is not reported a second time as a bad length.
  if (IsScreeningKind(model.ScreenKind01) && !IsUsableScreeningLength(model.a01)) {
    screeningError("a01", unusableLength);
  }
  if (IsScreeningKind(model.ScreenKind11) && !IsUsableScreeningLength(model.a11)) {
    screeningError("a11", unusableLength);
  }

  // Works on the text kept from the reading above, so the file is not opened again.
  const ManyBodyLineReading manyBody = ParseManyBodyLine(freeLine, fileName);
  if (!manyBody.Error.empty()) {
    SendLog(state, ": Error in many-body potential line");
    state.Host.ShowError("Error in " + fileName + " at line " + std::to_string(ManyBodyLine) +
                         ": " + manyBody.Error + ".");
    ReportInputProblem(state, fileName, ManyBodyLine, manyBody.Error);
    return false;
  }
  if (manyBody.Choice) {
    // A chosen many-body potential takes the place of the Morse set-up, and SetUpMorse is not
    // called.
    if (!SetUpManyBody(state, fileName, *manyBody.Choice)) return false;
    // Needed on both paths, and in each only once the potential has been set up.
    PrepareExponentFactors(model);
    return !screeningFailed;
  }

  if (!SetUpMorse(state)) {
    // SetUpMorse gives only true or false, so the reason is worked out from the option: a value
    // other than 0 or 1 is itself the error, otherwise the numbers are.
    ReportInputProblem(
        state, fileName, 0,
        model.MorseOption == 0 || model.MorseOption == 1
            ? "the splice and the Morse table cannot be made from its values"
              " and the run file's cut-off (the log and the boxes say why)"
            : "Morse option " + std::to_string(model.MorseOption) + " is not 0 or 1");
    return false;
  }
  PrepareExponentFactors(model);
  return !screeningFailed;
}

}  // namespace zanth
