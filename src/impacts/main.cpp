// zanth-impacts: an impact file of N points over the surface unit cell of a target,
// uniform random or stratified, in Å from atom 1.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BuildId.h"
#include "engine/SurfaceCell.h"
#include "impacts/ImpactPoints.h"
#include "simulation/FileClash.h"
#include "support/OptionValues.h"
#include "support/OutOfMemory.h"
#include "support/ParticleElements.h"
#include "support/StartUpGuard.h"

namespace {

// The exit statuses, repeated in words in Help. Parse's -1 is not one of them: main turns it into
// 0.
constexpr int Written = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;
// Bounds the memory, since the points and then the whole text are held at once: 10000000 points of
// two doubles take 160 MB, and their lines of at least 19 bytes another 190 MB. Help repeats the
// number.
constexpr uint64_t MostPoints = 10000000;

constexpr char Usage[] =
    "usage: zanth-impacts -n N [--seed S] [--stratified] [-o FILE.imp] TARGET.trg\n";

constexpr char Help[] =
    "\n"
    "Writes an impact file of N points over the surface unit cell of the target: the two\n"
    "shortest independent translations that map its top layer (the atoms within 0.5 Å\n"
    "of the highest) onto itself, element for element. The points are offsets in Å from\n"
    "atom 1, the reference atom of the impact points, inside the cell spanned from it;\n"
    "a trajectory per point samples the whole surface evenly.\n"
    "\n"
    "  -n N           the number of points (1 to 10000000)\n"
    "  --seed S       the random sequence, a whole number (default 1): the same seed\n"
    "                 gives the same file on every machine\n"
    "  --stratified   one random point in each of N equal cells of a grid over the\n"
    "                 surface cell (rows x columns = N), instead of N independent ones;\n"
    "                 an N with no divisor near its square root (a prime) gets rows of\n"
    "                 near-equal cells, the first (N mod rows) rows one column wider\n"
    "  -o, --output FILE.imp\n"
    "                 the impact file (default: standard output); never the target\n"
    "  --help, --version\n"
    "\n"
    "The cell found goes to standard error. Exit status: 0 written, 1 the target cannot\n"
    "be read or has no surface cell, or the file cannot be written, 2 bad arguments.\n";

// What Parse gathers. An empty Target means none was given yet, and an empty Output means standard
// output.
struct Arguments {
  uint64_t Count = 0;
  uint64_t Seed = 1;
  bool Stratified = false;
  std::string Target, Output;
};

// Takes decimal digits only, to the end of the text: "12" passes, while "", "+5", " 5" and "12x"
// are refused, as is a number of 2^64 or more. After "12x" value already holds 12, so a caller
// must not use it when the result is false.
bool WholeNumber(std::string_view text, uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Returns the status for bad arguments, so that Parse can report a problem and leave in one
// statement; main passes the status on unchanged.
int Bad(const std::string& problem) {
  std::fprintf(stderr, "zanth-impacts: %s\n%s", problem.c_str(), Usage);
  return BadArguments;
}

// 0 when the arguments are complete, -1 when --help or --version answered, else the
// exit status.
int Parse(const std::vector<std::string>& argv, Arguments& arguments) {
  // Flags of their own, because the numbers cannot tell whether an option was given: "--seed 1"
  // leaves Seed at its default.
  bool counted = false, seeded = false;
  for (std::size_t k = 0; k < argv.size(); ++k) {
    const std::string& argument = argv[k];
    // The option's value, or nullptr when it is the last argument.
    auto value = [&]() -> const std::string* {
      // Moves k on to the value, so that the loop does not read it again as an argument. Each
      // option may therefore call this only once.
      return k + 1 == argv.size() ? nullptr : &argv[++k];
    };
    if (argument == "--help" || argument == "-h") {
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      return -1;
    } else if (argument == "--version") {
      std::puts(zanth::VersionLine("zanth-impacts").c_str());
      return -1;
    } else if (argument == "-n") {
      if (counted) return Bad("-n given twice");
      const std::string* text = value();
      // The order of the tests matters: the pointer is checked before it is followed, and Count is
      // compared only once it has been read. "-n 0" is a whole number and is stopped by the lower
      // bound.
      if (text == nullptr || !WholeNumber(*text, arguments.Count) || arguments.Count < 1 ||
          arguments.Count > MostPoints) {
        return Bad("-n needs a whole number from 1 to " + std::to_string(MostPoints));
      }
      counted = true;
    } else if (argument == "--seed") {
      if (seeded) return Bad("--seed given twice");
      const std::string* text = value();
      // Any 64-bit value will do, 0 included, as the generator starts well from each of them.
      if (text == nullptr || !WholeNumber(*text, arguments.Seed)) {
        return Bad("--seed needs a whole number of at least 0");
      }
      seeded = true;
    } else if (argument == "--stratified") {
      arguments.Stratified = true;
    } else if (argument == "-o" || argument == "--output") {
      // Output itself shows whether the option was given, since an empty name is refused two lines
      // on.
      if (!arguments.Output.empty()) return Bad(argument + " given twice");
      const std::string* text = value();
      if (text == nullptr || text->empty()) return Bad(argument + " needs a file name");
      arguments.Output = *text;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" passes the size test and is taken as the name of the target file.
      return Bad("unknown option " + argument);
    } else if (arguments.Target.empty()) {
      arguments.Target = argument;
    } else {
      return Bad("one target file, please");
    }
  }
  // What is missing is known only after the loop, so options and target may come in any order.
  if (!counted) return Bad("-n N is needed");
  if (arguments.Target.empty()) return Bad("a target file is needed");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-impacts");
  Arguments arguments;
  // Parse looks for a value in the argument after its option, never inside the same one.
  const std::vector<std::string> given = zanth::support::SplitOptionValues(
      std::vector<std::string>(argv + 1, argv + argc), {"--seed", "--output"});
  // -1 means that help or version has been printed, which is a success and ends with 0.
  if (const int status = Parse(given, arguments); status != 0) return status < 0 ? 0 : status;

  // Checked before anything is opened: writing the impact file over the target would empty it.
  if (const auto clash = zanth::FindFileClash({{"the target file", arguments.Target}},
                                              {{"the impact file", arguments.Output}})) {
    std::fprintf(stderr, "zanth-impacts: %s; nothing was written\n",
                 zanth::DescribeClash(*clash).c_str());
    return BadArguments;
  }

  std::vector<zanth::support::TargetAtom> atoms;
  std::string error;
  // The output is opened only after the target has been read and its cell found, so a failure in
  // either leaves an existing impact file untouched.
  if (!zanth::support::ReadTargetAtoms(arguments.Target, atoms, error)) {
    std::fprintf(stderr, "zanth-impacts: %s\n", error.c_str());
    return Failed;
  }
  zanth::SurfaceCell cell;
  if (!zanth::FindSurfaceCell(atoms, cell, error)) {
    std::fprintf(stderr, "zanth-impacts: no surface cell in %s: %s\n", arguments.Target.c_str(),
                 error.c_str());
    return Failed;
  }
  // Goes to standard error, because standard output may be carrying the points themselves.
  std::fprintf(stderr,
               "zanth-impacts: surface cell of the top layer (%d atoms at z = %.4f Å): "
               "a1 = (%.4f, %.4f) Å, a2 = (%.4f, %.4f) Å, area %.4f Å²\n",
               cell.TopLayerAtoms, cell.TopZ, cell.A1x, cell.A1y, cell.A2x, cell.A2y, cell.Area());

  // Both return exactly Count points. Stratified, 12 points make 3 rows of 4 cells. For 7 the only
  // divisor up to the root is 1, which is too few rows, so it makes 2 rows, of 4 and 3 cells.
  const std::vector<zanth::impacts::ImpactPoint> points =
      arguments.Stratified ? zanth::impacts::StratifiedPoints(cell, arguments.Count, arguments.Seed)
                           : zanth::impacts::UniformPoints(cell, arguments.Count, arguments.Seed);
  const std::string text = zanth::impacts::ImpactFileText(points);

  std::FILE* out = stdout;
  if (!arguments.Output.empty()) {
    // Binary mode, so that the CR LF already in the text reaches the file unchanged.
    out = std::fopen(arguments.Output.c_str(), "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "zanth-impacts: cannot write %s: %s\n", arguments.Output.c_str(),
                   std::strerror(errno));
      return Failed;
    }
  }
  // The outcome is kept rather than acted on at once, so that the file is closed even after a
  // short write.
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered bytes may fail only when they are flushed, so this result counts as much as the
  // write's. Standard output is flushed but left open.
  const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "zanth-impacts: cannot write %s\n",
                 arguments.Output.empty() ? "standard output" : arguments.Output.c_str());
    return Failed;
  }
  return Written;
}
