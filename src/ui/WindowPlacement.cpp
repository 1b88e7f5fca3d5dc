/*
 * Computes window positions from outer rectangles, frame included, and applies them. BesideArea is
 * pure geometry; MoveClearOf and OuterSizePlacement use it and fall back to a position of their
 * own when it returns an empty rectangle. OuterSizePlacement filters its window's events: the
 * first Show places the window, and later events that reveal a different frame queue another
 * placement.
 */
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QScreen>

#include <algorithm>

namespace zanth::ui {

namespace {

QRect AvailableArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  return screen == nullptr ? QRect() : screen->availableGeometry();
}

// Top-left corner of an outer rectangle of the window's frame.
void MoveFrameTo(QWidget& window, QPoint corner) {
  // move() sets pos(), so any distance between that and the frame's corner is taken off first.
  const QPoint frameOffset = window.frameGeometry().topLeft() - window.pos();
  window.move(corner - frameOffset);
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  const QRect available = AvailableArea(window);
  // With no known screen the window stays where it is.
  if (available.isEmpty()) return;
  const QSize outer = window.frameGeometry().size();
  window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

QRect BesideArea(QSize outer, const QRect& keepClear, const QRect& available, bool anySide) {
  // Aligned with an edge of keepClear, but pushed back onto the screen along that edge.
  const auto alongY = [&](int top) {
    // On a screen 1000 high starting at 0, a window 400 high wanted at 700 is pushed up to 600.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the window is taller than the screen.
    return std::clamp(top, available.top(),
                      std::max(available.top(), available.bottom() + 1 - outer.height()));
  };
  const auto alongX = [&](int left) {
    return std::clamp(left, available.left(),
                      std::max(available.left(), available.right() + 1 - outer.width()));
  };
  // QRect::right() and bottom() name the last pixel inside, hence the + 1 to stand directly next
  // to it. The order is the order of preference, and the first two must stay right and left for
  // the shorter search.
  const QRect candidates[] = {
      QRect(QPoint(keepClear.right() + 1, alongY(keepClear.top())), outer),
      QRect(QPoint(keepClear.left() - outer.width(), alongY(keepClear.top())), outer),
      QRect(QPoint(alongX(keepClear.left()), keepClear.bottom() + 1), outer),
      QRect(QPoint(alongX(keepClear.left()), keepClear.top() - outer.height()), outer),
  };
  const int tried = anySide ? 4 : 2;
  for (int side = 0; side < tried; ++side) {
    if (available.contains(candidates[side])) return candidates[side];
  }
  return {};
}

void MoveClearOf(QWidget& window, const QRect& keepClear) {
  const QSize outer = window.frameGeometry().size();
  const QRect beside = BesideArea(outer, keepClear, AvailableArea(window), true);
  if (!beside.isEmpty()) {
    MoveFrameTo(window, beside.topLeft());
  } else {
    // Here the window covers part of keepClear, centred across its width.
    MoveFrameTo(window, QPoint(keepClear.center().x() - outer.width() / 2, keepClear.top()));
  }
}

OuterSizePlacement::OuterSizePlacement(QWidget& window, QSize outer)
    : QObject(&window), window_(window), outer_(outer) {
  window.resize(outer);  // the frame is unknown until the window is shown
  // The window is also the QObject parent, so this object is deleted with it and the reference
  // stays valid.
  window.installEventFilter(this);
}

QSize OuterSizePlacement::Frame() const { return window_.frameGeometry().size() - window_.size(); }

void OuterSizePlacement::Place() {
  // Recorded before the resize, so that the events this method causes compare against the new
  // frame and do not queue another placement while it holds. An outer size of 800 x 600 with a
  // frame of 10 x 30 leaves a client size of 790 x 570.
  frame_ = Frame();
  clientSize_ = outer_ - frame_;
  window_.resize(clientSize_);
  // QPointer turns null when the neighbour is destroyed, so the window is then centred.
  const QRect beside =
      neighbour_ != nullptr && neighbour_->isVisible()
          ? BesideArea(outer_, neighbour_->frameGeometry(), AvailableArea(window_), false)
          : QRect();
  if (beside.isEmpty()) {
    CentreOnScreen(window_);
  } else {
    MoveFrameTo(window_, beside.topLeft());
  }
}

bool OuterSizePlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
        if (!placed_) {
          placed_ = true;
          Place();
        }
        break;
      // A window manager that frames a window placed by the program sends no move: the
      // new frame shows first when the window is painted or activated.
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Paint:
      case QEvent::WindowActivate:
        // A client size other than the one given means that somebody resized the window, and that
        // size is left alone.
        if (placed_ && !replacing_ && Frame() != frame_ && window_.size() == clientSize_) {
          replacing_ = true;  // once, after the event (not inside a paint)
          QMetaObject::invokeMethod(
              this,
              [this] {
                replacing_ = false;
                // Checked again because the frame or the size may have changed while the call was
                // queued.
                if (Frame() != frame_ && window_.size() == clientSize_) Place();
              },
              Qt::QueuedConnection);
        }
        break;
      default:
        break;
    }
  }
  // Events are only observed here and still reach the window.
  return QObject::eventFilter(watched, event);
}

}  // namespace zanth::ui
