// The sibling tools of the product family, started as independent programs.
#pragma once

#include <QString>
#include <QWidget>

namespace zanth::ui {

// Starts the program named by the command line as a new, detached process with this
// program's environment and current directory; a bare name is looked up on PATH. False
// when no process was created. (The started program chooses its own window state.)
bool LaunchTool(const QString& commandLine);

// Starts the tool at its fixed path when a file is there, else by its bare name on PATH;
// shows the error box with notFoundMessage only when that fails too.
void StartSiblingTool(QWidget* parent, const QString& fixedPath, const QString& notFoundMessage);

}  // namespace zanth::ui
