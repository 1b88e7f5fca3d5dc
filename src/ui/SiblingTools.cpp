/*
 * Splits a command line, finds its program and starts it detached, so that it can outlive this
 * one. StartSiblingTool builds on LaunchTool, the presence of the file deciding between the path
 * and the bare name.
 */
#include "ui/SiblingTools.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "ui/FileNames.h"
#include "ui/MessageBoxes.h"

namespace zanth::ui {

bool LaunchTool(const QString& commandLine) {
  QStringList arguments = QProcess::splitCommand(commandLine);
  if (arguments.isEmpty()) return false;
  QString program = arguments.takeFirst();
  // A name with a slash is taken as a path and skips the PATH search.
  if (!program.contains('/')) {
    program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) return false;
  }
  return QProcess::startDetached(program, arguments, QDir::currentPath());
}

void StartSiblingTool(QWidget* parent, const QString& fixedPath, const QString& notFoundMessage) {
  if (FileExists(fixedPath.toStdString())) {
    LaunchTool(fixedPath);  // a tool that is there but will not start is not reported
    return;
  }
  if (!LaunchTool(QFileInfo(fixedPath).fileName())) ShowErrorBox(parent, notFoundMessage);
}

}  // namespace zanth::ui
