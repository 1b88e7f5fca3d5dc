/*
 * Passes trajectory reports on to the optional results and emitted tables and to a running
 * summary. A null table pointer means that table was not asked for, and the steps for it are
 * skipped. Open and Begin come first; then each simulation starts with BeginSimulation, which sets
 * the number its rows carry, and RecordProvenance must precede RecordEnd, which compares against
 * the digests it stored.
 */
#include "results/ResultsRecorder.h"

namespace zanth::results {

bool ResultsRecorder::Create(const std::string& resultsFile, const std::string& emittedFile,
                             const std::string& provenance, std::string& error) {
  return Open(resultsFile, emittedFile, provenance, error) && Begin(error);
}

bool ResultsRecorder::Open(const std::string& resultsFile, const std::string& emittedFile,
                           const std::string& provenance, std::string& error) {
  // Kept because the header lines are written only later, in Begin.
  provenance_ = provenance;
  if (!resultsFile.empty()) {
    results_ = std::make_unique<ResultsTable>();
    if (!results_->Open(resultsFile, error)) {
      results_.reset();
      return false;
    }
  }
  if (!emittedFile.empty()) {
    emitted_ = std::make_unique<EmittedTable>();
    if (!emitted_->Open(emittedFile, error)) {
      // A results table created by the check goes again with it.
      results_.reset();
      emitted_.reset();
      return false;
    }
  }
  return true;
}

bool ResultsRecorder::Begin(std::string& error) {
  begun_ = true;
  if (results_ && !results_->Begin(provenance_, error)) return false;
  if (emitted_ && !emitted_->Begin(provenance_, error)) return false;
  return true;
}

void ResultsRecorder::BeginSimulation() {
  // Counts from 0, so the first simulation is number 1.
  ++simulation_;
  summary_ = RunSummary();
}

void ResultsRecorder::RecordProvenance(const SimulationFiles& files, const ImpactSlice& slice) {
  if (!results_) return;
  files_ = files;
  // Digested before the rows, as the state that RecordEnd compares the files with.
  inputs_ = DigestInputFiles(files);
  results_->AppendComments(HeadLines(simulation_, inputs_, slice));
}

std::string ResultsRecorder::RecordEnd(SimulationEnd end) {
  if (!results_) return {};
  // Replaces whatever the caller put in this field, so the end line and the warning below name the
  // same inputs.
  end.ChangedDuringRun = InputsChangedSince(inputs_, files_);
  results_->AppendComments({EndLine(simulation_, end)});
  const std::string changed = NameInputs(end.ChangedDuringRun);
  if (changed.empty()) return {};
  return "Warning: " + changed +
         " changed during the run (the SHA-256 at the end is not the"
         " one recorded at the start); the results table's end line says so";
}

void ResultsRecorder::TrajectoryEnded(const TrajectoryReport& report) {
  if (results_) results_->Append(simulation_, report);
  if (emitted_) emitted_->Append(simulation_, report);
  // Added even without a table, so the summary is complete either way.
  summary_.Add(report);
}

std::vector<std::string> ResultsRecorder::EndSimulation(const std::string& title) {
  std::vector<std::string> lines = summary_.Lines(title);
  if (results_) results_->AppendComments(lines);
  return lines;
}

std::vector<std::string> ResultsRecorder::TakeLossMessages() {
  std::vector<std::string> messages;
  // Each table has its own told flag, so a loss in one does not silence the other, and repeated
  // calls do not repeat a message.
  auto tell = [&messages](const CsvFile& file, bool& told) {
    if (file.Failed() && !told) {
      messages.push_back(file.FailureText() + " - rows from then on are lost");
      told = true;
    }
  };
  if (results_) tell(results_->File(), resultsLossTold_);
  if (emitted_) tell(emitted_->File(), emittedLossTold_);
  return messages;
}

}  // namespace zanth::results
