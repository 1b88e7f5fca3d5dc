// Batch runs of the main window: every item of a batch information file whose input
// files exist, and whose outputs are none of the batch's inputs, runs as one simulation
// without questions.
#include <algorithm>

#include "engine/DeviceFiles.h"
#include "inputs/BatchFile.h"
#include "ui/FileNames.h"
#include "ui/MessageBoxes.h"
#include "ui/RunCounts.h"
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
  const std::vector<BatchItem> items = reader.ReadAllItems();
  const std::vector<bool> runs = ItemsThatRun(items, name.toStdString());
  const int runnableItems = static_cast<int>(std::count(runs.begin(), runs.end(), true));
  int itemCounter = 0;  // numbers only the items that run
  int skipped = 0;
  for (std::size_t k = 0; k < items.size() && !closeRequested_; ++k) {
    const BatchItem& item = items[k];
    static_cast<SimulationFiles&>(selection_) = item.Files;
    // Skipped without a word until the batch ends, as is an item whose outputs are inputs.
    if (!runs[k]) {
      ++skipped;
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
    SetHint(SpeedButton2, "Halt simulation.");
    LeaveRunningState();
    SetStatusText("Ready to run");
  }
  if (closeRequested_) {
    CloseIfRequested();
    return;
  }
  // The items run and skipped, so that a batch whose items were all skipped is noticed.
  ShowProgressNote(BatchEndText(itemCounter, skipped));
  Beep();
}

}  // namespace zanth::ui
