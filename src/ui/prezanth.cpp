/*
 * Builds the main window around one set of actions and serves as the engine's host while a
 * simulation runs. The constructor makes the shared commands first, then the parts that show them;
 * AttachWindows adds the other windows that the handlers use. Run goes through its checks into
 * RunSelection, whose call of RunSimulation returns only at the end; meanwhile the engine calls
 * back into the host methods, which feed log, status bar, graph and results. Halt and Next run
 * only set flags in ProgramContext. An error text waits in pendingError_ until the next host call,
 * so host methods show it before their own work.
 */
#include "ui/prezanth.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "inputs/BatchFile.h"
#include "simulation/Simulation.h"
#include "ui/FileDialogRows.h"
#include "ui/FileNames.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/LogView.h"
#include "ui/MenuBarSpacers.h"
#include "ui/MessageBoxes.h"
#include "ui/Pictures.h"
#include "ui/ResultsWindow.h"
#include "ui/RunCounts.h"
#include "ui/SiblingTools.h"
#include "ui/WindowPlacement.h"
#include "ui/about.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"

namespace zanth::ui {

namespace {

constexpr char ProgramCaption[] = "Zanth 2.0";
constexpr QSize OuterSize(444, 323);
constexpr int ToolbarHeight = 37;
constexpr int StatusBarHeight = 21;
// Room for "trajectory 10 of 60 · 12:34 elapsed · 56:07 left" in the status bar's font.
constexpr int ProgressFieldWidth = 260;
// A line arriving when the log holds more than MaxLogLines cuts it to the newest
// KeptLogLines, so that appending stays cheap during long simulations.
constexpr int MaxLogLines = 500;
constexpr int KeptLogLines = 49;
constexpr int ResultsHelpContext = 3;
// Keys of the commands that the tables leave without one.
const QKeySequence GoToNextRunKey(Qt::CTRL | Qt::Key_N);
constexpr char AbortQuestion[] = "Do you really wish to abort the simulation?";

// A picture button showing its command's action.
QToolButton* MakeSpeedButton(QWidget* panel, const char* name, int left, int width,
                             QAction* command, const QString& hint, const QIcon& picture) {
  command->setIcon(picture);
  command->setIconVisibleInMenu(false);  // the menu entries have no pictures
  auto* button = new QToolButton(panel);
  button->setObjectName(name);
  // From here on the button follows its action's picture, tool tip and enabled state, which is why
  // the state methods below enable and disable actions and never buttons.
  button->setDefaultAction(command);
  button->setGeometry(left, 4, width, 25);
  button->setIconSize(QSize(16, 16));
  // Must come after setDefaultAction: SetHint reaches the tool tip through the button's default
  // action.
  SetHint(button, hint);
  return button;
}

}  // namespace

void SetHint(QToolButton* button, const QString& hint) {
  // The button takes its tool tip from its action whenever the action changes.
  button->defaultAction()->setToolTip(hint);
  // The accessible name belongs to the button itself and does not come from the action, so it is
  // set separately.
  button->setAccessibleName(hint);
}

// "*" is every file here: a batch file needs no extension.
TMainForm::TMainForm(ProgramContext& program, QWidget* parent)
    : QMainWindow(parent),
      OpenDialog1(this, "OpenDialog1", "Zanth batch information file (*)", NameDialog::Open),
      program_(program) {
  setObjectName("MainForm");
  setWindowIcon(pictures::ProgramIcon());
  // The commands come first because the toolbar, the log's context menu and the File menu all take
  // these actions. The panels must exist before the layout below takes them in.
  CreateCommands();
  CreateToolbar();
  CreateLog();
  CreateStatusBar();
  CreateMenus();

  auto* centre = new QWidget(this);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(Panel2, 1);
  setCentralWidget(centre);
  new OuterSizePlacement(*this, OuterSize);

  // Comes last: it sets actions, a menu and the status label that the Create methods have made by
  // now.
  ShowStartState();
}

// Keeps the pointers without taking ownership. Call it before any command can be triggered:
// handlers such as SpeedButton3Click and SpeedButton4Click use their window directly.
void TMainForm::AttachWindows(TFileDialog* fileDialog, TAboutForm* aboutForm,
                              TOutfileDlg* outfileDlg, TGraph* graph, HelpWindow* help,
                              ResultsWindow* results) {
  fileDialog_ = fileDialog;
  aboutForm_ = aboutForm;
  outfileDlg_ = outfileDlg;
  graph_ = graph;
  help_ = help;
  results_ = results;
  // During a run the user may be watching either window: Esc and Ctrl+N work there too;
  // in the help window Ctrl+N (Esc closes it).
  for (QWidget* window : {static_cast<QWidget*>(graph_), static_cast<QWidget*>(results_)}) {
    if (window != nullptr) window->addActions({HaltCommand, NextRunCommand});
  }
  if (help_ != nullptr) help_->addAction(NextRunCommand);
}

// The action is a child of the window and is deleted with it. An empty shortcut means the command
// has no key.
QAction* TMainForm::MakeCommand(const char* name, const QString& caption, int helpContext,
                                void (TMainForm::*handler)(), const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setShortcut(shortcut);
  SetHelpContext(action, helpContext);
  connect(action, &QAction::triggered, this, handler);
  addAction(action);  // its shortcut works wherever the focus is in the window
  return action;
}

// Makes the commands that have a toolbar button. Those that appear only in a menu are made
// together with their entry in CreateMenus.
void TMainForm::CreateCommands() {
  Specifyinputfiles1 =
      MakeCommand("Specifyinputfiles1", "Specify &input files", 101, &TMainForm::SpeedButton3Click);
  RunCommand = MakeCommand("RunCommand", "Begin simulation", 103, &TMainForm::SpeedButton1Click);
  NextRunCommand = MakeCommand("NextRunCommand", "Go to next run", 103,
                               &TMainForm::SpeedButton6Click, GoToNextRunKey);
  HaltCommand = MakeCommand("HaltCommand", "Halt simulation", 103, &TMainForm::SpeedButton2Click,
                            Qt::Key_Escape);
  ClearEditorCommand =
      MakeCommand("ClearEditorCommand", "Clear editor", 0, &TMainForm::SpeedButton5Click);
  Graphcoordinates1 =
      MakeCommand("Graphcoordinates1", "&Graph coordinates", 105, &TMainForm::SpeedButton4Click);
  ShowResultsCommand = MakeCommand("ShowResultsCommand", "Show results window", ResultsHelpContext,
                                   &TMainForm::SpeedButton7Click);
}

void TMainForm::CreateToolbar() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setFixedHeight(ToolbarHeight);
  // The first four buttons overlap by one pixel so that their borders join: this one ends at 4 +
  // 29 = 33 and the next starts at 32, which ends at 57 against a start at 56. The last three
  // stand apart, each 3 pixels after the one before: 144 + 25 = 169, then 172.
  SpeedButton3 = MakeSpeedButton(Panel1, "SpeedButton3", 4, 29, Specifyinputfiles1,
                                 "Specify input files", pictures::OpenFolder());
  SpeedButton1 = MakeSpeedButton(Panel1, "SpeedButton1", 32, 25, RunCommand, "Begin simulation",
                                 pictures::Lightning());
  SpeedButton6 = MakeSpeedButton(Panel1, "SpeedButton6", 56, 25, NextRunCommand, "Go to next run",
                                 pictures::NextRunArrow());
  SpeedButton2 = MakeSpeedButton(Panel1, "SpeedButton2", 80, 25, HaltCommand, "Halt simulation",
                                 pictures::StopSign());
  SpeedButton5 = MakeSpeedButton(Panel1, "SpeedButton5", 144, 25, ClearEditorCommand,
                                 "Clear editor", pictures::BlankSheet());
  SpeedButton4 = MakeSpeedButton(Panel1, "SpeedButton4", 172, 25, Graphcoordinates1,
                                 "Show graphing window", pictures::LineChart());
  SpeedButton7 = MakeSpeedButton(Panel1, "SpeedButton7", 200, 25, ShowResultsCommand,
                                 "Show results window", pictures::ResultsTable());
}

void TMainForm::CreateLog() {
  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  RichEdit1 = new LogView(Panel2);
  // The context menu shows the same action as the toolbar button, so both share one state and one
  // handler.
  RichEdit1->AddContextEntry(ShowResultsCommand);
  auto* layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(RichEdit1);
}

void TMainForm::CreateStatusBar() {
  Statusbar1 = new QStatusBar(this);
  Statusbar1->setObjectName("Statusbar1");
  Statusbar1->setFixedHeight(StatusBarHeight);
  // Permanent labels: shown messages would vanish whenever a menu or tool tip passes.
  statusText_ = new QLabel(Statusbar1);
  statusText_->setObjectName("Statusbar1Text");
  // Neither text may widen the window: a longer one is cut, the progress in full in its
  // tool tip.
  statusText_->setMinimumWidth(1);
  // The stretch of 1 gives this label all the width that the fixed progress field leaves.
  Statusbar1->addPermanentWidget(statusText_, 1);
  progressText_ = new QLabel(Statusbar1);
  progressText_->setObjectName("Statusbar1Progress");
  progressText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  progressText_->setFixedWidth(ProgressFieldWidth);
  // Hidden until ShowProgressNote has a text for it; LeaveRunningState hides it again.
  progressText_->hide();
  Statusbar1->addPermanentWidget(progressText_);
  setStatusBar(Statusbar1);
}

void TMainForm::CreateMenus() {
  // Makes a command and puts it into a menu in one step. Commands that already exist, such as
  // Specifyinputfiles1, are added with addAction instead, so that no second action arises for
  // them.
  const auto entry = [this](QMenu* menu, const char* name, const QString& caption, int helpContext,
                            void (TMainForm::*handler)(), const QKeySequence& shortcut = {}) {
    QAction* action = MakeCommand(name, caption, helpContext, handler, shortcut);
    menu->addAction(action);
    return action;
  };
  const auto topLevel = [this](const char* name, const QString& caption, int helpContext) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    SetHelpContext(menu, helpContext);
    // The help context goes on the menu and also on the action that stands for it in the menu bar,
    // since these are two objects.
    SetHelpContext(menu->menuAction(), helpContext);
    return menu;
  };

  File1 = topLevel("File1", "&File", 0);
  File1->addAction(Specifyinputfiles1);
  Specifyoutputfiles1 = entry(File1, "Specifyoutputfiles1", "Specify &output files", 102,
                              &TMainForm::Specifyoutputfiles1Click);
  Run1 = new QAction("&Run", this);
  Run1->setObjectName("Run1");
  SetHelpContext(Run1, 103);
  // The entry has no handler of its own: it triggers RunCommand, so both ways of starting a run
  // end in SpeedButton1Click.
  connect(Run1, &QAction::triggered, RunCommand, &QAction::trigger);
  File1->addAction(Run1);
  Batchrun1 = entry(File1, "Batchrun1", "&Batch run", 104, &TMainForm::Batchrun1Click);
  File1->addAction(Graphcoordinates1);
  Verbose1 = entry(File1, "Verbose1", "&Verbose mode", 106, &TMainForm::Verbose1Click);
  Verbose1->setCheckable(true);
  // The tick starts from the program's flag, which Verbose1Click then keeps in step with it.
  Verbose1->setChecked(program_.VerboseMode);
  MainMenu = File1->addSeparator();
  MainMenu->setObjectName("MainMenu");
  SetHelpContext(MainMenu, 100);
  Tarsel1 = entry(File1, "Tarsel1", "&Tarsel", 107, &TMainForm::Tarsel1Click);
  Molvex1 = entry(File1, "Molvex1", "&Molvex", 108, &TMainForm::Molvex1Click);

  Edit1 = topLevel("Edit1", "&Edit", 200);
  // Cut, Copy and Delete depend on the log's selection, which is looked at each time the menu is
  // about to open.
  connect(Edit1, &QMenu::aboutToShow, this, &TMainForm::Edit1Click);
  Cut1 = entry(Edit1, "Cut1", "Cu&t", 0, &TMainForm::Cut1Click, QKeySequence("Ctrl+X"));
  Copy1 = entry(Edit1, "Copy1", "&Copy", 0, &TMainForm::Copy1Click, QKeySequence("Ctrl+C"));
  Paste1 = entry(Edit1, "Paste1", "&Paste", 0, &TMainForm::Paste1Click, QKeySequence("Ctrl+V"));
  Delete1 =
      entry(Edit1, "Delete1", "&Delete", 0, &TMainForm::Delete1Click, QKeySequence("Ctrl+Del"));
  SelectAll1 = entry(Edit1, "SelectAll1", "&Select All", 0, &TMainForm::SelectAll1Click);

  // Seven entries without caption or command only widen the menu bar before Help.
  QList<QAction*> spacers;
  for (int spacer = 0; spacer < 7; ++spacer) spacers << menuBar()->addAction(QString());

  Help1 = topLevel("Help1", "&Help", 0);
  Contents1 = entry(Help1, "Contents1", "&Contents", 0, &TMainForm::Contents1Click);
  HowtouseHelp1 =
      entry(Help1, "HowtouseHelp1", "&How to use Help", 301, &TMainForm::HowtouseHelp1Click);
  About1 = entry(Help1, "About1", "&About", 0, &TMainForm::About1Click);
  new MenuBarSpacers(*menuBar(), spacers, {File1, Edit1, Help1});
}

// --- Command states --------------------------------------------------------------

void TMainForm::ShowStartState() {
  Specifyinputfiles1->setEnabled(true);
  RunCommand->setEnabled(false);
  Run1->setEnabled(false);
  NextRunCommand->setEnabled(false);
  HaltCommand->setEnabled(false);
  ClearEditorCommand->setEnabled(true);
  // Stays disabled until the first ShowReadyState; no later state disables it again.
  Graphcoordinates1->setEnabled(false);
  File1->menuAction()->setEnabled(true);
  About1->setEnabled(true);
  setWindowTitle(ProgramCaption);
  SetStatusText("Specify input files");
}

void TMainForm::ShowReadyState() {
  RunCommand->setEnabled(true);
  Run1->setEnabled(true);
  Graphcoordinates1->setEnabled(true);
  // Both values go into one arg() call, so a "%1" inside a file name is not taken for a
  // placeholder. If FileNamePart gives "gold.tgt", the title reads "Zanth 2.0 (gold.tgt...)".
  setWindowTitle(
      QString("%1 (%2...)")
          .arg(ProgramCaption, QString::fromStdString(FileNamePart(selection_.TargetFile))));
  SetStatusText("Ready to run");
}

// The graph commands keep their state: a picture may still be worth looking at.
void TMainForm::ShowNotReadyState() {
  RunCommand->setEnabled(false);
  Run1->setEnabled(false);
  setWindowTitle(ProgramCaption);
  SetStatusText("Specify input files");
}

// Everything that could start a second simulation or change the selection is disabled.
void TMainForm::EnterRunningState() {
  // From here closeEvent asks before closing, and ShowProgress may write to the progress field.
  running_ = true;
  RunCommand->setEnabled(false);
  HaltCommand->setEnabled(true);
  // Disabled on its own because its toolbar button would still work with the File menu closed off.
  Specifyinputfiles1->setEnabled(false);
  NextRunCommand->setEnabled(true);
  // Closes off the whole menu, including Batch run and the output files. Run1 therefore needs no
  // change of its own here or in LeaveRunningState.
  File1->menuAction()->setEnabled(false);
  About1->setEnabled(false);
}

void TMainForm::LeaveRunningState() {
  progressText_->hide();
  // No new check of the input names is made here, because the commands that change them were
  // disabled during the run.
  RunCommand->setEnabled(true);
  HaltCommand->setEnabled(false);
  NextRunCommand->setEnabled(false);
  Specifyinputfiles1->setEnabled(true);
  File1->menuAction()->setEnabled(true);
  About1->setEnabled(true);
  running_ = false;
}

void TMainForm::SetStatusText(const QString& text) { statusText_->setText(text); }

// The focus stays where it was, so that the keys of a run keep working in the window the
// user pressed the button in. A window manager leaves it there (the windows are shown
// without activating); a platform that activates every window shown gets it back.
void TMainForm::ShowInFrontLeavingFocus(QWidget& window) {
  // The active window and the focus are noted before show(), which may change both.
  QWidget* active = QApplication::activeWindow();
  // A QPointer, because the events processed below could delete the widget; it then reads as null
  // and the focus is left alone.
  QPointer<QWidget> focus = QApplication::focusWidget();
  window.show();
  window.raise();
  // There is nothing to give back when no window of the program was active or when the shown
  // window already was.
  if (active == nullptr || active == &window) return;
  // A change of activation arrives as an event, so pending events must be handled before the check
  // below can see it.
  QCoreApplication::processEvents();
  if (QApplication::activeWindow() == active) return;
  active->activateWindow();
  QCoreApplication::processEvents();
  if (focus != nullptr) focus->setFocus();
}

void TMainForm::ShowProgress() {
  // The engine's calls may come before the progress has started; then there is nothing to show
  // yet.
  if (!running_ || !progress_.Started()) return;
  ShowProgressNote(progress_.Text());
}

void TMainForm::ShowProgressNote(const QString& note) {
  // The width left for text once the label's margin is taken off both sides. In a field 260 wide
  // with no frame and no margin, a note wider than 260 pixels ends in an ellipsis.
  const int room = progressText_->contentsRect().width() - 2 * progressText_->margin();
  progressText_->setText(progressText_->fontMetrics().elidedText(note, Qt::ElideRight, room));
  progressText_->setToolTip(note);
  progressText_->show();
}

// --- Commands ----------------------------------------------------------------------

void TMainForm::RestoreSelection(const SimulationFiles& files) {
  // Assigns only the SimulationFiles part of the selection; whatever FileSelection adds to it
  // keeps its value.
  static_cast<SimulationFiles&>(selection_) = files;
  fileDialog_->ShowSelection();
  // With an input missing nothing is changed here, so after start-up the window stays in its start
  // state.
  if (BatchItemIsRunnable({{}, selection_})) ShowReadyState();
}

void TMainForm::SpeedButton3Click() {
  fileDialog_->exec();  // Ok or Cancel: the stored names decide
  // The window's input check is the batch item's: five names, each naming a file.
  if (BatchItemIsRunnable({{}, selection_})) {
    ShowReadyState();
  } else {
    ShowNotReadyState();
  }
}

void TMainForm::SpeedButton1Click() {
  // Both checks come before any change of state, so a refused run leaves the window, its status
  // text and its commands as they were.
  if (RefusedAsClash(FindSimulationClash(selection_))) return;
  if (RefusedOverBatchOutput()) return;
  SetStatusText("Loading simulation data");
  // The number of impact points is handed over before the run, so the progress has its total when
  // the first trajectory begins.
  progress_.BeginSimulation(CountImpactPoints(selection_.ImpactFile));
  EnterRunningState();
  RunSelection(false);
  LeaveRunningState();
  SetStatusText("Ready to run");
  // Must follow LeaveRunningState: while running_ is still true, closeEvent would ignore the
  // close.
  CloseIfRequested();
}

// The steps around one simulation: results_ is opened for it, the record of input problems is
// emptied, the engine runs, and results_ gets a description of the end. The caller sets the
// running state before and after.
void TMainForm::RunSelection(bool batchMode) {
  results_->BeginSimulation(selection_);
  // Cleared for each simulation, since InputFailed keeps only the first problem and would
  // otherwise hold on to one from an earlier run.
  problemWords_.reset();
  problemWordsBoxed_ = false;
  ImpactProgress progress;
  // This window is passed as the host, so the host methods below run inside this call. `progress`
  // is filled during the call and describes the end afterwards.
  const SimulationOutcome outcome =
      RunSimulation(program_, *this, selection_, batchMode, ImpactSlice{}, progress);
  // An error raised by the engine's last call has no later host call to bring it up, so it is
  // shown here.
  ShowPendingError();
  results_->EndSimulation(results::DescribeEnd(ImpactSlice{}, progress, outcome));
}

// Only a request. During a run this handler is nested inside RunSimulation, which must return by
// itself before the window leaves its running state.
void TMainForm::SpeedButton2Click() { program_.HaltRequested = true; }

void TMainForm::SpeedButton6Click() { program_.NextRunRequested = true; }

void TMainForm::SpeedButton5Click() { RichEdit1->clear(); }

void TMainForm::SpeedButton4Click() { ShowInFrontLeavingFocus(*graph_); }

void TMainForm::SpeedButton7Click() { ShowInFrontLeavingFocus(*results_); }

void TMainForm::Specifyoutputfiles1Click() { outfileDlg_->exec(); }

void TMainForm::Batchrun1Click() { RunBatch(); }

void TMainForm::Verbose1Click() {
  // Qt has already flipped the tick of the checkable entry when this runs; the program's flag
  // decides, and the tick is set from it. setChecked does not emit triggered, so the handler is
  // not entered again.
  program_.VerboseMode = !program_.VerboseMode;
  Verbose1->setChecked(program_.VerboseMode);
}

void TMainForm::Tarsel1Click() {
  StartSiblingTool(this, "/zt/bin/tarsel.exe", "TARSEL.EXE was not found.");
}

void TMainForm::Molvex1Click() {
  StartSiblingTool(this, "/zt/bin/molvex.exe", "MOLVEX.EXE was not found.");
}

void TMainForm::Edit1Click() {
  const bool selection = RichEdit1->textCursor().hasSelection();
  Cut1->setEnabled(selection);
  Copy1->setEnabled(selection);
  Delete1->setEnabled(selection);
  // Paste is offered whatever the clipboard holds.
  Paste1->setEnabled(true);
  SelectAll1->setEnabled(true);
}

void TMainForm::Cut1Click() { RichEdit1->cut(); }

void TMainForm::Copy1Click() { RichEdit1->copy(); }

void TMainForm::Paste1Click() { RichEdit1->paste(); }

// textCursor() returns a copy of the cursor, but the copy edits the same document, so the text
// does go. Unlike Cut, this leaves the clipboard alone.
void TMainForm::Delete1Click() { RichEdit1->textCursor().removeSelectedText(); }

void TMainForm::SelectAll1Click() { RichEdit1->selectAll(); }

void TMainForm::Contents1Click() { help_->ShowTopic(0); }

void TMainForm::HowtouseHelp1Click() { help_->ShowTopic(301); }

void TMainForm::About1Click() { aboutForm_->exec(); }

// --- Host channel ----------------------------------------------------------------------

void TMainForm::TrimLog() {
  // The status text is borrowed for the notice and put back afterwards, so a step count shown
  // before the cut is still there after it.
  const QString status = StatusText();
  SetStatusText("Pause to update editor buffer.");
  // Paints at once: the cut runs without returning to the event loop, so an ordinary update would
  // come too late to be seen.
  statusText_->repaint();
  RichEdit1->KeepNewestLines(KeptLogLines);
  SetStatusText(status);
}

void TMainForm::LogLine(std::string_view line) {
  // An earlier error box comes before the line, so the user meets the messages in the order the
  // engine sent them.
  ShowPendingError();
  // One notification is one line of the log, whatever bytes it holds.
  QString text = DisplayText(line);
  text.replace('\n', ' ');
  AppendLogLine(text);
}

void TMainForm::AppendLogLine(const QString& text) {
  // The check comes before the append. With 501 lines in the log, it is cut to 49 and the new line
  // makes 50; with exactly 500 nothing is cut and the log grows to 501.
  if (RichEdit1->LineCount() > MaxLogLines) TrimLog();
  RichEdit1->AppendLine(text);
}

void TMainForm::StepCount(int steps) {
  ShowPendingError();
  SetStatusText(QString("Timesteps executed: %1").arg(steps));
  ShowProgress();
}

void TMainForm::Positions(const GraphSnapshot& snapshot) {
  ShowPendingError();
  // Nothing is drawn or kept for a hidden graph window; once opened, it fills from the next
  // snapshot on.
  if (graph_ != nullptr && graph_->isVisible()) graph_->DrawSnapshot(snapshot);
}

void TMainForm::NewTrajectory() {
  ShowPendingError();
  // Cleared even while hidden, unlike the drawing above, so a graph window opened later does not
  // show the previous trajectory's picture.
  if (graph_ != nullptr) graph_->ClearPicture();
  progress_.TrajectoryBegins();
  ShowProgress();
}

void TMainForm::TrajectoryEnded(const TrajectoryReport& report) {
  ShowPendingError();
  if (results_ != nullptr) results_->TrajectoryEnded(report);
  // The progress is told before ShowProgress, so that the text already counts this trajectory as
  // ended.
  progress_.TrajectoryEnds();
  ShowProgress();
}

// Stores the text without opening a box, so that words from InputFailed can still join it. Of two
// errors in a row, the first is shown when the second arrives, and the second waits in turn.
void TMainForm::ShowError(std::string_view text) {
  ShowPendingError();
  pendingError_ = DisplayText(text);
  // A problem told before its box (a model file that cannot be opened, then the
  // initialisation error that ends the simulation).
  if (problemWords_ && !problemWordsBoxed_) AddProblemWordsToBox();
}

// Needs both pendingError_ and problemWords_ to hold a value. The flag keeps the same words out of
// later boxes of this simulation.
void TMainForm::AddProblemWordsToBox() {
  *pendingError_ += "\n\n" + *problemWords_;
  problemWordsBoxed_ = true;
}

void TMainForm::ShowPendingError() {
  if (!pendingError_) return;
  // Copied and cleared before the box opens, because the box handles events while it waits: a call
  // that comes back here meanwhile finds nothing and does not show the same error twice.
  const QString text = *pendingError_;
  pendingError_.reset();
  ShowErrorBox(this, text, BoxPlace::BesideParent);
}

void TMainForm::ShowWarning(std::string_view text) {
  ShowPendingError();
  ShowWarningBox(this, DisplayText(text), BoxPlace::BesideParent);
}

bool TMainForm::Confirm(std::string_view text) {
  // The pending error is shown even when the answer below is given without a box.
  ShowPendingError();
  // After the window was asked to close, the halt question was answered already.
  if (closeRequested_) return true;
  return AskYesNo(this, DisplayText(text), BoxPlace::BesideParent);
}

void TMainForm::ProcessPendingInput() {
  ShowPendingError();
  // This is where clicks, keys and close requests reach the window during a run, so a press of
  // Halt takes effect at the earliest after such a call.
  QCoreApplication::processEvents();
}

void TMainForm::Beep() {
  ShowPendingError();
  QApplication::beep();
}

void TMainForm::InputFailed(const InputProblem& problem) {
  // Only the first problem is logged and kept. If the error came first, its text is pending, the
  // words are added to it and the box opens below. If the words come first, nothing is pending;
  // ShowError adds them later. A second problem changes nothing here except that a waiting box is
  // shown.
  if (!problemWords_) {
    problemWords_ = QString::fromStdString(DescribeInputProblem(problem));
    AppendLogLine(": " + *problemWords_);
    if (pendingError_) AddProblemWordsToBox();
  }
  ShowPendingError();
}

void TMainForm::InputCutShort(const std::string& file, const std::vector<std::string>& values) {
  // A shortened input goes to the log alone: it does not touch problemWords_, so it does not
  // appear in the error box.
  ShowPendingError();
  AppendLogLine(": " + QString::fromStdString(DescribeCutShort(file, values)));
}

// --- Window events ---------------------------------------------------------------------

// Closing during a run asks first; Yes halts the run as a confirmed halt does (the
// trajectory ends with its reports, a batch stops) and the window closes when it returns.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (!running_) {
    event->accept();
    return;
  }
  // The close is refused for now even on Yes: this event is handled inside the running simulation,
  // whose caller still needs the window when it returns.
  event->ignore();
  // Once Yes has been given, further attempts to close are dropped without asking again.
  if (closeRequested_ || !AskYesNo(this, AbortQuestion)) return;
  closeRequested_ = true;
  program_.HaltRequested = true;
}

void TMainForm::CloseIfRequested() {
  if (!closeRequested_) return;
  // Cleared before closing, because a flag left set would make Confirm answer Yes without a box in
  // a later run. By now running_ is false, so closeEvent accepts.
  closeRequested_ = false;
  close();
}

bool TMainForm::RefusedOverBatchOutput() {
  // Compares the two output names of the selection with each output recorded for a batch item,
  // initial conditions first, and asks at the first match.
  for (const std::string& output :
       {selection_.InitialConditionsFile, selection_.DynamicalVariablesFile}) {
    for (const BatchOutput& written : batchOutputs_) {
      // An output that no longer exists has nothing to lose, so it raises no question even when
      // its name is on record.
      if (!FileExists(output) || !IsSameFile(output, written.File)) continue;
      const QString question =
          QString("%1 holds the output of batch item %2 (%3), which Run would replace. Run now?")
              .arg(QString::fromStdString(output))
              .arg(written.Item)
              .arg(QString::fromStdString(written.Label));
      if (!AskYesNo(this, question)) return true;
      return false;  // asked once: the user knows
    }
  }
  return false;
}

bool TMainForm::RefusedAsClash(const std::optional<FileClash>& clash) {
  if (!clash) return false;
  // The fixed ending keeps the text from being empty, so there is always a first character for the
  // next line to capitalise.
  QString text = QString::fromStdString(DescribeClash(*clash) + "; nothing was written.");
  text[0] = text[0].toUpper();
  ShowErrorBox(this, text);
  return true;
}

}  // namespace zanth::ui
