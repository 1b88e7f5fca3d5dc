// Renders the program's windows to PNG files for review, without a display:
//   zanth-screenshots OUTPUT_FOLDER      (run with QT_QPA_PLATFORM=offscreen)
// Each row of Shots below is one picture; add a row to show another window. Exits 1
// when a picture comes out empty.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTextStream>

#include <functional>
#include <vector>

#include "engine/ProgramContext.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/StartUp.h"
#include "ui/about.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"
#include "ui/prezanth.h"

namespace {

struct Shot {
  const char* file;
  // Shows the window in the state to be pictured and returns what to grab.
  std::function<QWidget*(ProgramWindows&)> show;
};

void WriteSampleLog(TMainForm& form) {
  const char* lines[] = {
      ":                      ++++ Simulation parameters ++++",
      " ",
      ": Sampling periodically (every 10 timesteps) and at termination",
      ": Projectile: 5.000 keV Ar+ (Z=18, mass=39.94800)",
      ": Incident angles (deg.): theta = 90.00; phi = 0.00",
      ": Number of atoms in target: 3",
      ": Outputting coordinates for all particles emitted within 5\xF8 of surface normal",
      ":' << Morse limits 1.20 - 5.00 \x8F",
      ": ==> Ready to run calculations in earnest.",
      ": Run count: 1",
  };
  for (const char* line : lines) form.LogLine(line);
  form.StepCount(1234);
}

const std::vector<Shot> Shots = {
    {"main-window.png",
     [](ProgramWindows& w) -> QWidget* {
       WriteSampleLog(*w.MainForm);
       w.MainForm->show();
       return w.MainForm.get();
     }},
    {"main-window-file-menu.png",
     [](ProgramWindows& w) -> QWidget* {
       w.MainForm->File1->popup(w.MainForm->mapToGlobal(QPoint(0, 0)));
       return w.MainForm->File1;
     }},
    {"input-files-dialog.png",
     [](ProgramWindows& w) -> QWidget* {
       w.MainForm->File1->hide();
       w.FileDialog->Edit1->setText("/home/user/data/cu100.prj");
       w.FileDialog->Edit2->setText("/home/user/data/cu100.trg");
       w.FileDialog->show();
       return w.FileDialog.get();
     }},
    {"output-files-dialog.png",
     [](ProgramWindows& w) -> QWidget* {
       w.FileDialog->hide();
       w.OutfileDlg->show();
       return w.OutfileDlg.get();
     }},
    {"about-box.png",
     [](ProgramWindows& w) -> QWidget* {
       w.OutfileDlg->hide();
       w.AboutForm->show();
       return w.AboutForm.get();
     }},
    {"help-window.png",
     [](ProgramWindows& w) -> QWidget* {
       w.AboutForm->hide();
       w.Help->ShowTopic(0);
       return w.Help.get();
     }},
    {"graph-window.png",
     [](ProgramWindows& w) -> QWidget* {
       w.Help->hide();
       w.MainForm->SpeedButton4Click();
       return w.Graph.get();
     }},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  SetUpApplication(application);
  if (argc != 2) {
    QTextStream(stderr) << "usage: zanth-screenshots OUTPUT_FOLDER\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  folder.mkpath(".");
  zanth::ProgramContext program;
  ProgramWindows windows(program);
  int failures = 0;
  for (const Shot& shot : Shots) {
    QWidget* widget = shot.show(windows);
    QCoreApplication::processEvents();
    const QPixmap picture = widget->grab();
    const QString file = folder.filePath(shot.file);
    if (picture.isNull() || !picture.save(file)) {
      QTextStream(stderr) << "could not render " << file << "\n";
      ++failures;
    } else {
      QTextStream(stdout) << file << " " << picture.width() << "x" << picture.height() << "\n";
    }
  }
  return failures == 0 ? 0 : 1;
}
