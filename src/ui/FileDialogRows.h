// The rows of the two file dialogs: a label, a Select button and a read-only name
// field that the Tab key skips, in a group box; and the file dialog behind each button.
#pragma once

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zanth::ui {

QLabel* MakeRowLabel(QWidget* box, const char* name, const QString& caption, int top);
// The row's caption names its button and field for screen readers.
QPushButton* MakeSelectButton(QWidget* box, const char* name, const QString& caption, int top);
// The field's tool tip is its whole text.
QLineEdit* MakeNameField(QWidget* box, const char* name, const QString& caption,
                         const QString& text, int top);

enum class NameDialog { Open, Save };

// The file dialog behind a button, made when it is asked for and gone once it has
// closed: a file dialog's folder model watches every folder it has listed, and costs
// the program time whenever a file changes there, shown or not. The next one opens in
// the folder the last one was closed in. Any typed name is taken as it stands: no
// existence check, no added extension, no question before an existing file is chosen.
class NameDialogOnDemand {
 public:
  NameDialogOnDemand(QWidget* owner, const char* name, const QString& filter, NameDialog kind)
      : owner_(owner), name_(name), filter_(filter), kind_(kind) {}

  // Shows the dialog with `preset` as its name; the chosen name, or an empty text when
  // the user cancelled.
  QString Ask(const QString& preset);

 private:
  QWidget* owner_;
  const char* name_;
  QString filter_;
  NameDialog kind_;
  QString folder_;  // where the last one was closed; empty before the first
};

// A file dialog accepted with Enter while the completion list of its name field shows
// leaves that list open after the dialog has closed, and the next click anywhere only
// closes the list. The list closes with the dialog.
void CloseCompletionWithDialog(QFileDialog* dialog);

}  // namespace zanth::ui
