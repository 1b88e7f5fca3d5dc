/*
 * Reads a run file into the state: ten lines with one value each, then option lines up to the end
 * of the file. ReadRunFile converts the values to SI units and radians as it goes, and
 * ReadOptionLines applies the options on top. Problems are then gathered rather than stopping at
 * the first, with CheckRunValues and CheckOptionLines run only if the file could be read. The
 * cut-off radius set here is needed by ReadModelFile, so this file has to be read before the model
 * file.
 */
#include "inputs/RunFile.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "engine/OutputFiles.h"
#include "inputs/InputProblems.h"
#include "inputs/RunOptions.h"
#include "inputs/TextFileReader.h"

namespace zanth {

namespace c = constants;

namespace {

// Supplies only the log text; ReadRunFile decides separately whether the selection is an error. In
// case 5 the hex escape ends at the space after it: a hex digit placed directly behind it would be
// taken into the escape.
const char* OutputLine(uint16_t selection) {
  switch (selection) {
    case 0:
      return ": Outputting coordinates for all particles";
    case 1:
      return ": Outputting coordinates for projectile only";
    case 2:
      return ": Outputting coordinates for all particles with KE > 1 eV";
    case 3:
      return ": Outputting coordinates for all particles with KE > 100 eV";
    case 4:
      return ": Outputting coordinates for all particles emitted from surface";
    case 5:
      return ": Outputting coordinates for all particles emitted within 5\xF8 of surface normal";
    default:
      return ": Parameter error in .RUN file";
  }
}

void LogError(SimulationState& state, const std::string& line) {
  SendLog(state, ": ++++ Error ++++");
  SendLog(state, line);
}

// Values the partner tables and the trajectory loop cannot work with. thetaDegrees is
// theta as read. True when one was found.
bool CheckRunValues(SimulationState& state, const std::string& file, double thetaDegrees) {
  // Each test below sets this flag and carries on, so that one pass reports all bad values.
  bool error = false;
  // A sine that underflows puts the projectile's start infinitely far to the side.
  if (!(thetaDegrees > 0 && thetaDegrees < c::MaxThetaDegrees) ||
      !std::isnormal(std::sin(state.IncidenceTheta))) {
    LogValueError(state, file, ".RUN",
                  ": Angle of incidence theta (set at " + FormatFixed(thetaDegrees, 2) +
                      ") in .RUN file must lie between 0 and 180 degrees");
    error = true;
  }
  // Beyond about 1e308 degrees the conversion to radians overflows.
  if (!std::isfinite(state.IncidencePhi)) {
    LogValueError(state, file, ".RUN", ": Azimuth of incidence phi in .RUN file is too large");
    error = true;
  }
  // Both ends are accepted, 0 included. The field is a full 32-bit integer, so a negative entry
  // arrives here as typed and is not wrapped into a large one.
  if (state.PartnerRefreshInterval < 0 ||
      state.PartnerRefreshInterval > c::MaxPartnerRefreshInterval) {
    LogValueError(state, file, ".RUN",
                  ": Partner refresh interval (set at " +
                      FormatInteger(state.PartnerRefreshInterval) +
                      ") in .RUN file must lie between 0 and 65535");
    error = true;
  }
  // Only the lower bound is tested here; ReadRunFile compares the count with the largest allowed
  // value itself.
  if (state.MaxPartners < 1) {
    LogValueError(state, file, ".RUN",
                  ": No. of partners parameter (set at " + FormatInteger(state.MaxPartners) +
                      ") in .RUN file must be at least 1");
    error = true;
  }
  // The negated form also refuses NaN, which `<= 0` would let through; the same holds for the two
  // tests that follow.
  if (!(state.InitialTimeStep > 0)) {
    LogValueError(state, file, ".RUN",
                  ": Initial time step (set at " + FormatScientific(state.InitialTimeStep) +
                      " s) in .RUN file must be positive");
    error = true;
  }
  // The test sees the time in seconds, after conversion, and the message turns it back into the
  // femtoseconds of the file.
  if (!(state.TerminationTime > 0)) {
    LogValueError(state, file, ".RUN",
                  ": Time before compulsory termination (set at " +
                      FormatFixed(state.TerminationTime * c::FemtosecondsPerSecond, 2) +
                      " fs) in .RUN file must be positive");
    error = true;
  }
  // A cut-off at or below 0 leaves every pair outside it: no forces, NaN energies.
  if (!(state.Model.CutoffRadius > 0)) {
    LogValueError(state, file, ".RUN",
                  ": Potential cut-off distance (set at " +
                      FormatFixed(state.Model.CutoffRadius * c::AngstromsPerMetre, 2) +
                      " A) in .RUN file must be positive");
    error = true;
  }
  return error;
}

// An option line (from 1) and what it chose.
struct OptionLine {
  // Taken from the reader, so it counts from the top of the file, the ten value lines included.
  int Line;
  RunOptionLineReading Reading;
};

// Reads the option lines after the ten lines of values, applying each to the state;
// the keyword lines are kept for their reports.
std::vector<OptionLine> ReadOptionLines(SimulationState& state, TextFileReader& file) {
  std::vector<OptionLine> options;
  while (!file.AtEnd()) {
    // Noted before the line is consumed, because the reader has moved on once SkipLine returns.
    const int line = file.Line();
    // The option takes effect at once. The option readers assign to the state only after all their
    // checks have passed, so a refused line leaves it unchanged. A keyword given twice overwrites
    // the earlier values, and CheckOptionLines then refuses the file.
    RunOptionLineReading reading = ApplyRunOptionLine(file.ReadRestOfLine(), state);
    file.SkipLine();
    // Blank lines and free text come back without a keyword and are dropped, so notes may follow
    // the values. A refused option still has its keyword and is kept, since its error has yet to
    // be reported.
    if (!reading.Keyword.empty()) options.push_back({line, std::move(reading)});
  }
  return options;
}

// Each refused option line, and each keyword given a second time. True when one was found.
bool CheckOptionLines(SimulationState& state, const std::string& file,
                      const std::vector<OptionLine>& options) {
  bool error = false;
  for (std::size_t k = 0; k < options.size(); ++k) {
    std::string reason = options[k].Reading.Error;
    for (std::size_t first = 0; reason.empty() && first < k; ++first) {
      if (options[first].Reading.Keyword == options[k].Reading.Keyword) {
        reason = options[k].Reading.Keyword + " given twice (first on line " +
                 FormatInteger(options[first].Line) + ")";
      }
    }
    if (reason.empty()) continue;
    LogError(state, ": Option line " + FormatInteger(options[k].Line) + " in .RUN file: " + reason);
    ReportInputProblem(state, file, options[k].Line, reason);
    error = true;
  }
  return error;
}

}  // namespace

// The order of the reads below is the layout of the file: each call takes the next line, so moving
// one shifts the meaning of the lines after it.
bool ReadRunFile(SimulationState& state, const std::string& fileName) {
  TextFileReader file;
  file.OpenForReading(fileName);
  MissingValues missing;
  // Reads one value and discards the rest of its line, so text after the number is ignored. The
  // check for a missing value comes before SkipLine, while the reader is still at that line.
  auto integer = [&](const char* name) {
    const int32_t value = file.ReadInteger();
    missing.Check(file, name);
    file.SkipLine();
    return value;
  };
  auto real = [&](const char* name) {
    const double value = file.ReadReal();
    missing.Check(file, name);
    file.SkipLine();
    return value;
  };
  // 16-bit fields keep the low 16 bits, so a negative value becomes a large one.
  state.SamplingMode = static_cast<uint16_t>(integer("sampling mode"));
  // For example, -1 is stored as 65535. In the sampling mode above, such a value is caught by the
  // range test further down.
  state.SamplingPeriod = static_cast<uint16_t>(integer("sampling period"));
  state.OutputSelection = static_cast<uint16_t>(integer("output selection"));
  // Kept in degrees as well, because CheckRunValues tests and prints the angle as it was typed.
  const double thetaDegrees = real("theta");
  // 45 degrees gives 45 * 2 * π / 360, about 0.785 rad.
  state.IncidenceTheta = thetaDegrees * 2 * c::PiOfDegrees / 360;
  state.IncidencePhi = real("phi") * 2 * c::PiOfDegrees / 360;
  state.InitialTimeStep = real("initial time step");
  // Not narrowed to 16 bits like the fields above, so that CheckRunValues can still see a negative
  // or too large interval.
  state.PartnerRefreshInterval = integer("partner refresh interval");
  state.TerminationTime = real("termination time") * c::SecondsPerFemtosecond;
  state.Model.CutoffRadius = real("potential cut-off") * c::MetresPerAngstrom;
  state.MaxPartners = integer("No. of partners");
  // zanth-run's options stand for option lines of every run file it reads.
  state.Model.ExactPredictor = state.Program.ExactPredictor;
  // Must follow the assignment above: an exact-predictor line can only switch the flag on, and
  // assigning the program's setting afterwards would wipe that out.
  const std::vector<OptionLine> options = ReadOptionLines(state, file);
  file.CloseInput();
  // Taken once, after the option lines, so it covers the whole file; it is kept because taking it
  // clears the reader's status.
  const bool readFailed = file.TakeStatus() != 0;
  // This report does not set the return value; whether the file is refused rests on the tests
  // below.
  missing.Report(state, fileName);

  bool error = false;
  if (readFailed) {
    LogError(state, ": Format error in .RUN file");
    ReportReadFailure(state, fileName, file);
    error = true;
  }

  // A null selector marks a selection that has no writer and is refused below.
  state.OutputSelector = OutputWriterFor(state.OutputSelection);
  // Tested ahead of the null check so that user-defined output gets its own message box instead of
  // the general parameter error.
  if (state.OutputSelection == c::UserDefinedOutputSelection) {
    state.Host.ShowError("Error in .RUN file:\rUser-defined output not supported in ZANTH 2.0.");
    ReportInputProblem(state, fileName, 0,
                       "output selection 6 (user-defined output) is not supported");
    error = true;
  } else if (state.OutputSelector == nullptr) {
    LogError(state, ": Parameter error in .RUN file");
    // The 0 stands where CheckOptionLines passes a line number; this problem is reported without
    // one.
    ReportInputProblem(
        state, fileName, 0,
        "output selection " + FormatInteger(state.OutputSelection) + " is not one of 0 to 5");
    error = true;
  }

  // With sampling mode 0 nothing is written, so the output selection is not described. The line is
  // logged even when an error was found above.
  SendLog(state,
          state.SamplingMode == 0 ? ": No output specified." : OutputLine(state.OutputSelection));

  // The field is unsigned, so this one comparison also catches negative entries, which have
  // wrapped to large values.
  if (state.SamplingMode >= c::SamplingModeCount) {
    LogError(state, ": logic error in .RUN file");
    ReportInputProblem(
        state, fileName, 0,
        "sampling mode " + FormatInteger(state.SamplingMode) + " is not one of 0 to 3");
    error = true;
  }

  // Exceeding the limit is an error, not a clamp: MaxPartners keeps the value read, and the caller
  // learns of it from the result.
  if (state.MaxPartners > c::MaxPartnersAllowed) {
    SendLog(state, ": ++++ Error ++++");
    SendLog(state, ": No. of partners parameter (set at " + FormatInteger(state.MaxPartners) +
                       ") in .RUN file is larger");
    SendLog(state, ": than the maximum allowed value of " + FormatInteger(c::MaxPartnersAllowed) +
                       ". Decrease the former");
    SendLog(state, ": in the .RUN file, or increase the latter in the source file (if available).");
    ReportInputProblem(state, fileName, 0,
                       "No. of partners parameter (set at " + FormatInteger(state.MaxPartners) +
                           ") is larger than the maximum allowed value of " +
                           FormatInteger(c::MaxPartnersAllowed));
    error = true;
  }

  // Both checks are skipped after a failed read, when the values may not be those of the file.
  // They are separate statements so that a bad value does not hide a bad option line.
  if (!readFailed && CheckRunValues(state, fileName, thetaDegrees)) error = true;
  if (!readFailed && CheckOptionLines(state, fileName, options)) error = true;
  return error;
}

}  // namespace zanth
