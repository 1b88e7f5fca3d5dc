#include "cli/Runner.h"

#include <algorithm>
#include <functional>

#include "inputs/BatchFile.h"

namespace zanth::cli {

namespace {

// A halt outranks a stop, which outranks completion.
int Severity(int status) {
  switch (status) {
    case kExitHalted:
      return 2;
    case kExitStopped:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int ExitStatusFor(SimulationOutcome outcome) {
  switch (outcome) {
    case SimulationOutcome::Completed:
      return kExitCompleted;
    case SimulationOutcome::Halted:
      return kExitHalted;
    case SimulationOutcome::Declined:
    case SimulationOutcome::StoppedOnError:
      break;
  }
  return kExitStopped;
}

// A simulation with its summary on stderr and in the results table, when tables were
// asked for; simulate runs it and gives its exit status.
int WithSummary(ConsoleHost& host, const std::string& summaryTitle,
                const std::function<int()>& simulate) {
  results::ResultsRecorder* recorder = host.Recorder();
  if (recorder != nullptr) recorder->BeginSimulation();
  const int status = simulate();
  if (recorder != nullptr) {
    for (const std::string& line : recorder->EndSimulation(summaryTitle)) host.Note(line);
    for (const std::string& message : recorder->TakeLossMessages()) host.Note("Warning: " + message);
  }
  return status;
}

int RunSingle(ProgramContext& program, ConsoleHost& host, const SimulationFiles& files) {
  return WithSummary(host, "Summary", [&] {
    return ExitStatusFor(RunSimulation(program, host, files, true));
  });
}

int RunSingle(ProgramContext& program, ConsoleHost& host, const SimulationFiles& files,
              const ImpactSlice& slice) {
  return WithSummary(host, "Summary", [&] {
    ImpactProgress progress;
    const SimulationOutcome outcome = RunSimulation(program, host, files, true, slice, progress);
    if (progress.BeyondWholeRun) {
      host.Note("No trajectory: the whole run of " + files.ImpactFile + " ends at impact point " +
                std::to_string(progress.WholeRunLast) + ", before impact point " +
                std::to_string(slice.First));
    }
    return ExitStatusFor(outcome);
  });
}

int RunBatch(ProgramContext& program, ConsoleHost& host, const std::string& batchFile) {
  BatchFileReader reader;
  if (!reader.Open(batchFile)) {
    host.ShowError("File not found: " + batchFile);
    return kExitStopped;
  }
  int status = kExitCompleted;
  int position = 0;
  // The end test follows each item, so an empty file reads one (empty) item.
  do {
    const BatchItem item = reader.ReadItem();
    ++position;
    if (const std::string* missing = FirstUnspecifiedInput(item)) {
      host.Note("Skipped batch item " + std::to_string(position) + ": input file \"" + *missing +
                "\" not found");
      continue;
    }
    const int itemStatus =
        WithSummary(host, "Summary of batch item " + std::to_string(position), [&] {
          return ExitStatusFor(RunSimulation(program, host, item.Files, true));
        });
    if (Severity(itemStatus) > Severity(status)) status = itemStatus;
  } while (!reader.AtEnd());
  reader.Close();
  return status;
}

}  // namespace zanth::cli
