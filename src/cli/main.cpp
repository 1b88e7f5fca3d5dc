// zanth-run: the headless runner. One simulation from seven file names, or every item
// of a batch information file, with the log on stdout and the boxes on stderr.
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/RunFiles.h"
#include "cli/Runner.h"
#include "engine/BuildId.h"
#include "engine/Constants.h"
#include "engine/DeviceFiles.h"
#include "engine/ProgramContext.h"
#include "results/WriterProvenance.h"
#include "support/OutOfMemory.h"
#include "support/StartUpGuard.h"

namespace {

// Printed straight after Usage on --help, hence the empty first line. The adjacent literals join
// into one string, so every line has to carry its own \n.
const char Help[] =
    "\n"
    "Runs Zanth simulations without windows, as a batch run does: no confirmation\n"
    "question. INI and DYN default to inivars.znt and dynvars.znt; STATS.TXT is\n"
    "appended in the current directory.\n"
    "\n"
    "  --terse        start with verbose mode off\n"
    "  --raw          write the log's code page 437 bytes unchanged (default: UTF-8)\n"
    "  --batch FILE   run every item of a batch information file; its relative names\n"
    "                 are taken from the current folder, an input not found there\n"
    "                 from the batch file's folder (outputs and STATS.TXT stay in the\n"
    "                 current folder); a batch with a skipped item ends with\n"
    "                 \"N of M items skipped\" and exit status 1\n"
    "  --impacts FIRST:COUNT\n"
    "                 run impact lines FIRST to FIRST+COUNT-1 only, exactly as the whole\n"
    "                 run gives them (run numbers and random sequence included): one\n"
    "                 slice of a campaign; zanth-merge joins the slices' files\n"
    "  --results FILE.csv  one row per trajectory: energies, sputtering, reflection;\n"
    "                 the SHA-256 of each input that is a regular file; the end line\n"
    "                 names an input (regular) file that changed during the run\n"
    "                 (both tables open with the program, build, UTC date, host,\n"
    "                 folder and command line; rows keyed by simulation, trajectory)\n"
    "  --emitted FILE.csv  one row per emitted atom: start, end, energy, direction\n"
    "  --escape-height ANGSTROM\n"
    "                 the escape rule of the tables: an atom has left the crystal beyond\n"
    "                 this height above (or below) the initial lattice, moving away\n"
    "                 (default: the run file's cut-off radius)\n"
    "  --threads N    compute each time step on N threads (default 1); the results are\n"
    "                 the same to the last byte for every N\n"
    "  --exact-predictor\n"
    "                 re-evaluate every pair at the predicted positions, as the run\n"
    "                 file's option line exact-predictor does: a smaller energy error\n"
    "                 at about the same cost per step (default: a pair whose force at\n"
    "                 the start of the step is below the model's minimum force keeps it)\n"
    "  --help         show this text\n"
    "  --version      show the version and build\n"
    "Every option that takes a value also takes it as --option=value.\n"
    "\n"
    "The log goes to stdout, message boxes to stderr (questions are answered Yes).\n"
    "On a terminal, one updating stderr line shows the batch item, the impact point\n"
    "(k of N, N counted from the impact file), the trajectory's step count, the time\n"
    "elapsed and the time left; never when stderr is not a terminal.\n"
    "When an input file stops a simulation, a last stderr line names it, its line and\n"
    "why; a model or run file that ends early is warned about.\n"
    "The first Ctrl-C, SIGTERM or SIGHUP (a cluster's time limit, a closed terminal)\n"
    "halts the current simulation after its trajectory's reports and ends a batch\n"
    "there; one that comes before a simulation's first trajectory halts it before it\n"
    "begins. A second one ends the program.\n"
    "With --results or --emitted a summary of every simulation (sputter yield by the\n"
    "escape rule with its standard error, in all and per element, the final analysis'\n"
    "count, reflection and transmission coefficients, mean energy of the sputtered\n"
    "atoms, energy-error range) follows on stderr and at the end of the results table;\n"
    "a table that cannot be written is refused before anything runs.\n"
    "No output may be an input: INI, DYN, the tables and STATS.TXT must be different\n"
    "files and none of them an input (the batch file included), whatever the spelling\n"
    "or link. A clash is refused before anything is written; in a batch only that item\n"
    "is skipped, unless a table is an item's input.\n"
    "Nothing is written before the five inputs open and every table can be written: a\n"
    "misspelled input or a refused table leaves every earlier output as it was. An\n"
    "output that is a FIFO, or that another run is writing, is refused; an output\n"
    "replaced during the run (a link put in its place) is not written through.\n"
    "An output that cannot be written (INI, DYN, STATS.TXT, a table, the log) does not\n"
    "stop the run: each lost file is named once on stderr (INI, DYN and STATS.TXT once\n"
    "per simulation, and in the log too).\n"
    "Exit status: 0 all ran through and every output was written, 1 a simulation\n"
    "stopped early (input error, missing file, partner overflow) or the memory ran out,\n"
    "2 bad arguments, an unwritable table or an output that is also an input, 3 all ran\n"
    "through but some output was lost, 130 halted by Ctrl-C, SIGTERM or SIGHUP. Of\n"
    "several, the first of 130, 1, 3 is given.\n";

// For the whole process, so that a handler running during the exit finds it alive.
zanth::ProgramContext gProgram;

// Ctrl-C, and what a cluster's time limit or a closed terminal sends.
constexpr int HaltSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Like the Halt button, through the flag that nothing clears. The first of the three
// signals also gives all three back their default action, so that a second one, of
// whichever kind, ends the process. Only async-signal-safe work here.
extern "C" void OnHaltSignal(int) {
  // The flag is set before the default actions come back, so a second signal can end the process
  // only after the first has been noted.
  gProgram.SignalReceived.store(true);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // All three signals are blocked while this handler runs. One that arrives during the loop stays
  // pending and meets the default action when the handler returns: Ctrl-C followed at once by
  // SIGTERM ends the process.
  for (int number : HaltSignals) sigaction(number, &action, nullptr);
}

// Installed before anything else is done, and unblocked (a parent may start us with
// them blocked): a signal during start-up halts the first simulation before it begins.
// A write that waits for a slow reader goes on after the handler: the flag is kept
// until the next service step or simulation start acts on it.
void HaltOnSignals() {
  // An atomic that used a lock could deadlock here, if the signal interrupted the very code that
  // held the lock. A platform without a lock-free bool is refused at compile time.
  static_assert(std::atomic<bool>::is_always_lock_free);
  struct sigaction action {};
  action.sa_handler = OnHaltSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Each of the three signals blocks the other two while the handler runs. Otherwise a SIGTERM
  // could interrupt the handling of a Ctrl-C before the default actions were restored, and be
  // taken for another first signal.
  for (int number : HaltSignals) sigaddset(&action.sa_mask, number);
  for (int number : HaltSignals) sigaction(number, &action, nullptr);
  sigset_t halts;
  sigemptyset(&halts);
  for (int number : HaltSignals) sigaddset(&halts, number);
  // Unblocking comes after the handlers are in place. A signal that was already pending from the
  // parent is delivered here, and with the default action still set it would end the program
  // instead of marking a halt.
  sigprocmask(SIG_UNBLOCK, &halts, nullptr);
}

}  // namespace

// Sets up signals and guards, turns the command line into settings, and makes every check that can
// refuse the run before handing over to RunSingle or RunBatch, whose status becomes the exit
// status. The checks go from the cheapest to the one that opens files: device, batch file,
// clashes, unusable outputs, tables. A new check that can refuse belongs before the tables are
// opened, so that its "nothing was written" stays true.
int main(int argc, char** argv) {
  HaltOnSignals();
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-run");
  using zanth::cli::CommandLine;
  const CommandLine line =
      zanth::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // Only Simulate and Batch get past this switch; the other actions return before the program
  // context is touched or a file is opened.
  switch (line.What) {
    case CommandLine::Action::Invalid:
      // A mistake prints the problem and the usage on stderr with status 2, so a script that
      // captures stdout gets no usage text mixed into its log.
      std::fprintf(stderr, "zanth-run: %s\n%s", line.Problem.c_str(), zanth::cli::Usage);
      return zanth::cli::ExitBadArguments;
    case CommandLine::Action::Help:
      // Help that was asked for is normal output: stdout and status 0.
      std::fputs(zanth::cli::Usage, stdout);
      std::fputs(Help, stdout);
      return zanth::cli::ExitCompleted;
    case CommandLine::Action::Version:
      std::puts(zanth::VersionLine("zanth-run").c_str());
      return zanth::cli::ExitCompleted;
    case CommandLine::Action::Simulate:
    case CommandLine::Action::Batch:
      break;
  }

  zanth::ProgramContext& program = gProgram;
  // The settings are assigned one by one. A signal may have set SignalReceived already, and
  // replacing the whole object would lose that halt.
  program.VerboseMode = !line.Terse;
  // The option is given in ångströms and kept in metres: 5 becomes 5e-10. Without the option the
  // field keeps its initial value, and the run file's cut-off radius applies as Help says.
  if (line.EscapeHeight)
    program.EscapeHeight = *line.EscapeHeight * zanth::constants::MetresPerAngstrom;
  program.Threads = line.Threads;
  program.ExactPredictor = line.ExactPredictor;
  // The host is made before the first file check because the checks below already report through
  // it. The last argument tells it whether stderr is a terminal, which the updating progress line
  // needs.
  zanth::cli::ConsoleHost host(stdout, stderr, line.Raw, isatty(STDERR_FILENO) == 1);
  // Tested before the batch file is read: a device such as a terminal or /dev/zero may never come
  // to an end, and the program would wait or read for ever.
  if (line.What == CommandLine::Action::Batch && zanth::IsDeviceFile(line.BatchFile)) {
    host.ShowError(zanth::DeviceRefusal("Batch file", line.BatchFile) + ".");
    return zanth::cli::ExitStopped;
  }
  // Stays empty for a single simulation, and the clash search below accepts it that way.
  std::vector<zanth::BatchItem> items;
  zanth::InputProblem batchProblem;
  if (line.What == CommandLine::Action::Batch &&
      !zanth::cli::ReadBatchItems(line.BatchFile, items, batchProblem)) {
    host.ShowError("File not found: " + line.BatchFile);
    // The problem has to be handed to the host before the host is asked to tell it.
    host.InputFailed(batchProblem);
    host.TellInputProblem();
    return zanth::cli::ExitStopped;
  }
  // Needs the batch items, so it follows their reading, and it precedes the opening of the tables,
  // so that a refused run has changed no file.
  if (const auto clash = zanth::cli::FindRunClash(line, items)) {
    std::fprintf(stderr, "zanth-run: %s; nothing was written\n",
                 zanth::DescribeClash(*clash).c_str());
    return zanth::cli::ExitBadArguments;
  }
  // line.Files names the files of a single simulation only. The outputs of a batch are named by
  // its items, and RunBatch deals with those item by item.
  if (line.What != CommandLine::Action::Batch) {
    if (const std::string unusable = zanth::DescribeUnusableOutput(line.Files); !unusable.empty()) {
      std::fprintf(stderr, "zanth-run: %s; nothing was written\n", unusable.c_str());
      return zanth::cli::ExitBadArguments;
    }
  }
  // Declared outside the if because the host receives only its address: the recorder has to stay
  // alive during the run started below.
  zanth::results::ResultsRecorder recorder;
  // One table is enough to need the recorder; the name of the other one may be empty.
  if (!line.ResultsFile.empty() || !line.EmittedFile.empty()) {
    std::string error;
    // Takes the arguments as the program received them, argv[0] included, and not the parsed ones,
    // so that the tables show the command line as it was given.
    const std::string provenance =
        zanth::results::ProvenanceLines(zanth::results::CurrentProvenance(
            "zanth-run", std::vector<std::string>(argv, argv + argc)));
    // Checked now, emptied when the first simulation whose inputs all open begins.
    if (!recorder.Open(line.ResultsFile, line.EmittedFile, provenance, error)) {
      std::fprintf(stderr, "zanth-run: %s\n", error.c_str());
      // A table refused at this point counts as a bad argument, status 2. Status 3 is kept for
      // output lost while simulations run.
      return zanth::cli::ExitBadArguments;
    }
    // Done only when a table was asked for, which is also the condition under which Help promises
    // a summary of every simulation.
    host.RecordResultsIn(&recorder);
  }
  if (line.What == CommandLine::Action::Batch) {
    // The table roles go along so that each item's files can be compared with the tables too. The
    // impact slice does not: it applies to a single simulation only.
    return zanth::cli::RunBatch(program, host, line.BatchFile, items, zanth::cli::TableRoles(line));
  }
  return zanth::cli::RunSingle(program, host, line.Files, line.Slice);
}
