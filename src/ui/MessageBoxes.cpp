#include "ui/MessageBoxes.h"

#include <QMessageBox>

#include "engine/CodePage437.h"

namespace {

QMessageBox::StandardButton ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);  // file names may hold "<" and "&"
  box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::Critical, "Error", text, QMessageBox::Ok, QMessageBox::Ok);
}

void ShowWarningBox(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::Warning, "Warning", text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& text) {
  return ShowBox(parent, QMessageBox::Question, "Confirm", text,
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

QString DisplayText(std::string_view cp437) {
  QString text = QString::fromStdString(zanth::Cp437ToUtf8(cp437));
  text.replace('\r', '\n');
  return text;
}
