/*
 * Edits two names of a FileSelection that is shared with the caller, using the two fields as a
 * working copy. Each showing copies the stored names into the fields, a Select button changes one
 * field, and only Ok writes both back. Cancel therefore has nothing to undo: an abandoned edit
 * disappears at the next showing.
 */
#include "ui/outfiles.h"

#include "ui/FileDialogRows.h"
#include "ui/FileNames.h"
#include "ui/FitText.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

constexpr QSize ClientSize(409, 155);

// Puts the name chosen in the save dialog, opened at `stored`, into the field.
void ChooseName(NameDialogOnDemand& dialog, const std::string& stored, QLineEdit* field) {
  // An empty answer leaves the field alone, so whatever was typed there before stays.
  const QString name = dialog.Ask(QString::fromStdString(stored));
  if (!name.isEmpty()) field->setText(name);
}

}  // namespace

// The selection is held by reference and read at each showing, so it must outlive the dialog.
TOutfileDlg::TOutfileDlg(FileSelection& selection, QWidget* parent)
    : QDialog(parent),
      SaveDialog1(this, "SaveDialog1", "Initial conditions zanth file (*.znt)", NameDialog::Save),
      SaveDialog2(this, "SaveDialog2", "Dynamical vars. zanth file (*.znt)", NameDialog::Save),
      selection_(selection) {
  setObjectName("OutfileDlg");
  setWindowTitle("Output files");
  setFixedSize(ClientSize);
  GroupBox1 = new QGroupBox("Output data files", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(4, 4, 397, 105);
  Label1 = MakeRowLabel(GroupBox1, "Label1", "Initial conditions", 20);
  Label2 = MakeRowLabel(GroupBox1, "Label2", "Dynamical variables", 52);
  ShrinkFontToFit({Label1, Label2});
  Button1 = MakeSelectButton(GroupBox1, "Button1", Label1->text(), 20);
  Button2 = MakeSelectButton(GroupBox1, "Button2", Label2->text(), 52);
  Edit1 = MakeNameField(GroupBox1, "Edit1", Label1->text(), "*.znt", 20);
  Edit2 = MakeNameField(GroupBox1, "Edit2", Label2->text(), "*.znt", 52);

  BitBtn1 = new QPushButton("Ok", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(128, 120, 75, 25);
  // Enter in one of the name fields then acts as Ok.
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(208, 120, 75, 25);

  connect(Button1, &QPushButton::clicked, this, &TOutfileDlg::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TOutfileDlg::Button2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TOutfileDlg::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TOutfileDlg::FormShow() {
  Edit1->setText(QString::fromStdString(selection_.InitialConditionsFile));
  Edit2->setText(QString::fromStdString(selection_.DynamicalVariablesFile));
}

void TOutfileDlg::Button1Click() {
  ChooseName(SaveDialog1, selection_.InitialConditionsFile, Edit1);
}

void TOutfileDlg::Button2Click() {
  ChooseName(SaveDialog2, selection_.DynamicalVariablesFile, Edit2);
}

void TOutfileDlg::BitBtn1Click() {
  // The stored names change here and nowhere else in the dialog; both are written before accept()
  // ends exec().
  selection_.InitialConditionsFile = CutFileName(Edit1->text().toStdString());
  selection_.DynamicalVariablesFile = CutFileName(Edit2->text().toStdString());
  accept();
}

void TOutfileDlg::showEvent(QShowEvent* event) {
  // The fields are filled before the base class handles the event, so the dialog does not appear
  // with the texts of an earlier, cancelled edit.
  FormShow();
  QDialog::showEvent(event);
  CentreOnScreen(*this);
}

}  // namespace zanth::ui
