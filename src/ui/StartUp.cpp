/*
 * Names the application and builds its windows around one main window, which finally gets pointers
 * to the others. The main window has to come first: the file dialogs take its selection, the
 * dialogs are its children, and the graph and results windows are placed relative to it.
 */
#include "ui/StartUp.h"

#include <QApplication>

#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/Pictures.h"
#include "ui/ResultsWindow.h"
#include "ui/about.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"
#include "ui/prezanth.h"

namespace zanth::ui {

void SetUpApplication(QApplication& application) {
  application.setApplicationName(ApplicationTitle);
  application.setDesktopFileName("zanth");
  application.setWindowIcon(pictures::ProgramIcon());
}

ProgramWindows::ProgramWindows(ProgramContext& program) {
  MainForm = std::make_unique<TMainForm>(program);
  FileDialog = std::make_unique<TFileDialog>(MainForm->Selection(), MainForm.get());
  AboutForm = std::make_unique<TAboutForm>(MainForm.get());
  OutfileDlg = std::make_unique<TOutfileDlg>(MainForm->Selection(), MainForm.get());
  Graph = std::make_unique<TGraph>();
  Graph->OpenBeside(MainForm.get());
  Help = std::make_unique<HelpWindow>();
  Results = std::make_unique<ResultsWindow>();
  Results->OpenClearOf(MainForm.get());
  // The filter refers to the help window, so it is made after that window and, as the last member,
  // destroyed before it.
  HelpKeys = std::make_unique<HelpKeyFilter>(*Help);
  qApp->installEventFilter(HelpKeys.get());
  // Closing the main window ends the program, whatever else is open.
  Graph->setAttribute(Qt::WA_QuitOnClose, false);
  Help->setAttribute(Qt::WA_QuitOnClose, false);
  Results->setAttribute(Qt::WA_QuitOnClose, false);
  // Shown from the toolbar, they leave the focus in the window that had it.
  Graph->setAttribute(Qt::WA_ShowWithoutActivating);
  Results->setAttribute(Qt::WA_ShowWithoutActivating);
  MainForm->AttachWindows(FileDialog.get(), AboutForm.get(), OutfileDlg.get(), Graph.get(),
                          Help.get(), Results.get());
}

// Defaulted here because deleting through unique_ptr needs the complete window classes, which the
// header only declares.
ProgramWindows::~ProgramWindows() = default;

}  // namespace zanth::ui
