/*
 * Computes where windows open and keeps them at a wanted outer size, frame included. BesideArea
 * and ClearPlace are pure geometry on rectangles; MoveClearOf applies ClearPlace to a window once,
 * while OuterSizePlacement, an event filter on its window, uses both at the first showing. It then
 * compares the frame with the one it last allowed for and places the window again when the window
 * manager has changed it. Restored geometry switches this placing off.
 */
#include "ui/WindowPlacement.h"

#include <QApplication>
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
  // How far the frame's corner lies from pos(); it is taken off again so that the frame, not
  // merely pos(), lands on the corner.
  const QPoint frameOffset = window.frameGeometry().topLeft() - window.pos();
  window.move(corner - frameOffset);
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  const QRect available = AvailableArea(window);
  if (available.isEmpty()) return;
  const QSize outer = window.frameGeometry().size();
  window.move(available.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

QRect BesideArea(QSize outer, const QRect& keepClear, const QRect& available, bool anySide) {
  // Aligned with an edge of keepClear, but pushed back onto the screen along that edge.
  const auto alongY = [&](int top) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. On a screen with rows 0 to 1079, a window 600 high wanted at 700 goes to 480; one
    // higher than the screen starts at its top and is then refused by contains().
    return std::clamp(top, available.top(),
                      std::max(available.top(), available.bottom() + 1 - outer.height()));
  };
  const auto alongX = [&](int left) {
    return std::clamp(left, available.left(),
                      std::max(available.left(), available.right() + 1 - outer.width()));
  };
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

QRect ClearPlace(QSize outer, QSize smallest, const QRect& mustClear,
                 const std::vector<QRect>& rather, const QRect& available) {
  // Free rectangles are bounded by the screen's edges and the windows' edges.
  std::vector<int> xs = {available.left(), available.right() + 1};
  std::vector<int> ys = {available.top(), available.bottom() + 1};
  const auto addEdges = [&](const QRect& r) {
    xs.insert(xs.end(), {r.left(), r.right() + 1});
    ys.insert(ys.end(), {r.top(), r.bottom() + 1});
  };
  addEdges(mustClear);
  for (const QRect& r : rather) addEdges(r);
  const auto onScreen = [&](std::vector<int>& edges, int low, int high) {
    // Edges of windows reaching off the screen are dropped, so no free rectangle can leave it.
    // With duplicates gone too, each pair of edges encloses at least one pixel.
    std::erase_if(edges, [&](int e) { return e < low || e > high; });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  };
  onScreen(xs, available.left(), available.right() + 1);
  onScreen(ys, available.top(), available.bottom() + 1);

  // The window at its size, or as much of it as the rectangle holds, at the corner of
  // the rectangle nearest the main window.
  const auto fitted = [&](const QRect& free) {
    // Bounding the size by the free rectangle also keeps both clamps below valid. A window 1200
    // wide in a strip from 900 to 1920 becomes 1020 wide.
    const QSize size = outer.boundedTo(free.size());
    const int left = std::clamp(mustClear.center().x() - size.width() / 2, free.left(),
                                free.right() + 1 - size.width());
    const int top = std::clamp(mustClear.top(), free.top(), free.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
  };
  const auto distance = [&](const QRect& r) {
    return (r.center() - mustClear.center()).manhattanLength();
  };
  // Tries every rectangle spanned by two x edges and two y edges, and keeps the one giving the
  // window the largest area, or the nearest among equals. When least is the full size, all areas
  // are equal and distance alone decides. The work grows with the fourth power of the number of
  // edges, which suits a handful of windows.
  const auto best = [&](bool avoidRather, QSize least) {
    QRect chosen;
    long long chosenArea = -1;
    for (std::size_t a = 0; a < xs.size(); ++a)
      for (std::size_t b = a + 1; b < xs.size(); ++b)
        for (std::size_t c = 0; c < ys.size(); ++c)
          for (std::size_t d = c + 1; d < ys.size(); ++d) {
            const QRect free(QPoint(xs[a], ys[c]), QPoint(xs[b] - 1, ys[d] - 1));
            if (free.width() < least.width() || free.height() < least.height()) continue;
            if (free.intersects(mustClear)) continue;
            if (avoidRather && std::any_of(rather.begin(), rather.end(),
                                           [&](const QRect& r) { return free.intersects(r); }))
              continue;
            const QRect place = fitted(free);
            const long long area = 1LL * place.width() * place.height();
            if (area > chosenArea || (area == chosenArea && distance(place) < distance(chosen))) {
              chosen = place;
              chosenArea = area;
            }
          }
    return chosen;
  };
  // Half the smallest size still beats covering the main window's log.
  for (const auto& [avoidRather, least] :
       {std::pair{true, outer}, std::pair{false, outer}, std::pair{true, smallest},
        std::pair{false, smallest}, std::pair{false, smallest / 2}}) {
    // The passes run from strict to lenient and the first success wins, so keeping the full size
    // outranks sparing the other windows, and sparing mustClear is never given up.
    const QRect place = best(avoidRather, least);
    if (!place.isEmpty()) return place;
  }
  return {};
}

std::vector<QRect> OtherWindows(const QWidget& window, const QWidget* besides) {
  std::vector<QRect> others;
  // Minimized windows are left out because isVisible() remains true for them although they cover
  // nothing.
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other != &window && other != besides && other->isVisible() && !other->isMinimized())
      others.push_back(other->frameGeometry());
  }
  return others;
}

void MoveClearOf(QWidget& window, const QRect& keepClear) {
  const QSize outer = window.frameGeometry().size();
  const QRect available = AvailableArea(window);
  const std::vector<QRect> others = OtherWindows(
      window, window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr);
  // A box keeps its size: clear of every window at that size, else over keepClear.
  QRect place = ClearPlace(outer, outer, keepClear, others, available);
  // ClearPlace may still answer with a smaller place or one over other windows from its later
  // passes; neither will do for a box, so both count as no place.
  if (place.size() != outer || std::any_of(others.begin(), others.end(),
                                           [&](const QRect& r) { return place.intersects(r); }))
    place = QRect();
  if (!place.isEmpty()) {
    MoveFrameTo(window, place.topLeft());
  } else {
    MoveFrameTo(window, QPoint(keepClear.center().x() - outer.width() / 2, keepClear.top()));
  }
}

bool RestoreOuterGeometry(QWidget& window, const QByteArray& geometry) {
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  // The placement object is a child of its window, which is how it is found here. After KeepPlace
  // its clientSize_ is still invalid and matches no window size, so later frame changes do not
  // move the window either.
  for (QObject* child : window.children()) {
    if (auto* placement = dynamic_cast<OuterSizePlacement*>(child)) placement->KeepPlace();
  }
  return true;
}

OuterSizePlacement::OuterSizePlacement(QWidget& window, QSize outer)
    : QObject(&window), window_(window), outer_(outer) {
  window.resize(outer);  // the frame is unknown until the window is shown
  window.installEventFilter(this);
}

QSize OuterSizePlacement::Frame() const { return window_.frameGeometry().size() - window_.size(); }

// Records the frame it allows for, then sizes the client area to the outer size less that frame.
// If an outer 800 by 600 is first placed with an empty frame, the client gets 800 by 600; once a
// frame of 2 by 32 appears, the second call makes it 798 by 568. Without a clear place it falls
// back to beside the neighbour, then to the centre.
void OuterSizePlacement::Place() {
  frame_ = Frame();
  if (smallest_.isValid() && neighbour_ != nullptr && neighbour_->isVisible()) {
    const QRect place = ClearPlace(outer_, smallest_, neighbour_->frameGeometry(),
                                   OtherWindows(window_, neighbour_), AvailableArea(*neighbour_));
    if (!place.isEmpty()) {
      clientSize_ = place.size() - frame_;
      window_.resize(clientSize_);
      MoveFrameTo(window_, place.topLeft());
      return;
    }
  }
  clientSize_ = outer_ - frame_;
  window_.resize(clientSize_);
  const QRect beside =
      neighbour_ != nullptr && neighbour_->isVisible()
          ? BesideArea(outer_, neighbour_->frameGeometry(), AvailableArea(*neighbour_), false)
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
        // A size other than clientSize_ means someone else has resized the window, which ends the
        // corrections. The resize and move made by Place come through here too, but by then frame_
        // is up to date and they start nothing unless the frame has really changed.
        if (placed_ && !replacing_ && Frame() != frame_ && window_.size() == clientSize_) {
          replacing_ = true;  // once, after the event (not inside a paint)
          QMetaObject::invokeMethod(
              this,
              [this] {
                replacing_ = false;
                // Checked again because the frame or size may have changed while the call was
                // queued. With this object as context, Qt drops the call if the object is
                // destroyed first.
                if (Frame() != frame_ && window_.size() == clientSize_) Place();
              },
              Qt::QueuedConnection);
        }
        break;
      default:
        break;
    }
  }
  // The event is only observed; the base class returns false, so the window still handles it.
  return QObject::eventFilter(watched, event);
}

}  // namespace zanth::ui
