// A drawing area that shows a picture at its top-left corner, clipped to the area:
// the picture may be larger than the area, and whoever owns it draws on it directly.
// The picture may have more device pixels than the area has pixels (its device-pixel
// ratio); it is shown at the area's pixel size. Notes drawn over it on the screen (not
// into it): a text in the top-right corner and a length-scale bar at the bottom left.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace zanth::ui {

class PictureView : public QWidget {
 public:
  explicit PictureView(QWidget* parent = nullptr);

  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }

  // The corner note; empty for none.
  void SetCornerNote(const QString& note);
  const QString& CornerNote() const { return cornerNote_; }
  // A bar `pixels` long with its label; 0 for none.
  void SetScaleBar(int pixels, const QString& label);
  int ScaleBarPixels() const { return barPixels_; }
  const QString& ScaleBarText() const { return barLabel_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void DrawNotes(QPainter& painter) const;

  QImage picture_;
  QString cornerNote_;
  int barPixels_ = 0;
  QString barLabel_;
};

}  // namespace zanth::ui
