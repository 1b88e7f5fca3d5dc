#include "cli/Runner.h"

#include <algorithm>

#include "inputs/BatchFile.h"
#include "simulation/ImpactSlice.h"

namespace zanth::cli {

namespace {

// A halt outranks a stop, a stop lost output, and lost output completion.
int Severity(int status) {
  switch (status) {
    case ExitHalted:
      return 3;
    case ExitStopped:
      return 2;
    case ExitOutputLost:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int ExitStatusFor(SimulationOutcome outcome) {
  switch (outcome) {
    case SimulationOutcome::Completed:
      return ExitCompleted;
    case SimulationOutcome::Halted:
      return ExitHalted;
    case SimulationOutcome::Declined:
    case SimulationOutcome::StoppedOnError:
      break;
  }
  return ExitStopped;
}

namespace {

// A simulation (a slice of its impact file, or all of it) with its provenance and
// summary in the results table and the summary on stderr, when tables were asked for.
// item of items: its place in a batch (0 of 0 outside one), for the progress line.
int Recorded(ProgramContext& program, ConsoleHost& host, const std::string& summaryTitle,
             const SimulationFiles& files, const ImpactSlice& slice, std::size_t item,
             std::size_t items) {
  // The impact file is read through beforehand only for a terminal that shows it.
  host.BeginProgress(item, items,
                     host.ShowsProgress() ? CountImpactPoints(files.ImpactFile, slice) : 0);
  results::ResultsRecorder* recorder = host.Recorder();
  // Inputs before outputs: the tables are emptied only for a simulation whose five
  // inputs open; until then one that does not open leaves them as they were.
  if (recorder != nullptr && !recorder->Begun()) {
    std::string error;
    if (!AllInputsOpen(files)) {
      recorder = nullptr;
    } else if (!recorder->Begin(error)) {
      host.Note("zanth-run: " + error);
      return ExitBadArguments;
    }
  }
  if (recorder != nullptr) {
    recorder->BeginSimulation();
    recorder->RecordProvenance(files, slice);
  }
  ImpactProgress progress;
  const SimulationOutcome outcome = RunSimulation(program, host, files, true, slice, progress);
  host.TellInputProblem();
  if (progress.BeyondWholeRun) {
    host.Note("No trajectory: the whole run of " + files.ImpactFile + " ends at impact point " +
              std::to_string(progress.WholeRunLast) + ", before impact point " +
              std::to_string(slice.First));
  }
  if (recorder != nullptr) {
    const std::string changed = recorder->RecordEnd(results::DescribeEnd(slice, progress, outcome));
    if (!changed.empty()) host.Note(changed);
    for (const std::string& line : recorder->EndSimulation(summaryTitle)) host.Note(line);
    host.TellTableLosses();
  }
  return ExitStatusFor(outcome);
}

// The status of simulations that ended as `status` says, once the outputs are counted.
int WithOutputLosses(int status, const ConsoleHost& host) {
  const int losses = host.AnyOutputLost() ? ExitOutputLost : ExitCompleted;
  return Severity(losses) > Severity(status) ? losses : status;
}

}  // namespace

int RunSingle(ProgramContext& program, ConsoleHost& host, const SimulationFiles& files,
              const ImpactSlice& slice) {
  return WithOutputLosses(Recorded(program, host, "Summary", files, slice, 0, 0), host);
}

int RunBatch(ProgramContext& program, ConsoleHost& host, const std::string& batchFile,
             const std::vector<BatchItem>& items, const std::vector<FileRole>& tables) {
  int status = ExitCompleted;
  std::size_t skippedItems = 0;
  BatchClashCheck clashes(items, batchFile, tables);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const BatchItem& item = items[k];
    if (const auto reason = BatchItemSkipReason(items, k, clashes)) {
      host.Note("Skipped batch item " + std::to_string(k + 1) + ": " + *reason);
      ++skippedItems;
      continue;
    }
    const int itemStatus = Recorded(program, host, "Summary of batch item " + std::to_string(k + 1),
                                    item.Files, ImpactSlice{}, k + 1, items.size());
    if (Severity(itemStatus) > Severity(status)) status = itemStatus;
    // The item a signal halted is the last: on a cluster a SIGKILL follows the time
    // limit's SIGTERM. One that came between items halts the next before it begins.
    if (itemStatus == ExitHalted) break;
  }
  // A skipped item is a simulation that did not run: the batch did not do its work.
  if (skippedItems > 0) {
    host.Note(std::to_string(skippedItems) + " of " + std::to_string(items.size()) +
              " items skipped");
    if (Severity(ExitStopped) > Severity(status)) status = ExitStopped;
  }
  return WithOutputLosses(status, host);
}

}  // namespace zanth::cli
