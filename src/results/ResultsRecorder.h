// What a host does with the trajectory reports when tables were asked for: rows in the
// results and emitted tables as each trajectory ends, and a summary per simulation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/TrajectoryReport.h"
#include "results/ResultsTables.h"
#include "results/RunSummary.h"
#include "results/SimulationProvenance.h"

namespace zanth::results {

class ResultsRecorder {
 public:
  // Creates the named tables ("" for one not wanted) before anything runs, once the
  // host has made sure that they are two files and no input (FindFileClash). False with
  // the reason when one cannot be written. provenance: the lines that open each table.
  bool Create(const std::string& resultsFile, const std::string& emittedFile,
              const std::string& provenance, std::string& error);
  // Create in two steps, so that nothing is emptied before it is known that every
  // table can be written and that a simulation runs: Open opens both (creating a
  // missing one, emptying none) and leaves every file as it was when one is refused;
  // Begin empties them and writes their headers, opened by the provenance lines.
  bool Open(const std::string& resultsFile, const std::string& emittedFile,
            const std::string& provenance, std::string& error);
  bool Begin(std::string& error);
  bool Begun() const { return begun_; }
  bool Active() const { return results_ || emitted_; }

  // Starts the rows and the summary of the next simulation.
  void BeginSimulation();
  // Where the simulation's rows come from, in the results table before them: the input
  // files with their SHA-256 and the impact points asked for; after them, how it ended
  // and which of the inputs read at every impact point changed meanwhile. What lets
  // zanth-merge check and join slices of one impact file.
  void RecordProvenance(const SimulationFiles& files, const ImpactSlice& slice);
  // Returns the warning that inputs changed during the run; empty when none did.
  std::string RecordEnd(SimulationEnd end);
  void TrajectoryEnded(const TrajectoryReport& report);
  // The summary of the simulation (headed by title), appended to the results table.
  std::vector<std::string> EndSimulation(const std::string& title);

  // Texts of write failures not yet told, one per table, each told once.
  std::vector<std::string> TakeLossMessages();

 private:
  std::unique_ptr<ResultsTable> results_;
  std::unique_ptr<EmittedTable> emitted_;
  RunSummary summary_;
  int simulation_ = 0;
  bool begun_ = false;
  std::string provenance_;
  SimulationFiles files_;  // of the simulation in progress, and their digests
  InputFiles inputs_;
  bool resultsLossTold_ = false, emittedLossTold_ = false;
};

}  // namespace zanth::results
