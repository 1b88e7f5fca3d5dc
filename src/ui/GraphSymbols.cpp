#include "ui/GraphSymbols.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

namespace zanth {

namespace {

struct Colour {
  double Red, Green, Blue;  // 0..255
};

constexpr Colour Violet{150, 40, 205};
constexpr Colour Red{225, 25, 20};

// Light from the upper left, in front of the picture; the viewer looks along -z.
constexpr double LightX = -0.45, LightY = -0.55, LightZ = 0.70;
constexpr double Ambient = 0.22;
constexpr double Diffuse = 0.78;
constexpr double Shine = 0.55;
constexpr double ShineExponent = 18;

// A ball lit from the upper left whose opaque pixels fill exactly columns
// firstColumn..lastColumn and rows firstRow..lastRow: a pixel is opaque when its
// centre lies inside the ellipse inscribed in that box.
QImage DrawBall(Colour base, int firstColumn, int lastColumn, int firstRow, int lastRow) {
  QImage ball(GraphIconSize, GraphIconSize, QImage::Format_ARGB32_Premultiplied);
  ball.fill(Qt::transparent);
  const double halfWidth = (lastColumn - firstColumn + 1) / 2.0;
  const double halfHeight = (lastRow - firstRow + 1) / 2.0;
  const double centreX = firstColumn + halfWidth;
  const double centreY = firstRow + halfHeight;
  const double lightLength = std::sqrt(LightX * LightX + LightY * LightY + LightZ * LightZ);
  const double lx = LightX / lightLength, ly = LightY / lightLength, lz = LightZ / lightLength;
  // Half-way vector between the light and the viewer, for the highlight.
  const double hLength = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
  const double hx = lx / hLength, hy = ly / hLength, hz = (lz + 1) / hLength;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double nx = (column + 0.5 - centreX) / halfWidth;
      const double ny = (row + 0.5 - centreY) / halfHeight;
      const double rim = nx * nx + ny * ny;
      if (rim > 1) continue;
      const double nz = std::sqrt(1 - rim);
      const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
      const double shine = Shine * std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), ShineExponent);
      const double light = Ambient + Diffuse * diffuse;
      auto channel = [&](double value) {
        return static_cast<int>(std::clamp(value * light + 255 * shine, 0.0, 255.0));
      };
      ball.setPixel(column, row, qRgb(channel(base.Red), channel(base.Green), channel(base.Blue)));
    }
  }
  return ball;
}

QImage DrawCircleStamp(int radius, QColor outline) {
  QImage stamp(2 * radius + 1, 2 * radius + 1, QImage::Format_ARGB32_Premultiplied);
  stamp.fill(Qt::transparent);
  QPainter painter(&stamp);
  painter.setPen(outline);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(0, 0, 2 * radius, 2 * radius));
  return stamp;
}

}  // namespace

IconStamp::IconStamp(const QImage& icon) : icon_(icon) {
  for (int row = 0; row < GraphIconSize; ++row) {
    first_[row] = GraphIconSize;
    last_[row] = -1;
    for (int column = 0; column < GraphIconSize; ++column) {
      if (qAlpha(icon.pixel(column, row)) == 0) continue;
      first_[row] = std::min(first_[row], column);
      last_[row] = column;
    }
  }
}

void IconStamp::Draw(uchar* bits, qsizetype stride, QSize size, QPoint corner) const {
  if (corner.x() >= size.width() || corner.y() >= size.height() ||
      corner.x() + GraphIconSize <= 0 || corner.y() + GraphIconSize <= 0)
    return;
  constexpr int PixelBytes = 4;
  for (int row = 0; row < GraphIconSize; ++row) {
    const int y = corner.y() + row;
    if (y < 0 || y >= size.height()) continue;
    const int from = std::max(first_[row], -corner.x());
    const int to = std::min(last_[row], size.width() - 1 - corner.x());
    if (from > to) continue;
    std::memcpy(bits + y * stride + (corner.x() + from) * PixelBytes,
                icon_.constScanLine(row) + from * PixelBytes,
                static_cast<std::size_t>(to - from + 1) * PixelBytes);
  }
}

CircleStamps DrawCircleStamps(int radius) {
  if (radius > LargestStampRadius) return CircleStamps{radius, QImage(), QImage()};
  return CircleStamps{radius, DrawCircleStamp(radius, Qt::red), DrawCircleStamp(radius, Qt::blue)};
}

GraphSymbols DrawGraphSymbols() {
  return GraphSymbols{
      DrawBall(Violet, 6, 24, 6, 25),
      DrawBall(Red, 6, 24, 6, 25),
      DrawBall(Violet, 9, 22, 9, 23),
      DrawBall(Red, 9, 22, 9, 22),
  };
}

}  // namespace zanth
