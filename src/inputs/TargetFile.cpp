#include "inputs/TargetFile.h"

#include "engine/Constants.h"
#include "engine/DeviceFiles.h"
#include "engine/NumberFormats.h"
#include "inputs/InputProblems.h"

namespace zanth {

namespace c = constants;

namespace {

void ShowLineError(SimulationState& state, int32_t line) {
  state.Host.ShowError("File format error in .TRG file at line " + FormatInteger(line) +
                       " - aborting");
}

// Why the atom cannot be used, or "" when it can.
std::string AtomRefusal(const TargetAtom& atom) {
  const uint16_t z = atom.AtomType;
  if (z < c::MinTargetZ || z > c::MaxTargetZ) {
    return "atomic number " + FormatInteger(z) + " is not one of 1 to 100";
  }
  // A mass that is not positive, in kilograms too, would make the atom's acceleration
  // meaningless.
  if (!(atom.Mass * c::KilogramsPerAmu > 0)) return "the mass is not positive";
  return "";
}

}  // namespace

// Why atom i is missing where the file ends: the file's empty last line (or lines of
// blanks), which the count took for an atom; or no line at all, when the file holds
// fewer lines than it did when the simulation began.
std::string TargetFileReader::EndRefusal(int32_t i, bool lineLeft) const {
  if (lineLeft) return "empty line: every line of a target file is an atom, an empty last line too";
  return "the file ends before atom " + FormatInteger(i) + " of the " +
         FormatInteger(state_.AtomCount) + " it held when the simulation began";
}

int32_t TargetFileReader::AtomSites::CrowdedBy(double x, double y, double z) const {
  const double d = c::MinimumAtomDistance;
  // An atom outside the slab from x - d to x + d is at least d away in x alone, so it cannot pass
  // the strict distance test below and need not be visited.
  for (auto it = byX_.lower_bound(x - d); it != byX_.end() && it->first <= x + d; ++it) {
    const Site& site = it->second;
    const double dx = x - it->first, dy = y - site.Y, dz = z - site.Z;
    if (dx * dx + dy * dy + dz * dz < d * d) return site.Line;
  }
  return 0;
}

bool ReadTargetSites(const std::string& fileName, std::vector<TargetSite>& sites,
                     std::string& error) {
  sites.clear();
  TextFileReader reader;
  reader.OpenForReading(fileName);
  if (const int status = reader.TakeStatus(); status != 0) {
    error = "Cannot read " + fileName + ": " + ReadErrorText(status);
    return false;
  }
  while (!reader.AtEnd() && sites.size() < static_cast<std::size_t>(c::MaxTargetAtoms)) {
    TargetSite site;
    site.X = reader.ReadReal();
    site.Y = reader.ReadReal();
    site.Z = reader.ReadReal();
    // The simulation keeps the low 16 bits of the atomic number.
    site.AtomicNumber = static_cast<uint16_t>(reader.ReadInteger());
    reader.ReadReal();
    reader.SkipLine();
    if (reader.TakeStatus() != 0 || site.AtomicNumber < c::MinTargetZ ||
        site.AtomicNumber > c::MaxTargetZ) {
      error = "File format error in " + fileName + " at line " + std::to_string(sites.size() + 1);
      reader.CloseInput();
      return false;
    }
    sites.push_back(site);
  }
  reader.CloseInput();
  if (sites.empty()) {
    error = "No atoms in " + fileName;
    return false;
  }
  return true;
}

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
    // Counted before it is skipped, so a last line without a line end counts too: "a", a line feed
    // and "b" give 2. A blank line also counts.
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
    // Capped while still 64 bits wide, so the narrowing below loses nothing.
    lines = c::MaxTargetAtoms;
  }
  state.AtomCount = static_cast<int32_t>(lines);
  return state.AtomCount;
}

TargetFileReader::TargetFileReader(SimulationState& state) : state_(state) {
  // An open failure shows as the failed read of line 1.
  file_.OpenForReading(state.Files.TargetFile);
}

// The box of the atom's line, and the file, its line and the reason for the host.
void TargetFileReader::Refuse(int32_t i, int fileLine, bool readFailed, const std::string& reason) {
  ShowLineError(state_, i);
  if (readFailed) {
    ReportReadFailure(state_, state_.Files.TargetFile, file_);
  } else {
    ReportInputProblem(state_, state_.Files.TargetFile, fileLine, reason);
  }
  file_.CloseInput();
}

std::optional<TargetAtom> TargetFileReader::Next() {
  const int32_t i = ++read_;
  TargetAtom atom;
  const int lineBefore = file_.Line();
  const bool lineLeft = !file_.AtEnd();  // an empty line is a line; the end mark is none
  atom.X = file_.ReadReal();
  const bool fileEnded = file_.ValueMissing();
  // An atom whose line holds nothing, at the end of the file, is the file's trailing
  // empty line, counted as an atom: named by its own line, not the next one.
  const int atomLine = fileEnded ? lineBefore : file_.Line();
  atom.Y = file_.ReadReal();
  atom.Z = file_.ReadReal();
  atom.AtomType = static_cast<uint16_t>(file_.ReadInteger());  // low 16 bits
  atom.Mass = file_.ReadReal();
  if (i == 1) {
    const std::string name = file_.ReadRestOfLine();
    file_.SkipLine();
    if (file_.TakeStatus() != 0) {
      Refuse(1, atomLine, true, "");
      return std::nullopt;
    }
    SendLog(state_, ": Target :" + name);
  } else {
    file_.SkipLine();
  }
  const bool readFailed = file_.TakeStatus() != 0;
  const std::string refusal = fileEnded ? EndRefusal(i, lineLeft) : AtomRefusal(atom);
  if (readFailed || !refusal.empty()) {
    Refuse(i, atomLine, readFailed, refusal);
    return std::nullopt;
  }
  if (const int32_t earlier = sites_.CrowdedBy(atom.X, atom.Y, atom.Z)) {
    const std::string crowded = "lies within " + FormatFixed(c::MinimumAtomDistance, 2) +
                                " A of the atom of line " + FormatInteger(earlier);
    SendLog(state_, ": Atom of line " + FormatInteger(i) + " " + crowded);
    Refuse(i, atomLine, false, "the atom " + crowded);
    return std::nullopt;
  }
  sites_.Add(i, atom.X, atom.Y, atom.Z);
  return atom;
}

}  // namespace zanth
