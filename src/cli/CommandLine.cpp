/*
 * Turns the argument list of zanth-run into a CommandLine, or into one whose Problem says why it
 * was refused. Values joined to their option by an equals sign are split off first, then one pass
 * separates options from file names. Only after that pass are combinations and the number of files
 * judged, because options may stand before, between or after the names. A mistake returns at once
 * through Invalid, so the first one met is the one reported.
 */
#include "cli/CommandLine.h"

#include "support/OptionValues.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace zanth::cli {

const char Usage[] =
    "usage: zanth-run [--terse] [--raw] PRJ TRG MDL RUN IMP [INI [DYN]]\n"
    "       zanth-run [--terse] [--raw] --batch FILE\n"
    "       zanth-run [--terse] [--raw] --impacts FIRST:COUNT PRJ TRG MDL RUN IMP [INI [DYN]]\n"
    "       (every form also takes --results FILE.csv, --emitted FILE.csv,\n"
    "        --escape-height ANGSTROM, --threads N and --exact-predictor)\n";

namespace {

// PRJ, TRG, MDL, RUN and IMP must be given; INI and DYN may follow, which makes seven.
constexpr std::size_t RequiredFiles = 5;
constexpr std::size_t AllFiles = 7;
constexpr uint64_t MostThreads = 256;

// Starts from a fresh CommandLine, so What keeps its default of Invalid and whatever was parsed
// before the mistake is dropped.
CommandLine Invalid(std::string problem) {
  CommandLine line;
  line.Problem = std::move(problem);
  return line;
}

// A whole positive decimal number, nothing around it.
bool PositiveNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so "12x" converts to 12 and only
  // the end test rejects it. A number too large for 64 bits shows in ec.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 1;
}

// A finite decimal number of at least 0, nothing around it.
bool Height(std::string_view text, double& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan" as valid doubles, hence the test for a finite value.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(value) && value >= 0;
}

// "FIRST:COUNT", both at least 1.
bool ParseImpacts(std::string_view text, ImpactSlice& slice) {
  const std::size_t colon = text.find(':');
  // The split is at the first colon: "5:10" gives First 5 and Count 10, while "5:10:2" leaves
  // "10:2" for the count and fails there.
  return colon != std::string_view::npos && PositiveNumber(text.substr(0, colon), slice.First) &&
         PositiveNumber(text.substr(colon + 1), slice.Count);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& given) {
  // The options listed are those that take a value. A new one must be added here as well as to the
  // chain below, or its "--name=value" form is not split.
  const std::vector<std::string> arguments = support::SplitOptionValues(
      given, {"--batch", "--impacts", "--results", "--emitted", "--escape-height", "--threads"});
  CommandLine line;
  bool batch = false;
  bool help = false;
  bool version = false;
  bool impacts = false;
  bool threads = false;
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // A lone "-" and an empty argument count as file names, as does everything after "--".
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!option) {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--terse") {
      line.Terse = true;
    } else if (argument == "--raw") {
      line.Raw = true;
    } else if (argument == "--exact-predictor") {
      line.ExactPredictor = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--batch") {
      if (batch) return Invalid("--batch given twice");
      // This test must come before ++k, which steps onto the value. The value is taken as it
      // stands, even when it begins with a dash.
      if (k + 1 == arguments.size()) return Invalid("--batch needs a file name");
      batch = true;
      line.BatchFile = arguments[++k];
    } else if (argument == "--impacts") {
      if (impacts) return Invalid("--impacts given twice");
      if (k + 1 == arguments.size()) return Invalid("--impacts needs FIRST:COUNT");
      impacts = true;
      if (!ParseImpacts(arguments[++k], line.Slice)) {
        return Invalid("--impacts needs FIRST:COUNT, two whole numbers of at least 1, not \"" +
                       arguments[k] + "\"");
      }
    } else if (argument == "--escape-height") {
      // The optional itself records that the option was given, so a height of 0 counts too.
      if (line.EscapeHeight) return Invalid("--escape-height given twice");
      if (k + 1 == arguments.size()) return Invalid("--escape-height needs a height in Å");
      double height = 0;
      if (!Height(arguments[++k], height)) {
        return Invalid("--escape-height needs a height in Å of at least 0, not \"" + arguments[k] +
                       "\"");
      }
      line.EscapeHeight = height;
    } else if (argument == "--threads") {
      if (threads) return Invalid("--threads given twice");
      if (k + 1 == arguments.size()) return Invalid("--threads needs a number");
      threads = true;
      uint64_t count = 0;
      // The limit is checked on the 64-bit count, so the cast to int32_t below cannot lose
      // anything.
      if (!PositiveNumber(arguments[++k], count) || count > MostThreads) {
        return Invalid("--threads needs a whole number from 1 to " + std::to_string(MostThreads) +
                       ", not \"" + arguments[k] + "\"");
      }
      line.Threads = static_cast<int32_t>(count);
    } else if (argument == "--results" || argument == "--emitted") {
      std::string& table = argument == "--results" ? line.ResultsFile : line.EmittedFile;
      if (!table.empty()) return Invalid(argument + " given twice");
      if (k + 1 == arguments.size()) return Invalid(argument + " needs a file name");
      table = arguments[++k];
    } else {
      return Invalid("unknown option " + argument);
    }
  }

  // Help outranks version and both outrank a run, whatever file names were given. A malformed
  // option has already returned by now, even beside --help.
  if (help) {
    line.What = CommandLine::Action::Help;
  } else if (version) {
    line.What = CommandLine::Action::Version;
  } else if (batch) {
    if (!files.empty()) return Invalid("--batch takes no other file names");
    if (impacts) return Invalid("--impacts takes the impact points of one simulation, not a batch");
    line.What = CommandLine::Action::Batch;
  } else {
    if (files.size() < RequiredFiles) return Invalid("five input files are needed");
    if (files.size() > AllFiles) return Invalid("too many file names");
    SimulationFiles& f = line.Files;
    // In the order of the usage text, since a name's position alone decides its role. With six
    // names the sixth becomes InitialConditionsFile and DynamicalVariablesFile stays empty.
    std::string* fields[AllFiles] = {&f.ProjectileFile,
                                     &f.TargetFile,
                                     &f.ModelFile,
                                     &f.RunFile,
                                     &f.ImpactFile,
                                     &f.InitialConditionsFile,
                                     &f.DynamicalVariablesFile};
    for (std::size_t k = 0; k < files.size(); ++k) *fields[k] = files[k];
    line.What = CommandLine::Action::Simulate;
    // The tables record each input's name on one comment line; a line break in it would
    // tear the table.
    const bool tables = !line.ResultsFile.empty() || !line.EmittedFile.empty();
    const char* roles[RequiredFiles] = {"projectile", "target", "model", "run", "impact"};
    // Without tables the loop does not run, and such names are accepted. Its index is shared by
    // roles and fields, so both must keep the same order.
    for (std::size_t k = 0; tables && k < RequiredFiles; ++k) {
      if (fields[k]->find_first_of("\r\n") != std::string::npos) {
        return Invalid(std::string("the ") + roles[k] +
                       " file's name holds a line break, which the tables cannot record");
      }
    }
  }
  return line;
}

}  // namespace zanth::cli
