/*
 * Builds the Input files dialog and moves names between its five fields and the shared file
 * selection. A select button asks for a name through its row's file dialog and writes it to the
 * field only; the selection changes when Ok copies all five fields, and ShowSelection copies the
 * other way. Choosing a projectile file also fills the other rows from files of the same name. The
 * selection is held by reference and must outlive the dialog.
 */
#include "ui/filedlg.h"

#include "ui/FileDialogRows.h"
#include "ui/FileNames.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"
#include "ui/WindowPlacement.h"

namespace zanth::ui {

namespace {

constexpr QSize ClientSize(405, 238);
// Rows lie 32 pixels apart inside the group box, in the order projectile, target, model, run,
// impact parameters.
constexpr int RowTops[5] = {20, 52, 84, 116, 148};

}  // namespace

TFileDialog::TFileDialog(FileSelection& selection, QWidget* parent)
    : QDialog(parent),
      OpenDialog1(this, "OpenDialog1", "Projectile file (*.prj)", NameDialog::Open),
      OpenDialog2(this, "OpenDialog2", "Target file (*.trg)", NameDialog::Open),
      OpenDialog3(this, "OpenDialog3", "Model file (*.mdl)", NameDialog::Open),
      OpenDialog4(this, "OpenDialog4", "Run file (*.run)", NameDialog::Open),
      OpenDialog5(this, "OpenDialog5", "Impact parameter file (*.imp)", NameDialog::Open),
      selection_(selection) {
  setObjectName("FileDialog");
  setWindowTitle("Input files");
  setFixedSize(ClientSize);
  GroupBox1 = new QGroupBox("Input files", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(4, 4, 397, 193);

  Label1 = MakeRowLabel(GroupBox1, "Label1", "Projectile data", RowTops[0]);
  Label2 = MakeRowLabel(GroupBox1, "Label2", "Target data", RowTops[1]);
  Label3 = MakeRowLabel(GroupBox1, "Label3", "Model data", RowTops[2]);
  Label4 = MakeRowLabel(GroupBox1, "Label4", "Run data", RowTops[3]);
  Label5 = MakeRowLabel(GroupBox1, "Label5", "Impact param. data", RowTops[4]);
  ShrinkFontToFit({Label1, Label2, Label3, Label4, Label5});
  Button1 = MakeSelectButton(GroupBox1, "Button1", Label1->text(), RowTops[0]);
  Button2 = MakeSelectButton(GroupBox1, "Button2", Label2->text(), RowTops[1]);
  Button3 = MakeSelectButton(GroupBox1, "Button3", Label3->text(), RowTops[2]);
  Button4 = MakeSelectButton(GroupBox1, "Button4", Label4->text(), RowTops[3]);
  Button5 = MakeSelectButton(GroupBox1, "Button5", Label5->text(), RowTops[4]);
  Edit1 = MakeNameField(GroupBox1, "Edit1", Label1->text(), "*.prj", RowTops[0]);
  Edit2 = MakeNameField(GroupBox1, "Edit2", Label2->text(), "*.trg", RowTops[1]);
  Edit3 = MakeNameField(GroupBox1, "Edit3", Label3->text(), "*.mdl", RowTops[2]);
  Edit4 = MakeNameField(GroupBox1, "Edit4", Label4->text(), "*.run", RowTops[3]);
  Edit5 = MakeNameField(GroupBox1, "Edit5", Label5->text(), "*.imp", RowTops[4]);
  // The order matters: the click handlers pick their row by index, and Button1Click matches rows 1
  // to 4 with its list of extensions. The dialog pointers refer to members, so they stay valid as
  // long as this object.
  rows_ = {Row{Edit1, &OpenDialog1, "*.prj"}, Row{Edit2, &OpenDialog2, "*.trg"},
           Row{Edit3, &OpenDialog3, "*.mdl"}, Row{Edit4, &OpenDialog4, "*.run"},
           Row{Edit5, &OpenDialog5, "*.imp"}};

  BitBtn1 = new QPushButton("Ok", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(108, 204, 75, 25);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton("Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(196, 204, 75, 25);

  connect(Button1, &QPushButton::clicked, this, &TFileDialog::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFileDialog::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFileDialog::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFileDialog::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TFileDialog::Button5Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TFileDialog::BitBtn1Click);
  // Cancel only closes the dialog, leaving the selection and the field texts as they are.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty answer leaves the field untouched. A name without a file is still written to the field,
// so it can be corrected there, but the result is false and Button1Click then looks for no
// companions.
bool TFileDialog::Select(const Row& row) {
  const QString name = row.dialog->Ask(row.mask);
  if (name.isEmpty()) return false;
  row.field->setText(name);
  if (!FileExists(name.toStdString())) {
    ShowErrorBox(this, "File not found: " + name);  // the name stays in its field
    return false;
  }
  return true;
}

void TFileDialog::Button1Click() {
  if (!Select(rows_[0])) return;
  // Cut in the same way as Ok will store it, so the companions belong to the name that ends up in
  // the selection.
  const std::string projectile = CutFileName(Edit1->text().toStdString());
  constexpr const char* CompanionExtensions[4] = {".trg", ".mdl", ".run", ".imp"};
  for (int companion = 0; companion < 4; ++companion) {
    const std::string name = ReplaceExtension(projectile, CompanionExtensions[companion]);
    // Only files that exist replace a row's text. For ion.prj with ion.trg and ion.run present,
    // the target and run rows are filled while the model and impact rows keep what they had.
    if (FileExists(name)) rows_[companion + 1].field->setText(QString::fromStdString(name));
  }
}

// The result is not needed in these four: they have no companions to fill, and Select has already
// reported a missing file.
void TFileDialog::Button2Click() { Select(rows_[1]); }
void TFileDialog::Button3Click() { Select(rows_[2]); }
void TFileDialog::Button4Click() { Select(rows_[3]); }
void TFileDialog::Button5Click() { Select(rows_[4]); }

// Takes the fields as they stand, typed or chosen, without looking for the files; an empty field
// clears its name in the selection.
void TFileDialog::BitBtn1Click() {
  const auto stored = [](const QLineEdit* field) {
    return CutFileName(field->text().toStdString());
  };
  selection_.ProjectileFile = stored(Edit1);
  selection_.TargetFile = stored(Edit2);
  selection_.ModelFile = stored(Edit3);
  selection_.RunFile = stored(Edit4);
  selection_.ImpactFile = stored(Edit5);
  accept();
}

void TFileDialog::ShowSelection() {
  Edit1->setText(QString::fromStdString(selection_.ProjectileFile));
  Edit2->setText(QString::fromStdString(selection_.TargetFile));
  Edit3->setText(QString::fromStdString(selection_.ModelFile));
  Edit4->setText(QString::fromStdString(selection_.RunFile));
  Edit5->setText(QString::fromStdString(selection_.ImpactFile));
}

void TFileDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs at every showing, so the dialog comes back to the centre even if it was moved before.
  CentreOnScreen(*this);
}

}  // namespace zanth::ui
