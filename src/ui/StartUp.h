// Start-up: the application settings and the program's windows, created in order (main
// window, Input files dialog, About box, Output files dialog, graph window). Only the
// main window is ever shown by start-up; the others live hidden until asked for.
#pragma once

#include <memory>

#include "engine/ProgramContext.h"

class QApplication;

namespace zanth::ui {

class TMainForm;
class TFileDialog;
class TAboutForm;
class TOutfileDlg;
class TGraph;
class HelpWindow;
class HelpKeyFilter;
class ResultsWindow;

inline constexpr char ApplicationTitle[] = "Zanth 2.0";

// Title, desktop entry name and window icon of the program.
void SetUpApplication(QApplication& application);

class ProgramWindows {
 public:
  explicit ProgramWindows(ProgramContext& program);
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  // Destroyed in reverse order, the main window last.
  std::unique_ptr<TMainForm> MainForm;
  std::unique_ptr<TFileDialog> FileDialog;
  std::unique_ptr<TAboutForm> AboutForm;
  std::unique_ptr<TOutfileDlg> OutfileDlg;
  std::unique_ptr<TGraph> Graph;
  std::unique_ptr<HelpWindow> Help;
  std::unique_ptr<ResultsWindow> Results;
  std::unique_ptr<HelpKeyFilter> HelpKeys;
};

}  // namespace zanth::ui
