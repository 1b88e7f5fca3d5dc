// Batch runs of the main window: every item of a batch information file whose input
// files exist, and whose outputs are none of the batch's inputs, runs as one simulation
// without questions.
#include <algorithm>

#include "engine/DeviceFiles.h"
#include "inputs/BatchFile.h"
#include "simulation/BatchNames.h"
#include "simulation/FileClash.h"
#include "ui/FileNames.h"
#include "ui/MessageBoxes.h"
#include "ui/RunCounts.h"
#include "ui/filedlg.h"
#include "ui/prezanth.h"

namespace zanth::ui {

void TMainForm::RunBatch() {
  const QString name = OpenDialog1.Ask("*");
  if (name.isEmpty()) return;
  if (IsDeviceFile(name.toStdString())) {
    ShowErrorBox(this,
                 QString::fromStdString(DeviceRefusal("Batch file", name.toStdString()) + "."));
    return;
  }
  BatchFileReader reader;
  // A file that exists but cannot be read is as unusable as a missing one.
  if (!FileExists(name.toStdString()) || !reader.Open(name.toStdString())) {
    ShowErrorBox(this, "File not found: " + name);
    return;
  }
  if (RefusedAsClash(FindBatchClash(name.toStdString()))) return;
  // Read whole before the first item runs: each item's outputs are checked against every
  // item's inputs.
  std::vector<BatchItem> items = reader.ReadAllItems();
  FindBatchInputs(items, name.toStdString());
  // One check of the whole batch, for the count and for each item.
  const auto reasons = BatchSkipReasons(items, name.toStdString());
  const int runnableItems =
      static_cast<int>(std::count(reasons.begin(), reasons.end(), std::nullopt));
  int itemCounter = 0;  // numbers only the items that run
  QStringList skipped;  // "item 2: why", for the end of the batch
  for (std::size_t k = 0; k < items.size() && !closeRequested_; ++k) {
    const BatchItem& item = items[k];
    static_cast<SimulationFiles&>(selection_) = item.Files;
    // Named in the log with its reason, in zanth-run's words; counted in the caption
    // only when it runs.
    if (const auto& reason = reasons[k]) {
      const QString why = QString::fromStdString(*reason);
      AppendLogLine(QString(": Skipped batch item %1: %2").arg(k + 1).arg(why));
      skipped << QString("item %1: %2").arg(k + 1).arg(why);
      continue;
    }
    ++itemCounter;
    progress_.BeginSimulation(CountImpactPoints(selection_.ImpactFile), itemCounter,
                              std::max(runnableItems, itemCounter));
    EnterRunningState();
    SetHint(SpeedButton2, "Abort current batch job.");
    setWindowTitle("Zanth 2.0 (batch item #" + QString::number(itemCounter) + " " +
                   QString::fromStdString(item.Label) + ")");
    SetStatusText("Running in batch mode");
    RunSelection(true);
    for (const std::string& output :
         {selection_.InitialConditionsFile, selection_.DynamicalVariablesFile})
      batchOutputs_.push_back({output, static_cast<int>(k + 1), item.Label});
    SetHint(SpeedButton2, "Halt simulation.");
    LeaveRunningState();
    SetStatusText("Ready to run");
  }
  if (closeRequested_) {
    CloseIfRequested();
    return;
  }
  // Run now takes the names the batch left; the Input files dialog shows them.
  fileDialog_->ShowSelection();
  // The items run and skipped, so that a batch whose items were all skipped is noticed.
  ShowProgressNote(BatchEndText(itemCounter, skipped));
  Beep();
}

}  // namespace zanth::ui
