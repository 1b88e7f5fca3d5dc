// The windowed program: no arguments, no settings kept; runs until the main window closes.
#include <QApplication>

#include "engine/OutOfMemory.h"
#include "engine/ProgramContext.h"
#include "ui/StartUp.h"
#include "ui/prezanth.h"

int main(int argc, char** argv) {
  zanth::EndProgramOnOutOfMemory("zanth");
  QApplication application(argc, argv);
  SetUpApplication(application);
  zanth::ProgramContext program;
  ProgramWindows windows(program);
  windows.MainForm->show();
  return QApplication::exec();
}
