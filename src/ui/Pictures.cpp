/*
 * Draws the program's pictures with QPainter each time they are asked for. For the toolbar
 * pictures MakeIcon runs a Draw function once per size and tone through Render, and the Draw
 * function has to pass its colours through Ink or Outline for the greyed version to come out grey.
 * The program icon and the About picture bypass that path and are built from shaded balls, where
 * the order of drawing decides which ball covers which.
 */
#include "ui/Pictures.h"

#include <QPainter>
#include <QRadialGradient>

#include <functional>

namespace zanth::ui {

namespace pictures {

namespace {

enum class Tone { Normal, Greyed };

// Greyed pictures keep their shapes in light greys, as disabled buttons show them.
QColor Ink(const QColor& colour, Tone tone) {
  if (tone == Tone::Normal) return colour;
  // Maps brightness 0 to 255 onto 110 to 210, so black becomes a mid grey and white stays short of
  // full white; the stop sign's red (210, 20, 20) has grey value 85 and gives 110 + 33 = 143.
  const int grey = 110 + qGray(colour.rgb()) * 100 / 255;
  return QColor(grey, grey, grey, colour.alpha());
}

using Drawing = std::function<void(QPainter&, Tone)>;

// Draws on a 16 × 16 grid scaled to `size` pixels.
QPixmap Render(const Drawing& draw, int size, Tone tone) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // One grid unit is one pixel at size 16 and two at 32; pen widths scale along, so an outline of
  // 0.8 is 1.6 pixels wide at 32.
  painter.scale(size / 16.0, size / 16.0);
  draw(painter, tone);
  painter.end();
  return QPixmap::fromImage(image);
}

QIcon MakeIcon(const Drawing& draw, bool withGreyed) {
  QIcon icon;
  for (const int size : {16, 32}) {
    icon.addPixmap(Render(draw, size, Tone::Normal), QIcon::Normal);
    // Without a Disabled pixmap QIcon lets the style derive one from the normal picture.
    if (withGreyed) icon.addPixmap(Render(draw, size, Tone::Greyed), QIcon::Disabled);
  }
  return icon;
}

QPen Outline(const QColor& colour, Tone tone, double width = 0.8) {
  QPen pen(Ink(colour, tone), width);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void DrawOpenFolder(QPainter& p, Tone tone) {
  const QColor edge(128, 96, 0);
  p.setPen(Outline(edge, tone));
  p.setBrush(Ink(QColor(230, 190, 40), tone));
  p.drawPolygon(QPolygonF({{1.5, 3.5}, {6, 3.5}, {7, 5}, {13, 5}, {13, 13.5}, {1.5, 13.5}}));
  p.setBrush(Ink(QColor(255, 230, 90), tone));
  p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.2, 7.5}, {13, 13.5}, {1.5, 13.5}}));
}

void DrawLightning(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(150, 110, 0), tone));
  p.setBrush(Ink(QColor(255, 220, 0), tone));
  p.drawPolygon(
      QPolygonF({{9.5, 0.8}, {3.5, 9}, {7.5, 9}, {5.5, 15.2}, {12.5, 6}, {8.5, 6}, {11.5, 0.8}}));
}

void DrawNextRunArrow(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(0, 90, 0), tone));
  p.setBrush(Ink(QColor(40, 180, 40), tone));
  p.drawPolygon(
      QPolygonF({{1.5, 5.5}, {8, 5.5}, {8, 2}, {14.5, 8}, {8, 14}, {8, 10.5}, {1.5, 10.5}}));
}

void DrawStopSign(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(110, 0, 0), tone));
  p.setBrush(Ink(QColor(210, 20, 20), tone));
  p.drawRect(QRectF(2, 2, 12, 12));
  // No pen here, or the outline would widen the white bar beyond its 7 × 2 units, which are
  // centred on (8, 8).
  p.setPen(Qt::NoPen);
  p.setBrush(Ink(QColor(255, 255, 255), tone));
  p.drawRect(QRectF(4.5, 7, 7, 2));
}

void DrawBlankSheet(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(64, 64, 64), tone));
  p.setBrush(Ink(QColor(255, 255, 255), tone));
  p.drawPolygon(QPolygonF({{3, 1}, {10.5, 1}, {13.5, 4}, {13.5, 15}, {3, 15}}));
  p.setBrush(Ink(QColor(210, 210, 210), tone));
  p.drawPolygon(QPolygonF({{10.5, 1}, {10.5, 4}, {13.5, 4}}));
}

void DrawLineChart(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(0, 0, 0), tone));
  p.setBrush(Ink(QColor(255, 255, 255), tone));
  p.drawRect(QRectF(1, 1, 14, 14));
  p.setBrush(Qt::NoBrush);
  p.setPen(Outline(QColor(220, 0, 0), tone, 1.1));
  p.drawPolyline(QPolygonF({{2.5, 11}, {5, 5}, {8, 9}, {10.5, 3.5}, {13.5, 7}}));
  p.setPen(Outline(QColor(0, 0, 230), tone, 1.1));
  p.drawPolyline(QPolygonF({{2.5, 13}, {5.5, 9.5}, {8, 12.5}, {11, 8}, {13.5, 11.5}}));
}

// A sheet with a table's rows above a small bar histogram.
void DrawResultsTable(QPainter& p, Tone tone) {
  p.setPen(Outline(QColor(64, 64, 64), tone));
  p.setBrush(Ink(QColor(255, 255, 255), tone));
  p.drawRect(QRectF(1, 1, 14, 14));
  p.setBrush(Ink(QColor(170, 200, 240), tone));
  p.drawRect(QRectF(1, 1, 14, 3));
  p.setPen(Outline(QColor(120, 120, 120), tone, 0.6));
  for (const double y : {6.0, 8.0}) p.drawLine(QPointF(2.5, y), QPointF(13.5, y));
  p.setPen(Qt::NoPen);
  p.setBrush(Ink(QColor(0, 150, 60), tone));
  const double heights[] = {2, 4.5, 3.5, 1.5};
  // All bars stand on y = 14, so a bar's top is 14 less its height: the second spans 9.5 to 14,
  // clear of the table line at 8.
  for (int bar = 0; bar < 4; ++bar)
    p.drawRect(QRectF(3 + bar * 2.6, 14 - heights[bar], 2, heights[bar]));
}

// A shaded ball lit from the upper left.
void DrawBall(QPainter& p, QPointF centre, double radius, const QColor& colour) {
  // The light sits 0.4 radii left and up of the centre. The lower-right rim is about 1.57 radii
  // from it, beyond the gradient's end at 1.3, and so takes the darkest colour.
  QRadialGradient shade(centre - QPointF(radius * 0.4, radius * 0.4), radius * 1.3);
  shade.setColorAt(0.0, Qt::white);
  shade.setColorAt(0.35, colour);
  shade.setColorAt(1.0, colour.darker(260));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawEllipse(centre, radius, radius);
}

}  // namespace

QIcon OpenFolder() { return MakeIcon(DrawOpenFolder, true); }
QIcon Lightning() { return MakeIcon(DrawLightning, false); }
QIcon NextRunArrow() { return MakeIcon(DrawNextRunArrow, true); }
QIcon StopSign() { return MakeIcon(DrawStopSign, true); }
QIcon BlankSheet() { return MakeIcon(DrawBlankSheet, true); }
QIcon LineChart() { return MakeIcon(DrawLineChart, true); }
QIcon ResultsTable() { return MakeIcon(DrawResultsTable, true); }

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  const QColor paleCyan(150, 235, 245), yellow(245, 225, 40);
  DrawBall(p, {16, 6.5}, 5.5, QColor(245, 120, 190));
  for (int column = 0; column < 3; ++column) {
    // Centres lie at 5.5, 16 and 26.5, so balls of radius 5 keep half a unit from the sides of the
    // 32-unit grid. The second row swaps the colours, which puts unlike balls next to each other
    // both ways.
    DrawBall(p, {5.5 + 10.5 * column, 17}, 5, column % 2 == 0 ? paleCyan : yellow);
    DrawBall(p, {5.5 + 10.5 * column, 26.5}, 5, column % 2 == 0 ? yellow : paleCyan);
  }
  p.end();
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64})
    icon.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
  return icon;
}

QPixmap AboutPicture() {
  QPixmap picture(133, 97);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Back row first so that the nearer spheres cover it.
  struct Sphere {
    double x, y, r;
    bool blue;
  };
  // Positions are pixels of the picture, with no scaling. Radii grow from 13 to 15 toward the
  // front row, and array order is drawing order, so moving an entry changes what overlaps.
  const Sphere cluster[] = {
      {38, 24, 13, false}, {64, 18, 13, false}, {90, 24, 13, false},  {26, 46, 14, false},
      {52, 42, 14, true},  {78, 40, 14, false}, {104, 46, 14, false}, {38, 68, 15, false},
      {66, 66, 15, false}, {94, 70, 15, false},
  };
  for (const Sphere& s : cluster) {
    DrawBall(p, {s.x, s.y}, s.r, s.blue ? QColor(40, 70, 230) : QColor(220, 25, 25));
  }
  p.end();
  return picture;
}

}  // namespace pictures

}  // namespace zanth::ui
