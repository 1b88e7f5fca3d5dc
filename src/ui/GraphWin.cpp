#include "ui/GraphWin.h"

TGraph::TGraph(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Graph");
  setWindowTitle("Graph coordinates");
}

void TGraph::ClearPicture() {}

void TGraph::DrawSnapshot(const zanth::GraphSnapshot& snapshot) { (void)snapshot; }
