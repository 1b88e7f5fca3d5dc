// The windowed program: runs until the main window closes, and remembers its windows,
// file names and graph options for the next start (ProgramSettings).
// --help and --version answer on the terminal without opening a window.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "engine/BuildId.h"
#include "engine/ProgramContext.h"
#include "startup/OutOfMemory.h"
#include "ui/ProgramSettings.h"
#include "ui/StartUp.h"
#include "ui/prezanth.h"

int main(int argc, char** argv) {
  zanth::EndProgramOnOutOfMemory("zanth");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::puts(
          "usage: zanth [--help] [--version]\n"
          "The Zanth desktop program: choose the input files in Options > Input files and\n"
          "press Run. Help > Contents explains every command and the file formats; zanth-run\n"
          "runs the same simulations without windows.");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts(zanth::VersionLine("zanth").c_str());
      return 0;
    }
  }
  QApplication application(argc, argv);
  zanth::ui::SetUpApplication(application);
  zanth::ProgramContext program;
  zanth::ui::ProgramWindows windows(program);
  zanth::ui::RestoreSettings(windows);
  windows.MainForm->show();
  const int status = QApplication::exec();
  zanth::ui::SaveSettings(windows);
  return status;
}
