/*
 * Repaints the exposed part of the widget: white first, then the matching part of the picture,
 * then the notes on top. The notes never enter the picture, so a changed note needs a repaint
 * only, which the two setters schedule when a value differs. Drawing through Picture() schedules
 * nothing; the owner has to call update() afterwards.
 */
#include "ui/PictureView.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace zanth::ui {

namespace {

constexpr int NoteMargin = 4;  // pixels from the area's edges
constexpr int BarTick = 3;     // pixels above and below the bar at its ends
const QColor NoteGround(255, 255, 255, 210);

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  // The picture covers the whole area once drawn; nothing beneath needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetCornerNote(const QString& note) {
  if (note == cornerNote_) return;
  cornerNote_ = note;
  update();
}

void PictureView::SetScaleBar(int pixels, const QString& label) {
  if (pixels == barPixels_ && label == barLabel_) return;
  barPixels_ = pixels;
  barLabel_ = label;
  update();
}

void PictureView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  // WA_OpaquePaintEvent means Qt erases nothing, so white has to fill what a smaller picture
  // leaves uncovered.
  painter.fillRect(area, Qt::white);
  const qreal ratio = picture_.devicePixelRatio();
  // The source rectangle counts device pixels: at ratio 2 an area at (10, 20) of 30 × 40 reads 60
  // × 80 from (20, 40).
  painter.drawImage(
      QRectF(area), picture_,
      QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
  DrawNotes(painter);
}

// Black on a light ground, so that they read over the atoms.
void PictureView::DrawNotes(QPainter& painter) const {
  const QFontMetrics metrics(font());
  painter.setPen(Qt::black);
  if (!cornerNote_.isEmpty()) {
    QRect box = metrics.boundingRect(cornerNote_).adjusted(-2, 0, 2, 0);
    box.moveTopRight(QPoint(width() - 1 - NoteMargin, NoteMargin));
    painter.fillRect(box, NoteGround);
    painter.drawText(box, Qt::AlignCenter, cornerNote_);
  }
  if (barPixels_ > 0) {
    const int left = NoteMargin + 2;
    const int y = height() - 1 - NoteMargin - BarTick;
    const QRect label(left, y - BarTick - metrics.height(),
                      std::max(barPixels_, metrics.horizontalAdvance(barLabel_)), metrics.height());
    // With 16-pixel text the ground runs from y - 19 to y + 4, one row past the ticks.
    painter.fillRect(QRect(left - 2, label.top(), label.width() + 4, y + BarTick - label.top() + 2),
                     NoteGround);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignBottom, barLabel_);
    painter.drawLine(left, y, left + barPixels_, y);
    painter.drawLine(left, y - BarTick, left, y + BarTick);
    painter.drawLine(left + barPixels_, y - BarTick, left + barPixels_, y + BarTick);
  }
}

}  // namespace zanth::ui
