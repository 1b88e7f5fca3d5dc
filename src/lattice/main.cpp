// zanth-lattice: the crystal properties a model file gives an element (lattice
// constant, cohesive, vacancy and surface energies, surface binding energy).
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BuildId.h"
#include "inputs/Elements.h"
#include "lattice/CrystalProperties.h"
#include "lattice/LatticeModel.h"
#include "simulation/FileClash.h"
#include "support/OptionValues.h"
#include "support/OutOfMemory.h"
#include "support/StartUpGuard.h"

namespace {

using zanth::lattice::Lattice;

// The exit statuses that the last paragraph of Help promises; the two change together.
constexpr int Computed = 0;
constexpr int Failed = 1;
constexpr int BadArguments = 2;

constexpr char Usage[] =
    "usage: zanth-lattice [--lattice fcc|bcc] [--mass AMU] [--cutoff Å] [--json FILE] MODEL "
    "ELEMENT\n";

constexpr char Help[] =
    "\n"
    "Computes what the model file MODEL gives a crystal of ELEMENT (an atomic number or a\n"
    "symbol): the equilibrium lattice constant, the cohesive energy, the vacancy formation\n"
    "energy, the (100) and (111) surface energies and the energy to remove a top-layer\n"
    "atom of a (100) slab (the surface binding energy; also with the slab held as it\n"
    "was before the removal), each after static relaxation\n"
    "(FIRE) in cells periodic wherever the crystal goes on. A model whose line 19 chooses\n"
    "a many-body potential (eam, eam/alloy or eam/fs and its file) is that potential for\n"
    "target atoms; any other model gives its target-target pair forms, zero beyond the\n"
    "cut-off.\n"
    "\n"
    "  --lattice fcc|bcc  the crystal (default: the potential file's lattice of the\n"
    "                     element, else fcc)\n"
    "  --mass AMU         the target mass a pair model file is read for (its warning\n"
    "                     when the file's differs); no static property depends on it\n"
    "  --cutoff Å         the cut-off of a pair model, which the model file does not hold\n"
    "                     (needed then; a potential file's own cut-off is used instead)\n"
    "  --json FILE        also the figures as a JSON object: lattice_constant (Å),\n"
    "                     cohesive_energy (eV, positive), vacancy_formation_energy (eV),\n"
    "                     surface_energy_100, surface_energy_111 (J/m²),\n"
    "                     surface_binding_energy (eV)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 computed, 1 the model cannot be read, lacks the element or gives no\n"
    "bound crystal, or the JSON file cannot be written, 2 bad arguments.\n";

// What Parse gathers. The optionals stay empty until their option is given, which is how a repeat
// is noticed; an empty Json means no file is wanted, and Parse refuses an empty name for it.
struct Arguments {
  std::optional<Lattice> ChosenLattice;
  std::optional<double> Mass, Cutoff;
  std::string Json, Model, Element;
};

// Returns the status so that a caller can report and leave in one statement. It writes to stderr,
// which keeps stdout for the results.
int Bad(const std::string& problem) {
  std::fprintf(stderr, "zanth-lattice: %s\n%s", problem.c_str(), Usage);
  return BadArguments;
}

// The whole text must be the number: "3.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", hence the test for a finite value. `value` may have been written even when the
// answer is false, as with "-1".
bool PositiveNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value) && value > 0;
}

// 0 when the arguments are complete, -1 when --help or --version answered, else the
// exit status.
int Parse(const std::vector<std::string>& argv, Arguments& arguments) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t k = 0; k < argv.size(); ++k) {
    const std::string& argument = argv[k];
    // Takes the next argument as the option's value and moves k onto it, so the loop goes on
    // behind it. It gives nullptr at the end of the line, and takes a text beginning with '-' like
    // any other. `argument` still refers to the option afterwards.
    auto value = [&]() -> const std::string* {
      return k + 1 == argv.size() ? nullptr : &argv[++k];
    };
    // A lone "-" and an empty argument count as operands, and so does everything after "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Answered on the spot: a mistake earlier in the line has already been reported, a later one
      // goes unnoticed.
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      return -1;
    } else if (argument == "--version") {
      std::puts(zanth::VersionLine("zanth-lattice").c_str());
      return -1;
    } else if (argument == "--lattice") {
      if (arguments.ChosenLattice) return Bad("--lattice given twice");
      const std::string* text = value();
      if (text && *text == "fcc") {
        arguments.ChosenLattice = Lattice::Fcc;
      } else if (text && *text == "bcc") {
        arguments.ChosenLattice = Lattice::Bcc;
      } else {
        return Bad("--lattice needs fcc or bcc");
      }
    } else if (argument == "--mass" || argument == "--cutoff") {
      // The two options differ in their target and their message alone.
      std::optional<double>& target = argument == "--mass" ? arguments.Mass : arguments.Cutoff;
      if (target) return Bad(argument + " given twice");
      const std::string* text = value();
      // Parsed into a local first, so that the target is set by a good number and by nothing else.
      double number = 0;
      if (text == nullptr || !PositiveNumber(*text, number)) {
        return Bad(argument + (argument == "--mass" ? " needs a positive mass in amu"
                                                    : " needs a positive distance in Å"));
      }
      target = number;
    } else if (argument == "--json") {
      if (!arguments.Json.empty()) return Bad("--json given twice");
      const std::string* text = value();
      if (text == nullptr || text->empty()) return Bad("--json needs a file name");
      arguments.Json = *text;
    } else {
      return Bad("unknown option " + argument);
    }
  }
  // Operands may stand between options, but there must be exactly two, the model before the
  // element.
  if (operands.size() != 2) return Bad("a model file and an element are needed");
  arguments.Model = operands[0];
  arguments.Element = operands[1];
  return 0;
}

// The atomic number of "29" or "Cu"; 0 for neither.
int AtomicNumberOf(const std::string& element) {
  int z = 0;
  const char* end = element.data() + element.size();
  const auto result = std::from_chars(element.data(), end, z);
  // A complete number is settled here: "29" gives 29, "0" and "119" give 0. Text that is not
  // wholly a number, such as "29a", or one too large for an int, goes on to the symbol lookup.
  if (result.ec == std::errc() && result.ptr == end) return z >= 1 && z <= 118 ? z : 0;
  return zanth::AtomicNumberOfSymbol(element);
}

std::string ElementName(int z) {
  const char* symbol = zanth::ElementSymbol(z);
  // Gives "Cu (Z 29)", or just the bracket when there is no symbol, since a std::string cannot be
  // made from a null pointer.
  return (symbol ? std::string(symbol) + " " : std::string()) + "(Z " + std::to_string(z) + ")";
}

void PrintTable(const zanth::lattice::CrystalProperties& p) {
  std::printf("  lattice constant            %12.6f  Å\n", p.LatticeConstant);
  std::printf("  cohesive energy             %12.6f  eV\n", p.CohesiveEnergy);
  std::printf("  vacancy formation energy    %12.6f  eV\n", p.VacancyFormationEnergy);
  std::printf("  surface energy (100)        %12.6f  J/m²\n", p.SurfaceEnergy100);
  std::printf("  surface energy (111)        %12.6f  J/m²\n", p.SurfaceEnergy111);
  std::printf("  surface binding energy      %12.6f  eV\n", p.SurfaceBindingEnergy);
  std::printf("    the rest held in place    %12.6f  eV\n", p.SuddenRemovalEnergy);
}

bool WriteJson(const std::string& file, const zanth::lattice::CrystalProperties& p) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) return false;
  // Ten significant digits against the table's six decimals. SuddenRemovalEnergy appears in the
  // table but not here, in line with the keys that Help lists.
  std::fprintf(out,
               "{\n  \"lattice_constant\": %.10g,\n  \"cohesive_energy\": %.10g,\n"
               "  \"vacancy_formation_energy\": %.10g,\n  \"surface_energy_100\": %.10g,\n"
               "  \"surface_energy_111\": %.10g,\n  \"surface_binding_energy\": %.10g\n}\n",
               p.LatticeConstant, p.CohesiveEnergy, p.VacancyFormationEnergy, p.SurfaceEnergy100,
               p.SurfaceEnergy111, p.SurfaceBindingEnergy);
  // Asked before fclose, after which the stream may not be used. fclose stands first in the return
  // so that it runs whatever `written` holds, and its own result counts because buffered text may
  // not reach the disk until then.
  const bool written = !std::ferror(out);
  return std::fclose(out) == 0 && written;
}

}  // namespace

// Checks the arguments and the file names before anything is computed, then loads the model,
// computes and prints. The model stays alive to the end, as the computation uses the potential it
// owns.
int main(int argc, char** argv) {
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-lattice");
  Arguments arguments;
  // The options named here are those for which Parse takes a value; a new one of that kind belongs
  // in both places.
  const std::vector<std::string> given =
      zanth::support::SplitOptionValues(std::vector<std::string>(argv + 1, argv + argc),
                                        {"--lattice", "--mass", "--cutoff", "--json"});
  // Parse's −1 means that help or the version was printed, which is a success to the shell.
  if (const int status = Parse(given, arguments); status != 0) return status < 0 ? 0 : status;
  const int z = AtomicNumberOf(arguments.Element);
  if (z == 0) return Bad(arguments.Element + " is no element (an atomic number or a symbol)");

  std::optional<zanth::InputProblem> lineProblem;
  // Read here just to learn the potential file's name for the clash test. A problem with the line
  // is not reported yet: LoadLatticeModel reads the line again and gives the message.
  const auto choice = zanth::lattice::ReadManyBodyChoice(arguments.Model, lineProblem);
  std::vector<zanth::FileRole> inputs = {{"the model file", arguments.Model}};
  if (choice) inputs.push_back({"the potential file", choice->Path});
  // Must come before the JSON file is opened, as opening it for writing would empty an input file
  // of the same name.
  if (const auto clash = zanth::FindFileClash(inputs, {{"the JSON file", arguments.Json}})) {
    std::fprintf(stderr, "zanth-lattice: %s; nothing was written\n",
                 zanth::DescribeClash(*clash).c_str());
    return BadArguments;
  }

  std::string problem;
  const auto model = zanth::lattice::LoadLatticeModel(
      {arguments.Model, z, arguments.Cutoff, arguments.Mass}, problem);
  if (!model) {
    std::fprintf(stderr, "zanth-lattice: %s\n", problem.c_str());
    return Failed;
  }
  // Eam is set for a many-body potential and null for a pair model. The note does not stop the
  // run.
  if (model->Eam && arguments.Cutoff) {
    std::fprintf(stderr, "zanth-lattice: --cutoff unused: the potential file has its own\n");
  }
  // The option wins over the potential file's lattice, and fcc is the last resort: a file that
  // names hcp leaves FileLattice empty and is computed as fcc unless --lattice says otherwise.
  const Lattice lattice =
      arguments.ChosenLattice.value_or(model->FileLattice.value_or(Lattice::Fcc));
  std::printf("zanth-lattice: %s, %s, %s\n", ElementName(z).c_str(),
              lattice == Lattice::Fcc ? "fcc" : "bcc", model->Description.c_str());
  // Shows the heading before the relaxations start, even where stdout is buffered, and ahead of an
  // error message on stderr.
  std::fflush(stdout);
  const auto properties = zanth::lattice::ComputeCrystalProperties(*model->Model, lattice, problem);
  if (!properties) {
    std::fprintf(stderr, "zanth-lattice: %s\n", problem.c_str());
    return Failed;
  }
  PrintTable(*properties);
  // The table is already printed, so the figures are not lost when the JSON file fails; the exit
  // status still tells of the failure.
  if (!arguments.Json.empty() && !WriteJson(arguments.Json, *properties)) {
    std::fprintf(stderr, "zanth-lattice: cannot write %s: %s\n", arguments.Json.c_str(),
                 std::strerror(errno));
    return Failed;
  }
  return Computed;
}
