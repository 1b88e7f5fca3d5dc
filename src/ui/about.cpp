/*
 * Builds a fixed-size box from a white panel with picture, notices and button, all placed by pixel
 * coordinates. The texts come from two free functions that can be used without the box. Child
 * widgets belong to their Qt parents, so the pointers in the class own nothing.
 */
#include "ui/about.h"

#include "engine/BuildId.h"
#include "ui/FitText.h"
#include "ui/Pictures.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

// Wrapping and top-left alignment let longer text run down inside its area instead of in one
// centred line. The object name allows the label to be found by name.
QLabel* MakeLabel(QWidget* panel, const char* name, const QString& text, QRect area) {
  auto* label = new QLabel(text, panel);
  label->setObjectName(name);
  label->setGeometry(area);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

QString AboutVersionText() { return QString("Version %1").arg(ZANTH_VERSION); }

QString AboutBuildText() {
  // qVersion() reports the Qt library in use at run time, which can differ from the one compiled
  // against.
  return QString(
             "Build %1, for Linux with Qt %2. Molecular dynamics of one energetic atom striking a "
             "crystal surface.")
      .arg(BuildId(), qVersion());
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  setFixedSize(237, 167);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 237, 167);
  // Without this the panel would not paint the white set in its palette below.
  Panel1->setAutoFillBackground(true);
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  Panel1->setPalette(white);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName("Image1");
  Image1->setGeometry(12, 0, 133, 97);
  Image1->setPixmap(pictures::AboutPicture());
  Image1->setAccessibleName("Sputtered atoms");

  // Made bold before the fitting call, since bold text takes more room.
  ProductName = MakeLabel(Panel1, "ProductName", "Zanth 2.0 for Windows 95", {156, 20, 65, 37});
  QFont bold = ProductName->font();
  bold.setBold(true);
  ProductName->setFont(bold);
  Version = MakeLabel(Panel1, "Version", AboutVersionText(), {4, 104, 122, 13});
  Copyright = MakeLabel(Panel1, "Copyright", AboutBuildText(), {4, 124, 225, 33});
  ShrinkFontToFit({ProductName});
  ShrinkFontToFit({Version, Copyright});

  OKButton = new QPushButton("OK", Panel1);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(168, 72, 49, 25);
  // Enter presses the default button and so closes the box.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Centring happens at every showing, so a box moved earlier opens in the middle again.
void TAboutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}

}  // namespace zanth::ui
