// A drawing area that shows a picture at its top-left corner, clipped to the area:
// the picture may be larger than the area, and whoever owns it draws on it directly.
#pragma once

#include <QImage>
#include <QWidget>

class PictureView : public QWidget {
 public:
  explicit PictureView(QWidget* parent = nullptr);

  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
