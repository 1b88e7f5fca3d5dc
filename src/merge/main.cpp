// zanth-merge: the results tables, emitted tables and dynamical-variables files of
// slices of one impact file (zanth-run --impacts) merged into those of the whole run.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BuildId.h"
#include "merge/MergeSlices.h"
#include "merge/SliceCheck.h"
#include "results/SimulationProvenance.h"
#include "results/WriterProvenance.h"
#include "support/OptionValues.h"
#include "support/OutOfMemory.h"
#include "support/StartUpGuard.h"

namespace {

constexpr int ExitMerged = 0;
// Also the status of a failed merge that was not interrupted, of an incomplete slice under --check
// and of a summary that could not be printed.
constexpr int ExitRefused = 1;
constexpr int ExitBadArguments = 2;
// 130 is the shell's 128 + 2 for SIGINT; the other two stop signals share it, because the flag
// does not record which one came.
constexpr int ExitHalted = 130;  // stopped by Ctrl-C, SIGTERM or SIGHUP, nothing written

const char Usage[] =
    "usage: zanth-merge --results OUT.csv SLICE.csv... [--emitted OUT.csv SLICE.csv...]\n"
    "                   [--dynvars OUT.znt SLICE.znt...]\n"
    "       zanth-merge --check SLICE.csv PROJECTILE TARGET MODEL RUN IMPACT\n";

const char Help[] =
    "\n"
    "Merges the files of slices of one simulation's impact file, run separately with\n"
    "zanth-run --impacts FIRST:COUNT, into the files of the whole run. Each option names\n"
    "its output and then one file per slice; the lists pair up by position. The slices\n"
    "may come in any order: the results tables say which impact points each one ran.\n"
    "The merged tables open with who merged them and, one line each, who wrote every\n"
    "slice; from their rules line (\"# Zanth ...\") on they are the serial run's.\n"
    "\n"
    "The merge refuses slices of different input files (names and SHA-256 recorded in\n"
    "each results table), a slice whose target or model file changed during its run,\n"
    "slices that overlap or leave a gap, a set that stops short of the end of the\n"
    "impact file, and a dynamical-variables file whose records are not, trajectory by\n"
    "trajectory, those its results table counts. A slice that stopped early (an input\n"
    "error or a partner overflow) ends the merge there, as it would have ended the\n"
    "whole run.\n"
    "\n"
    "The merged table's summary (sputter yield by the escape rule with its standard\n"
    "error, in all and per element, the final analysis' count, reflection and\n"
    "transmission coefficients, mean energy of the sputtered atoms, energy-error range)\n"
    "is recomputed from the rows and printed.\n"
    "\n"
    "The outputs may be none of the slices' files nor each other. The merge is all or\n"
    "nothing: each output is written under a temporary name in its folder and takes its\n"
    "name only when all are whole; a refused, failed or interrupted merge leaves every\n"
    "existing file as it was. Ctrl-C, SIGTERM or SIGHUP stop it (status 130).\n"
    "\n"
    "--check asks whether one slice must run (again): it prints nothing and exits 0 when\n"
    "the slice's results table has an end line the whole run could end with or go on\n"
    "after (not halted, no input changed during the run) and records the SHA-256 the\n"
    "five input files have now; otherwise it prints why, one line, and exits 1.\n"
    "\n"
    "Exit status: 0 merged (with --check: complete), 1 refused, not written or out of\n"
    "memory (with --check: incomplete), 2 bad arguments, 130 stopped by a signal.\n";

// Ctrl-C, SIGTERM and SIGHUP stop the merge with nothing written; a second one ends
// the program at once (its temporary files may then be left, under hidden names).
std::atomic<bool> gStopRequested{false};
// The handler, its mask and the unblocking all go through this list, so a signal added here is
// covered in each of them.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Runs in signal context, so it may do only what is async-signal-safe: set the flag, and call
// sigemptyset and sigaction. The merge itself is stopped by whoever reads the flag.
extern "C" void OnStopSignal(int) {
  gStopRequested.store(true);
  struct sigaction action {};
  // The default action is put back for all three signals, not just the one that came, so Ctrl-C
  // followed by SIGTERM also ends the program at once.
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number : StopSignals) sigaction(number, &action, nullptr);
}

void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // System calls that can be restarted go on after the first signal instead of failing with EINTR,
  // which could otherwise pass for a file error.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Holds the other stop signals back while the handler runs. One that arrives meanwhile is
  // delivered after it returns and then meets the default action.
  for (int number : StopSignals) sigaddset(&action.sa_mask, number);
  for (int number : StopSignals) sigaction(number, &action, nullptr);
  sigset_t stops;
  sigemptyset(&stops);
  for (int number : StopSignals) sigaddset(&stops, number);
  // A blocked signal mask is inherited through exec, so a parent that blocked these signals would
  // otherwise keep them from ever reaching the handler. Unblocking comes last, when the handlers
  // are in place for a signal already pending.
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

// What one option collects: the first file name after it is the output, the later ones are the
// slices' files.
struct Group {
  std::string Output;
  std::vector<std::string> Inputs;
  // Tells an option that was left out, which is fine for all but --results, from one given without
  // files, which is refused.
  bool Given = false;
};

int BadArguments(const std::string& problem) {
  std::fprintf(stderr, "zanth-merge: %s\n%s", problem.c_str(), Usage);
  return ExitBadArguments;
}

// --check SLICE.csv and the five input files: nothing and 0 when the slice is complete,
// else its reason and 1.
int CheckSlice(const std::vector<std::string>& arguments) {
  // The option itself, the results table and the input files. The fixed indices up to arguments[6]
  // below rely on this count being checked first.
  constexpr std::size_t Count = 1 + 1 + zanth::results::InputFileCount;
  // main comes here when --check stands anywhere among the arguments, so its place is checked too:
  // "--results a.csv --check" is refused.
  if (arguments.size() != Count || arguments[0] != "--check") {
    return BadArguments("--check takes a slice's results table and the five input files, alone");
  }
  zanth::SimulationFiles inputs;
  inputs.ProjectileFile = arguments[2];
  inputs.TargetFile = arguments[3];
  inputs.ModelFile = arguments[4];
  inputs.RunFile = arguments[5];
  inputs.ImpactFile = arguments[6];
  const std::string reason = zanth::merge::SliceIncomplete(arguments[1], inputs);
  if (reason.empty()) return ExitMerged;
  // The reason is the answer asked for and goes to standard output, whereas bad arguments are
  // reported on standard error.
  std::puts(reason.c_str());
  return ExitRefused;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that a signal during start-up sets the flag too, which the merge is then handed
  // already set.
  StopOnSignals();
  zanth::GuardStartUp();
  zanth::EndProgramOnOutOfMemory("zanth-merge");
  const std::vector<std::string> arguments =
      zanth::support::SplitOptionValues(std::vector<std::string>(argv + 1, argv + argc),
                                        {"--results", "--emitted", "--dynvars", "--check"});
  Group results, emitted, dynvars;
  // The group whose option came last; it receives the file names that follow.
  Group* current = nullptr;
  // A pass of its own before any checking, so that --help and --version answer even among
  // arguments that would be refused. The first of the two wins.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::fputs(Usage, stdout);
      std::fputs(Help, stdout);
      return ExitMerged;
    }
    if (argument == "--version") {
      std::puts(zanth::VersionLine("zanth-merge").c_str());
      return ExitMerged;
    }
  }
  if (std::find(arguments.begin(), arguments.end(), "--check") != arguments.end()) {
    return CheckSlice(arguments);
  }
  // Option names switch the group and other arguments fill it: "--results all.csv a.csv b.csv"
  // gives the output all.csv and the inputs a.csv and b.csv.
  for (const std::string& argument : arguments) {
    Group* named = argument == "--results"   ? &results
                   : argument == "--emitted" ? &emitted
                   : argument == "--dynvars" ? &dynvars
                                             : nullptr;
    if (named != nullptr) {
      if (named->Given) return BadArguments(argument + " given twice");
      named->Given = true;
      current = named;
    } else if (argument.size() > 1 && argument[0] == '-') {
      // A lone "-" has size 1, so it gets past this test and is taken as a file name.
      return BadArguments("unknown option " + argument);
    } else if (current == nullptr) {
      return BadArguments("a file name before any option: " + argument);
    } else if (current->Output.empty()) {
      current->Output = argument;
    } else {
      current->Inputs.push_back(argument);
    }
  }
  if (!results.Given) return BadArguments("--results is needed");
  for (const auto& [group, option] :
       {std::pair{&results, "--results"}, {&emitted, "--emitted"}, {&dynvars, "--dynvars"}}) {
    if (!group->Given) continue;
    if (group->Inputs.empty()) {
      return BadArguments(std::string(option) + " needs an output and at least one slice's file");
    }
    // Slices pair up by position, so the lists must be equally long; the loop that fills
    // request.Slices indexes all of them by the results list. Three results tables with two
    // emitted tables are refused here.
    if (group->Inputs.size() != results.Inputs.size()) {
      return BadArguments(std::string(option) + " names " + std::to_string(group->Inputs.size()) +
                          " slices' files, --results " + std::to_string(results.Inputs.size()));
    }
  }

  zanth::merge::MergeRequest request;
  // An option that was not given leaves its output name empty in the request, as it leaves the
  // slices' names for that kind of file.
  request.ResultsOutput = results.Output;
  request.EmittedOutput = emitted.Output;
  request.DynamicalVariablesOutput = dynvars.Output;
  // Takes the command line from argv as it was typed, program name included, not the list after
  // SplitOptionValues.
  request.Provenance = zanth::results::ProvenanceLines(zanth::results::CurrentProvenance(
      "zanth-merge", std::vector<std::string>(argv, argv + argc)));
  for (std::size_t s = 0; s < results.Inputs.size(); ++s) {
    request.Slices.push_back({results.Inputs[s], emitted.Given ? emitted.Inputs[s] : "",
                              dynvars.Given ? dynvars.Inputs[s] : ""});
  }
  // The request holds the address of the flag, not its value, so a signal that comes during the
  // merge can still be seen.
  request.Stop = &gStopRequested;
  std::vector<std::string> notes, summary;
  std::string error;
  zanth::merge::MergeFailure failure;
  const bool merged = zanth::merge::MergeSlices(request, notes, summary, error, &failure);
  // Notes are printed whether the merge succeeded or not, and ahead of the error.
  for (const std::string& note : notes) std::fprintf(stderr, "zanth-merge: %s\n", note.c_str());
  if (!merged) {
    std::fprintf(stderr, "zanth-merge: %s\n", error.c_str());
    return failure == zanth::merge::MergeFailure::Interrupted ? ExitHalted : ExitRefused;
  }
  for (const std::string& line : summary) std::puts(line.c_str());
  // Standard output is buffered, so a full disk or a closed pipe may show only at the flush;
  // ferror also catches a write that failed earlier. MergeSlices has already returned true here,
  // so this status 1 concerns the summary alone.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "zanth-merge: Cannot write the summary to standard output: %s\n",
                 std::strerror(errno));
    return ExitRefused;
  }
  return ExitMerged;
}
