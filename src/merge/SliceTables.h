// A slice's results and emitted tables read back: the fixed head of each, the
// provenance lines of its one simulation, and the rows with the figures the merge
// checks and sums.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "results/RunSummary.h"
#include "results/SimulationProvenance.h"
#include "results/WriterProvenance.h"

namespace zanth::merge {

struct ResultsRow {
  std::string Text;  // the line as written, with its "\n"
  int Simulation = 0;
  uint64_t Trajectory = 0;  // the key with Simulation
  uint16_t Run = 0;
  int32_t BottomSputtered = 0;
  results::SummaryRow Summary;    // without its atoms, which the emitted rows hold
  uint64_t DynamicalRecords = 0;  // records of its trajectory in the dynamical-variables file
};

struct SliceResults {
  std::string FileName;
  results::WriterProvenance Writer;  // who wrote it: the lines before its rules
  bool WriterRecorded = false;       // false for a table that does not say
  std::string Head;                  // the rules, the column names and the units, as written
  results::RecordedSimulation Record;
  std::vector<ResultsRow> Rows;
  std::string SummaryTitle;  // of the "TITLE: N trajectories" line; empty when missing
};

struct EmittedRow {
  std::string Text;
  int Simulation = 0;
  uint64_t Trajectory = 0;
  uint16_t Run = 0;
  bool Sputtered = false, BottomSputtered = false, AnalysisSputtered = false;
  int AtomicNumber = 0;
  double EnergyBeforeBarrier = 0;  // eV
};

struct SliceEmitted {
  std::string FileName;
  results::WriterProvenance Writer;
  bool WriterRecorded = false;
  std::string Head;
  std::vector<EmittedRow> Rows;
};

// False with a message naming the file and the line when it cannot be read as a table
// of zanth-run, or when it holds more than one simulation.
bool ReadSliceResults(const std::string& fileName, SliceResults& slice, std::string& error);
bool ReadSliceEmitted(const std::string& fileName, SliceEmitted& slice, std::string& error);

}  // namespace zanth::merge
