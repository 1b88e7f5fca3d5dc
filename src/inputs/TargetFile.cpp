#include "inputs/TargetFile.h"

#include <map>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "engine/TargetPreparation.h"
#include "inputs/InputProblems.h"
#include "inputs/ModelFile.h"
#include "inputs/TextFileReader.h"

namespace zanth {

namespace c = constants;

namespace {

void ShowLineError(SimulationState& state, int32_t line) {
  state.Host.ShowError("File format error in .TRG file at line " + FormatInteger(line) + " - aborting");
}

// Why atom i cannot be used, or "" when it can.
std::string AtomRefusal(const SimulationState& state, int32_t i) {
  const uint16_t z = state.AtomType[i];
  if (z < c::MinTargetZ || z > c::MaxTargetZ) {
    return "atomic number " + FormatInteger(z) + " is not one of 1 to 100";
  }
  // A mass that is not positive, in kilograms too, would make the atom's acceleration
  // meaningless.
  if (!(state.Mass[i] * c::KilogramsPerAmu > 0)) return "the mass is not positive";
  return "";
}

// The box of the atom's line, and the file, its line and the reason for the host.
void RefuseAtom(SimulationState& state, TextFileReader& file, int32_t i, int fileLine,
                bool readFailed, const std::string& reason) {
  ShowLineError(state, i);
  if (readFailed) {
    ReportReadFailure(state, state.Files.TargetFile, file);
  } else {
    ReportInputProblem(state, state.Files.TargetFile, fileLine, reason);
  }
  file.CloseInput();
}

// The atoms read so far, as read (Å), ordered by x: the one search for an atom placed on
// top of an earlier one looks only at the slab of x within MinimumAtomDistance.
class AtomSites {
 public:
  // The line of an earlier atom closer than MinimumAtomDistance to (x, y, z), or 0.
  int32_t CrowdedBy(double x, double y, double z) const {
    const double d = c::MinimumAtomDistance;
    for (auto it = byX_.lower_bound(x - d); it != byX_.end() && it->first <= x + d; ++it) {
      const Site& site = it->second;
      const double dx = x - it->first, dy = y - site.Y, dz = z - site.Z;
      if (dx * dx + dy * dy + dz * dz < d * d) return site.Line;
    }
    return 0;
  }
  void Add(int32_t line, double x, double y, double z) { byX_.emplace(x, Site{line, y, z}); }

 private:
  struct Site {
    int32_t Line;
    double Y, Z;  // Å
  };
  std::multimap<double, Site> byX_;
};

// Extremes of all particles, the projectile's start included, then widened (m).
void ComputeTargetBox(SimulationState& state) {
  TargetBox& box = state.Box;
  box.XMax = box.XMin = state.PosX[1];
  box.YMax = box.YMin = state.PosY[1];
  box.ZMax = box.ZMin = state.PosZ[1];
  for (int32_t j = 0; j <= state.AtomCount; ++j) {
    if (state.PosX[j] > box.XMax) box.XMax = state.PosX[j];
    else if (state.PosX[j] < box.XMin) box.XMin = state.PosX[j];
    if (state.PosY[j] > box.YMax) box.YMax = state.PosY[j];
    else if (state.PosY[j] < box.YMin) box.YMin = state.PosY[j];
    if (state.PosZ[j] > box.ZMax) box.ZMax = state.PosZ[j];
    else if (state.PosZ[j] < box.ZMin) box.ZMin = state.PosZ[j];
  }
  box.ZMax += c::TargetBoxMarginAbove;
  box.ZMin -= c::TargetBoxMarginBelow;
  box.XMax += c::TargetBoxMarginXY;
  box.XMin -= c::TargetBoxMarginXY;
  box.YMax += c::TargetBoxMarginXY;
  box.YMin -= c::TargetBoxMarginXY;
}

}  // namespace

int32_t CountTargetLines(SimulationState& state, const std::string& fileName) {
  TextFileReader file;
  file.TakeStatus();
  file.OpenForReading(fileName);
  if (file.TakeStatus() != 0) {
    state.Host.ShowError(fileName + " could not be reset - aborting.");
    ReportReadFailure(state, fileName, file);
    state.AtomCount = 0;
    return 0;
  }
  int64_t lines = 0;
  while (!file.AtEnd()) {
    ++lines;
    file.SkipLine();
    if (file.TakeStatus() != 0) {
      state.Host.ShowError("Invalid numeric format in .TRG file");
      ReportReadFailure(state, fileName, file);
      file.CloseInput();
      state.AtomCount = 0;
      return 0;
    }
  }
  file.CloseInput();
  if (lines == 0) ReportInputProblem(state, fileName, 0, "the file holds no atoms");
  if (lines > c::MaxTargetAtoms) {
    state.Host.ShowWarning("Too many entries in .TRG file - truncating");
    lines = c::MaxTargetAtoms;
  }
  state.AtomCount = static_cast<int32_t>(lines);
  return state.AtomCount;
}

bool ReadTargetFile(SimulationState& state) {
  TextFileReader file;
  file.OpenForReading(state.Files.TargetFile);
  double atom1Z = 0;  // Å, atom 1's z once displaced: the top of the surface layer
  AtomSites sites;
  for (int32_t i = 1; i <= state.AtomCount; ++i) {
    state.PosX[i] = file.ReadReal();
    const int atomLine = file.Line();
    const bool fileEnded = file.ValueMissing();
    state.PosY[i] = file.ReadReal();
    state.PosZ[i] = file.ReadReal();
    state.AtomType[i] = static_cast<uint16_t>(file.ReadInteger());  // low 16 bits
    state.Mass[i] = file.ReadReal();
    if (i == 1) {
      const std::string name = file.ReadRestOfLine();
      file.SkipLine();
      if (file.TakeStatus() != 0) {
        RefuseAtom(state, file, 1, atomLine, true, "");
        return false;
      }
      SendLog(state, ": Target :" + name);
    } else {
      file.SkipLine();
    }
    const bool readFailed = file.TakeStatus() != 0;
    // A file shorter than it was counted has changed since the simulation began.
    const std::string refusal =
        fileEnded ? "the file ends before atom " + FormatInteger(i) + " of the " +
                        FormatInteger(state.AtomCount) + " it held when the simulation began"
                  : AtomRefusal(state, i);
    if (readFailed || !refusal.empty()) {
      RefuseAtom(state, file, i, atomLine, readFailed, refusal);
      return false;
    }
    if (const int32_t earlier = sites.CrowdedBy(state.PosX[i], state.PosY[i], state.PosZ[i])) {
      const std::string crowded = "lies within " + FormatFixed(c::MinimumAtomDistance, 2) +
                                  " A of the atom of line " + FormatInteger(earlier);
      SendLog(state, ": Atom of line " + FormatInteger(i) + " " + crowded);
      RefuseAtom(state, file, i, atomLine, false, "the atom " + crowded);
      return false;
    }
    sites.Add(i, state.PosX[i], state.PosY[i], state.PosZ[i]);
    if (i == 1) {
      PlaceProjectile(state);
      if (!ReadModelFile(state, state.Files.ModelFile)) {
        file.CloseInput();
        return false;
      }
      atom1Z = state.PosZ[1];
    }
    if (state.StaticLattice == 0) {
      ApplyThermalDisplacement(state, i, atom1Z);
      if (i == 1) atom1Z = state.PosZ[1];
    }
    state.PosX[i] *= c::MetresPerAngstrom;
    state.PosY[i] *= c::MetresPerAngstrom;
    state.PosZ[i] *= c::MetresPerAngstrom;
    state.Mass[i] *= c::KilogramsPerAmu;
  }
  file.CloseInput();
  ComputeTargetBox(state);
  return true;
}

}  // namespace zanth
