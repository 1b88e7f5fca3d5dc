/*
 * Draws snapshots of atom positions into an off-screen picture that Image1 shows, as seen along
 * one of the three axes. Menu commands, arrow keys and SetOptions change the view settings, and
 * DrawSnapshot reads them at the next drawing. Circles and points go through the painter Canvas,
 * while icons are written straight into the picture's pixels. ClearPicture keeps the picture, its
 * blank copy and the painter matched to the window's size and device-pixel ratio, so it has to run
 * before anything is drawn.
 */
#include "ui/GraphWin.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "engine/Constants.h"
#include "engine/NumberFormats.h"
#include "ui/GraphScaleBar.h"
#include "ui/HelpViewer.h"
#include "ui/PictureView.h"
#include "ui/SortByDepth.h"
#include "ui/StartUp.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

namespace k = constants;

constexpr int OuterWidth = 288;   // pixels
constexpr int OuterHeight = 231;  // pixels
constexpr int StatusBarHeight = 17;
constexpr int WindowHelpContext = 2;
constexpr int TimeLabelCapacity = 32;  // " t = ", ten digits, " fs"
// Screen offsets are held this far outside any picture: far enough to be invisible,
// near enough that adding the origin cannot overflow.
constexpr int FarOutside = 1 << 20;
// Zooming in stops here, and SetOptions refuses a larger radius. The box side 2r + 1 is then at
// most 2097153, far inside the range of an int.
constexpr int32_t LargestCircleRadius = 1 << 20;
constexpr int LongestScaleBar = 80;  // pixels

// ShowPlane uses the projection number as index, so the order must follow the values of PlaneXZ,
// PlaneXY and PlaneYZ.
const char* const PlaneTexts[] = {
    "XZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default",
    "XY plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default",
    "YZ plane: Ctrl + Circles/Points/Icons/Small/F5-F7/Kopy/Zoom/Refresh/Default",
};

// round(metres × pixels per metre), ties to even (the default rounding mode). Atoms
// flung far away, or positions of a failed computation, land far outside the picture.
int ScreenOffset(double metres, double scale) {
  const double pixels = std::nearbyint(metres * scale);
  // Written as a negated comparison so that a NaN, which fails every comparison, ends here too and
  // never reaches the cast to int.
  if (!(pixels > -FarOutside)) return -FarOutside;
  if (pixels > FarOutside) return FarOutside;
  return static_cast<int>(pixels);
}

}  // namespace

TGraph::TGraph(QWidget* parent) : QMainWindow(parent) { FormCreate(); }

TGraph::~TGraph() {
  // The painter is ended while the picture it paints on, held by Image1, still exists.
  if (Canvas.isActive()) Canvas.end();
}

// The order matters: SetDefaults sets check marks on the actions made by CreateMenus and the scale
// bar of Image1, ShowPlane writes to StatusText, and ClearPicture needs Image1 and the stamps.
void TGraph::FormCreate() {
  setObjectName("Graph");
  setWindowTitle("Graph coordinates");
  SetHelpContext(this, WindowHelpContext);
  Symbols = DrawGraphSymbols();
  DrawStamps(1);
  // Room for the whole label up front, so that ComposeTimeLabel can refill the string at every
  // drawing without allocating.
  TimeLabel.reserve(TimeLabelCapacity);
  setWindowIcon(QIcon(QPixmap::fromImage(Symbols.TrgIcon)));

  Image1 = new PictureView(this);
  Image1->setObjectName("Image1");
  Image1->setToolTip("Double-click to pause");
  Image1->setAccessibleName("Atom positions");
  // Double clicks on the picture go to the child widget; the filter lets this window see them in
  // eventFilter.
  Image1->installEventFilter(this);
  setCentralWidget(Image1);

  CreateMenus();

  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar1");
  bar->setFixedHeight(StatusBarHeight);
  // A permanent label: menu hints passing over the bar do not wipe the plane text.
  StatusText = new QLabel(bar);
  StatusText->setObjectName("StatusBar1Text");
  bar->addPermanentWidget(StatusText, 1);

  placement_ = new OuterSizePlacement(*this, QSize(OuterWidth, OuterHeight));

  SetDefaults();
  ShowPlane(PlaneXZ);
  ClearPicture();
}

void TGraph::CreateMenus() {
  auto addEntry = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                         int helpContext, bool checkable, void (TGraph::*command)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    SetHelpContext(action, helpContext);
    action->setCheckable(checkable);
    // The signal triggered comes from the user's choice and not from setChecked, so the handlers
    // can set check marks without starting a command again.
    connect(action, &QAction::triggered, this, command);
    return action;
  };
  auto nameMenu = [](QMenu* menu, const char* name, int helpContext) {
    menu->setObjectName(name);
    // A submenu appears in its parent as an action, a separate object that needs its own name and
    // help context.
    menu->menuAction()->setObjectName(name);
    SetHelpContext(menu, helpContext);
    SetHelpContext(menu->menuAction(), helpContext);
    return menu;
  };

  QMenu* Options1 = nameMenu(menuBar()->addMenu("&Options"), "Options1", 1000);
  QMenu* Perspective1 = nameMenu(Options1->addMenu("&Perspective"), "Perspective1", 1001);
  xzplane1 = addEntry(Perspective1, "xzplane1", "x&z-plane", QKeySequence("Ctrl+F5"), 1001, true,
                      &TGraph::xzplane1Click);
  xyplane1 = addEntry(Perspective1, "xyplane1", "&xy-plane", QKeySequence("Ctrl+F6"), 1001, true,
                      &TGraph::xyplane1Click);
  yzplane1 = addEntry(Perspective1, "yzplane1", "&yz-plane", QKeySequence("Ctrl+F7"), 1001, true,
                      &TGraph::yzplane1Click);
  addEntry(Options1, "Copyimage1", "&Copy image", QKeySequence("Ctrl+K"), 1002, false,
           &TGraph::Copyimage1Click);
  addEntry(Options1, "Zoomin1", "Zoom &in", QKeySequence("Ctrl+Z"), 1003, false,
           &TGraph::Zoomin1Click);
  addEntry(Options1, "Zoomout1", "Zoom &out", QKeySequence("Ctrl+Shift+Z"), 1003, false,
           &TGraph::Zoomout1Click);
  QMenu* Symbols1 = nameMenu(Options1->addMenu("&Symbols"), "Symbols1", 1004);
  Circles1 = addEntry(Symbols1, "Circles1", "&Circles", QKeySequence("Ctrl+C"), 1004, true,
                      &TGraph::Circles1Click);
  Points1 = addEntry(Symbols1, "Points1", "&Points", QKeySequence("Ctrl+P"), 1004, true,
                     &TGraph::Points1Click);
  Icons1 = addEntry(Symbols1, "Icons1", "&Icons", QKeySequence("Ctrl+I"), 1004, true,
                    &TGraph::Icons1Click);
  Drawsmall1 = addEntry(Symbols1, "Drawsmall1", "Draw &small", QKeySequence("Ctrl+S"), 1004, true,
                        &TGraph::Drawsmall1Click);
  Refresheachstep1 = addEntry(Options1, "Refresheachstep1", "&Refresh each step",
                              QKeySequence("Ctrl+R"), 1005, true, &TGraph::Refresheachstep1Click);
  addEntry(Options1, "Resetdefaults1", "Reset &defaults", QKeySequence("Ctrl+D"), 1006, false,
           &TGraph::Resetdefaults1Click);
  addEntry(Options1, "Highlight1", "&Highlight", QKeySequence("F2"), 1007, false,
           &TGraph::Highlight1Click);
}

// Every option but HighlightFront back to its value at creation, with the check marks.
void TGraph::SetDefaults() {
  Projection = PlaneXZ;
  Scale = DefaultScale;
  CircleRadius = DefaultCircleRadius;
  OffsetX = 0;
  OffsetY = 0;
  UseCircles = false;
  UseIcons = true;
  RefreshEachStep = true;
  DrawSmall = false;
  // Only the marks are set here; the plane text in the status bar is left to ShowPlane, which both
  // callers run afterwards.
  xzplane1->setChecked(true);
  xyplane1->setChecked(false);
  yzplane1->setChecked(false);
  CheckSymbolEntry(Icons1);
  Drawsmall1->setChecked(false);
  Refresheachstep1->setChecked(true);
  UpdateRadiusStamps();
}

// Outside the drawing, so that no drawing allocates.
void TGraph::UpdateRadiusStamps() {
  // Redrawn only for a new radius. A new ratio is no reason here, because DrawStamps then redraws
  // these stamps itself.
  if (RadiusStamps.Radius != CircleRadius) RadiusStamps = DrawCircleStamps(CircleRadius, Ratio);
  // The bar depends on Scale, so each change of Scale must be followed by this call. At 2e10
  // pixels per metre an ångström takes 2 pixels: 50 Å would need 100, over the limit of 80, so the
  // bar becomes 20 Å and 40 pixels long.
  const ScaleBar bar = ChooseScaleBar(Scale, LongestScaleBar);
  Image1->SetScaleBar(bar.Pixels, bar.Pixels > 0 ? ScaleBarLabel(bar.Angstroms) : QString());
}

// Every symbol at the device-pixel ratio `ratio`; again only when the window moves to a
// screen of another ratio.
void TGraph::DrawStamps(double ratio) {
  // Stored because ClearPicture compares it with the screen's ratio, and UpdateRadiusStamps draws
  // later stamps with it.
  Ratio = ratio;
  const GraphSymbols symbols = DrawGraphSymbols(ratio);
  prjStamp = IconStamp(symbols.prjIcon);
  TrgStamp = IconStamp(symbols.TrgIcon);
  tinyprjStamp = IconStamp(symbols.tinyprjIcon);
  tinytrgStamp = IconStamp(symbols.tinytrgIcon);
  PointStamps = DrawCircleStamps(PointRadius, ratio);
  SmallStamps = DrawCircleStamps(SmallCircleRadius, ratio);
  // Drawn without comparing radii: the radius may be unchanged while the ratio is new.
  RadiusStamps = DrawCircleStamps(CircleRadius, ratio);
}

void TGraph::ShowPlane(int32_t projection) {
  Projection = projection;
  // Choosing an entry that is already checked makes Qt uncheck it; setting all three marks from
  // the projection puts it back.
  xzplane1->setChecked(projection == PlaneXZ);
  xyplane1->setChecked(projection == PlaneXY);
  yzplane1->setChecked(projection == PlaneYZ);
  // There is no range check here, so the projection must be one of the three planes; SetOptions
  // tests it before calling.
  StatusText->setText(QString::fromLatin1(PlaneTexts[projection]));
}

GraphOptions TGraph::Options() const {
  // The values are matched by position, so their order must stay that of the fields of
  // GraphOptions.
  return {Projection, Scale,    CircleRadius,    OffsetX,   OffsetY,
          UseCircles, UseIcons, RefreshEachStep, DrawSmall, HighlightFront};
}

// Each setting is tested by itself, and one that fails keeps its present value while the others
// are still taken.
void TGraph::SetOptions(const GraphOptions& options) {
  if (options.Projection >= PlaneXZ && options.Projection <= PlaneYZ) ShowPlane(options.Projection);
  // The finite test keeps out NaN and infinity, which would spoil every screen position.
  if (std::isfinite(options.Scale) && options.Scale > 0) Scale = options.Scale;
  if (options.CircleRadius >= 1 && options.CircleRadius <= LargestCircleRadius)
    CircleRadius = options.CircleRadius;
  // Both offsets are taken or neither. The bound keeps the sum of origin, offset and ScreenOffset
  // well inside an int.
  if (std::abs(options.OffsetX) < FarOutside && std::abs(options.OffsetY) < FarOutside) {
    OffsetX = options.OffsetX;
    OffsetY = options.OffsetY;
  }
  if (!(options.UseCircles && options.UseIcons)) {  // the menu never sets both
    UseCircles = options.UseCircles;
    UseIcons = options.UseIcons;
    // With neither flag set the symbols are points, which have no flag of their own.
    CheckSymbolEntry(UseCircles ? Circles1 : UseIcons ? Icons1 : Points1);
  }
  RefreshEachStep = options.RefreshEachStep;
  Refresheachstep1->setChecked(RefreshEachStep);
  DrawSmall = options.DrawSmall;
  Drawsmall1->setChecked(DrawSmall);
  HighlightFront = options.HighlightFront;
  // Last, once Scale and CircleRadius are settled, because the stamps and the scale bar follow
  // from them.
  UpdateRadiusStamps();
  ClearPicture();
}

// Keeps exactly one of the three symbol entries checked, also when the user picks the one already
// checked.
void TGraph::CheckSymbolEntry(QAction* checked) {
  Circles1->setChecked(checked == Circles1);
  Points1->setChecked(checked == Points1);
  Icons1->setChecked(checked == Icons1);
}

void TGraph::ClearPicture() {
  const double ratio = Image1->devicePixelRatioF();
  // Comes first, since the sizes below are computed with Ratio, which DrawStamps updates.
  if (ratio != Ratio) DrawStamps(ratio);
  const QSize outer = frameGeometry().size();
  // Device pixels, rounded up so that no edge stays uncovered: a frame of 288 × 231 at ratio 1.5
  // gives 432 × 347. The frame is at least as large as the drawing area inside it.
  const QSize device(static_cast<int>(std::ceil(outer.width() * Ratio)),
                     static_cast<int>(std::ceil(outer.height() * Ratio)));
  if (BlankBitmap.size() != device || BlankBitmap.devicePixelRatio() != Ratio) {
    BlankBitmap = QImage(device, QImage::Format_RGB32);
    BlankBitmap.setDevicePixelRatio(Ratio);
    BlankBitmap.fill(Qt::white);
  }
  QImage& picture = Image1->Picture();
  if (picture.size() == BlankBitmap.size() && picture.devicePixelRatio() == Ratio) {
    // The picture was made as a copy of the blank one, so equal sizes mean equal row lengths and
    // one block copy clears it. Canvas stays open with its settings.
    std::memcpy(picture.bits(), BlankBitmap.constBits(),
                static_cast<std::size_t>(BlankBitmap.sizeInBytes()));
  } else {
    // A painter must be ended before the image under it is replaced. Beginning again resets its
    // state, so font, brush and background are set anew; the white brush fills the ellipses of
    // DrawCircles and the white background lies behind the time label.
    if (Canvas.isActive()) Canvas.end();
    picture = BlankBitmap.copy();
    picture.setDevicePixelRatio(Ratio);
    Canvas.begin(&picture);
    Canvas.setFont(Image1->font());
    Canvas.setBrush(Qt::white);
    Canvas.setBackground(Qt::white);
  }
  Image1->update();
}

void TGraph::DrawSnapshot(const GraphSnapshot& snapshot) {
  // Without this clearing, each snapshot is drawn over the earlier ones and moving atoms leave
  // tracks.
  if (RefreshEachStep) ClearPicture();
  const int x0 = Image1->width() / 2 + OffsetX;
  // In the two side views height zero lies a quarter down the area, which leaves three quarters
  // for negative z. In an area 200 pixels high that is row 50, against row 100 in the XY plane.
  const int y0 = (Projection == PlaneXY ? Image1->height() / 2 : Image1->height() / 4) + OffsetY;
  // AtomCount is the highest index, not the number of atoms: atoms 0 to n are drawn, n + 1 of
  // them. The limit keeps that number within BufferAtoms.
  const int32_t n = std::min(snapshot.AtomCount, BufferAtoms - 1);
  if (snapshot.AtomCount != NotedAtomCount) NoteAtomsLeftOut(snapshot.AtomCount, n);

  const double* posX = snapshot.PosX;
  const double* posY = snapshot.PosY;
  const LateralPeriod& period = snapshot.Period;
  // Wrapped positions go into the window's own buffers, so the snapshot stays unchanged.
  if (period.Periodic() && n >= 0 && posX && posY) {
    for (int32_t i = 0; i <= n; ++i) {
      WrappedX[i] = period.WrapX(posX[i]);
      WrappedY[i] = period.WrapY(posY[i]);
    }
    posX = WrappedX.data();
    posY = WrappedY.data();
  }
  // The XZ plane shows x across and z upwards with y as depth; XY shows x and y with z as depth;
  // YZ shows y and z with x as depth.
  const double* horizontal = Projection == PlaneYZ ? posY : posX;
  const double* vertical = Projection == PlaneXY ? posY : snapshot.PosZ;
  const double* depth = Projection == PlaneXZ ? posY : Projection == PlaneXY ? snapshot.PosZ : posX;
  // A negative count, a missing coordinate array or a closed painter leaves the atoms out.
  if (n >= 0 && horizontal && vertical && depth && Canvas.isActive()) {
    if (UseCircles) {
      DrawCircles(horizontal, vertical, n, x0, y0, DrawSmall ? SmallStamps : RadiusStamps);
    } else if (UseIcons) {
      // Sorting rearranges its arrays, so it works on copies. IndexList starts as 0, 1, 2 and so
      // on and is sorted along, which lets DrawIcons still recognise atom 0.
      std::copy(horizontal, horizontal + n + 1, HorizontalBuffer.begin());
      std::copy(vertical, vertical + n + 1, VerticalBuffer.begin());
      std::copy(depth, depth + n + 1, DepthBuffer.begin());
      std::iota(IndexList.begin(), IndexList.begin() + n + 1, 0);
      SortByDepth(DepthBuffer.data(), HorizontalBuffer.data(), VerticalBuffer.data(),
                  IndexList.data(), n + 1);
      DrawIcons(n, x0, y0);
    } else {
      DrawCircles(horizontal, vertical, n, x0, y0, PointStamps);
    }
  }
  // A picture that is not cleared holds several moments at once, so no single time is written on
  // it.
  if (RefreshEachStep) DrawTimeLabel(snapshot.ElapsedTime);
  Image1->update();
}

// Atom 0 in red first, then the targets in blue in index order, each filled white so
// that later symbols cover earlier ones. Symbols wholly outside the picture are skipped.
void TGraph::DrawCircles(const double* horizontal, const double* vertical, int32_t n, int x0,
                         int y0, const CircleStamps& stamps) {
  const double scale = Scale;
  const int r = stamps.Radius;
  // In device-independent pixels, the unit in which Canvas takes its coordinates, and not in the
  // picture's device pixels.
  const QRect picture(QPoint(0, 0), Image1->Picture().deviceIndependentSize().toSize());
  auto draw = [&](int32_t atom, const QImage& stamp) {
    // The box is centred on the atom: radius 3 covers x - 3 to x + 3, seven pixels. Screen rows
    // count downwards, hence the minus for the vertical position.
    const QRect bounds(x0 + ScreenOffset(horizontal[atom], scale) - r,
                       y0 - ScreenOffset(vertical[atom], scale) - r, 2 * r + 1, 2 * r + 1);
    if (!bounds.intersects(picture)) return;
    // Above LargestStampRadius there is no stamp, and the circle is drawn as an ellipse with the
    // current pen. The pens set below matter only for this case, since a stamp has its colours in
    // it.
    if (stamp.isNull())
      Canvas.drawEllipse(QRect(bounds.topLeft(), QSize(2 * r, 2 * r)));
    else
      Canvas.drawImage(bounds.topLeft(), stamp);
  };
  Canvas.setPen(ProjectilePen);
  draw(0, stamps.Projectile);
  Canvas.setPen(TargetPen);
  for (int32_t i = 1; i <= n; ++i) draw(i, stamps.Target);
}

// The sorted buffers in order, smallest depth first: the nearer atoms end on top.
void TGraph::DrawIcons(int32_t n, int x0, int y0) {
  // Shows the picture as it stands before this snapshot goes on top: repaint paints at once,
  // whereas update waits for the event loop.
  if (!RefreshEachStep) Image1->repaint();
  const IconStamp& projectileIcon = DrawSmall ? tinyprjStamp : prjStamp;
  const IconStamp& targetIcon = DrawSmall ? tinytrgStamp : TrgStamp;
  QImage& picture = Image1->Picture();
  // The icons bypass Canvas, so address, row length and size are all in terms of the picture's
  // device pixels.
  uchar* bits = picture.bits();
  const qsizetype stride = picture.bytesPerLine();
  const QSize size = picture.size();
  const double scale = Scale;
  const double ratio = Ratio;
  for (int32_t entry = 0; entry <= n; ++entry) {
    // Highlighting changes what the projectile's icon marks: every atom with a depth above
    // HighlightDepth instead of atom 0.
    const bool projectile =
        HighlightFront ? DepthBuffer[entry] > HighlightDepth : IndexList[entry] == 0;
    // Positions are worked out in device-independent pixels and scaled to device pixels only for
    // Draw: x = 101 at ratio 1.5 gives 151.5, rounded to 152.
    const int x = x0 + ScreenOffset(HorizontalBuffer[entry], scale);
    const int y = y0 - ScreenOffset(VerticalBuffer[entry], scale);
    (projectile ? projectileIcon : targetIcon)
        .Draw(bits, stride, size,
              QPoint(static_cast<int>(std::lround(x * ratio)),
                     static_cast<int>(std::lround(y * ratio))));
  }
}

// Only when the count changes, so that a drawing costs no text.
void TGraph::NoteAtomsLeftOut(int32_t atomCount, int32_t drawnUpTo) {
  NotedAtomCount = atomCount;
  // Atom 0 counts too, hence the + 1: drawn up to 99 with a highest index of 149, the note reads
  // "showing 100 of 150 atoms". An empty text removes the note.
  Image1->SetCornerNote(
      atomCount > drawnUpTo
          ? QString("showing %1 of %2 atoms").arg(drawnUpTo + 1).arg(atomCount + 1)
          : QString());
}

void TGraph::ComposeTimeLabel(float elapsedTime, QString& label) {
  const float femtoseconds = static_cast<float>(elapsedTime * k::FemtosecondsPerSecond);
  const std::string digits = FormatFixed(femtoseconds, TimeDecimals);
  // Unlike clear(), resize(0) keeps the reserved memory.
  label.resize(0);
  label.append(QLatin1StringView(" t = "));
  label.append(QLatin1StringView(digits.data(), static_cast<qsizetype>(digits.size())));
  label.append(QLatin1StringView(" fs"));
}

// Black on white at the top-left corner, in the drawing area's font.
void TGraph::DrawTimeLabel(float elapsedTime) {
  ComposeTimeLabel(elapsedTime, TimeLabel);
  Canvas.setPen(LabelPen);
  Canvas.setBackgroundMode(Qt::OpaqueMode);
  // The y coordinate of drawText is the baseline, so the font's ascent puts the top of the text at
  // the picture's edge. Opaque mode paints over the symbols behind the text and is switched off
  // again for later drawing.
  Canvas.drawText(QPoint(0, Canvas.fontMetrics().ascent()), TimeLabel);
  Canvas.setBackgroundMode(Qt::TransparentMode);
}

void TGraph::xzplane1Click() {
  // Clearing afterwards matters when RefreshEachStep is off: atoms of the old plane would
  // otherwise remain among those of the new one.
  ShowPlane(PlaneXZ);
  ClearPicture();
}

void TGraph::xyplane1Click() {
  ShowPlane(PlaneXY);
  ClearPicture();
}

void TGraph::yzplane1Click() {
  ShowPlane(PlaneYZ);
  ClearPicture();
}

void TGraph::Copyimage1Click() { QGuiApplication::clipboard()->setImage(Image1->Picture()); }

void TGraph::Zoomin1Click() {
  // The offsets are in pixels and do not follow the scale, so the origin stays at its place on the
  // screen.
  Scale *= 2;
  // Doubling stops short of overflow; so large a circle covers the picture anyway.
  CircleRadius = CircleRadius > LargestCircleRadius / 2 ? LargestCircleRadius : CircleRadius * 2;
  UpdateRadiusStamps();
  ClearPicture();
}

void TGraph::Zoomout1Click() {
  Scale *= 0.5f;
  // Rounding could bring a small radius down to 0; the lower limit of 1 is also the smallest that
  // SetOptions accepts.
  CircleRadius =
      std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(CircleRadius * ZoomOutFactor)));
  UpdateRadiusStamps();
  ClearPicture();
}

void TGraph::Circles1Click() {
  UseCircles = true;
  UseIcons = false;
  // All three symbol commands end alike, with the mark set and the picture cleared, so that old
  // and new symbols do not mix.
  CheckSymbolEntry(Circles1);
  ClearPicture();
}

void TGraph::Points1Click() {
  UseCircles = false;
  UseIcons = false;
  CheckSymbolEntry(Points1);
  ClearPicture();
}

void TGraph::Icons1Click() {
  UseCircles = false;
  UseIcons = true;
  CheckSymbolEntry(Icons1);
  ClearPicture();
}

void TGraph::Drawsmall1Click() {
  // The small stamps are always ready, so the next drawing simply picks them. Points look the same
  // either way.
  DrawSmall = !DrawSmall;
  Drawsmall1->setChecked(DrawSmall);
}

void TGraph::Refresheachstep1Click() {
  RefreshEachStep = !RefreshEachStep;
  Refresheachstep1->setChecked(RefreshEachStep);
  ClearPicture();
}

void TGraph::Resetdefaults1Click() {
  // No clearing is needed here: the defaults switch RefreshEachStep on, so the next snapshot
  // clears the picture itself.
  SetDefaults();
  ShowPlane(PlaneXZ);
}

// Takes effect at the next drawing, and only for icons.
void TGraph::Highlight1Click() { HighlightFront = !HighlightFront; }

void TGraph::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag only says where the key sits; it is no modifier the user holds.
  const bool shiftAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
  // Shift together with another modifier, such as Ctrl, counts as no Shift and gives PanStep.
  const int32_t step = shiftAlone ? ShiftPanStep : PanStep;
  // Only the offsets change; the atoms move when the next snapshot is drawn.
  switch (key) {
    case Qt::Key_Up:
      OffsetY -= step;
      break;
    case Qt::Key_Down:
      OffsetY += step;
      break;
    case Qt::Key_Left:
      OffsetX -= step;
      break;
    case Qt::Key_Right:
      OffsetX += step;
      break;
    default:
      break;
  }
}

void TGraph::Image1DblClick() {
  QString title = QGuiApplication::applicationDisplayName();
  if (title.isEmpty()) title = ApplicationTitle;
  QMessageBox box(QMessageBox::NoIcon, title, "Pause in routine...", QMessageBox::Ok, this);
  // Does not return until the box is closed; its own event loop keeps the windows painting
  // meanwhile.
  box.exec();
}

void TGraph::OpenBeside(const QWidget* neighbour) { placement_->OpenBeside(neighbour); }

void TGraph::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The picture's size follows the frame, so it is made anew here and stays blank until the next
  // snapshot.
  ClearPicture();
}

void TGraph::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Arrow keys end here; other keys go on to the base class.
      FormKeyDown(event->key(), event->modifiers());
      break;
    default:
      QMainWindow::keyPressEvent(event);
  }
}

bool TGraph::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Image1DblClick();
    // True keeps the double click from reaching Image1; double clicks of other buttons pass
    // through.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zanth::ui
