// The About box: a picture, the product name and two notices (version; build); OK closes it.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace zanth::ui {

// The two notices: the release, and the build with what the program was built for.
QString AboutVersionText();
QString AboutBuildText();

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* Image1;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zanth::ui
