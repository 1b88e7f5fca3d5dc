// Where windows open. Window sizes are outer sizes, frame included; windows open centred
// on their screen, the graph window beside the main window when the screen has room, and
// the engine's boxes beside the main window so that the log they speak of stays readable.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace zanth::ui {

// Centres the window at its present outer size.
void CentreOnScreen(QWidget& window);

// Where a window of outer size `outer` stands on the screen `available` without covering
// `keepClear`: right of it, else left of it, else below, else above, each with the edges
// aligned. Only right and left are tried unless `anySide`. An empty rectangle when no
// side has room.
QRect BesideArea(QSize outer, const QRect& keepClear, const QRect& available, bool anySide);

// Moves the window (at its present size) beside `keepClear` on its screen, or, when no
// side has room, to the top edge of `keepClear`, so that the lower part (the newest
// lines of the log) stays visible.
void MoveClearOf(QWidget& window, const QRect& keepClear);

// Gives a top-level window its outer size at its first showing, centred on its screen
// or beside a neighbour window. A window manager frames a window only after it is shown,
// so a frame measured at the first showing may be empty or wrong: whenever the frame
// changes while the window still has the size given to it (the user has not resized it),
// the size and place are given again.
class OuterSizePlacement : public QObject {
 public:
  OuterSizePlacement(QWidget& window, QSize outer);

  // The window opens beside `neighbour` (right, else left) when that is shown and the
  // screen has room there; centred otherwise.
  void OpenBeside(const QWidget* neighbour) { neighbour_ = neighbour; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize Frame() const;
  void Place();

  QWidget& window_;
  QSize outer_;
  QPointer<const QWidget> neighbour_;
  bool placed_ = false;
  bool replacing_ = false;  // a new placement is on its way
  QSize frame_;             // the frame the size was given for
  QSize clientSize_;        // the size given
};

}  // namespace zanth::ui
