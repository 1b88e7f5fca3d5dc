// Renders the program's windows to PNG files for review, without a display:
//   zanth-screenshots OUTPUT_FOLDER      (run with QT_QPA_PLATFORM=offscreen)
// Each row of Shots below is one picture; add a row to show another window. The last
// ones run the bundled example over 20 impact points in the main window: the window
// while it runs (the progress field), then the results window. Exits 1 when a picture
// comes out empty or the run does not go as planned.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "SilentHost.h"
#include "engine/ProgramContext.h"
#include "simulation/Simulation.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/ResultsWindow.h"
#include "ui/StartUp.h"
#include "ui/about.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"
#include "ui/prezanth.h"

namespace {

using namespace zanth::ui;

struct Shot {
  const char* file;
  // Shows the window in the state to be pictured and returns what to grab.
  std::function<QWidget*(ProgramWindows&)> show;
  // Or takes the picture itself (a window in the middle of a run).
  std::function<QPixmap(ProgramWindows&)> take = nullptr;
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

// Atom positions of the bundled example in the middle of its first trajectory.
struct ExampleSnapshot {
  std::vector<double> X, Y, Z;
  float ElapsedTime = 0;
  zanth::GraphSnapshot Snapshot() const {
    return {X.data(), Y.data(), Z.data(), static_cast<int32_t>(X.size()) - 1, ElapsedTime, {}};
  }
};

// Copies the positions at the given reported step, then halts the run there.
class CapturingHost : public zanth::SilentHost {
 public:
  CapturingHost(zanth::ProgramContext& program, int step, ExampleSnapshot& into)
      : program_(program), step_(step), into_(into) {}
  void Positions(const zanth::GraphSnapshot& snapshot) override {
    if (++reported_ != step_) return;
    const std::size_t count = static_cast<std::size_t>(snapshot.AtomCount) + 1;
    into_.X.assign(snapshot.PosX, snapshot.PosX + count);
    into_.Y.assign(snapshot.PosY, snapshot.PosY + count);
    into_.Z.assign(snapshot.PosZ, snapshot.PosZ + count);
    into_.ElapsedTime = snapshot.ElapsedTime;
    program_.HaltRequested = true;
  }
  void ShowError(std::string_view text) override {
    QTextStream(stderr) << QString::fromLatin1(text.data(), qsizetype(text.size())) << "\n";
  }

 private:
  zanth::ProgramContext& program_;
  int step_;
  ExampleSnapshot& into_;
  int reported_ = 0;
};

constexpr int MidTrajectoryStep = 20;  // of about 45 reported steps in the first trajectory

const ExampleSnapshot& MidTrajectory() {
  static const ExampleSnapshot snapshot = [] {
    ExampleSnapshot captured;
    const QDir example(ZANTH_EXAMPLE_DIR);
    auto path = [&](const char* name) { return example.filePath(name).toStdString(); };
    zanth::SimulationFiles files;
    files.ProjectileFile = path("ar1kev.prj");
    files.TargetFile = path("cu100.trg");
    files.ModelFile = path("cu.mdl");
    files.RunFile = path("cu100.run");
    files.ImpactFile = path("points.imp");
    // STATS.TXT and the output files of the run stay out of the way.
    QTemporaryDir work;
    const QString home = QDir::currentPath();
    QDir::setCurrent(work.path());
    zanth::ProgramContext program;
    CapturingHost host(program, MidTrajectoryStep, captured);
    zanth::RunSimulation(program, host, files, true);
    QDir::setCurrent(home);
    if (captured.X.empty()) {
      QTextStream(stderr) << "the example in " << ZANTH_EXAMPLE_DIR << " reported no step "
                          << MidTrajectoryStep << "\n";
      std::exit(1);
    }
    return captured;
  }();
  return snapshot;
}

// The graph window showing the example mid-trajectory with the given options.
Shot GraphShot(const char* file, std::vector<const char*> entries) {
  return {file, [entries](ProgramWindows& w) -> QWidget* {
            TGraph& graph = *w.Graph;
            graph.findChild<QAction*>("Resetdefaults1")->trigger();
            for (const char* entry : entries) graph.findChild<QAction*>(entry)->trigger();
            graph.DrawSnapshot(MidTrajectory().Snapshot());
            // Highlight outlives Reset defaults: switch it back off for the next picture.
            for (const char* entry : entries)
              if (std::string(entry) == "Highlight1") graph.findChild<QAction*>(entry)->trigger();
            return &graph;
          }};
}

// A Cu(100)-like slab of 30 x 30 x 9 atoms, 2.55 Å apart in a layer and 1.805 Å between
// layers, with the projectile 4 Å above its centre: a target of 8100 atoms.
const zanth::GraphSnapshot& LargeSlab() {
  static std::vector<double> x, y, z;
  static zanth::GraphSnapshot snapshot = [] {
    constexpr double Row = 2.55e-10, Layer = 1.805e-10;
    x.push_back(0), y.push_back(0), z.push_back(4e-10);
    for (int k = 0; k < 9; ++k)
      for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) {
          const double shift = (k % 2) * Row / 2;
          x.push_back((i - 14.5) * Row + shift), y.push_back((j - 14.5) * Row + shift),
              z.push_back(-k * Layer);
        }
    return zanth::GraphSnapshot{x.data(),  y.data(), z.data(), static_cast<int32_t>(x.size()) - 1,
                                85.0e-15f, {}};
  }();
  return snapshot;
}

// The example over 20 impact points spread over the surface cell, run in the main window
// (Yes to the question), in a folder of its own for STATS.TXT and the output files. The
// main window is pictured once the fifth trajectory runs.
QPixmap RunTwentyImpacts(ProgramWindows& w) {
  static QTemporaryDir work;
  QString impacts;
  for (int point = 0; point < 20; ++point) {
    impacts += QString::number(0.1 + (point % 5) * 0.35, 'f', 2) + " " +
               QString::number(0.1 + (point / 5) * 0.45, 'f', 2) + "\r\n";
  }
  QFile impactFile(work.filePath("twenty.imp"));
  if (!impactFile.open(QIODevice::WriteOnly) || impactFile.write(impacts.toLatin1()) < 0) return {};
  impactFile.close();
  const QDir example(ZANTH_EXAMPLE_DIR);
  auto path = [&](const char* name) { return example.filePath(name).toStdString(); };
  TMainForm& form = *w.MainForm;
  form.RichEdit1->clear();
  FileSelection& selection = form.Selection();
  selection.ProjectileFile = path("ar1kev.prj");
  selection.TargetFile = path("cu100.trg");
  selection.ModelFile = path("cu.mdl");
  selection.RunFile = path("cu100.run");
  selection.ImpactFile = impactFile.fileName().toStdString();
  const QString home = QDir::currentPath();
  QDir::setCurrent(work.path());
  form.show();
  form.raise();
  QPixmap running;
  // The timer answers at the engine's service steps: Cancel keeps the files given above,
  // Yes starts the run.
  QTimer user;
  user.setInterval(10);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else if (running.isNull() && form.Running()) {
      const QString progress = form.findChild<QLabel*>("Statusbar1Progress")->text();
      if (progress.startsWith("trajectory 5 of 20") && progress.contains("left"))
        running = form.grab();
    }
  });
  user.start();
  form.SpeedButton3->click();
  form.SpeedButton1->click();
  user.stop();
  QDir::setCurrent(home);
  if (w.Results->Tables().Results().RowCount != 20) {
    QTextStream(stderr) << "the run of 20 impact points ended after "
                        << w.Results->Tables().Results().RowCount << " trajectories\n";
    return {};
  }
  return running;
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
       QCoreApplication::processEvents();
       // A projectile above a small slab of a (100) surface, as at a reported step.
       static double x[10], y[10], z[10];
       x[0] = 0.9e-10, y[0] = 0.9e-10, z[0] = 4e-10;
       for (int i = 1; i < 10; ++i) {
         x[i] = ((i - 1) % 3 - 1) * 3.61e-10 + ((i - 1) / 3 % 2) * 1.805e-10;
         y[i] = 0;
         z[i] = -((i - 1) / 3) * 1.805e-10;
       }
       w.MainForm->Positions({x, y, z, 9, 12.5e-15f, {}});
       return w.Graph.get();
     }},
    GraphShot("graph-xz-icons.png", {"xzplane1", "Icons1"}),
    GraphShot("graph-xy-icons.png", {"xyplane1", "Icons1"}),
    GraphShot("graph-yz-icons.png", {"yzplane1", "Icons1"}),
    GraphShot("graph-xz-circles.png", {"xzplane1", "Circles1"}),
    GraphShot("graph-xy-circles.png", {"xyplane1", "Circles1"}),
    GraphShot("graph-yz-circles.png", {"yzplane1", "Circles1"}),
    GraphShot("graph-xz-points.png", {"xzplane1", "Points1"}),
    GraphShot("graph-xy-points.png", {"xyplane1", "Points1"}),
    GraphShot("graph-yz-points.png", {"yzplane1", "Points1"}),
    GraphShot("graph-xz-small-icons.png", {"xzplane1", "Icons1", "Drawsmall1"}),
    GraphShot("graph-xz-small-circles.png", {"xzplane1", "Circles1", "Drawsmall1"}),
    GraphShot("graph-xy-highlight.png", {"xyplane1", "Icons1", "Highlight1"}),
    // A slab of 8100 atoms drawn whole, and the scale bar.
    {"graph-8100-atoms.png",
     [](ProgramWindows& w) -> QWidget* {
       TGraph& graph = *w.Graph;
       graph.findChild<QAction*>("Resetdefaults1")->trigger();
       graph.findChild<QAction*>("xzplane1")->trigger();
       graph.findChild<QAction*>("Circles1")->trigger();
       graph.findChild<QAction*>("Zoomout1")->trigger();
       graph.DrawSnapshot(LargeSlab());
       return &graph;
     }},
    {"main-window-running.png", nullptr, RunTwentyImpacts},
    {"results-window.png",
     [](ProgramWindows& w) -> QWidget* {
       w.MainForm->SpeedButton7Click();
       return w.Results.get();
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
    QPixmap picture;
    if (shot.take) {
      picture = shot.take(windows);
    } else {
      QWidget* widget = shot.show(windows);
      QCoreApplication::processEvents();
      picture = widget->grab();
    }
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
