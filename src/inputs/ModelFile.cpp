#include "inputs/ModelFile.h"

#include <cmath>

#include "engine/Constants.h"
#include "inputs/TextFileReader.h"
#include "potentials/MorseSetUp.h"
#include "potentials/PairPotentials.h"

namespace zanth {

namespace c = constants;

namespace {

bool IsScreeningKind(int32_t kind) { return kind >= 0 && kind < c::ScreeningKindCount; }

int32_t ReadIntegerLine(TextFileReader& file) {
  const int32_t value = file.ReadInteger();
  file.SkipLine();
  return value;
}

double ReadRealLine(TextFileReader& file) {
  const double value = file.ReadReal();
  file.SkipLine();
  return value;
}

}  // namespace

bool ReadModelFile(SimulationState& state, const std::string& fileName) {
  PotentialModel& model = state.Model;
  TextFileReader file;
  file.OpenForReading(fileName);
  if (file.TakeStatus() != 0) {
    SendLog(state, ": Cannot open " + fileName + " ...Aborting");
    return false;
  }

  model.ScreenKind01 = ReadIntegerLine(file);
  const double screenScale01 = ReadRealLine(file);
  model.ScreenKind11 = ReadIntegerLine(file);
  const double screenScale11 = ReadRealLine(file);
  model.MorseOption = ReadIntegerLine(file);
  model.MorseDepth = ReadRealLine(file) * c::JoulesPerEV;
  model.MorseAlpha = ReadRealLine(file) * c::AngstromsPerMetre;
  model.MorseR0 = ReadRealLine(file) * c::MetresPerAngstrom;
  model.SplineInner = ReadRealLine(file) * c::MetresPerAngstrom;
  model.SplineOuter = ReadRealLine(file) * c::MetresPerAngstrom;
  state.StaticLattice = ReadIntegerLine(file);
  const double targetMass = ReadRealLine(file);  // amu

  // Negated comparison: a difference that is not a number warns too.
  if (state.StaticLattice == 0 && !(std::abs(targetMass - state.Mass[1]) <= c::TargetMassTolerance)) {
    state.Host.ShowWarning("Masses specified in .TRG & .MDL files differ by > 0.1 amu.");
  }

  for (int line = 0; line < c::ModelFreeLines; ++line) file.SkipLine();
  state.SurfaceBindingEnergy = ReadRealLine(file) * c::JoulesPerEV;
  state.TerminationEnergy = ReadRealLine(file) * c::JoulesPerEV;
  state.MsdBulk = file.ReadReal();
  state.MsdSurfaceNormal = file.ReadReal();
  state.MsdSurfaceParallel = file.ReadReal();
  file.SkipLine();

  // A negative variance would make the thermal displacements NaN.
  const bool negativeVariance = state.StaticLattice == 0 &&
                                !(state.MsdBulk >= 0 && state.MsdSurfaceNormal >= 0 &&
                                  state.MsdSurfaceParallel >= 0);
  if (file.TakeStatus() != 0 || negativeVariance) {
    state.Host.ShowError("Format error in " + fileName + ".");
    file.CloseInput();
    return false;
  }
  file.CloseInput();

  // A bad screening kind is reported here but fails the read only after the potentials
  // have been set up, as far as they can be.
  bool screeningFailed = false;
  if (IsScreeningKind(model.ScreenKind01)) {
    model.a01 = ScreeningLength(model.ScreenKind01, state.AtomType[0], state.AtomType[1]);
  } else {
    SendLog(state, ": Error in a01");
    screeningFailed = true;
  }
  if (IsScreeningKind(model.ScreenKind11)) {
    model.a11 = ScreeningLength(model.ScreenKind11, state.AtomType[1], state.AtomType[1]);
  } else {
    SendLog(state, ": Error in a11");
    screeningFailed = true;
  }
  model.a01 *= screenScale01;
  model.a11 *= screenScale11;
  if (IsScreeningKind(model.ScreenKind01) && !IsUsableScreeningLength(model.a01)) {
    SendLog(state, ": Error in a01");
    screeningFailed = true;
  }
  if (IsScreeningKind(model.ScreenKind11) && !IsUsableScreeningLength(model.a11)) {
    SendLog(state, ": Error in a11");
    screeningFailed = true;
  }

  if (!SetUpMorse(state)) return false;
  PrepareExponentFactors(model);
  return !screeningFailed;
}

}  // namespace zanth
