// The graph window on a screen of twice the pixel density:
// the picture has a device pixel for every device pixel of the screen, and the symbols
// are drawn at that resolution, not as doubled pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "ui/GraphWin.h"
#include "ui/PictureView.h"

namespace {

using namespace zanth::ui;

constexpr double Angstrom = 1e-10;  // m
const QRgb White = qRgb(255, 255, 255);

QRect NotWhite(const QImage& picture) {
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != White) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Device pixels whose right-hand or lower neighbour in the same 2 × 2 block differs:
// none in a picture drawn at half the resolution and doubled.
int SplitBlocks(const QImage& picture, const QRect& area) {
  int split = 0;
  for (int y = area.top() & ~1; y < area.bottom(); y += 2)
    for (int x = area.left() & ~1; x < area.right(); x += 2)
      split += picture.pixel(x, y) != picture.pixel(x + 1, y) ||
               picture.pixel(x, y) != picture.pixel(x, y + 1);
  return split;
}

class GraphHiDpi : public ::testing::Test {
 protected:
  void SetUp() override {
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    ASSERT_EQ(graph.devicePixelRatioF(), 2.0);
  }
  PictureView& Image1() { return *graph.findChild<PictureView*>("Image1"); }
  // The screen point of the plane's origin, in pixels.
  QPoint Origin() { return {Image1().width() / 2, Image1().height() / 4}; }
  void DrawOne(const char* symbols) {
    graph.findChild<QAction*>(symbols)->trigger();
    const double x[2] = {1e-6, 0}, y[2] = {0, 0}, z[2] = {0, -3 * Angstrom};
    graph.DrawSnapshot({x, y, z, 1, 0, {}});
  }

  TGraph graph;
};

TEST_F(GraphHiDpi, ThePictureHasTheScreensDevicePixels) {
  const QImage& picture = Image1().Picture();
  EXPECT_EQ(picture.devicePixelRatio(), 2.0);
  EXPECT_EQ(picture.size(), graph.frameGeometry().size() * 2);
  // The screen shows it device pixel for device pixel.
  DrawOne("Icons1");
  const QImage shown = Image1().grab().toImage();
  ASSERT_EQ(shown.devicePixelRatio(), 2.0);
  const QPoint ball = (Origin() + QPoint(15, 45)) * 2;
  EXPECT_EQ(shown.pixel(ball), picture.pixel(ball));
}

TEST_F(GraphHiDpi, IconsAndCirclesAreDrawnAtTheDeviceResolution) {
  struct Case {
    const char* symbols;
    QRect logicalBounds;  // around the target's screen point, pixels
  };
  const Case cases[] = {
      {"Icons1", QRect(QPoint(6, 6), QPoint(24, 25))},    // hung from the corner at the point
      {"Circles1", QRect(QPoint(-6, -6), QPoint(6, 6))},  // around it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbols);
    DrawOne(c.symbols);
    const QImage& picture = Image1().Picture();
    const QPoint target = Origin() + QPoint(0, 30);
    // Below the time label, where only the target lands.
    const QRect lower(0, (target.y() - 10) * 2, picture.width(),
                      picture.height() - (target.y() - 10) * 2);
    const QRect drawn = NotWhite(picture.copy(lower)).translated(lower.topLeft());
    const QRect expected(c.logicalBounds.topLeft() * 2 + target * 2, c.logicalBounds.size() * 2);
    EXPECT_LE(std::abs(drawn.left() - expected.left()), 1);
    EXPECT_LE(std::abs(drawn.top() - expected.top()), 1);
    EXPECT_LE(std::abs(drawn.width() - expected.width()), 2);
    EXPECT_LE(std::abs(drawn.height() - expected.height()), 2);
    EXPECT_GT(SplitBlocks(picture, drawn), 10);
  }
}

}  // namespace

// Every window of this test on a screen scaled by 2.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
