// The main window: the file selection, the log, the commands and their states, batch
// runs, and the engine's host. A simulation runs inside the Run (or Batch run) handler;
// pending input reaches the window only at the engine's service steps and in its boxes.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <optional>

#include "engine/HostChannel.h"
#include "engine/ProgramContext.h"
#include "simulation/FileClash.h"
#include "ui/FileDialogRows.h"
#include "ui/FileSelection.h"
#include "ui/LogView.h"
#include "ui/RunProgress.h"

namespace zanth::ui {

// A picture button's hint is its command's tool tip and, for screen readers, its name.
void SetHint(QToolButton* button, const QString& hint);

class TFileDialog;
class TOutfileDlg;
class TAboutForm;
class TGraph;
class HelpWindow;
class ResultsWindow;

class TMainForm : public QMainWindow, public HostChannel {
  Q_OBJECT

 public:
  explicit TMainForm(ProgramContext& program, QWidget* parent = nullptr);

  // The windows that start-up creates after this one.
  void AttachWindows(TFileDialog* fileDialog, TAboutForm* aboutForm, TOutfileDlg* outfileDlg,
                     TGraph* graph, HelpWindow* help, ResultsWindow* results);

  FileSelection& Selection() { return selection_; }
  // Names kept from an earlier start: the selection and the Input files dialog take them,
  // and the window is ready to run when the five inputs are there, as after an Ok of
  // Specify input files.
  void RestoreSelection(const SimulationFiles& files);
  QString StatusText() const { return statusText_->text(); }
  bool Running() const { return running_; }

  // Host channel: the engine's notifications, boxes, pending input and beep.
  void LogLine(std::string_view line) override;
  void StepCount(int steps) override;
  void Positions(const GraphSnapshot& snapshot) override;
  void NewTrajectory() override;
  void TrajectoryEnded(const TrajectoryReport& report) override;
  void ShowError(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool Confirm(std::string_view text) override;
  void ProcessPendingInput() override;
  void Beep() override;
  // The reader's own words for the file that stopped the simulation: in the log, and in
  // the error box that ends it.
  void InputFailed(const InputProblem& problem) override;
  void InputCutShort(const std::string& file, const std::vector<std::string>& values) override;

  // Command handlers, one per command; a command with a toolbar button is handled under
  // the button's name.
  void SpeedButton3Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton6Click();
  void SpeedButton5Click();
  void SpeedButton4Click();
  void SpeedButton7Click();  // Show results window
  void Specifyoutputfiles1Click();
  void Batchrun1Click();
  void Verbose1Click();
  void Tarsel1Click();
  void Molvex1Click();
  void Edit1Click();
  void Cut1Click();
  void Copy1Click();
  void Paste1Click();
  void Delete1Click();
  void SelectAll1Click();
  void Contents1Click();
  void HowtouseHelp1Click();
  void About1Click();

  // Runs every item of a batch information file chosen in OpenDialog1.
  void RunBatch();

  // One action per command: a toolbar button shows its command's action, and a menu
  // entry of the same command is that action. The Run entry stays an entry of its own
  // that triggers the Run command: the restore after a batch item enables the Run
  // button while leaving the entry as it was.
  QAction* RunCommand;
  QAction* HaltCommand;
  QAction* NextRunCommand;
  QAction* ClearEditorCommand;
  QAction* ShowResultsCommand;  // the toolbar button after the six and the log's context menu
  // Toolbar.
  QFrame* Panel1;
  QToolButton* SpeedButton3;  // Specify input files
  QToolButton* SpeedButton1;  // Run
  QToolButton* SpeedButton6;  // Go to next run
  QToolButton* SpeedButton2;  // Halt
  QToolButton* SpeedButton5;  // Clear editor
  QToolButton* SpeedButton4;  // Show graphing window
  QToolButton* SpeedButton7;  // Show results window
  // Log and status.
  QFrame* Panel2;
  LogView* RichEdit1;
  QStatusBar* Statusbar1;
  // Menus.
  QMenu* File1;
  QAction* Specifyinputfiles1;  // also the Specify input files button
  QAction* Specifyoutputfiles1;
  QAction* Run1;
  QAction* Batchrun1;
  QAction* Graphcoordinates1;  // also the Show graphing window button
  QAction* Verbose1;
  QAction* MainMenu;  // separator
  QAction* Tarsel1;
  QAction* Molvex1;
  QMenu* Edit1;
  QAction* Cut1;
  QAction* Copy1;
  QAction* Paste1;
  QAction* Delete1;
  QAction* SelectAll1;
  QMenu* Help1;
  QAction* Contents1;
  QAction* HowtouseHelp1;
  QAction* About1;
  // Picks the batch information file.
  NameDialogOnDemand OpenDialog1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // An action of the window whose triggering calls `handler`.
  QAction* MakeCommand(const char* name, const QString& caption, int helpContext,
                       void (TMainForm::*handler)(), const QKeySequence& shortcut = {});
  void CreateCommands();
  void CreateToolbar();
  void CreateLog();
  void CreateStatusBar();
  void CreateMenus();

  // Command states.
  void ShowStartState();
  void ShowReadyState();
  void ShowNotReadyState();
  void EnterRunningState();
  void LeaveRunningState();

  // An engine's error box waits for the reader's words that follow it at once (the
  // readers send them after their box); any other call of the engine shows it first.
  void ShowPendingError();
  void AddProblemWordsToBox();

  void SetStatusText(const QString& text);
  void ShowInFrontLeavingFocus(QWidget& window);
  void TrimLog();
  // A line at the end of the log, which is first cut back when it has grown too long.
  void AppendLogLine(const QString& text);
  // The progress field: where the running simulation stands, or a note after a batch.
  void ShowProgress();
  void ShowProgressNote(const QString& note);
  // One simulation of the file selection, its trajectories kept by the results window.
  void RunSelection(bool batchMode);
  // Closes the window once a run it was asked to end has returned.
  void CloseIfRequested();
  // An output that is also an input, shown in an error box before anything is written;
  // true when there was one, so that nothing runs.
  bool RefusedAsClash(const std::optional<FileClash>& clash);
  // Run would write over an output of a batch item run since the program started: asks
  // first; true when the user said No.
  bool RefusedOverBatchOutput();

  ProgramContext& program_;
  FileSelection selection_;
  QLabel* statusText_ = nullptr;
  QLabel* progressText_ = nullptr;
  RunProgress progress_;
  TFileDialog* fileDialog_ = nullptr;
  TAboutForm* aboutForm_ = nullptr;
  TOutfileDlg* outfileDlg_ = nullptr;
  TGraph* graph_ = nullptr;
  HelpWindow* help_ = nullptr;
  ResultsWindow* results_ = nullptr;
  bool running_ = false;
  bool closeRequested_ = false;
  std::optional<QString> pendingError_;
  // The first input problem of the simulation in the readers' words, and whether an
  // error box has carried them.
  std::optional<QString> problemWords_;
  bool problemWordsBoxed_ = false;
  // The initial-conditions and dynamical-variables files of the batch items run.
  struct BatchOutput {
    std::string File;
    int Item = 0;  // its position in the batch file, from 1
    std::string Label;
  };
  std::vector<BatchOutput> batchOutputs_;
};

}  // namespace zanth::ui
