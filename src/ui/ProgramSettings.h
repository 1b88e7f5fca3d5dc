// What the program remembers from one start to the next, in the user's settings as
// QSettings keeps them on Linux (~/.config/zanth/zanth.conf, or under $XDG_CONFIG_HOME):
// the size and place of the main, graph and results windows, the five input and two
// output names, and the graph window's options. Nothing else is kept. A first start
// finds nothing there and looks as it always did: the masks, the default options,
// windows centred at their sizes.
#pragma once

namespace zanth::ui {

class ProgramWindows;

// Before the main window is first shown.
void RestoreSettings(ProgramWindows& windows);
// When the program ends.
void SaveSettings(const ProgramWindows& windows);

}  // namespace zanth::ui
