/*
 * Shows modal boxes and returns only once the user has answered. The three public functions differ
 * in icon, caption and buttons and leave the rest to ShowBox, which picks the class of box, sets
 * plain text and the default button, and hands back the button pressed. Engine texts are to go
 * through DisplayText before they are passed as a box's text.
 */
#include "ui/MessageBoxes.h"

#include <QMessageBox>

#include <memory>

#include "engine/CodePage437.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

// A box that opens clear of its parent window, once its size is known and before it
// appears on the screen.
class BoxBesideParent : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (parentWidget() != nullptr) MoveClearOf(*this, parentWidget()->window()->frameGeometry());
  }
};

QMessageBox::StandardButton ShowBox(QWidget* parent, BoxPlace place, QMessageBox::Icon icon,
                                    const QString& caption, const QString& text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
  std::unique_ptr<QMessageBox> box;
  // A hidden parent window has nothing on the screen to keep clear of, so the ordinary box serves
  // then too.
  if (place == BoxPlace::BesideParent && parent != nullptr && parent->window()->isVisible()) {
    box = std::make_unique<BoxBesideParent>(icon, caption, text, buttons, parent);
  } else {
    box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
  }
  box->setTextFormat(Qt::PlainText);  // file names may hold "<" and "&"
  box->setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box->exec());
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text, BoxPlace place) {
  ShowBox(parent, place, QMessageBox::Critical, "Error", text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowWarningBox(QWidget* parent, const QString& text, BoxPlace place) {
  ShowBox(parent, place, QMessageBox::Warning, "Warning", text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& text, BoxPlace place) {
  // Escape gives No, the one rejecting button, and so false; Enter presses the default, Yes.
  return ShowBox(parent, place, QMessageBox::Question, "Confirm", text,
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QString DisplayText(std::string_view cp437) {
  QString text = QString::fromStdString(Cp437ToUtf8(cp437));
  text.replace('\r', '\n');
  return text;
}

}  // namespace zanth::ui
