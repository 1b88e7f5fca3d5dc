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

}  // namespace zanth
