// The windowed program: runs until the main window closes, and remembers its windows,
// file names and graph options for the next start (ProgramSettings).
// --help and --version answer on the terminal without opening a window.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/BuildId.h"
#include "engine/ProgramContext.h"
#include "support/OutOfMemory.h"
#include "ui/ProgramSettings.h"
#include "ui/StartUp.h"
#include "ui/prezanth.h"

namespace {

QtMessageHandler QtsOwnHandler = nullptr;

// While the application starts: Qt's fatal "no Qt platform plugin could be initialized"
// (no display, or one that cannot be reached) ends the program with a line that says
// what to do, instead of Qt's advice to reinstall it and an abort.
void StartingUp(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt's own warnings before it (which plugin, which display) still go out as they are.
  if (type != QtFatalMsg) {
    QtsOwnHandler(type, context, message);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "zanth: no window can be opened: no display could be reached (DISPLAY is "
               "%s%s%s); run zanth in a desktop session, or use zanth-run, which needs none\n",
               display != nullptr ? "\"" : "not set", display != nullptr ? display : "",
               display != nullptr ? "\"" : "");
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  zanth::EndProgramOnOutOfMemory("zanth");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::puts(
          "usage: zanth [--help] [--version]\n"
          "The Zanth desktop program: choose the input files with File > Specify input files\n"
          "and press Run. Help > Contents explains every command and the file formats (also\n"
          "man 5 zanth-files); zanth-run runs the same simulations without windows.");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts(zanth::VersionLine("zanth").c_str());
      return 0;
    }
  }
  QtsOwnHandler = qInstallMessageHandler(StartingUp);
  QApplication application(argc, argv);
  qInstallMessageHandler(QtsOwnHandler);
  zanth::ui::SetUpApplication(application);
  zanth::ProgramContext program;
  zanth::ui::ProgramWindows windows(program);
  zanth::ui::RestoreSettings(windows);
  windows.MainForm->show();
  const int status = QApplication::exec();
  zanth::ui::SaveSettings(windows);
  return status;
}
