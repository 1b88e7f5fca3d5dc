// The graph window's symbol pictures: shaded balls on a transparent 32 × 32 ground,
// violet for target atoms, red for the projectile, each in a large and a tiny size.
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

namespace zanth::ui {

inline constexpr int GraphIconSize = 32;  // pixels, width and height of every symbol picture

// The symbols are drawn at the screen's device-pixel ratio: a picture of ratio r has
// round(32 r) device pixels a side and shows at 32 × 32 pixels, so that a 2× screen gets
// sharp balls instead of doubled pixels. The extents below are in pixels at ratio 1.

struct GraphSymbols {
  QImage TrgIcon;      // opaque over columns 6..24, rows 6..25
  QImage prjIcon;      // as TrgIcon, red
  QImage tinytrgIcon;  // opaque over columns 9..22, rows 9..23
  QImage tinyprjIcon;  // opaque over columns 9..22, rows 9..22
};

// Draws the four pictures (premultiplied ARGB, every pixel fully opaque or fully clear).
GraphSymbols DrawGraphSymbols(double devicePixelRatio = 1);

// A symbol picture ready to be copied into an RGB32 picture: its opaque pixels, one run
// per row as in every ball, copied as they are; the clear surround leaves the picture
// untouched. Much faster than blending the whole square for every atom.
class IconStamp {
 public:
  IconStamp() = default;
  // icon: square premultiplied ARGB, every pixel fully opaque or fully clear.
  explicit IconStamp(const QImage& icon);

  // Copies the opaque pixels with the icon's top-left corner at `corner` (device pixels)
  // into the picture whose pixel rows start every `stride` bytes at `bits`, clipped to
  // `size` (device pixels).
  void Draw(uchar* bits, qsizetype stride, QSize size, QPoint corner) const;

 private:
  QImage icon_;
  std::vector<int> first_;  // first opaque column of each row
  std::vector<int> last_;   // last one; below first_ when the row is clear
};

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
// At the device-pixel ratio (see above): the stamps show at (2r+1) pixels a side.
CircleStamps DrawCircleStamps(int radius, double devicePixelRatio = 1);

}  // namespace zanth::ui
