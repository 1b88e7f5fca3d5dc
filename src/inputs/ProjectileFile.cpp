/*
 * Reads the projectile from its file into the state and, for each impact, the next point from an
 * impact file that the caller keeps open. ReadProjectileFile checks the values only after a clean
 * read, through CheckProjectile. The two impact functions share the caller's reader and its
 * position, so they must be called in turn: read a point, then test whether another is left.
 */
#include "inputs/ProjectileFile.h"

#include <cmath>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "inputs/InputProblems.h"

namespace zanth {

namespace c = constants;

namespace {

void LogError(SimulationState& state, const std::string& line) {
  SendLog(state, ": ++++ Error ++++");
  SendLog(state, line);
}

// Values the launch and the screening lengths cannot work with. True when one was found.
bool CheckProjectile(SimulationState& state, const std::string& file) {
  // Collected rather than returned at once, so that one pass reports all bad values.
  bool error = false;
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too.
  if (!(state.ProjectileEnergy > 0)) {
    LogValueError(state, file, ".PRJ",
                  ": Projectile energy (set at " + FormatFixed(state.ProjectileEnergy, 3) +
                      " keV) in .PRJ file must be positive");
    error = true;
  }
  if (state.ProjectileZ < c::MinTargetZ || state.ProjectileZ > c::MaxTargetZ) {
    LogValueError(state, file, ".PRJ",
                  ": Projectile atomic number (set at " + FormatInteger(state.ProjectileZ) +
                      ") in .PRJ file must lie between 1 and 100");
    error = true;
  }
  // A mass that vanishes in kilograms is no mass to the launch either.
  const double massKg = state.ProjectileMass * c::KilogramsPerAmu;
  // The branch after this one divides by massKg, so it must stay behind this test. It also asks
  // for a positive energy, which keeps an energy already refused above from being reported twice.
  if (!(massKg > 0)) {
    LogValueError(state, file, ".PRJ",
                  ": Projectile mass (set at " + FormatFixed8(state.ProjectileMass) +
                      " amu) in .PRJ file must be positive");
    error = true;
  } else if (state.ProjectileEnergy > 0 &&
             !std::isfinite(c::TwiceJoulesPerKeV * state.ProjectileEnergy / massKg)) {
    // The launch speed, sqrt(2E/m), must exist in double precision.
    LogValueError(state, file, ".PRJ",
                  ": Projectile energy in .PRJ file is too large for its mass");
    error = true;
  }
  return error;
}

}  // namespace

bool ReadProjectileFile(SimulationState& state, const std::string& fileName) {
  TextFileReader file;
  file.OpenForReading(fileName);
  state.ProjectileEnergy = file.ReadReal();
  state.ProjectileZ = file.ReadInteger();
  state.ProjectileMass = file.ReadReal();
  file.ReadByte();  // the one separator between mass and name
  state.ProjectileName = file.ReadRestOfLine();
  file.SkipLine();
  // Taking the status clears it, so the result is kept for the two tests below.
  const bool readFailed = file.TakeStatus() != 0;
  if (readFailed) {
    LogError(state, ": File (" + fileName + ") could not be read.");
    ReportReadFailure(state, fileName, file);
  }
  file.CloseInput();
  // After a failed read the fields may not hold what the file says, so checking them would add
  // misleading messages.
  if (readFailed) return true;
  return CheckProjectile(state, fileName);
}

int ReadImpactPoint(SimulationState& state, TextFileReader& impactFile) {
  state.ImpactX = impactFile.ReadReal();
  state.ImpactY = impactFile.ReadReal();
  impactFile.SkipLine();
  // One status covers both coordinates and the skipped rest of the line.
  return impactFile.TakeStatus();
}

bool NoImpactPointLeft(TextFileReader& impactFile) { return impactFile.OnlyBlanksLeft(); }

}  // namespace zanth
