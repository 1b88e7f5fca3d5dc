// The graph window as a real window under the offscreen platform: what each option
// draws, pixel by pixel, and how the menu, keys and mouse change it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "ui/GraphSymbols.h"
#include "ui/GraphWin.h"
#include "ui/PictureView.h"
#include "ui/SortByDepth.h"

namespace {

using namespace zanth::ui;

// Opens the graph window under Qt, draws small sets of atoms and reads the resulting picture pixel
// by pixel. A test chooses options by triggering menu entries, passes positions in metres through
// Draw, and compares the pixels found with a point worked out from Origin. At the scale at
// creation 1 Å is 10 pixels, which turns the coordinates below into round pixel distances. Options
// act on the next drawing, and many of them blank the picture at once, so the order of choosing
// and drawing matters. Separate tests without a window cover the symbol images, the time label and
// the depth sort.
constexpr float DefaultScale = 1e11f;  // pixels per metre at creation
constexpr double Angstrom = 1e-10;     // m
constexpr double FarAway = 1e-6;       // m: 10,000 pixels off the picture

const QRgb White = qRgb(255, 255, 255);
const QRgb PureRed = qRgb(255, 0, 0);
const QRgb PureBlue = qRgb(0, 0, 255);

// The hue of a ball's pixel, from its dark rim to its highlight.
bool IsRedBall(QRgb p) {
  const int hue = QColor(p).hsvHue();
  // Red lies at both ends of the hue circle, hence two ranges. Greys, black and white have hue -1
  // in Qt, which the lower bound of 0 keeps out.
  return hue >= 340 || (hue >= 0 && hue <= 20);
}
// White and grey fail here too, as their hue is -1.
bool IsVioletBall(QRgb p) {
  const int hue = QColor(p).hsvHue();
  return hue >= 260 && hue <= 320;
}

// The smallest rectangle holding every pixel that passes `test`; null when none does.
QRect BoundsOf(const QImage& picture, const std::function<bool(QRgb)>& test) {
  // Uniting a null rectangle with one pixel gives just that pixel, so the first hit needs no
  // special case.
  QRect bounds;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (test(picture.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

bool IsBlank(const QImage& picture) {
  return BoundsOf(picture, [](QRgb p) { return p != White; }).isNull();
}

// A coordinate (m) whose product with `scale` is exactly `pixels` in double precision,
// so that rounding meets an exact tie; NaN when no neighbour of pixels/scale gives it.
double MetresGiving(double pixels, float scale) {
  // Division alone does not do: 1e11 is held as 99999997952 in a float, and multiplying the
  // rounded quotient again may miss the wanted number by one unit in the last place.
  const double estimate = pixels / static_cast<double>(scale);
  double below = estimate, above = estimate;
  // Searches outwards one double at a time in both directions. Sixteen steps bound the search, as
  // an exact product need not exist.
  for (int step = 0; step < 16; ++step) {
    if (below * static_cast<double>(scale) == pixels) return below;
    if (above * static_cast<double>(scale) == pixels) return above;
    below = std::nextafter(below, -HUGE_VAL);
    above = std::nextafter(above, HUGE_VAL);
  }
  // The caller has to test for NaN, since a tie test with an inexact product would prove nothing.
  return std::nan("");
}

// Position arrays of a few atoms, index 0 the projectile.
struct Atoms {
  // The three vectors stay equally long because Add extends them together.
  std::vector<double> X, Y, Z;
  float ElapsedTime = 0;

  Atoms& Add(double x, double y, double z) {
    X.push_back(x);
    Y.push_back(y);
    Z.push_back(z);
    return *this;
  }
  zanth::GraphSnapshot Snapshot() const {
    return {X.data(), Y.data(), Z.data(), static_cast<int32_t>(X.size()) - 1, ElapsedTime, {}};
  }
};

class GraphWindow : public ::testing::Test {
 protected:
  void SetUp() override { graph_ = Open(); }

  // Static and returning ownership, so that tests can open further windows next to the fixture's
  // own for comparison.
  static std::unique_ptr<TGraph> Open() {
    auto graph = std::make_unique<TGraph>();
    graph->show();
    // Waits until the window is really on the screen, so that its layout is settled before sizes
    // are read.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(graph.get()));
    return graph;
  }

  QAction* Entry(const char* name) const {
    QAction* action = graph_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // Triggers the entry as a menu choice would. For a checkable entry such as Drawsmall1 this flips
  // the state, so choosing it twice restores it.
  void Choose(const char* name) const { Entry(name)->trigger(); }
  PictureView* Image1() const { return graph_->findChild<PictureView*>("Image1"); }
  // A deep copy, so that an image kept for comparison does not change with the next drawing.
  QImage Picture() const { return Image1()->Picture().copy(); }
  QString StatusText() const {
    return graph_->findChild<QStatusBar*>("StatusBar1")->findChild<QLabel*>()->text();
  }
  void Draw(const Atoms& atoms) const { graph_->DrawSnapshot(atoms.Snapshot()); }

  // The screen point of an atom at the origin of the plane shown.
  QPoint Origin(bool xyPlane = false) const {
    // The whole-number division drops the remainder, as the window is expected to do. Tests in the
    // xy plane have to pass true.
    return {Image1()->width() / 2, Image1()->height() / (xyPlane ? 2 : 4)};
  }
  // Where the single red symbol of the projectile lies: the centre of its pixels.
  QPoint RedPointCentre() const {
    // A point is a red ring of 3 × 3 pixels around a white middle, so the centre of its bounds is
    // the atom's screen point. This holds while a single red symbol is in the picture.
    return BoundsOf(Picture(), [](QRgb p) { return p == PureRed; }).center();
  }

  std::unique_ptr<TGraph> graph_;
};

// --- Window and menu ----------------------------------------------------------

TEST_F(GraphWindow, OpensWithItsLayout) {
  EXPECT_EQ(graph_->windowTitle(), "Graph coordinates");
  EXPECT_EQ(graph_->frameGeometry().size(), QSize(288, 231));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Two pixels are allowed because halving odd sizes rounds.
  EXPECT_LE((graph_->frameGeometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(graph_->property("helpContext").toInt(), 2);
  EXPECT_FALSE(graph_->windowIcon().isNull());

  ASSERT_NE(Image1(), nullptr);
  EXPECT_EQ(Image1()->toolTip(), "Double-click to pause");
  QStatusBar* bar = graph_->findChild<QStatusBar*>("StatusBar1");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->height(), 17);
  // The drawing area fills the client area between menu bar and status bar.
  EXPECT_EQ(Image1()->width(), graph_->width());
  // QRect::bottom() is the last row inside the rectangle, so the row after it is where the status
  // bar begins.
  EXPECT_EQ(Image1()->geometry().bottom() + 1, bar->geometry().top());
  EXPECT_EQ(StatusText(),
            "XZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default");
  // Blank until the first drawing, and at least as large as the drawing area.
  EXPECT_TRUE(IsBlank(Picture()));
  EXPECT_GE(Picture().width(), Image1()->width());
  EXPECT_GE(Picture().height(), Image1()->height());
}

// Uses no fixture, since the fixture shows its window at once.
TEST(GraphWindowStart, IsCreatedHidden) {
  TGraph graph;
  EXPECT_FALSE(graph.isVisible());
}

TEST_F(GraphWindow, MenuEntriesAsTheWindowDefinesThem) {
  struct Row {
    const char* Name;
    const char* Menu;  // the menu holding the entry
    const char* Caption;
    const char* Shortcut;
    int HelpContext;
    bool Checkable;
    bool Checked;
  };
  // Refresh each step is checked from the start along with the xz plane and the icons. Highlight
  // is not checkable, so its state cannot be read from the menu.
  const Row rows[] = {
      {"xzplane1", "Perspective1", "x&z-plane", "Ctrl+F5", 1001, true, true},
      {"xyplane1", "Perspective1", "&xy-plane", "Ctrl+F6", 1001, true, false},
      {"yzplane1", "Perspective1", "&yz-plane", "Ctrl+F7", 1001, true, false},
      {"Copyimage1", "Options1", "&Copy image", "Ctrl+K", 1002, false, false},
      {"Zoomin1", "Options1", "Zoom &in", "Ctrl+Z", 1003, false, false},
      {"Zoomout1", "Options1", "Zoom &out", "Ctrl+Shift+Z", 1003, false, false},
      {"Circles1", "Symbols1", "&Circles", "Ctrl+C", 1004, true, false},
      {"Points1", "Symbols1", "&Points", "Ctrl+P", 1004, true, false},
      {"Icons1", "Symbols1", "&Icons", "Ctrl+I", 1004, true, true},
      {"Drawsmall1", "Symbols1", "Draw &small", "Ctrl+S", 1004, true, false},
      {"Refresheachstep1", "Options1", "&Refresh each step", "Ctrl+R", 1005, true, true},
      {"Resetdefaults1", "Options1", "Reset &defaults", "Ctrl+D", 1006, false, false},
      {"Highlight1", "Options1", "&Highlight", "F2", 1007, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    QAction* action = Entry(row.Name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), row.Caption);
    EXPECT_EQ(action->shortcut(), QKeySequence(row.Shortcut));
    EXPECT_EQ(action->property("helpContext").toInt(), row.HelpContext);
    EXPECT_EQ(action->isCheckable(), row.Checkable);
    EXPECT_EQ(action->isChecked(), row.Checked);
    QMenu* menu = graph_->findChild<QMenu*>(row.Menu);
    ASSERT_NE(menu, nullptr);
    // Finding the action in the window is not enough; it must also sit in the expected menu.
    EXPECT_TRUE(menu->actions().contains(action));
  }

  struct MenuRow {
    const char* Name;
    const char* Caption;
    int HelpContext;
  };
  for (const MenuRow& row :
       {MenuRow{"Options1", "&Options", 1000}, MenuRow{"Perspective1", "&Perspective", 1001},
        MenuRow{"Symbols1", "&Symbols", 1004}}) {
    SCOPED_TRACE(row.Name);
    QMenu* menu = graph_->findChild<QMenu*>(row.Name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), row.Caption);
    EXPECT_EQ(menu->menuAction()->property("helpContext").toInt(), row.HelpContext);
  }
  QMenu* options = graph_->findChild<QMenu*>("Options1");
  QStringList order;
  for (QAction* action : options->actions()) order << action->objectName();
  // The two submenus appear in this list through their menu actions, so those need object names as
  // well.
  EXPECT_EQ(order, QStringList({"Perspective1", "Copyimage1", "Zoomin1", "Zoomout1", "Symbols1",
                                "Refresheachstep1", "Resetdefaults1", "Highlight1"}));
}

TEST_F(GraphWindow, PlaneEntriesCheckOneClearAndNameThePlane) {
  struct Row {
    const char* Name;
    const char* Status;
  };
  // The last row chooses the plane that is already checked: the entry must stay checked and still
  // blank the picture.
  const Row rows[] = {
      {"xyplane1", "XY plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default"},
      {"yzplane1", "YZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default"},
      {"xzplane1", "XZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default"},
      {"xzplane1", "XZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default"},
  };
  Atoms atoms;
  atoms.Add(0, 0, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Draw(atoms);
    // Makes sure that there is something to clear, or the blank picture afterwards would say
    // nothing.
    ASSERT_FALSE(IsBlank(Picture()));
    Choose(row.Name);
    EXPECT_TRUE(IsBlank(Picture()));
    EXPECT_EQ(StatusText(), row.Status);
    for (const char* plane : {"xzplane1", "xyplane1", "yzplane1"})
      EXPECT_EQ(Entry(plane)->isChecked(), std::string_view(plane) == row.Name) << plane;
  }
}

TEST_F(GraphWindow, SymbolEntriesCheckOneAndClear) {
  Atoms atoms;
  atoms.Add(0, 0, 0);
  // Icons1 comes twice in a row to cover choosing the current symbol again.
  for (const char* chosen : {"Circles1", "Points1", "Icons1", "Icons1", "Circles1"}) {
    SCOPED_TRACE(chosen);
    Draw(atoms);
    ASSERT_FALSE(IsBlank(Picture()));
    Choose(chosen);
    EXPECT_TRUE(IsBlank(Picture()));
    for (const char* symbol : {"Circles1", "Points1", "Icons1"})
      EXPECT_EQ(Entry(symbol)->isChecked(), std::string_view(symbol) == chosen) << symbol;
  }
}

TEST_F(GraphWindow, DrawSmallAndHighlightToggleWithoutRedrawing) {
  Atoms atoms;
  atoms.Add(0, 0, 0);
  Draw(atoms);
  const QImage drawn = Picture();
  Choose("Drawsmall1");
  EXPECT_TRUE(Entry("Drawsmall1")->isChecked());
  Choose("Highlight1");
  // The entry shows no mark even after being chosen. Its effect is seen in the next drawing with
  // icons.
  EXPECT_FALSE(Entry("Highlight1")->isChecked());
  EXPECT_EQ(Picture(), drawn);
  Choose("Drawsmall1");
  EXPECT_FALSE(Entry("Drawsmall1")->isChecked());
  EXPECT_EQ(Picture(), drawn);
}

// --- The symbol pictures --------------------------------------------------------

TEST(GraphSymbols, ShadedBallsWithTransparentSurrounds) {
  const zanth::ui::GraphSymbols symbols = zanth::ui::DrawGraphSymbols();
  struct Row {
    const char* Name;
    const QImage& Picture;
    QRect Opaque;
    bool Red;
  };
  // A QRect made from two points includes both corners, so (6, 6) to (24, 25) is 19 × 20 pixels.
  const Row rows[] = {
      {"TrgIcon", symbols.TrgIcon, QRect(QPoint(6, 6), QPoint(24, 25)), false},
      {"prjIcon", symbols.prjIcon, QRect(QPoint(6, 6), QPoint(24, 25)), true},
      {"tinytrgIcon", symbols.tinytrgIcon, QRect(QPoint(9, 9), QPoint(22, 23)), false},
      {"tinyprjIcon", symbols.tinyprjIcon, QRect(QPoint(9, 9), QPoint(22, 22)), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Picture.size(), QSize(32, 32));
    EXPECT_EQ(BoundsOf(row.Picture, [](QRgb p) { return qAlpha(p) != 0; }), row.Opaque);
    int opaque = 0, red = 0, violet = 0;
    std::vector<int> shades;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const QRgb p = row.Picture.pixel(x, y);
        // Half-transparent edge pixels are ruled out, so an icon pixel is either copied or left
        // alone.
        ASSERT_TRUE(qAlpha(p) == 0 || qAlpha(p) == 255) << x << "," << y;
        if (qAlpha(p) == 0) continue;
        ++opaque;
        red += IsRedBall(p);
        violet += IsVioletBall(p);
        shades.push_back(qGray(p));
      }
    // Each row's opaque pixels form one run: the icons are copied run by run.
    for (int y = 0; y < 32; ++y) {
      // The bounds of one row span its first to its last opaque pixel. A transparent pixel between
      // them would fail the loop below, and an empty row gives a null rectangle and skips it.
      const QRect run = BoundsOf(row.Picture.copy(0, y, 32, 1), [](QRgb p) { return qAlpha(p); });
      for (int x = run.left(); !run.isNull() && x <= run.right(); ++x)
        EXPECT_EQ(qAlpha(row.Picture.pixel(x, y)), 255) << x << "," << y;
    }
    // Round: the inscribed ellipse covers about π/4 of its box.
    EXPECT_NEAR(opaque, 0.785 * row.Opaque.width() * row.Opaque.height(), 0.05 * opaque);
    // Requires the right hue on every opaque pixel, the darkest and lightest included.
    EXPECT_EQ(row.Red ? red : violet, opaque);
    // Shaded: light and dark sides differ clearly.
    const auto [darkest, lightest] = std::minmax_element(shades.begin(), shades.end());
    EXPECT_GT(*lightest - *darkest, 100);
  }
}

// --- Where atoms land -------------------------------------------------------------

TEST_F(GraphWindow, ScreenPointsInEachPlane) {
  // Rounding rules differ just at exact halves, so the products have to be exactly 2.5, 5.5 and
  // 4.5. A coordinate of 2.5e-11 m alone would not guarantee that.
  const double tie = MetresGiving(2.5, DefaultScale);
  const double tie55 = MetresGiving(5.5, DefaultScale);
  const double tie45 = MetresGiving(4.5, DefaultScale);
  for (const double metres : {tie, tie55, tie45}) ASSERT_FALSE(std::isnan(metres));
  const double aboveTie = std::nextafter(tie, HUGE_VAL);
  // One step up in metres could still round to a product of 2.5, and the last row would then be
  // one more tie.
  ASSERT_GT(aboveTie * static_cast<double>(DefaultScale), 2.5);
  struct Row {
    const char* Plane;
    double X, Y, Z;  // m
    int Right, Up;   // pixels from the plane's origin
  };
  // x and z, x and y, or y and z become right and up in the three planes. For instance, y = 1.5 Å
  // and z = 0.4 Å in the yz plane give 15 right and 4 up. With ties to even, 2.5 becomes 2, 5.5
  // becomes 6 and 4.5 becomes 4, whereas rounding halves away from zero would give 3, 6 and 5.
  const Row rows[] = {
      // The third coordinate is depth and moves nothing.
      {"xzplane1", 3 * Angstrom, 9 * Angstrom, -2 * Angstrom, 30, -20},
      {"xyplane1", -1 * Angstrom, 2 * Angstrom, 5 * Angstrom, -10, 20},
      {"yzplane1", 7 * Angstrom, 1.5 * Angstrom, 0.4 * Angstrom, 15, 4},
      // Ties round to the even neighbour, in both directions and on both axes.
      {"xzplane1", tie, 0, tie55, 2, 6},
      {"xyplane1", -tie, -tie55, 0, -2, -6},
      {"yzplane1", 0, tie45, -tie45, 4, -4},
      {"xzplane1", aboveTie, 0, 0, 3, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Plane << " " << row.X << " " << row.Y << " " << row.Z);
    Choose("Points1");
    Choose(row.Plane);
    Atoms atoms;
    atoms.Add(row.X, row.Y, row.Z);
    Draw(atoms);
    const QPoint origin = Origin(std::string_view(row.Plane) == "xyplane1");
    // Rows of the picture count downwards, so up is subtracted.
    EXPECT_EQ(RedPointCentre(), origin + QPoint(row.Right, -row.Up));
  }
}

TEST_F(GraphWindow, PeriodicSidesDrawEveryPositionWrappedIntoTheCell) {
  // A cell of 10 Å × 8 Å with its corner at (-5, -4) Å: the projectile two periods along
  // x and one back along y is drawn where its image in the cell lies, in every plane.
  zanth::LateralPeriod period{10 * Angstrom, 8 * Angstrom, -5 * Angstrom, -4 * Angstrom};
  struct Row {
    const char* Plane;
    int Right, Up;  // pixels from the plane's origin: x 3 Å, y -1 Å, z -2 Å
  };
  const Row rows[] = {{"xzplane1", 30, -20}, {"xyplane1", 30, -10}, {"yzplane1", -10, -20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Plane);
    Choose("Points1");
    Choose(row.Plane);
    Atoms atoms;
    atoms.Add(3 * Angstrom + 2 * 10 * Angstrom, -1 * Angstrom - 8 * Angstrom, -2 * Angstrom);
    zanth::GraphSnapshot snapshot = atoms.Snapshot();
    snapshot.Period = period;
    graph_->DrawSnapshot(snapshot);
    const QPoint wrapped =
        Origin(std::string_view(row.Plane) == "xyplane1") + QPoint(row.Right, -row.Up);
    EXPECT_EQ(RedPointCentre(), wrapped);
    // Open sides draw the position as it is.
    Draw(atoms);
    EXPECT_NE(RedPointCentre(), wrapped);
  }
}

TEST_F(GraphWindow, OriginSitsAQuarterDownForXzAndYzAndMidwayForXy) {
  const int height = Image1()->height();
  ASSERT_NE(height % 4, 0) << "a height divisible by 4 would not show the truncation";
  struct Row {
    const char* Plane;
    int Y;
  };
  // The heights are written out here instead of being taken from Origin, which other tests rely on
  // and which this test thereby backs up.
  for (const Row& row :
       {Row{"xzplane1", height / 4}, Row{"xyplane1", height / 2}, Row{"yzplane1", height / 4}}) {
    SCOPED_TRACE(row.Plane);
    Choose("Points1");
    Choose(row.Plane);
    Draw(Atoms().Add(0, 0, 0));
    EXPECT_EQ(RedPointCentre(), QPoint(Image1()->width() / 2, row.Y));
  }
}

// --- What each symbol kind draws ------------------------------------------------

TEST_F(GraphWindow, EachSymbolKindAtItsPoints) {
  // Projectile left of the origin, one target right of it, far enough apart.
  const QPoint projectile = Origin() + QPoint(-50, 0);
  const QPoint target = Origin() + QPoint(50, 30);
  Atoms atoms;
  // At 10 pixels per Å, ±5 Å become ±50 pixels and z = -3 Å becomes 30 pixels down, matching the
  // two points above.
  atoms.Add(-5 * Angstrom, 0, 0).Add(5 * Angstrom, 0, -3 * Angstrom);
  // The time label's corner is left out.
  const int belowLabel = QFontMetrics(Image1()->font()).height() + 1;
  // The projectile's circle reaches 6 pixels above its point. If the label came down that far,
  // cutting it off would cut the symbol too.
  ASSERT_LT(belowLabel, Origin().y() - 6);
  const QRect left(0, belowLabel, Origin().x(), Picture().height() - belowLabel);
  const QRect right(Origin().x(), 0, Picture().width() - Origin().x(), Picture().height());

  struct Row {
    const char* Symbols;
    bool Small;
    QRect ProjectileBounds;  // relative to the screen point
    QRect TargetBounds;
  };
  // Bounds include both ends, so a circle of radius 6 spans 13 pixels and a small one of radius 4
  // spans 9. Points have the same bounds in both sizes.
  const Row rows[] = {
      {"Circles1", false, QRect(QPoint(-6, -6), QPoint(6, 6)), QRect(QPoint(-6, -6), QPoint(6, 6))},
      {"Circles1", true, QRect(QPoint(-4, -4), QPoint(4, 4)), QRect(QPoint(-4, -4), QPoint(4, 4))},
      {"Points1", false, QRect(QPoint(-1, -1), QPoint(1, 1)), QRect(QPoint(-1, -1), QPoint(1, 1))},
      {"Points1", true, QRect(QPoint(-1, -1), QPoint(1, 1)), QRect(QPoint(-1, -1), QPoint(1, 1))},
      // Icons hang from their top-left corner at the screen point.
      {"Icons1", false, QRect(QPoint(6, 6), QPoint(24, 25)), QRect(QPoint(6, 6), QPoint(24, 25))},
      {"Icons1", true, QRect(QPoint(9, 9), QPoint(22, 22)), QRect(QPoint(9, 9), QPoint(22, 23))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Symbols << (row.Small ? " small" : ""));
    Choose(row.Symbols);
    // The entry flips the state, so it is triggered only when the state differs from the one
    // wanted.
    if (Entry("Drawsmall1")->isChecked() != row.Small) Choose("Drawsmall1");
    Draw(atoms);
    const QImage picture = Picture();
    const bool icons = std::string_view(row.Symbols) == "Icons1";
    // Builds a search limited to one area: the picture is cropped, searched, and the result moved
    // back to picture coordinates. A null result stays null when moved, which the isNull checks
    // below rely on.
    auto inside = [](const QRect& area, const std::function<bool(QRgb)>& test) {
      return [area, test](const QImage& image) {
        return BoundsOf(image.copy(area), test).translated(area.topLeft());
      };
    };
    const auto notWhite = [](QRgb p) { return p != White; };
    const QRect projectileDrawn = inside(left, notWhite)(picture);
    const QRect targetDrawn = inside(right, notWhite)(picture);
    EXPECT_EQ(projectileDrawn, row.ProjectileBounds.translated(projectile));
    EXPECT_EQ(targetDrawn, row.TargetBounds.translated(target));
    if (icons) {
      // Lies inside the normal ball and the small one, well away from their rims.
      const QPoint middle(15, 15);
      EXPECT_TRUE(IsRedBall(picture.pixel(projectile + middle)));
      EXPECT_TRUE(IsVioletBall(picture.pixel(target + middle)));
    } else {
      // Pure pens: red for the projectile, blue for the target, nothing else but white.
      EXPECT_TRUE(
          inside(left, [](QRgb p) { return p != White && p != PureRed; })(picture).isNull());
      EXPECT_TRUE(
          inside(right, [](QRgb p) { return p != White && p != PureBlue; })(picture).isNull());
      // Outlines around a white middle.
      EXPECT_EQ(picture.pixel(projectile), White);
      EXPECT_EQ(picture.pixel(target), White);
      // The rightmost pixel of the bounds in the row of the centre, so the outline itself must
      // pass through it.
      EXPECT_EQ(picture.pixel(projectile + QPoint(row.ProjectileBounds.right(), 0)), PureRed);
      EXPECT_EQ(picture.pixel(target + QPoint(0, row.TargetBounds.bottom())), PureBlue);
    }
  }
}

TEST_F(GraphWindow, DrawSmallLeavesPointsAsTheyAre) {
  Choose("Points1");
  Atoms atoms;
  atoms.Add(0, 0, 0).Add(4 * Angstrom, 0, 1 * Angstrom).Add(-3 * Angstrom, 0, -1 * Angstrom);
  Draw(atoms);
  const QImage normal = Picture();
  Choose("Drawsmall1");
  Draw(atoms);
  EXPECT_EQ(Picture(), normal);
}

TEST_F(GraphWindow, LaterCirclesCoverEarlierOnes) {
  Choose("Circles1");
  // Projectile and a target on one spot: the blue target circle, drawn later, hides the red.
  Draw(Atoms().Add(0, 0, 0).Add(0, 0, 0));
  EXPECT_TRUE(BoundsOf(Picture(), [](QRgb p) { return p == PureRed; }).isNull());
  EXPECT_FALSE(BoundsOf(Picture(), [](QRgb p) { return p == PureBlue; }).isNull());
  // Two targets half overlapping: the second one's white fill covers the first's outline.
  Draw(Atoms().Add(FarAway, 0, 0).Add(0, 0, 0).Add(0.6 * Angstrom, 0, 0));
  // The targets are 6 pixels apart. The point 6 to the right of the first is on its outline but
  // also the centre of the second, whose filling makes it white. The point 6 to the left lies
  // outside the second circle and stays blue.
  const QPoint origin = Origin();
  EXPECT_EQ(Picture().pixel(origin + QPoint(6, 0)), White);
  EXPECT_EQ(Picture().pixel(origin + QPoint(-6, 0)), PureBlue);
}

TEST_F(GraphWindow, IconChoiceWithAndWithoutHighlight) {
  // Each atom alone on its own spot in the xy plane; depth is z.
  struct Row {
    bool Highlight;
    int Index;     // 0 projectile, 1 target
    double Depth;  // m
    bool Red;
  };
  // The limit is exclusive, so exactly 1.0 Å stays violet. Depth counts with its sign, so -3 Å is
  // not highlighted, and the projectile loses its usual red at 0.99 Å.
  const Row rows[] = {
      {false, 0, -5 * Angstrom, true},
      {false, 0, 5 * Angstrom, true},
      {false, 1, 5 * Angstrom, false},
      {false, 1, -5 * Angstrom, false},
      // Highlight: red for everything more than 1 Å out, the projectile included.
      {true, 1, 1.01 * Angstrom, true},
      {true, 1, 1.0 * Angstrom, false},
      {true, 0, 0.99 * Angstrom, false},
      {true, 0, 3 * Angstrom, true},
      {true, 1, -3 * Angstrom, false},
  };
  Choose("xyplane1");
  // Highlight has no check mark to ask, so the test keeps track of the state itself.
  bool highlight = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "highlight " << row.Highlight << " index " << row.Index
                                      << " depth " << row.Depth);
    if (highlight != row.Highlight) {
      Choose("Highlight1");
      highlight = row.Highlight;
    }
    Atoms atoms;
    // Both atoms start far off the picture, and then the one being tested is brought to the
    // origin, so that the other cannot cover it.
    atoms.Add(FarAway, 0, 0).Add(FarAway, 0, 0);
    atoms.X[row.Index] = 0;
    atoms.Z[row.Index] = row.Depth;
    Draw(atoms);
    const QRgb middle = Picture().pixel(Origin(true) + QPoint(15, 15));
    EXPECT_EQ(IsRedBall(middle), row.Red);
    EXPECT_EQ(IsVioletBall(middle), !row.Red);
  }
}

TEST_F(GraphWindow, IconsOfGreaterDepthAreDrawnOnTop) {
  // Projectile and target on one screen spot (xz plane, depth y): the deeper one shows.
  struct Row {
    double ProjectileDepth, TargetDepth;  // m
    bool RedOnTop;
  };
  // The depths are tried both ways round. Drawing in index order would put the target on top in
  // both rows and fail the first.
  for (const Row& row :
       {Row{2 * Angstrom, -2 * Angstrom, true}, Row{-2 * Angstrom, 2 * Angstrom, false}}) {
    Draw(Atoms().Add(0, row.ProjectileDepth, 0).Add(0, row.TargetDepth, 0));
    EXPECT_EQ(IsRedBall(Picture().pixel(Origin() + QPoint(15, 15))), row.RedOnTop);
  }
}

TEST_F(GraphWindow, IconsAreClippedAtThePictureEdges) {
  Choose("Refresheachstep1");  // no label in the corner
  const QSize size = Picture().size();
  const QPoint origin = Origin();
  // Icon corners at (-15, -15) and at 10 pixels before the far edges.
  const QPoint topLeft(-15, -15), bottomRight(size.width() - 10, size.height() - 10);
  // Goes from pixels back to metres, so that an icon corner can be put at a chosen pixel.
  auto metres = [](int pixels) { return pixels / static_cast<double>(DefaultScale); };
  Draw(Atoms()
           .Add(metres(topLeft.x() - origin.x()), 0, metres(origin.y() - topLeft.y()))
           .Add(metres(bottomRight.x() - origin.x()), 0, metres(origin.y() - bottomRight.y())));
  const QImage picture = Picture();
  const QRect drawn = BoundsOf(picture, [](QRgb p) { return p != White; });
  // The projectile's icon from column 15 on, the target's up to column 9.
  EXPECT_TRUE(IsRedBall(picture.pixel(0, 0)));
  EXPECT_TRUE(IsVioletBall(picture.pixel(size.width() - 1, size.height() - 1)));
  EXPECT_EQ(drawn, QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)));
  // The ball's columns 15 to 24 and rows 15 to 25 remain visible, which leaves 10 × 11 pixels in
  // the corner.
  EXPECT_EQ(BoundsOf(picture.copy(0, 0, 20, 20), [](QRgb p) { return p != White; }),
            QRect(QPoint(0, 0), QPoint(24 - 15, 25 - 15)));
}

TEST_F(GraphWindow, WildPositionsDrawNothing) {
  // Positions of a failed computation or atoms flung far off: none reaches the picture.
  const double wild[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 1.0, -1.0};
  Atoms atoms;
  for (double x : wild)
    for (double z : wild) atoms.Add(x, 0, z);
  for (const char* symbols : {"Icons1", "Circles1", "Points1"}) {
    SCOPED_TRACE(symbols);
    Choose(symbols);
    // Doubles the scale again for each symbol kind, which pushes the far positions out further
    // still.
    Choose("Zoomin1");
    Draw(atoms);
    QImage picture = Picture();
    // Only the time label is there.
    const QRect label(0, 0, 120, 20);
    EXPECT_TRUE(label.contains(BoundsOf(picture, [](QRgb p) { return p != White; })));
  }
}

TEST_F(GraphWindow, AtMostTheLargestTargetIsDrawn) {
  // All atoms far away but the last two that may be drawn or not: 8190, the last atom of
  // the largest target file, and 8191.
  constexpr int32_t Count = 8400;
  Atoms atoms;
  for (int32_t i = 0; i <= Count; ++i) atoms.Add(FarAway, 0, 0);
  atoms.X[8190] = -6 * Angstrom;  // left of the origin
  atoms.X[8191] = 6 * Angstrom;   // right of it
  const QPoint origin = Origin();
  for (const char* symbols : {"Points1", "Circles1", "Icons1"}) {
    SCOPED_TRACE(symbols);
    Choose(symbols);
    Draw(atoms);
    const QImage picture = Picture();
    const QRect label(0, 0, origin.x() - 100, 20);
    const auto drawnLeftOf = [&](int x) {
      for (int y = label.bottom() + 1; y < picture.height(); ++y)
        for (int c = 0; c < x; ++c)
          if (picture.pixel(c, y) != White) return true;
      return false;
    };
    const auto drawnRightOf = [&](int x) {
      for (int y = 0; y < picture.height(); ++y)
        for (int c = x; c < picture.width(); ++c)
          if (picture.pixel(c, y) != White) return true;
      return false;
    };
    EXPECT_TRUE(drawnLeftOf(origin.x()));
    EXPECT_FALSE(drawnRightOf(origin.x() + 40));
  }
}

TEST_F(GraphWindow, EveryAtomOfAnEightThousandAtomSlabIsDrawn) {
  // 8001 atoms on a grid of 4 pixels in the xz plane, 100 to a row: each its own point.
  constexpr int Columns = 100, Rows = 81, Spacing = 4;  // pixels
  constexpr double Step = Spacing / 1e11;               // m at the default scale
  graph_->resize(520, 640);
  QCoreApplication::processEvents();
  Atoms atoms;
  for (int i = 0; i < Columns * Rows - 99; ++i)
    atoms.Add((i % Columns - Columns / 2) * Step, 0, -(i / Columns) * Step);
  ASSERT_EQ(atoms.X.size(), 8001u);
  const QPoint origin = Origin();
  for (const char* symbols : {"Points1", "Icons1"}) {
    SCOPED_TRACE(symbols);
    Choose(symbols);
    Draw(atoms);
    const QImage picture = Picture();
    int drawn = 0;
    for (std::size_t i = 0; i < atoms.X.size(); ++i) {
      const QPoint point(origin.x() + static_cast<int>(std::lround(atoms.X[i] * 1e11)),
                         origin.y() - static_cast<int>(std::lround(atoms.Z[i] * 1e11)));
      // A point is a ring round its screen point; an icon lies right of and below it.
      const QPoint inside =
          point + (std::string(symbols) == "Points1" ? QPoint(1, 0) : QPoint(12, 12));
      drawn += picture.valid(inside) && picture.pixel(inside) != White;
    }
    EXPECT_EQ(drawn, 8001);
    EXPECT_EQ(Image1()->CornerNote(), "");
  }
}

// --- Zoom, pan, refresh, reset ----------------------------------------------------

TEST_F(GraphWindow, ZoomHalvesAndDoublesScaleAndRadius) {
  Choose("Circles1");
  Atoms atoms;
  // The projectile is off the picture, so the blue circle of the target stands alone and its
  // bounds can be measured.
  atoms.Add(FarAway, 0, 0).Add(8 * Angstrom, 0, 0);
  struct Row {
    const char* Zoom;
    int Radius;  // pixels
    int Right;   // pixels from the origin, 8 Å at the new scale
  };
  // Out from 6: 3, 2 (1.5 to even), 1, and 1 stays; back in from 1: 2, 4, never 3 again.
  const Row rows[] = {{"Zoomout1", 3, 40}, {"Zoomout1", 2, 20}, {"Zoomout1", 1, 10},
                      {"Zoomout1", 1, 5},  {"Zoomin1", 2, 10},  {"Zoomin1", 4, 20},
                      {"Zoomin1", 8, 40}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.Zoom << " to radius " << row.Radius);
    Draw(atoms);
    ASSERT_FALSE(IsBlank(Picture()));
    Choose(row.Zoom);
    EXPECT_TRUE(IsBlank(Picture()));
    Draw(atoms);
    const QRect blue = BoundsOf(Picture(), [](QRgb p) { return p == PureBlue; });
    EXPECT_EQ(blue.center(), Origin() + QPoint(row.Right, 0));
    // The bounds cover the centre pixel and the radius on both sides: radius 3 gives 7 pixels.
    EXPECT_EQ(blue.width(), 2 * row.Radius + 1);
  }
}

TEST_F(GraphWindow, LargeCirclesReachTheirRadius) {
  // From 6, three doublings give 48 and four give 96, both reaching beyond the picture.
  Atoms atoms;
  atoms.Add(FarAway, 0, 0).Add(0, 0, 0);
  // Zooming is not undone between rounds, so the radius doubles from the 6 at creation.
  for (int radius : {12, 24, 48, 96}) {
    SCOPED_TRACE(radius);
    Choose("Circles1");
    Choose("Zoomin1");
    Draw(atoms);
    const QImage picture = Picture();
    const QPoint centre = Origin();
    EXPECT_EQ(picture.pixel(centre), White);
    // Upwards is left out because the origin is a quarter down the picture, so a radius of 96
    // would end above its top edge.
    for (const QPoint direction : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1)}) {
      EXPECT_EQ(picture.pixel(centre + direction * radius), PureBlue) << direction.x();
      EXPECT_EQ(picture.pixel(centre + direction * (radius - 1)), White) << direction.x();
      // White one pixel inside and one pixel outside shows that the outline is one pixel wide at
      // the expected radius.
      EXPECT_EQ(picture.pixel(centre + direction * (radius + 1)), White) << direction.x();
    }
  }
}

TEST_F(GraphWindow, ArrowKeysPanAtTheNextDrawing) {
  struct Row {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QPoint Shift;  // pixels
  };
  const Row rows[] = {
      {Qt::Key_Up, Qt::NoModifier, {0, -25}},
      {Qt::Key_Down, Qt::NoModifier, {0, 25}},
      {Qt::Key_Left, Qt::NoModifier, {-25, 0}},
      {Qt::Key_Right, Qt::NoModifier, {25, 0}},
      {Qt::Key_Up, Qt::ShiftModifier, {0, -100}},
      {Qt::Key_Left, Qt::ShiftModifier | Qt::KeypadModifier, {-100, 0}},
      // Shift with another modifier, or another modifier alone, is the small step.
      {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, {25, 0}},
      {Qt::Key_Down, Qt::AltModifier, {0, 25}},
      {Qt::Key_A, Qt::NoModifier, {0, 0}},
      {Qt::Key_PageUp, Qt::ShiftModifier, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "key " << row.Key << " modifiers " << row.Modifiers);
    // Shifts add up within a window, so each row gets a new one. After the swap the local pointer
    // owns the old window and closes it at the end of the round.
    auto graph = Open();
    graph_.swap(graph);
    Choose("Points1");
    // 8 Å below the origin: room for a step of 100 either way.
    const Atoms atom = Atoms().Add(0, 0, -8 * Angstrom);
    Draw(atom);
    const QImage before = Picture();
    QTest::keyClick(graph_.get(), row.Key, row.Modifiers);
    // The key alone changes nothing visible; the shift is remembered for the next drawing.
    EXPECT_EQ(Picture(), before);
    Draw(atom);
    // 8 Å below the origin is 80 pixels down. Shift + Up then ends 20 above the origin, still
    // inside the picture.
    EXPECT_EQ(RedPointCentre(), Origin() + QPoint(0, 80) + row.Shift);
  }
}

TEST_F(GraphWindow, RefreshEachStepOffLeavesTracesAndNoLabel) {
  Choose("Points1");
  const QRect labelArea(0, 0, 120, 20);
  // Looks for any pixel that is not white in the top-left corner, which the atoms of this test
  // stay clear of.
  auto labelShown = [&] {
    return !BoundsOf(Picture().copy(labelArea), [](QRgb p) { return p != White; }).isNull();
  };
  Atoms first, second;
  first.Add(0, 0, 0);
  second.Add(5 * Angstrom, 0, 0);
  Draw(first);
  Draw(second);
  // One pixel right of the origin is on the ring of the first point, whose middle would be white
  // in either case.
  EXPECT_EQ(Picture().pixel(Origin() + QPoint(1, 0)), White);  // refreshed: first is gone
  EXPECT_TRUE(labelShown());

  Choose("Refresheachstep1");
  EXPECT_FALSE(Entry("Refresheachstep1")->isChecked());
  EXPECT_TRUE(IsBlank(Picture()));
  Draw(first);
  Draw(second);
  EXPECT_EQ(Picture().pixel(Origin() + QPoint(1, 0)), PureRed);
  // The second point is 50 pixels to the right, and its ring reaches 51.
  EXPECT_EQ(Picture().pixel(Origin() + QPoint(51, 0)), PureRed);
  EXPECT_FALSE(labelShown());

  // Icons too pile up without a refresh.
  Choose("Icons1");
  Draw(first);
  Draw(second);
  EXPECT_TRUE(IsRedBall(Picture().pixel(Origin() + QPoint(15, 15))));
  EXPECT_TRUE(IsRedBall(Picture().pixel(Origin() + QPoint(65, 15))));

  Choose("Refresheachstep1");
  EXPECT_TRUE(Entry("Refresheachstep1")->isChecked());
  EXPECT_TRUE(IsBlank(Picture()));
}

TEST_F(GraphWindow, TimeLabelInBlackAtTheTopLeft) {
  Atoms atoms;
  atoms.Add(FarAway, 0, 0);
  // 1.2345e-13 s is 123.45 fs, the text measured below.
  atoms.ElapsedTime = 1.2345e-13f;
  Draw(atoms);
  const QImage picture = Picture();
  const QFontMetrics metrics(Image1()->font());
  const QRect text = BoundsOf(picture, [](QRgb p) { return p != White; });
  ASSERT_FALSE(text.isNull());
  EXPECT_TRUE(QRect(0, 0, metrics.horizontalAdvance(" t = 123.45 fs") + 1, metrics.height())
                  .contains(text));
  // The leading blank keeps the first glyph off the left edge.
  EXPECT_GE(text.left(), metrics.horizontalAdvance(' ') / 2);
  // Black glyphs, smoothed into greys at their edges, and no colour.
  int dark = 0;
  for (int y = text.top(); y <= text.bottom(); ++y)
    for (int x = text.left(); x <= text.right(); ++x) {
      const QRgb p = picture.pixel(x, y);
      // Equal red, green and blue rule out coloured sub-pixel smoothing as well as a coloured pen.
      ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
      dark += qGray(p) < 64;
    }
  EXPECT_GT(dark, 20);
}

TEST(GraphTimeLabel, FemtosecondsWithTwoDecimalsCutAtTenCharacters) {
  struct Row {
    float Seconds;
    const char* Label;
  };
  // The limit of ten characters covers the number without " t = " and " fs". 1e-8 s gives
  // "10000000.00", which has 11 characters and loses its last zero.
  const Row rows[] = {
      {0.0f, " t = 0.00 fs"},
      {1.2345e-13f, " t = 123.45 fs"},
      {5e-12f, " t = 5000.00 fs"},
      {2.5e-15f, " t = 2.50 fs"},
      {1e-8f, " t = 10000000.0 fs"},           // 11 characters cut to 10
      {1.23456789e-6f, " t = 1234567936 fs"},  // single precision, then cut before the point
  };
  // One string serves all rows, so each call has to replace the previous text and not add to it.
  QString label;
  for (const Row& row : rows) {
    TGraph::ComposeTimeLabel(row.Seconds, label);
    EXPECT_EQ(label, row.Label) << row.Seconds;
  }
}

TEST_F(GraphWindow, ResetDefaultsKeepsHighlightAndRedrawsNothing) {
  // A snapshot in which Highlight matters: the target is more than 1 Å deep in xz (y).
  Atoms atoms;
  atoms.Add(-4 * Angstrom, 0, 0).Add(4 * Angstrom, 3 * Angstrom, -2 * Angstrom);
  Choose("xyplane1");
  Choose("Zoomin1");
  Choose("Circles1");
  Choose("Drawsmall1");
  Choose("Refresheachstep1");
  Choose("Highlight1");
  // Shifts leave no mark in the menu. Whether they are reset shows later, in the comparison with a
  // new window.
  QTest::keyClick(graph_.get(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(graph_.get(), Qt::Key_Down);
  Draw(atoms);
  const QImage before = Picture();

  Choose("Resetdefaults1");
  // The reset leaves the old drawing in place; the new settings take effect at the next drawing.
  EXPECT_EQ(Picture(), before);
  for (const char* on : {"xzplane1", "Icons1", "Refresheachstep1"})
    EXPECT_TRUE(Entry(on)->isChecked()) << on;
  for (const char* off : {"xyplane1", "yzplane1", "Circles1", "Points1", "Drawsmall1"})
    EXPECT_FALSE(Entry(off)->isChecked()) << off;
  EXPECT_EQ(StatusText(),
            "XZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default");

  // Now it draws like a new window with Highlight on, and unlike one without.
  Draw(atoms);
  const QImage afterReset = Picture();
  auto fresh = Open();
  fresh->DrawSnapshot(atoms.Snapshot());
  // The drawings must differ while Highlight is off in the new window. Otherwise the equality
  // below would hold whether or not the reset had kept Highlight.
  EXPECT_NE(fresh->findChild<PictureView*>("Image1")->Picture(), afterReset);
  fresh->findChild<QAction*>("Highlight1")->trigger();
  fresh->DrawSnapshot(atoms.Snapshot());
  // Equal pictures also cover zoom, radius and shift, which no menu entry shows.
  EXPECT_EQ(fresh->findChild<PictureView*>("Image1")->Picture(), afterReset);
}

// --- Clipboard, pause, resize, hiding -------------------------------------------

TEST_F(GraphWindow, CopyImagePutsThePictureOnTheClipboard) {
  Draw(Atoms().Add(0, 0, 0).Add(3 * Angstrom, 0, 0));
  Choose("Copyimage1");
  const QImage copied = QGuiApplication::clipboard()->image();
  // QImage treats images of different formats as unequal, so the clipboard's copy is brought to
  // the picture's format first.
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), Picture());
}

TEST_F(GraphWindow, DoubleClickShowsThePauseBox) {
  QGuiApplication::setApplicationDisplayName("Zanth 2.0");
  QString text, title;
  // Starts with a value the box must not have, so that a lambda that never ran cannot pass for
  // NoIcon.
  QMessageBox::Icon icon = QMessageBox::Critical;
  int buttons = 0;
  bool seen = false;
  // Set up before the double-click, because the box runs its own event loop and the click returns
  // once the box is closed. The timer fires inside that loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    // Closes the box; without this the double-click below would not return.
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseDClick(Image1(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(seen);
  EXPECT_EQ(text, "Pause in routine...");
  EXPECT_EQ(title, "Zanth 2.0");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(GraphWindow, ResizeBlanksThePictureAtTheNewSize) {
  Draw(Atoms().Add(0, 0, 0));
  ASSERT_FALSE(IsBlank(Picture()));
  graph_->resize(400, 300);
  // Delivers the pending resize events before the picture is examined.
  QApplication::processEvents();
  EXPECT_TRUE(IsBlank(Picture()));
  // The picture takes the size of the whole window frame and not of the smaller drawing area.
  EXPECT_EQ(Picture().size(), graph_->frameGeometry().size());
  // The origin follows the new drawing area.
  Choose("Points1");
  Draw(Atoms().Add(0, 0, 0));
  EXPECT_EQ(RedPointCentre(), Origin());
}

TEST_F(GraphWindow, ClosingHidesAndKeepsOptions) {
  Choose("yzplane1");
  Choose("Points1");
  graph_->close();
  EXPECT_FALSE(graph_->isVisible());
  // A new trajectory blanks the hidden picture all the same.
  Draw(Atoms().Add(0, 0, 0));
  // Called while the window is hidden, to show that clearing does not depend on being visible.
  graph_->ClearPicture();
  graph_->show();
  EXPECT_TRUE(IsBlank(Picture()));
  EXPECT_TRUE(Entry("yzplane1")->isChecked());
  Draw(Atoms().Add(0, 3 * Angstrom, 0));
  // In the yz plane y runs to the right, so 3 Å give 30 pixels. Had the plane gone back to xz, y
  // would be depth and the point would sit at the origin.
  EXPECT_EQ(RedPointCentre(), Origin() + QPoint(30, 0));
}

// --- Depth sort ----------------------------------------------------------------------

TEST(SortByDepth, PassesAreLog2RoundedDown) {
  struct Row {
    int32_t Count, Passes;
  };
  // 2000 lies between 1024 and 2048, hence 10 passes. With no entries the answer is 0, although
  // the logarithm of 0 does not exist.
  for (const Row& row : {Row{0, 0}, Row{1, 0}, Row{2, 1}, Row{3, 1}, Row{4, 2}, Row{7, 2},
                         Row{8, 3}, Row{1024, 10}, Row{2000, 10}})
    EXPECT_EQ(zanth::ui::SortPassCount(row.Count), row.Passes) << row.Count;
}

TEST(SortByDepth, SmallCases) {
  struct Row {
    const char* Name;
    std::vector<double> Depth;
    std::vector<int32_t> Order;  // indexes after the sort
  };
  // In the gap case {1, 1, 0, 2} the pass at gap 2 exchanges entries 0 and 2, giving {0, 1, 1, 2}
  // with indexes {2, 1, 0, 3}. The pass at gap 1 then finds nothing to exchange, so the two equal
  // depths end in reversed order.
  const Row rows[] = {
      {"one entry, no pass", {5}, {0}},
      {"two entries, one pass", {2, 1}, {1, 0}},
      {"two in order", {1, 2}, {0, 1}},
      {"equal depths are not exchanged", {3, 3}, {0, 1}},
      {"all equal", {1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6}},
      // The gap-2 pass carries the first 1 past the second: halving gaps, not a stable sort.
      {"gap pass reorders equal depths", {1, 1, 0, 2}, {2, 1, 0, 3}},
      {"descending", {5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const auto count = static_cast<int32_t>(row.Depth.size());
    std::vector<double> depth = row.Depth, horizontal(count), vertical(count);
    std::vector<int32_t> index(count);
    std::iota(index.begin(), index.end(), 0);
    for (int32_t i = 0; i < count; ++i) {
      // The values encode the original position, so after the sort they show whether a coordinate
      // moved together with its depth and index.
      horizontal[i] = 10.0 + i;
      vertical[i] = 20.0 + i;
    }
    zanth::ui::SortByDepth(depth.data(), horizontal.data(), vertical.data(), index.data(), count);
    EXPECT_EQ(index, row.Order);
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(depth[i], row.Depth[index[i]]);
      EXPECT_EQ(horizontal[i], 10.0 + index[i]);
      EXPECT_EQ(vertical[i], 20.0 + index[i]);
    }
  }
}

TEST(SortByDepth, ManyAtomsEndAscendingWithTheirCoordinates) {
  constexpr int32_t Count = 2000;
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // 26 possible layers for 2000 atoms, so about 77 atoms share a depth on average.
  std::uniform_int_distribution<int> layer(-20, 5);  // lattice planes: many equal depths
  std::vector<double> depth(Count), horizontal(Count), vertical(Count);
  std::vector<int32_t> index(Count);
  for (int32_t i = 0; i < Count; ++i) {
    depth[i] = layer(random) * 1.8e-10;
    horizontal[i] = i * 1e-12;
    vertical[i] = -i * 1e-12;
    index[i] = i;
  }
  const std::vector<double> original = depth;
  zanth::ui::SortByDepth(depth.data(), horizontal.data(), vertical.data(), index.data(), Count);
  EXPECT_TRUE(std::is_sorted(depth.begin(), depth.end()));
  std::vector<int32_t> seen = index;
  std::sort(seen.begin(), seen.end());
  for (int32_t i = 0; i < Count; ++i) {
    // Sorted, the indexes must read 0, 1, 2 and so on, which proves that none was lost or doubled.
    ASSERT_EQ(seen[i], i);
    EXPECT_EQ(depth[i], original[index[i]]);
    // Exact comparison is sound here, as both sides come from the same multiplication.
    EXPECT_EQ(horizontal[i], index[i] * 1e-12);
    EXPECT_EQ(vertical[i], -index[i] * 1e-12);
  }
}

}  // namespace
