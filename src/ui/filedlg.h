// The Input files dialog: picks the five input names. Its fields keep their texts
// between showings (cancelled choices included); Ok stores them in the file selection.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

#include "ui/FileDialogRows.h"
#include "ui/FileSelection.h"

namespace zanth::ui {

class TFileDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFileDialog(FileSelection& selection, QWidget* parent = nullptr);

  // Select buttons; the projectile's also fills the rows whose companion files exist.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  // Ok: the five field texts, each cut to 255 characters, go into the file selection.
  void BitBtn1Click();
  // The fields show the five names of the file selection (after a batch has set them,
  // so that the dialog shows what Run will use).
  void ShowSelection();

  QGroupBox* GroupBox1;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  NameDialogOnDemand OpenDialog1, OpenDialog2, OpenDialog3, OpenDialog4, OpenDialog5;
  QPushButton* BitBtn1;  // Ok
  QPushButton* BitBtn2;  // Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    QLineEdit* field;
    NameDialogOnDemand* dialog;
    const char* mask;
  };
  // Shows row's file dialog; true when a name was chosen and names an existing file.
  bool Select(const Row& row);

  FileSelection& selection_;
  std::array<Row, 5> rows_;
};

}  // namespace zanth::ui
