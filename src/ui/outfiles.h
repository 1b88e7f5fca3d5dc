// The Output files dialog: picks the two output data file names. Each showing reloads
// the stored names; Ok stores the field texts.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/FileDialogRows.h"
#include "ui/FileSelection.h"

namespace zanth::ui {

class TOutfileDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOutfileDlg(FileSelection& selection, QWidget* parent = nullptr);

  // Shows the stored names in the fields.
  void FormShow();
  // Select buttons: the save dialog opens at the stored name, not the field's text.
  void Button1Click();
  void Button2Click();
  // Ok: both field texts, cut to 255 characters, go into the file selection.
  void BitBtn1Click();

  QGroupBox* GroupBox1;
  QLabel *Label1, *Label2;
  QPushButton *Button1, *Button2;
  QLineEdit *Edit1, *Edit2;
  NameDialogOnDemand SaveDialog1, SaveDialog2;
  QPushButton* BitBtn1;  // Ok
  QPushButton* BitBtn2;  // Cancel

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FileSelection& selection_;
};

}  // namespace zanth::ui
