// The results window: the current simulation's trajectories as they end (the columns of
// zanth-run's results table), its summary, and the energy and polar-angle distributions
// of the emitted atoms, growing with each trajectory. "Save as CSV" writes the results
// and emitted tables that zanth-run's --results and --emitted write for the same run.
// Created hidden at start-up; closing it only hides it.
#pragma once

#include <QMainWindow>
#include <QString>

#include "engine/SimulationState.h"
#include "engine/TrajectoryReport.h"
#include "results/SimulationProvenance.h"
#include "ui/CurrentTables.h"
#include "ui/Histogram.h"

class QAction;
class QChart;
class QChartView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zanth::ui {

class OuterSizePlacement;

class ResultsWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit ResultsWindow(QWidget* parent = nullptr);

  // At its first showing the window opens where it hides neither `neighbour` (the main
  // window) nor, where the screen has room, the graph window; smaller than its size when
  // only that keeps `neighbour` clear.
  void OpenClearOf(const QWidget* neighbour);

  // The simulation's course, from the main window (the engine's host).
  void BeginSimulation(const SimulationFiles& files);
  void TrajectoryEnded(const TrajectoryReport& report);
  void EndSimulation(const results::SimulationEnd& end);

  // Save as CSV: asks for the results table's name and writes the emitted table beside
  // it (EmittedTableName); asks before replacing either.
  void SaveAsCsv();
  // Writes both tables as they stand; false with the reason.
  bool WriteTables(const QString& resultsFile, QString& error) const;
  // Copy: the selected cells, whole values, under their column names, tab-separated.
  void CopySelection();

  const CurrentTables& Tables() const { return tables_; }
  // The distributions the plots show.
  const Histogram& EnergyDistribution() const { return energies_; }
  const Histogram& PolarDistribution() const { return polars_; }

  QTableWidget* Trajectories;
  QAction* CopyCommand;  // the selected cells with their column names, tab-separated
  QPlainTextEdit* Summary;
  QChartView* EnergyPlot;
  QChartView* PolarPlot;
  QPushButton* SaveButton;
  QLabel* Note;  // why there are no tables, or where they went

 private:
  void ShowRows();
  // Widens the column to `wanted` pixels, within the limits; at the header's width for
  // a new table.
  void FitColumn(int column, int wanted);
  void ShowSummary();
  void ClearDistributions();
  void ShowDistributions();  // with the new rows of the emitted table

  CurrentTables tables_;
  Histogram energies_, polars_;
  OuterSizePlacement* placement_ = nullptr;
};

// "run.csv" gives "run-emitted.csv"; a name without an extension gets "-emitted".
QString EmittedTableName(const QString& resultsFile);

}  // namespace zanth::ui
