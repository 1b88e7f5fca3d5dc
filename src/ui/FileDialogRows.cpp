/*
 * Builds the widgets of a file row and runs the file dialog that supplies its name. The three Make
 * functions place their widgets at fixed columns, so calls with the same top form one row.
 * NameDialogOnDemand::Ask creates a dialog for each question and carries only the folder over to
 * the next.
 */
#include "ui/FileDialogRows.h"

#include <QAbstractItemView>
#include <QCompleter>

namespace zanth::ui {

QLabel* MakeRowLabel(QWidget* box, const char* name, const QString& caption, int top) {
  auto* label = new QLabel(caption, box);
  label->setObjectName(name);
  // The columns must not overlap: the label covers 4 to 104, the button starts at 108 and the
  // field at 188.
  label->setGeometry(4, top, 100, 21);
  return label;
}

QPushButton* MakeSelectButton(QWidget* box, const char* name, const QString& caption, int top) {
  auto* button = new QPushButton("Select", box);
  button->setObjectName(name);
  button->setAccessibleName("Select " + caption);
  button->setGeometry(108, top, 75, 21);
  return button;
}

QLineEdit* MakeNameField(QWidget* box, const char* name, const QString& caption,
                         const QString& text, int top) {
  auto* field = new QLineEdit(text, box);
  field->setObjectName(name);
  field->setAccessibleName(caption);
  field->setGeometry(188, top, 185, 21);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  // A long path shows only part of itself in the field; the tool tip shows all of it.
  field->setToolTip(text);
  // Keeps the tool tip in step when the program later sets another name.
  QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
  return field;
}

QString NameDialogOnDemand::Ask(const QString& preset) {
  QFileDialog dialog(owner_, kind_ == NameDialog::Open ? "Open" : "Save As");
  dialog.setObjectName(name_);
  dialog.setNameFilter(filter_);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(kind_ == NameDialog::Open ? QFileDialog::AcceptOpen
                                                 : QFileDialog::AcceptSave);
  CloseCompletionWithDialog(&dialog);
  // The folder is set before the name, since a preset with an absolute path moves the dialog to
  // its own folder.
  if (!folder_.isEmpty()) dialog.setDirectory(folder_);
  dialog.selectFile(preset);
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // Remembered after a cancel too.
  folder_ = dialog.directory().absolutePath();
  return chosen ? dialog.selectedFiles().first() : QString();
}

void CloseCompletionWithDialog(QFileDialog* dialog) {
  // Completers are looked up when the dialog finishes, so those created while it was open are
  // found as well. With the dialog as context, the connection ends with it.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
    for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
      QAbstractItemView* list = completer->popup();
      if (list != nullptr && list->isVisible()) list->hide();
    }
  });
}

}  // namespace zanth::ui
