/*
 * Draws the graph window's balls and circles once as images and prepares the balls for fast
 * copying. DrawGraphSymbols shades its balls pixel by pixel, and DrawCircleStamps paints a red and
 * a blue circle with QPainter. An IconStamp made from a ball picture notes where each row's opaque
 * run starts and ends, so that Draw can copy whole runs. The drawing functions take sizes at ratio
 * 1 and multiply them by the device-pixel ratio, while Draw works in device pixels.
 */
#include "ui/GraphSymbols.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QPainter>

namespace zanth::ui {

namespace {

struct Colour {
  double Red, Green, Blue;  // 0..255
};

constexpr Colour Violet{150, 40, 205};
constexpr Colour Red{225, 25, 20};

// Light from the upper left, in front of the picture; the viewer looks along -z.
constexpr double LightX = -0.45, LightY = -0.55, LightZ = 0.70;
// Together with Diffuse this makes 1: a point facing the light has its full base colour before the
// highlight is added.
constexpr double Ambient = 0.22;
constexpr double Diffuse = 0.78;
constexpr double Shine = 0.55;
// A larger exponent makes a smaller highlight; at a cosine of 0.9 the factor is already down to
// about 0.15.
constexpr double ShineExponent = 18;

// Device pixels a side of a picture `pixels` wide at the ratio.
int DevicePixels(int pixels, double ratio) { return static_cast<int>(std::lround(pixels * ratio)); }

// A ball lit from the upper left whose opaque pixels fill exactly columns
// firstColumn..lastColumn and rows firstRow..lastRow (pixels at ratio 1, scaled by the
// ratio): a device pixel is opaque when its centre lies inside the ellipse inscribed in
// that box.
QImage DrawBall(Colour base, int firstColumn, int lastColumn, int firstRow, int lastRow,
                double ratio) {
  const int side = DevicePixels(GraphIconSize, ratio);
  QImage ball(side, side, QImage::Format_ARGB32_Premultiplied);
  ball.fill(Qt::transparent);
  // Columns 6..24 at ratio 1 are 19 wide: half-width 9.5 and centre 15.5, so the ellipse runs from
  // edge 6 to edge 25.
  const double halfWidth = (lastColumn - firstColumn + 1) / 2.0 * ratio;
  const double halfHeight = (lastRow - firstRow + 1) / 2.0 * ratio;
  const double centreX = (firstColumn + (lastColumn - firstColumn + 1) / 2.0) * ratio;
  const double centreY = (firstRow + (lastRow - firstRow + 1) / 2.0) * ratio;
  const double lightLength = std::sqrt(LightX * LightX + LightY * LightY + LightZ * LightZ);
  const double lx = LightX / lightLength, ly = LightY / lightLength, lz = LightZ / lightLength;
  // Half-way vector between the light and the viewer, for the highlight.
  const double hLength = std::sqrt(lx * lx + ly * ly + (lz + 1) * (lz + 1));
  const double hx = lx / hLength, hy = ly / hLength, hz = (lz + 1) / hLength;
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      // The pixel's centre in units of the ball's radii. Rows grow downwards, so a negative ny
      // faces up, as the negative LightY does.
      const double nx = (column + 0.5 - centreX) / halfWidth;
      const double ny = (row + 0.5 - centreY) / halfHeight;
      const double rim = nx * nx + ny * ny;
      if (rim > 1) continue;
      const double nz = std::sqrt(1 - rim);
      const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
      const double shine =
          Shine * std::pow(std::max(0.0, nx * hx + ny * hy + nz * hz), ShineExponent);
      const double light = Ambient + Diffuse * diffuse;
      auto channel = [&](double value) {
        return static_cast<int>(std::clamp(value * light + 255 * shine, 0.0, 255.0));
      };
      // qRgb sets alpha to 255, which makes the premultiplied value equal to the plain colour and
      // the pixel fully opaque.
      ball.setPixel(column, row, qRgb(channel(base.Red), channel(base.Green), channel(base.Blue)));
    }
  }
  ball.setDevicePixelRatio(ratio);
  return ball;
}

QImage DrawCircleStamp(int radius, QColor outline, double ratio) {
  // A 1-pixel outline reaches one pixel beyond a rectangle of 2r: radius 3 covers 0..6, seven
  // pixels.
  const int side = DevicePixels(2 * radius + 1, ratio);
  QImage stamp(side, side, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter begins, so that it takes coordinates at ratio 1.
  stamp.setDevicePixelRatio(ratio);
  stamp.fill(Qt::transparent);
  QPainter painter(&stamp);
  painter.setPen(outline);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRect(0, 0, 2 * radius, 2 * radius));
  return stamp;
}

}  // namespace

IconStamp::IconStamp(const QImage& icon)
    : icon_(icon), first_(static_cast<std::size_t>(icon.height())), last_(first_.size()) {
  for (int row = 0; row < icon.height(); ++row) {
    // A row without opaque pixels keeps these values, and Draw then finds from > to and skips it.
    first_[row] = icon.width();
    last_[row] = -1;
    for (int column = 0; column < icon.width(); ++column) {
      if (qAlpha(icon.pixel(column, row)) == 0) continue;
      first_[row] = std::min(first_[row], column);
      last_[row] = column;
    }
  }
}

void IconStamp::Draw(uchar* bits, qsizetype stride, QSize size, QPoint corner) const {
  if (corner.x() >= size.width() || corner.y() >= size.height() ||
      corner.x() + icon_.width() <= 0 || corner.y() + icon_.height() <= 0)
    return;
  constexpr int PixelBytes = 4;
  for (int row = 0; row < icon_.height(); ++row) {
    const int y = corner.y() + row;
    if (y < 0 || y >= size.height()) continue;
    // The run is clipped in icon columns: with corner.x() = -10 and a run of 6..24, columns 10..24
    // are copied, starting at picture column 0.
    const int from = std::max(first_[row], -corner.x());
    const int to = std::min(last_[row], size.width() - 1 - corner.x());
    if (from > to) continue;
    // An opaque premultiplied pixel has the same four bytes as an RGB32 pixel, so the run needs no
    // conversion.
    std::memcpy(bits + y * stride + (corner.x() + from) * PixelBytes,
                icon_.constScanLine(row) + from * PixelBytes,
                static_cast<std::size_t>(to - from + 1) * PixelBytes);
  }
}

CircleStamps DrawCircleStamps(int radius, double devicePixelRatio) {
  // The radius is kept without images; TGraph::DrawCircles then draws the ellipses itself.
  if (radius > LargestStampRadius) return CircleStamps{radius, QImage(), QImage()};
  return CircleStamps{radius, DrawCircleStamp(radius, Qt::red, devicePixelRatio),
                      DrawCircleStamp(radius, Qt::blue, devicePixelRatio)};
}

GraphSymbols DrawGraphSymbols(double devicePixelRatio) {
  return GraphSymbols{
      DrawBall(Violet, 6, 24, 6, 25, devicePixelRatio),
      DrawBall(Red, 6, 24, 6, 25, devicePixelRatio),
      DrawBall(Violet, 9, 22, 9, 23, devicePixelRatio),
      DrawBall(Red, 9, 22, 9, 22, devicePixelRatio),
  };
}

}  // namespace zanth::ui
