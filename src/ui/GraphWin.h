// The graph window: a projection of the particles onto one coordinate plane,
// redrawn at each reported step while the window is shown.
#pragma once

#include <QMainWindow>

#include "engine/GraphSnapshot.h"

class TGraph : public QMainWindow {
  Q_OBJECT

 public:
  explicit TGraph(QWidget* parent = nullptr);

  // Blanks the drawing area (notification 0x404).
  void ClearPicture();
  // Draws the particles of one reported step (notification 0x403).
  void DrawSnapshot(const zanth::GraphSnapshot& snapshot);
};
