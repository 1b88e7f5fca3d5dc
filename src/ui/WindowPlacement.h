// Where windows open. Window sizes are outer sizes, frame included; windows open centred
// on their screen, the graph window beside the main window when the screen has room, and
// the engine's boxes beside the main window so that the log they speak of stays readable.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

namespace zanth::ui {

// Centres the window at its present outer size.
void CentreOnScreen(QWidget& window);

// Where a window of outer size `outer` stands on the screen `available` without covering
// `keepClear`: right of it, else left of it, else below, else above, each with the edges
// aligned. Only right and left are tried unless `anySide`. An empty rectangle when no
// side has room.
QRect BesideArea(QSize outer, const QRect& keepClear, const QRect& available, bool anySide);

// Where a window of outer size `outer` stands on the screen `available`, anywhere,
// without covering `mustClear` (the main window) nor, where there is room for that, any
// of `rather` (the program's other windows): at its size if some place holds it, else
// as large as a place clear of them allows but at least `smallest` (on a screen too
// small for that, half of it); nearest the main window, its top edge level with the main
// window's where it can be. Empty when no place clear of `mustClear` holds half of
// `smallest`.
QRect ClearPlace(QSize outer, QSize smallest, const QRect& mustClear,
                 const std::vector<QRect>& rather, const QRect& available);

// The outer rectangles of the program's other visible windows (those other than
// `window` and `besides`).
std::vector<QRect> OtherWindows(const QWidget& window, const QWidget* besides);

// Moves the window (at its present size) beside `keepClear` on its screen where it hides
// none of the program's other windows, or, when no place has room, to the top edge of
// `keepClear`, so that the lower part (the newest lines of the log) stays visible.
void MoveClearOf(QWidget& window, const QRect& keepClear);

// Gives the window the size and place kept from an earlier start (QWidget::saveGeometry),
// which its first showing then keeps; false, changing nothing, for data it cannot use.
bool RestoreOuterGeometry(QWidget& window, const QByteArray& geometry);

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
  // The window opens anywhere on the screen clear of `neighbour` and, where there is
  // room, of the program's other windows, made smaller (down to `smallest`) when only
  // that keeps `neighbour` clear (ClearPlace).
  void OpenClearOf(const QWidget* neighbour, QSize smallest) {
    neighbour_ = neighbour;
    smallest_ = smallest;
  }
  // The window has its size and place already (RestoreOuterGeometry).
  void KeepPlace() { placed_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSize Frame() const;
  void Place();

  QWidget& window_;
  QSize outer_;
  QPointer<const QWidget> neighbour_;
  QSize smallest_;  // valid: anywhere clear of the neighbour (OpenClearOf)
  bool placed_ = false;
  bool replacing_ = false;  // a new placement is on its way
  QSize frame_;             // the frame the size was given for
  QSize clientSize_;        // the size given
};

}  // namespace zanth::ui
