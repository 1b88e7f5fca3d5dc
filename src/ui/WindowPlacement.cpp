#include "ui/WindowPlacement.h"

#include <QScreen>

void PlaceCentred(QWidget& window, QSize outerSize) {
  // Without a window manager, or before it has framed the window, the frame is empty.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  window.resize(outerSize - frame);
  CentreOnScreen(window);
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QSize outer = window.frameGeometry().size();
  window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}
