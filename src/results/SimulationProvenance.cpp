/*
 * Writes the provenance lines of a simulation and reads them back. The inputs are digested first
 * and passed to HeadLines; at the end InputsChangedSince digests them again, DescribeEnd turns the
 * progress and outcome into an end kind with its impact point, and EndLine words it.
 * ReadProvenanceLine goes the other way, one line at a time, gathering what it reads into a
 * RecordedSimulation. Both directions use the same text constants and the EndTexts table, so a
 * change of wording changes writer and reader together, and tables written with the old wording
 * are no longer understood.
 */
#include "results/SimulationProvenance.h"

#include <charconv>

#include "inputs/ManyBodyChoice.h"
#include "results/Sha256.h"

namespace zanth::results {

const char* const InputFileRoles[InputFileCount] = {"projectile", "target", "model", "run",
                                                    "impact"};

namespace {

constexpr std::string_view DigestOpen = " (SHA-256 ";
constexpr std::string_view NotReadable = " (not readable)";
constexpr std::string_view NotHashed = " (not hashed: not a regular file)";
constexpr std::string_view ImpactPoints = "impact points: ";
// The many-body potential file that the model file's line 19 chooses, after the inputs.
constexpr std::string_view PotentialFile = "potential file: ";
// Position of "model" in InputFileRoles, and so of the model file in InputFiles; it must follow
// any change of that order.
constexpr std::size_t ModelRole = 2;
constexpr std::string_view Ended = "ended: ";
constexpr std::string_view ChangedOpen = "; ";
constexpr std::string_view Changed = " changed during the run";
constexpr std::string_view InputsJoin = " and ";

// Each end kind as the text around its impact point.
struct EndText {
  EndKind Kind;
  std::string_view Before, After;
};
// EndLine writes Before, the point and After; ReadEnd looks for the same two texts around a
// number. Each EndKind needs an entry here, or EndLine returns an empty line for it.
constexpr EndText EndTexts[] = {
    {EndKind::ImpactFileEnded, "the impact file ends after impact point ", ""},
    {EndKind::SliceDone, "slice done after impact point ", "; the impact file goes on"},
    {EndKind::BeyondWholeRun, "no trajectory: the whole run ends at impact point ", ""},
    {EndKind::Stopped, "stopped at impact point ", " (an input error or a partner overflow)"},
    {EndKind::StoppedBeforeStart, "stopped before impact point ", " (an input error)"},
    {EndKind::Halted, "halted at impact point ", ""},
    {EndKind::HaltedBeforeStart, "halted before impact point ", ""},
};

// The blank at the end is what ReadProvenanceLine searches for to find where the number stops.
std::string Prefix(int simulation) { return "Simulation " + std::to_string(simulation) + " "; }

// A whole decimal number, nothing else.
template <typename T>
bool ReadNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12a" reads as 12 with the
  // pointer short of the end, and is refused here. The value may have been set even when the
  // answer is false.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// On false the text is left as it was, so a caller can try one prefix after another on it.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Reads what HeadLines writes after "impact points: ": "all", "5 to the end" or "5 to 14". On
// false the slice may be half filled; ReadProvenanceLine drops it then.
bool ReadImpactPoints(std::string_view text, ImpactSlice& slice) {
  if (text == "all") {
    slice = ImpactSlice{};
    return true;
  }
  const std::size_t to = text.find(" to ");
  if (to == std::string_view::npos || !ReadNumber(text.substr(0, to), slice.First) ||
      slice.First < 1) {
    return false;
  }
  const std::string_view last = text.substr(to + 4);
  if (last == "the end") {
    // A Count of 0 stands for no upper limit, not for an empty slice.
    slice.Count = 0;
    return true;
  }
  uint64_t lastPoint = 0;
  // A last point below the first must be refused before the subtraction, which is unsigned and
  // would wrap to a huge count.
  if (!ReadNumber(last, lastPoint) || lastPoint < slice.First) return false;
  // Both ends belong to the slice: "5 to 14" gives a Count of 10.
  slice.Count = lastPoint - slice.First + 1;
  return true;
}

// "the ROLE file and the ROLE file ...", each role once.
bool ReadInputNames(std::string_view text, InputFlags& flagged) {
  flagged = {};
  for (;;) {
    const std::size_t join = text.find(InputsJoin);
    // At the last name no join is found, and substr with npos takes all the rest.
    const std::string_view name = text.substr(0, join);
    bool known = false;
    for (std::size_t k = 0; k < InputFileCount && !known; ++k) {
      // A role already flagged does not match again, so "the run file and the run file" fails at
      // the second name. The order of the roles is not checked.
      known = !flagged[k] && name == "the " + std::string(InputFileRoles[k]) + " file";
      flagged[k] = flagged[k] || known;
    }
    if (!known) return false;
    if (join == std::string_view::npos) return true;
    text.remove_prefix(join + InputsJoin.size());
  }
}

bool ReadEnd(std::string_view text, SimulationEnd& end) {
  end.ChangedDuringRun = {};
  if (text.ends_with(Changed)) {
    // The list of changed inputs is cut off before the end kind is read. The last "; " is the one
    // wanted, since the text of SliceDone has its own: "slice done after impact point 9; the
    // impact file goes on; the run file changed during the run".
    const std::size_t open = text.rfind(ChangedOpen);
    if (open == std::string_view::npos) return false;
    const std::size_t from = open + ChangedOpen.size();
    if (!ReadInputNames(text.substr(from, text.size() - from - Changed.size()),
                        end.ChangedDuringRun)) {
      return false;
    }
    text = text.substr(0, open);
  }
  for (const EndText& form : EndTexts) {
    if (!text.starts_with(form.Before) || !text.ends_with(form.After)) continue;
    const std::string_view number =
        text.substr(form.Before.size(), text.size() - form.Before.size() - form.After.size());
    // A form whose texts fit but enclose no plain number is passed over, and the next one is
    // tried.
    if (ReadNumber(number, end.Point)) {
      end.Kind = form.Kind;
      return true;
    }
  }
  return false;
}

bool ReadInput(std::string_view text, InputFiles& inputs, std::array<bool, InputFileCount>& seen) {
  for (std::size_t k = 0; k < InputFileCount; ++k) {
    // Each role starts from the whole text again, since TakePrefix may already have removed the
    // role's name when " file: " then fails to match.
    std::string_view rest = text;
    if (!TakePrefix(rest, InputFileRoles[k]) || !TakePrefix(rest, " file: ")) continue;
    InputFile file;
    if (rest.ends_with(NotReadable)) {
      file.Name = rest.substr(0, rest.size() - NotReadable.size());
    } else if (rest.ends_with(NotHashed)) {
      file.Name = rest.substr(0, rest.size() - NotHashed.size());
      file.NotRegularFile = true;
    } else {
      // The name may hold anything; the digest stands at the end.
      const std::size_t open = rest.rfind(DigestOpen);
      if (open == std::string_view::npos || !rest.ends_with(')')) return false;
      file.Name = rest.substr(0, open);
      file.Digest =
          rest.substr(open + DigestOpen.size(), rest.size() - open - DigestOpen.size() - 1);
      // The text between DigestOpen and the closing bracket must have the length that HexDigest
      // gives.
      if (file.Digest.size() != 64) return false;
    }
    // A second line for the same role replaces what the first one gave.
    inputs[k] = file;
    seen[k] = true;
    return true;
  }
  return false;
}

InputFile DigestInputFile(const std::string& name) {
  InputFile file;
  file.Name = name;
  // RegularFileSha256Hex empties the digest when it fails, so a file that cannot be read ends up
  // with an empty Digest and the flag unset. That pair is how DescribeInput tells it from a file
  // that is not regular.
  file.NotRegularFile = RegularFileSha256Hex(name, file.Digest) == FileDigest::NotRegularFile;
  return file;
}

// In the order of InputFileRoles, so that one index serves names, digests and flags. The pointers
// refer to the strings in files and last only as long as it does.
std::array<const std::string*, InputFileCount> InputNames(const SimulationFiles& files) {
  return {&files.ProjectileFile, &files.TargetFile, &files.ModelFile, &files.RunFile,
          &files.ImpactFile};
}

}  // namespace

InputFiles DigestInputFiles(const SimulationFiles& files) {
  const auto names = InputNames(files);
  InputFiles inputs;
  for (std::size_t k = 0; k < InputFileCount; ++k) inputs[k] = DigestInputFile(*names[k]);
  return inputs;
}

InputFlags InputsChangedSince(const InputFiles& atStart, const SimulationFiles& files) {
  const auto names = InputNames(files);
  InputFlags changed{};
  // A file that can no longer be read, or is no longer regular, compares unequal and counts as
  // changed. The comparison takes in the name too, so files must hold the same names as when
  // atStart was made.
  for (std::size_t k = 0; k < InputFileCount; ++k)
    changed[k] = !atStart[k].Digest.empty() && DigestInputFile(*names[k]) != atStart[k];
  return changed;
}

std::string DescribeInput(const InputFile& file) {
  // This test comes first because a file that is not regular has an empty Digest as well.
  if (file.NotRegularFile) return file.Name + std::string(NotHashed);
  if (file.Digest.empty()) return file.Name + std::string(NotReadable);
  return file.Name + std::string(DigestOpen) + file.Digest + ")";
}

std::string NameInputs(const InputFlags& flagged) {
  std::string names;
  for (std::size_t k = 0; k < InputFileCount; ++k) {
    if (!flagged[k]) continue;
    if (!names.empty()) names += InputsJoin;
    names += "the " + std::string(InputFileRoles[k]) + " file";
  }
  return names;
}

SimulationEnd DescribeEnd(const ImpactSlice& slice, const ImpactProgress& progress,
                          SimulationOutcome outcome) {
  if (progress.BeyondWholeRun) return {EndKind::BeyondWholeRun, progress.WholeRunLast};
  // With First 5 and 3 trajectories started the last point is 7. With none started this is one
  // before First, so the halted and stopped cases below give First instead, with a kind that says
  // "before".
  const uint64_t last = slice.First + progress.Started - 1;
  switch (outcome) {
    case SimulationOutcome::Completed:
      return {progress.ImpactFileEnded ? EndKind::ImpactFileEnded : EndKind::SliceDone, last};
    case SimulationOutcome::Halted:
      if (progress.Started == 0) return {EndKind::HaltedBeforeStart, slice.First};
      return {EndKind::Halted, last};
    // Both outcomes are recorded as a stop; the line does not tell them apart.
    case SimulationOutcome::Declined:
    case SimulationOutcome::StoppedOnError:
      break;
  }
  if (progress.Started == 0) return {EndKind::StoppedBeforeStart, slice.First};
  return {EndKind::Stopped, last};
}

std::vector<std::string> HeadLines(int simulation, const InputFiles& inputs,
                                   const ImpactSlice& slice) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < InputFileCount; ++k) {
    lines.push_back(Prefix(simulation) + InputFileRoles[k] + " file: " + DescribeInput(inputs[k]));
  }
  const ManyBodyLineReading manyBody = ReadManyBodyLine(inputs[ModelRole].Name);
  // The potential file is digested here, when the lines are made, whereas the digests of the five
  // inputs are handed in.
  if (manyBody.Choice) {
    lines.push_back(Prefix(simulation) + std::string(PotentialFile) +
                    DescribeInput(DigestInputFile(manyBody.Choice->Path)));
  }
  std::string points = Prefix(simulation) + std::string(ImpactPoints);
  if (slice.Whole()) {
    points += "all";
  } else {
    // The inverse of ReadImpactPoints: First 5 and Count 10 give "5 to 14", and Count 0 gives "the
    // end".
    points +=
        std::to_string(slice.First) + " to " +
        (slice.Count == 0 ? std::string("the end") : std::to_string(slice.First + slice.Count - 1));
  }
  lines.push_back(points);
  return lines;
}

std::string EndLine(int simulation, const SimulationEnd& end) {
  for (const EndText& form : EndTexts) {
    if (form.Kind == end.Kind) {
      std::string line = Prefix(simulation) + std::string(Ended) + std::string(form.Before) +
                         std::to_string(end.Point) + std::string(form.After);
      const std::string changed = NameInputs(end.ChangedDuringRun);
      if (!changed.empty()) line += std::string(ChangedOpen) + changed + std::string(Changed);
      return line;
    }
  }
  return {};
}

bool ReadProvenanceLine(std::string_view line, RecordedSimulation& into, bool& otherSimulation) {
  otherSimulation = false;
  if (!TakePrefix(line, "Simulation ")) return false;
  const std::size_t blank = line.find(' ');
  int simulation = 0;
  if (blank == std::string_view::npos || !ReadNumber(line.substr(0, blank), simulation)) {
    return false;
  }
  line.remove_prefix(blank + 1);

  // All reading goes into a copy, which replaces into only when the whole line is accepted, so a
  // refused line leaves the record untouched even if it was partly read.
  RecordedSimulation read = into;
  bool known = false;
  // The lines with a fixed opening are tried first; what is left can only be an input line, whose
  // opening depends on the role.
  if (TakePrefix(line, ImpactPoints)) {
    ImpactSlice slice;
    known = ReadImpactPoints(line, slice);
    read.Slice = slice;
  } else if (TakePrefix(line, PotentialFile)) {
    known = true;  // said for the reader of the table; the model file's digest covers its choice
  } else if (TakePrefix(line, Ended)) {
    SimulationEnd end;
    known = ReadEnd(line, end);
    read.End = end;
  } else {
    known = ReadInput(line, read.Inputs, read.InputSeen);
  }
  if (!known) return false;
  // Simulation 0 means that no line has been taken yet. The test stands after the check of the
  // content, so otherSimulation is set only for a line that is valid in itself.
  if (into.Simulation != 0 && into.Simulation != simulation) {
    otherSimulation = true;
    return false;
  }
  read.Simulation = simulation;
  into = read;
  return true;
}

}  // namespace zanth::results
