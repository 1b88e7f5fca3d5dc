// The results and emitted tables of the simulation that runs (or ran last) in the window,
// written as the trajectories end by the recorder that writes zanth-run's --results and
// --emitted tables, into files of a folder of their own; so that saving them gives
// zanth-run's bytes for the same run. Their new rows are read back as they are written.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "engine/SimulationState.h"
#include "engine/TrajectoryReport.h"
#include "results/ResultsRecorder.h"
#include "results/RunSummary.h"

namespace zanth::ui {

// One table as read back: its column names and units, how many rows it has, and the rows
// that the last reading found, each split at its commas (comment lines, "# ", apart).
// Earlier rows are not kept: a long run's emitted table would fill the memory.
struct TableText {
  QStringList Names, Units;
  std::size_t RowCount = 0;
  std::vector<QStringList> NewRows;
  int Column(const QString& name) const { return static_cast<int>(Names.indexOf(name)); }
};

class CurrentTables {
 public:
  // Starts the tables of a simulation of these files, dropping those of the one before
  // (simulation 1 of the tables, as zanth-run numbers a single run). False, with the
  // reason, when the tables cannot be written.
  bool Begin(const SimulationFiles& files, QString& error);
  // Writes the trajectory's rows; NewRows of both tables are then its rows.
  void TrajectoryEnded(const TrajectoryReport& report);
  // The end line and the summary, after the simulation's last trajectory.
  void End(const results::SimulationEnd& end);

  bool Active() const { return recorder_ != nullptr; }
  const TableText& Results() const { return results_.Text; }
  const TableText& Emitted() const { return emitted_.Text; }
  // The summary of the trajectories so far, as the results table ends with it.
  std::vector<std::string> SummaryLines() const { return summary_.Lines(SummaryTitle); }
  // The files, as they stand.
  QString ResultsFile() const { return results_.File; }
  QString EmittedFile() const { return emitted_.File; }
  // Texts of write failures, each told once.
  std::vector<std::string> TakeLossMessages();

  static constexpr char SummaryTitle[] = "Summary";

 private:
  struct ReadBack {
    QString File;
    qint64 Read = 0;     // bytes of the file taken so far
    QByteArray Partial;  // a line not yet ended
    TableText Text;
  };
  static void ReadNewLines(ReadBack& table);

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<results::ResultsRecorder> recorder_;
  results::RunSummary summary_;
  ReadBack results_, emitted_;
};

}  // namespace zanth::ui
