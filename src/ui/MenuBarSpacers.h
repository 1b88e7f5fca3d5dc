// The main window's menu bar holds seven caption-less entries between Edit and Help that
// only add space. The arrow keys pass over them: Left and Right move on from Edit to
// Help and back as if they were not there. The entries themselves stay as they are
// (enabled, without caption), also to a screen reader.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace zanth::ui {

class MenuBarSpacers : public QObject {
 public:
  // `menus` are the menus the bar opens, where the arrow keys arrive while one is open.
  MenuBarSpacers(QMenuBar& bar, QList<QAction*> spacers, const QList<QMenu*>& menus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PassOver(QAction* highlighted);

  QMenuBar& bar_;
  QList<QAction*> spacers_;
  int lastArrow_ = 0;  // Qt::Key_Left or Qt::Key_Right while the keyboard moves; else 0
};

}  // namespace zanth::ui
