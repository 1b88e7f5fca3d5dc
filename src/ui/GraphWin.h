// The graph window: the positions of all atoms of the trajectory being computed,
// projected onto the xz, xy or yz plane, redrawn at each reported step while shown.
// Closing it only hides it; its options last for the whole program run.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPen>
#include <QString>
#include <array>
#include <cstdint>

#include "engine/Constants.h"
#include "engine/GraphSnapshot.h"
#include "ui/GraphSymbols.h"

class QAction;
class QLabel;

namespace zanth::ui {

class OuterSizePlacement;
class PictureView;

// The options of the graph window that a user sets, as the menu shows them.
struct GraphOptions {
  int32_t Projection = 0;  // 0 xz, 1 xy, 2 yz
  float Scale = 1e11f;     // pixels per metre
  int32_t CircleRadius = 6;
  int32_t OffsetX = 0, OffsetY = 0;  // pixels
  bool UseCircles = false, UseIcons = true, RefreshEachStep = true, DrawSmall = false,
       HighlightFront = false;
  bool operator==(const GraphOptions&) const = default;
};

class TGraph : public QMainWindow {
  Q_OBJECT

 public:
  explicit TGraph(QWidget* parent = nullptr);
  ~TGraph() override;

  // At its first showing the window opens beside `neighbour` when the screen has room.
  void OpenBeside(const QWidget* neighbour);

  // Blanks the picture with a copy of the blank bitmap sized to the window (notification
  // 0x404 and whenever an option changes what the picture means).
  void ClearPicture();
  // Draws atoms 0..min(AtomCount, 8190) of one reported step (notification 0x403), with
  // periodic sides wrapped into the cell. The arrays are read only during the call; the
  // drawing works in fixed buffers.
  void DrawSnapshot(const GraphSnapshot& snapshot);

  // The time label: " t = ", the elapsed time (s) in femtoseconds held in single
  // precision, with two decimals and cut to ten characters, then " fs". Reuses `label`.
  static void ComposeTimeLabel(float elapsedTime, QString& label);

  GraphOptions Options() const;
  // Takes options kept from an earlier start: each value out of its range (a settings
  // file edited by hand) keeps the window's own. The check marks and the plane's status
  // text follow; the picture is blanked.
  void SetOptions(const GraphOptions& options);

  // Menu commands, by the names of the window's definition.
  void xzplane1Click();
  void xyplane1Click();
  void yzplane1Click();
  void Copyimage1Click();
  void Zoomin1Click();
  void Zoomout1Click();
  void Circles1Click();
  void Points1Click();
  void Icons1Click();
  void Drawsmall1Click();
  void Refresheachstep1Click();
  void Resetdefaults1Click();
  void Highlight1Click();

  // Panning with the arrow keys; nothing is redrawn until the next drawing.
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // The pause box: modal, so a run stands still at its service step until it is closed.
  void Image1DblClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;  // FormResize
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Plane : int32_t { PlaneXZ = 0, PlaneXY = 1, PlaneYZ = 2 };

  // The projectile and the largest target the target file may hold: every atom is
  // drawn (the picture of a slab cut short would mislead, and drawing is cheap).
  static constexpr int32_t BufferAtoms = constants::MaxTargetAtoms + 1;
  static constexpr float DefaultScale = 1e11f;       // pixels per metre (10 per ångström)
  static constexpr int32_t DefaultCircleRadius = 6;  // pixels
  static constexpr int32_t SmallCircleRadius = 4;    // pixels, Draw small
  static constexpr int32_t PointRadius = 1;          // pixels
  static constexpr double ZoomOutFactor = 0.5;
  static constexpr int32_t PanStep = 25;           // pixels per arrow key
  static constexpr int32_t ShiftPanStep = 100;     // pixels per arrow key with Shift
  static constexpr double HighlightDepth = 1e-10;  // m: Highlight marks atoms beyond it
  static constexpr int32_t TimeDecimals = 2;       // of the elapsed time in fs

  void FormCreate();
  void CreateMenus();
  void SetDefaults();
  void ShowPlane(int32_t projection);
  void CheckSymbolEntry(QAction* checked);
  void UpdateRadiusStamps();
  void DrawStamps(double ratio);
  // The corner note "showing N of M atoms" when atoms are left out, none otherwise.
  void NoteAtomsLeftOut(int32_t atomCount, int32_t drawnUpTo);
  void DrawCircles(const double* horizontal, const double* vertical, int32_t n, int x0, int y0,
                   const CircleStamps& stamps);
  void DrawIcons(int32_t n, int x0, int y0);
  void DrawTimeLabel(float elapsedTime);

  // Window state, at creation: see SetDefaults.
  QImage BlankBitmap;  // never drawn upon; copied to blank the picture
  int32_t Projection = PlaneXZ;
  float Scale = DefaultScale;                  // pixels per metre
  int32_t CircleRadius = DefaultCircleRadius;  // pixels
  int32_t OffsetX = 0;                         // pixels
  int32_t OffsetY = 0;                         // pixels
  // Periodic sides: x and y (m) of atoms 0..n wrapped into the cell.
  std::array<double, BufferAtoms> WrappedX{};
  std::array<double, BufferAtoms> WrappedY{};
  // Icon mode only: the coordinates (m) and indexes of atoms 0..n, sorted by depth.
  std::array<double, BufferAtoms> HorizontalBuffer{};
  std::array<double, BufferAtoms> VerticalBuffer{};
  std::array<double, BufferAtoms> DepthBuffer{};
  std::array<int32_t, BufferAtoms> IndexList{};
  bool UseCircles = false;
  bool UseIcons = true;
  bool RefreshEachStep = true;
  bool DrawSmall = false;
  bool HighlightFront = false;

  GraphSymbols Symbols;         // at ratio 1, for the window icon
  double Ratio = 0;             // device pixels per pixel of the picture and the stamps
  int32_t NotedAtomCount = -1;  // the AtomCount the corner note was made for
  IconStamp prjStamp, TrgStamp, tinyprjStamp, tinytrgStamp;
  CircleStamps PointStamps;   // points
  CircleStamps SmallStamps;   // circles with Draw small
  CircleStamps RadiusStamps;  // circles of CircleRadius, redrawn when it changes
  PictureView* Image1 = nullptr;
  QLabel* StatusText = nullptr;
  // Open on Image1's picture from one blanking that resizes it to the next, so that a
  // drawing at every reported step costs no painter set-up.
  QPainter Canvas;
  // Made once: a pen built from a colour at each drawing would allocate.
  QPen ProjectilePen{Qt::red};
  QPen TargetPen{Qt::blue};
  QPen LabelPen{Qt::black};
  QString TimeLabel;  // reused: the label costs no allocation per drawing

  OuterSizePlacement* placement_ = nullptr;

  QAction* xzplane1 = nullptr;
  QAction* xyplane1 = nullptr;
  QAction* yzplane1 = nullptr;
  QAction* Circles1 = nullptr;
  QAction* Points1 = nullptr;
  QAction* Icons1 = nullptr;
  QAction* Drawsmall1 = nullptr;
  QAction* Refresheachstep1 = nullptr;
};

}  // namespace zanth::ui
