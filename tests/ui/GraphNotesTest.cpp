// What the graph window writes over its picture on the screen: a length-scale bar in
// ångström that follows the zoom, and how many atoms it shows when it leaves some out.
// The picture itself (what Copy image copies) holds only the atoms and the time label.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <vector>

#include "ui/GraphScaleBar.h"
#include "ui/GraphWin.h"
#include "ui/PictureView.h"

namespace {

using namespace zanth::ui;

constexpr double FarAway = 1e-6;  // m: far off the picture

TEST(GraphScaleBar, LongestRoundLengthThatFits) {
  struct Case {
    double pixelsPerMetre;
    double angstroms;
    int pixels;
  };
  const Case cases[] = {
      {1e11, 5, 50},     // at creation: 10 pixels per Å
      {2e11, 2, 40},     // zoomed in once
      {5e10, 10, 50},    // zoomed out once
      {2.5e10, 20, 50},  // twice
      {8e11, 1, 80},     // exactly the longest allowed
      {1e12, 0.5, 50},  {1.6e13, 0.05, 80}, {1e9, 500, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixelsPerMetre);
    const ScaleBar bar = ChooseScaleBar(c.pixelsPerMetre, 80);
    EXPECT_DOUBLE_EQ(bar.Angstroms, c.angstroms);
    EXPECT_EQ(bar.Pixels, c.pixels);
  }
  for (const double broken : {0.0, -1e11, HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(ChooseScaleBar(broken, 80).Pixels, 0) << broken;
  }
  EXPECT_EQ(ScaleBarLabel(5), QString::fromUtf8("5 Å"));
  EXPECT_EQ(ScaleBarLabel(0.5), QString::fromUtf8("0.5 Å"));
  EXPECT_EQ(ScaleBarLabel(100), QString::fromUtf8("100 Å"));
}

class GraphNotes : public ::testing::Test {
 protected:
  void SetUp() override {
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  }
  PictureView& Image1() { return *graph.findChild<PictureView*>("Image1"); }
  void Choose(const char* entry) { graph.findChild<QAction*>(entry)->trigger(); }
  void DrawAtoms(int32_t atomCount) {
    std::vector<double> x(atomCount + 1, FarAway), y(atomCount + 1, 0), z(atomCount + 1, 0);
    graph.DrawSnapshot({x.data(), y.data(), z.data(), atomCount, 0, {}});
  }
  // Dark pixels on the screen inside `area` of the drawing area.
  int DarkPixelsShown(const QRect& area) {
    const QImage shown = Image1().grab().toImage().copy(area);
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 96;
    return dark;
  }

  TGraph graph;
};

TEST_F(GraphNotes, ScaleBarFollowsTheZoomAndIsDrawnOverThePictureOnly) {
  struct Step {
    const char* entry;  // nullptr: as created
    int pixels;
    const char* label;
  };
  const Step steps[] = {{nullptr, 50, "5 Å"},
                        {"Zoomin1", 40, "2 Å"},
                        {"Zoomout1", 50, "5 Å"},
                        {"Zoomout1", 50, "10 Å"},
                        {"Resetdefaults1", 50, "5 Å"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    if (step.entry != nullptr) Choose(step.entry);
    EXPECT_EQ(Image1().ScaleBarPixels(), step.pixels);
    EXPECT_EQ(Image1().ScaleBarText(), QString::fromUtf8(step.label));
  }
  // The bottom-left corner shows the bar; the picture stays blank.
  graph.ClearPicture();
  const QRect corner(0, Image1().height() - 30, 70, 30);
  EXPECT_GT(DarkPixelsShown(corner), 50);
  const QImage picture = Image1().Picture();
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(picture.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(GraphNotes, SaysHowManyAtomsItShowsWhenItLeavesSomeOut) {
  const QRect topRight(Image1().width() / 2, 0, Image1().width() / 2, 24);
  DrawAtoms(8190);  // the largest target file and the projectile: all drawn
  EXPECT_EQ(Image1().CornerNote(), "");
  const int withoutNote = DarkPixelsShown(topRight);
  DrawAtoms(9000);
  EXPECT_EQ(Image1().CornerNote(), "showing 8191 of 9001 atoms");
  EXPECT_GT(DarkPixelsShown(topRight), withoutNote + 50);
  DrawAtoms(3);
  EXPECT_EQ(Image1().CornerNote(), "");
}

}  // namespace
