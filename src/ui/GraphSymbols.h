// The graph window's symbol pictures: shaded balls on a transparent 32 × 32 ground,
// violet for target atoms, red for the projectile, each in a large and a tiny size.
#pragma once

#include <QImage>

namespace zanth {

inline constexpr int GraphIconSize = 32;  // pixels, width and height of every symbol picture

struct GraphSymbols {
  QImage TrgIcon;      // opaque over columns 6..24, rows 6..25
  QImage prjIcon;      // as TrgIcon, red
  QImage tinytrgIcon;  // opaque over columns 9..22, rows 9..23
  QImage tinyprjIcon;  // opaque over columns 9..22, rows 9..22
};

// Draws the four pictures (premultiplied ARGB, every pixel fully opaque or fully clear).
GraphSymbols DrawGraphSymbols();

// Circle symbols of one radius r (pixels), drawn once and then copied at every drawing:
// a 1-pixel outline through the bounding box (0, 0)..(2r, 2r), red for the projectile and
// blue for the targets, filled white, clear outside. Both images are empty above
// LargestStampRadius, where copying would cost more than drawing.
struct CircleStamps {
  int Radius = 0;
  QImage Projectile;
  QImage Target;
};
inline constexpr int LargestStampRadius = 64;
CircleStamps DrawCircleStamps(int radius);

}  // namespace zanth
