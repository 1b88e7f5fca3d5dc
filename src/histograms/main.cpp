// zanth-histograms: the distributions of the sputtered atoms of a results and an emitted
// table (one run or a merged campaign) as CSV files, each bin with its count per impact
// and that count's standard error.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/BuildId.h"
#include "results/Histograms.h"
#include "simulation/FileClash.h"
#include "support/OptionValues.h"
#include "support/OutOfMemory.h"
#include "support/StartUpGuard.h"

namespace {

// The exit statuses. Help states the same numbers in words, so a change here needs one there.
constexpr int Written = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;

constexpr char Usage[] =
    "usage: zanth-histograms [--refracted] [-o|--output-dir DIR] RESULTS.csv EMITTED.csv\n";

constexpr char Help[] =
    "\n"
    "Writes the distributions of the sputtered atoms (the emitted table's rows with\n"
    "sputtered 1) as CSV files in DIR (default: the folder of RESULTS.csv):\n"
    "  energy-histogram.csv   kinetic energy, 10 log bins per decade from 0.1 to 1000 eV\n"
    "  polar-histogram.csv    polar angle from the outward normal, 5 degree bins, per sr\n"
    "  azimuth-histogram.csv  azimuth of the motion, 10 degree bins\n"
    "  depth-histogram.csv    depth of origin below the top of the initial lattice, 0.5 A\n"
    "  layer-histogram.csv    layer of origin\n"
    "Each row: the bin, its atoms, their mean number per impact over the trajectories of\n"
    "RESULTS.csv and its standard error s/sqrt(N), and both per unit of the bin's measure.\n"
    "Energies and polar angles are those before the surface barrier; with --refracted\n"
    "those after a planar barrier (atoms it holds back are left out). The files depend\n"
    "on the tables' rows alone: a merged campaign gives the serial run's, byte for byte.\n"
    "\n"
    "Exit status: 0 written, 1 a table cannot be read or the tables disagree, or a file\n"
    "cannot be written, 2 bad arguments.\n";

// Prints the problem and then the usage line, and hands back the status, so that main can end with
// return Bad(...). Usage brings its own line end, hence none after it in the format.
int Bad(const std::string& problem) {
  std::fprintf(stderr, "zanth-histograms: %s\n%s", problem.c_str(), Usage);
  return BadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-histograms");
  // The loop below compares whole arguments and expects an option's value in the argument after
  // it.
  const std::vector<std::string> arguments = zanth::support::SplitOptionValues(
      std::vector<std::string>(argv + 1, argv + argc), {"--output-dir"});
  bool refracted = false;
  std::string folder;
  std::vector<std::string> tables;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& argument = arguments[k];
    // Answers as soon as the loop reaches it: a bad argument before --help still ends with status
    // 2, while those after it are never looked at.
    if (argument == "--help" || argument == "-h") {
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      return Written;
    } else if (argument == "--version") {
      std::puts(zanth::VersionLine("zanth-histograms").c_str());
      return Written;
    } else if (argument == "--refracted") {
      refracted = true;
    } else if (argument == "-o" || argument == "--output-dir") {
      // A folder that is not empty doubles as the mark that the option was given. This holds
      // because an empty value is refused just below.
      if (!folder.empty()) return Bad(argument + " given twice");
      if (k + 1 == arguments.size() || arguments[k + 1].empty())
        return Bad(argument + " needs a folder");
      // The next argument is taken whatever it looks like: "-o --refracted" names a folder
      // "--refracted".
      folder = arguments[++k];
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" does not come here, because of the size test, but counts as a table name.
      return Bad("unknown option " + argument);
    } else {
      tables.push_back(argument);
    }
  }
  if (tables.size() != 2) return Bad("a results and an emitted table, please");
  namespace fs = std::filesystem;
  if (folder.empty()) {
    // "runs/a.csv" gives "runs"; a bare "a.csv" has an empty parent, which becomes ".".
    const fs::path parent = fs::path(tables[0]).parent_path();
    folder = (parent.empty() ? fs::path(".") : parent).string();
  }

  zanth::results::SputteredSamples samples;
  std::string error;
  // Both tables are read, and every histogram is built, before the first file is opened: input
  // that fails leaves earlier histogram files as they were.
  if (!zanth::results::ReadSputteredSamples(tables[0], tables[1], refracted, samples, error)) {
    std::fprintf(stderr, "zanth-histograms: %s\n", error.c_str());
    return Failed;
  }
  const std::vector<zanth::results::HistogramFile> files = zanth::results::Histograms(samples);

  // outputs[k] is the path for files[k]; the writing loop relies on the two having the same order.
  std::vector<zanth::FileRole> outputs;
  for (const auto& file : files) {
    outputs.push_back({"the " + file.Name + " histogram",
                       (fs::path(folder) / (file.Name + "-histogram.csv")).string()});
  }
  // Must come before the writing, since opening with "wb" empties a file: a results table that is
  // itself called energy-histogram.csv in the output folder would be lost.
  if (const auto clash = zanth::FindFileClash(
          {{"the results table", tables[0]}, {"the emitted table", tables[1]}}, outputs)) {
    std::fprintf(stderr, "zanth-histograms: %s; nothing was written\n",
                 zanth::DescribeClash(*clash).c_str());
    return BadArguments;
  }
  std::error_code made;
  // With an error code the call reports a failure without throwing. A folder that could not be
  // made shows up below, when the first file in it cannot be opened.
  fs::create_directories(folder, made);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string& name = outputs[k].Name;
    std::FILE* out = std::fopen(name.c_str(), "wb");
    const std::string& text = files[k].Text;
    bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It runs after a
    // short write too, so that the file is closed either way.
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "zanth-histograms: cannot write %s\n", name.c_str());
      // The first failure ends the program; the files finished before it stay, and their names
      // have been printed.
      return Failed;
    }
    std::puts(name.c_str());
  }
  return Written;
}
