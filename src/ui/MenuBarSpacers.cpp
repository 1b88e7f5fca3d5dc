/*
 * Event filter on the menu bar and its menus that remembers the last arrow key and presses it on
 * the bar again when the highlight lands on a spacer, so a row of spacers is crossed one queued
 * step at a time.
 */
#include "ui/MenuBarSpacers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace zanth::ui {

MenuBarSpacers::MenuBarSpacers(QMenuBar& bar, QList<QAction*> spacers, const QList<QMenu*>& menus)
    : QObject(&bar), bar_(bar), spacers_(std::move(spacers)) {
  bar.installEventFilter(this);
  for (QMenu* menu : menus) menu->installEventFilter(this);
  connect(&bar, &QMenuBar::hovered, this, &MenuBarSpacers::PassOver);
}

bool MenuBarSpacers::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    lastArrow_ = key == Qt::Key_Left || key == Qt::Key_Right ? key : 0;
  } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
    lastArrow_ = 0;  // the mouse may rest on a spacer
  }
  return QObject::eventFilter(watched, event);
}

// Once the key that highlighted the spacer has been handled, the same key again.
void MenuBarSpacers::PassOver(QAction* highlighted) {
  if (lastArrow_ == 0 || !spacers_.contains(highlighted)) return;
  const int arrow = lastArrow_;
  QMetaObject::invokeMethod(
      this,
      [this, arrow, highlighted] {
        // The highlight may have moved on before this queued call runs; another press would then
        // step past a real entry.
        if (bar_.activeAction() != highlighted) return;
        // This press passes through eventFilter too, which keeps lastArrow_ set for the next
        // spacer.
        QKeyEvent press(QEvent::KeyPress, arrow, Qt::NoModifier);
        QApplication::sendEvent(&bar_, &press);
      },
      Qt::QueuedConnection);
}

}  // namespace zanth::ui
