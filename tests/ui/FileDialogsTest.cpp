// The Input files and Output files dialogs and Specify input files, driven through their
// real file dialogs on real files.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileSystemModel>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <tuple>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// fromStdString reads the bytes as UTF-8, so the non-ASCII names used further down survive the
// trip into the dialogs and the comparisons.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The references are bound in declaration order: program must come before form, inputs and
// outputs, and form before selection, which is fetched through it. Tests drive the widgets through
// inputs and outputs and then read the stored names from selection.
class FileDialogsTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the program whose dialogs may still name files
  // in it.
  TempDir dir;
  Program program;
  TMainForm& form = program.form;
  TFileDialog& inputs = *program.windows.FileDialog;
  TOutfileDlg& outputs = *program.windows.OutfileDlg;
  FileSelection& selection = form.Selection();

  QString Field(int row) const {
    const QLineEdit* fields[] = {inputs.Edit1, inputs.Edit2, inputs.Edit3, inputs.Edit4,
                                 inputs.Edit5};
    return fields[row]->text();
  }
};

TEST_F(FileDialogsTest, InputFilesDialogHasItsRowsButtonsAndFixedSize) {
  EXPECT_EQ(inputs.windowTitle(), "Input files");
  EXPECT_EQ(inputs.size(), QSize(405, 238));
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
  EXPECT_EQ(inputs.minimumSize(), inputs.maximumSize());
  EXPECT_EQ(inputs.GroupBox1->title(), "Input files");
  EXPECT_EQ(inputs.GroupBox1->geometry(), QRect(4, 4, 397, 193));
  struct Row {
    QLabel* label;
    const char* caption;
    QPushButton* button;
    QLineEdit* field;
    const char* text;
    const char* dialog;
    const char* filter;
    int top;
  };
  // The rows stand 32 pixels apart: 20, 52, 84, 116, 148. The button and the field of a row share
  // its top, so a moved row needs just one number changed here.
  const Row rows[] = {
      {inputs.Label1, "Projectile data", inputs.Button1, inputs.Edit1, "*.prj", "OpenDialog1",
       "Projectile file (*.prj)", 20},
      {inputs.Label2, "Target data", inputs.Button2, inputs.Edit2, "*.trg", "OpenDialog2",
       "Target file (*.trg)", 52},
      {inputs.Label3, "Model data", inputs.Button3, inputs.Edit3, "*.mdl", "OpenDialog3",
       "Model file (*.mdl)", 84},
      {inputs.Label4, "Run data", inputs.Button4, inputs.Edit4, "*.run", "OpenDialog4",
       "Run file (*.run)", 116},
      {inputs.Label5, "Impact param. data", inputs.Button5, inputs.Edit5, "*.imp", "OpenDialog5",
       "Impact parameter file (*.imp)", 148},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(row.label->text(), row.caption);
    EXPECT_EQ(row.label->x(), 4);
    EXPECT_EQ(row.button->text(), "Select");
    EXPECT_EQ(row.button->geometry(), QRect(108, row.top, 75, 21));
    EXPECT_EQ(row.field->geometry(), QRect(188, row.top, 185, 21));
    EXPECT_EQ(row.field->text(), row.text);
    EXPECT_TRUE(row.field->isReadOnly());
    EXPECT_EQ(row.field->focusPolicy(), Qt::NoFocus);  // the Tab key skips it
    EXPECT_EQ(row.field->accessibleName(), row.caption);
    EXPECT_EQ(row.button->accessibleName(), QString("Select ") + row.caption);
    // The button's file dialog, made when it is pressed.
    UiDriver driver;
    // The step must be queued before the click, because the click does not return until the file
    // dialog has closed. The lambda can therefore hold row by reference. A failed ASSERT inside it
    // leaves the lambda, not the test.
    driver.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), row.dialog);
      EXPECT_EQ(dialog->nameFilters(), QStringList{row.filter});
      EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
      RejectLater(dialog);
    });
    row.button->click();
    // Without this check a button that opened no dialog would pass, since the expectations inside
    // the step would not have run.
    EXPECT_TRUE(driver.AllStepsTaken());
  }
  EXPECT_EQ(inputs.BitBtn1->text(), "Ok");
  EXPECT_EQ(inputs.BitBtn1->geometry(), QRect(108, 204, 75, 25));
  EXPECT_TRUE(inputs.BitBtn1->isDefault());
  EXPECT_EQ(inputs.BitBtn2->text(), "Cancel");
  EXPECT_EQ(inputs.BitBtn2->pos(), QPoint(196, 204));
}

// The companion names come from the chosen path with its last extension replaced. For "cu.v2.prj"
// the stem is "cu.v2", so "cu.v2.mdl" is taken while "cu.trg" is ignored. A dot in a folder name
// does not count: cutting "old.data/cu100" at that dot would wrongly find "old.trg".
TEST_F(FileDialogsTest, ProjectileSelectFillsTheRowsWhoseCompanionFilesExist) {
  struct Case {
    const char* title;
    std::vector<std::string> files;  // created beside nothing else
    std::string chosen;
    // Holds four entries, with index 0 standing for row 2; the loop below reads exactly indexes 0
    // to 3.
    std::vector<std::string> expectedRows;  // rows 2-5 afterwards ("" keeps the mask)
  };
  const Case cases[] = {
      {"partial companions",
       {"cu100.prj", "cu100.trg", "cu100.run"},
       "cu100.prj",
       {"cu100.trg", "", "cu100.run", ""}},
      {"no extension",
       {"cu100", "cu100.trg", "cu100.mdl", "cu100.run", "cu100.imp"},
       "cu100",
       {"cu100.trg", "cu100.mdl", "cu100.run", "cu100.imp"}},
      {"dot in a folder name",
       {"old.data/cu100", "old.data/cu100.trg", "old.data/cu100.imp", "old.trg"},
       "old.data/cu100",
       {"old.data/cu100.trg", "", "", "old.data/cu100.imp"}},
      {"last extension only",
       {"cu.v2.prj", "cu.v2.mdl", "cu.trg"},
       "cu.v2.prj",
       {"", "cu.v2.mdl", "", ""}},
  };
  const char* masks[] = {"*.trg", "*.mdl", "*.run", "*.imp"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A folder for each case keeps files of an earlier case, such as cu100.mdl, from turning up as
    // companions in a later one.
    TempDir caseDir;
    for (const std::string& file : c.files) {
      // Some cases put files in a subfolder, which has to exist before the file is written. For
      // the others the parent is already there and the call changes nothing.
      std::filesystem::create_directories((caseDir.path() / file).parent_path());
      caseDir.Write(file, "data\r\n");
    }
    // A new dialog starts with the masks in its rows. The fixture's dialog would carry companions
    // over from the previous case, and an expected "" could not be told from a leftover name.
    TFileDialog dialog(selection);
    UiDriver driver;
    driver.Choose(Q(caseDir / c.chosen));
    dialog.Button1Click();
    // A companion that does not exist is passed over without a message; its row simply keeps the
    // mask.
    EXPECT_TRUE(driver.boxes.empty());
    EXPECT_EQ(dialog.Edit1->text(), Q(caseDir / c.chosen));
    const QLineEdit* companions[] = {dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5};
    for (int row = 0; row < 4; ++row) {
      const std::string& expected = c.expectedRows[row];
      EXPECT_EQ(companions[row]->text(), expected.empty() ? masks[row] : Q(caseDir / expected))
          << "row " << row + 2;
    }
  }
}

TEST_F(FileDialogsTest, ChoosingAMissingFileSaysSoAndKeepsTheNameInItsRow) {
  // The target file exists on purpose: if companions were looked up for a missing projectile,
  // Edit2 would show it and the check below would fail.
  dir.Write("cu100.trg", "x\r\n");
  const QString missing = Q(dir / "cu100.prj");
  UiDriver driver;
  // The steps are used up in this order: first the file dialog gets the name, then the message box
  // that follows is answered.
  driver.Choose(missing).Answer(QMessageBox::Ok);
  inputs.Button1Click();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(driver.boxes[0].text, "File not found: " + missing);
  EXPECT_EQ(inputs.Edit1->text(), missing);
  EXPECT_EQ(inputs.Edit2->text(), "*.trg");  // no companions for a projectile that is not there

  const QString missingImpact = Q(dir / "none.imp");
  driver.Choose(missingImpact).Answer(QMessageBox::Ok);
  inputs.Button5Click();
  // The driver collects its boxes over the whole test, so the second message is at index 1.
  ASSERT_EQ(driver.boxes.size(), 2u);
  EXPECT_EQ(driver.boxes[1].text, "File not found: " + missingImpact);
  EXPECT_EQ(inputs.Edit5->text(), missingImpact);
}

TEST_F(FileDialogsTest, AnyTypedNameIsTakenAsItStands) {
  // Characters that some layer might reinterpret: blanks, markup and entities a message box could
  // render as rich text, non-ASCII letters, list separators, leading dots and dashes, and the %1
  // and %2 placeholders that QString::arg would replace.
  const char* names[] = {"with blanks .prj",
                         "<b>markup</b>&amp;.prj",
                         "\u00e4\u20ac\u00c5.prj",
                         "semi;colon|pipe.prj",
                         "..prj",
                         "-dash.prj",
                         "%1 %2.prj"};
  UiDriver driver;
  for (const char* typed : names) {
    const QString name = Q(dir / typed);
    driver.Choose(name).Answer(QMessageBox::Ok);
    inputs.Button1Click();
    // Stops the test before back() is called on an empty container, which would be undefined
    // behaviour.
    ASSERT_FALSE(driver.boxes.empty());
    EXPECT_EQ(driver.boxes.back().text, "File not found: " + name);
    EXPECT_EQ(inputs.Edit1->text(), name);
  }
  // The same names on disk are found.
  for (const char* typed : names) {
    const QString name = Q(dir.Write(typed, "5.0 18 39.948 Ar\r\n"));
    // The boxes of the first loop are still in the list, so a found file is recognised by the
    // count staying the same, not by the list being empty.
    const std::size_t boxes = driver.boxes.size();
    driver.Choose(name);
    inputs.Button1Click();
    EXPECT_EQ(driver.boxes.size(), boxes) << typed;
    EXPECT_EQ(inputs.Edit1->text(), name);
  }
}

// A file dialog's folder model watches every folder it has listed: none lives unseen.
TEST_F(FileDialogsTest, NoFileDialogExistsWhileNoneIsShown) {
  // allWidgets also returns hidden widgets, so a file dialog that was merely hidden and kept for
  // reuse would be counted.
  const auto fileDialogs = [] {
    int count = 0;
    for (QWidget* window : QApplication::allWidgets())
      count += qobject_cast<QFileDialog*>(window) != nullptr;
    return count;
  };
  EXPECT_EQ(fileDialogs(), 0);  // after start-up
  UiDriver driver;
  int whileShown = 0;
  // One button from the input dialog and one from the output dialog, so both the opening and the
  // saving kind are covered.
  for (QPushButton* button : {inputs.Button2, outputs.Button1}) {
    driver.Then([&](QWidget* modal) {
      whileShown = fileDialogs();
      RejectLater(qobject_cast<QDialog*>(modal));
    });
    button->click();
    EXPECT_EQ(whileShown, 1);
    // The dialog must already be destroyed when the click returns; a deletion left to the event
    // loop would still count as 1 here.
    EXPECT_EQ(fileDialogs(), 0);
  }
  driver.Then([&](QWidget* modal) {
    whileShown = fileDialogs();
    RejectLater(qobject_cast<QDialog*>(modal));
  });
  form.Batchrun1->trigger();
  EXPECT_EQ(whileShown, 1);
  EXPECT_EQ(fileDialogs(), 0);
}

TEST_F(FileDialogsTest, CancellingASelectDialogLeavesTheRowUnchanged) {
  const std::string target = dir.Write("a.trg", "x\r\n");
  UiDriver driver;
  // Both answers are queued up front and used one per click: the first click takes the name, the
  // second meets the cancelled dialog.
  driver.Choose(Q(target)).CancelFileDialog();
  inputs.Button2Click();
  EXPECT_EQ(inputs.Edit2->text(), Q(target));
  inputs.Button2Click();
  EXPECT_EQ(inputs.Edit2->text(), Q(target));
}

TEST_F(FileDialogsTest, OkStoresTheFiveNamesCancelStoresNothingButTheFieldsRemember) {
  const InputSet set = WriteInputSet(dir, "cu100");
  UiDriver driver;
  // Choose a projectile, then cancel the dialog: nothing is stored.
  driver.Then([&](QWidget*) { ClickLater(inputs.Button1); })
      .Choose(Q(set.projectile))
      .Then([&](QWidget*) { ClickLater(inputs.BitBtn2); });
  form.SpeedButton3->click();
  EXPECT_EQ(selection.ProjectileFile, "*.prj");
  EXPECT_EQ(selection.TargetFile, "*.trg");
  EXPECT_FALSE(form.SpeedButton1->isEnabled());

  // The next showing still shows the choices; Ok stores them.
  driver.Then([&](QWidget* modal) {
    // The dialog object outlives its showings, and its fields are not reset from the selection
    // when it opens again. The output dialog behaves differently and reloads them.
    EXPECT_EQ(qobject_cast<TFileDialog*>(modal)->Edit1->text(), Q(set.projectile));
    ClickLater(inputs.BitBtn1);
  });
  form.SpeedButton3->click();
  EXPECT_EQ(selection.ProjectileFile, set.projectile);
  // Four of the five names were not chosen by hand: they were filled in as companions of the
  // projectile and are stored along with it.
  EXPECT_EQ(selection.TargetFile, set.target);
  EXPECT_EQ(selection.ModelFile, set.model);
  EXPECT_EQ(selection.RunFile, set.run);
  EXPECT_EQ(selection.ImpactFile, set.impact);
}

TEST_F(FileDialogsTest, SpecifyInputFilesReadiesTheWindowOnlyWhenAllFiveNamesNameFiles) {
  const InputSet set = WriteInputSet(dir, "cu100");
  UiDriver driver;
  // Opens the input dialog and presses Ok. Steps queued before the call run first, which is how
  // the sections below slip in a file choice ahead of the Ok.
  const auto specify = [&] {
    driver.Then([&](QWidget*) { ClickLater(inputs.BitBtn1); });
    form.SpeedButton3->click();
  };
  const auto expectNotReady = [&] {
    EXPECT_FALSE(form.SpeedButton1->isEnabled());
    EXPECT_FALSE(form.Run1->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Zanth 2.0");
    EXPECT_EQ(form.StatusText(), "Specify input files");
  };

  // Cancel at start: the stored names are still the masks.
  driver.Then([&](QWidget*) { ClickLater(inputs.BitBtn2); });
  form.Specifyinputfiles1->trigger();
  expectNotReady();
  // Checked apart from expectNotReady because this button stays enabled once a valid selection has
  // been made, even when the window later stops being ready.
  EXPECT_FALSE(form.SpeedButton4->isEnabled());

  // All five chosen through the projectile's companions.
  driver.Then([&](QWidget*) { ClickLater(inputs.Button1); }).Choose(Q(set.projectile));
  specify();
  EXPECT_TRUE(form.SpeedButton1->isEnabled());
  EXPECT_TRUE(form.Run1->isEnabled());
  EXPECT_TRUE(form.SpeedButton4->isEnabled());
  EXPECT_TRUE(form.Graphcoordinates1->isEnabled());
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (cu100.trg...)");
  EXPECT_EQ(form.StatusText(), "Ready to run");
  EXPECT_FALSE(form.SpeedButton2->isEnabled());
  EXPECT_FALSE(form.SpeedButton6->isEnabled());

  // Cancelling after a valid selection keeps the window ready.
  driver.Then([&](QWidget*) { ClickLater(inputs.BitBtn2); });
  form.SpeedButton3->click();
  EXPECT_TRUE(form.SpeedButton1->isEnabled());
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (cu100.trg...)");

  // One missing file: not ready again, but the graph commands stay.
  std::filesystem::remove(set.impact);
  // No field has changed since the last Ok, so the window can lose its readiness only because Ok
  // looks at the disk again.
  specify();
  expectNotReady();
  EXPECT_TRUE(form.SpeedButton4->isEnabled());
  EXPECT_TRUE(form.Graphcoordinates1->isEnabled());

  // A name holding "*" fails even when a file of that very name exists.
  const std::string starred = dir.Write("cu*.imp", "0 0\r\n");
  driver.Then([&](QWidget*) { ClickLater(inputs.Button5); }).Choose(Q(starred));
  specify();
  // The name is stored even though it fails the check, so being in the selection does not mean
  // that a file is usable.
  EXPECT_EQ(selection.ImpactFile, starred);
  expectNotReady();
}

TEST_F(FileDialogsTest, NamesLongerThan255CharactersAreCutWhenStored) {
  // Longer than 255 in all, though no part exceeds what a folder entry may hold.
  std::filesystem::create_directories(dir.path() / std::string(150, 'f') / std::string(150, 'g'));
  // The part below the temporary folder alone has 150 + 1 + 150 + 7 = 308 characters, so the limit
  // of 255 is passed wherever that folder lies.
  const std::string longName =
      dir / (std::string(150, 'f') + "/" + std::string(150, 'g') + "/cu.trg");
  UiDriver driver;
  driver.Choose(Q(longName)).Answer(QMessageBox::Ok);  // not there: File not found
  inputs.Button2Click();
  // The field keeps the whole name; the cut happens on the way into the selection, when Ok is
  // handled.
  EXPECT_EQ(inputs.Edit2->text(), Q(longName));
  inputs.BitBtn1Click();
  EXPECT_EQ(selection.TargetFile, longName.substr(0, 255));
}

TEST_F(FileDialogsTest, OutputFilesDialogReloadsTheStoredNamesAtEveryShowing) {
  EXPECT_EQ(outputs.windowTitle(), "Output files");
  EXPECT_EQ(outputs.size(), QSize(409, 155));
  EXPECT_EQ(outputs.GroupBox1->title(), "Output data files");
  EXPECT_EQ(outputs.GroupBox1->geometry(), QRect(4, 4, 397, 105));
  EXPECT_EQ(outputs.Label1->text(), "Initial conditions");
  EXPECT_EQ(outputs.Label2->text(), "Dynamical variables");
  EXPECT_EQ(outputs.Button2->geometry(), QRect(108, 52, 75, 21));
  EXPECT_EQ(outputs.Edit1->geometry(), QRect(188, 20, 185, 21));
  EXPECT_EQ(outputs.BitBtn1->text(), "Ok");
  EXPECT_EQ(outputs.BitBtn1->pos(), QPoint(128, 120));
  EXPECT_EQ(outputs.BitBtn2->pos(), QPoint(208, 120));
  for (const auto& [button, name, filter] :
       {std::tuple{outputs.Button1, "SaveDialog1", "Initial conditions zanth file (*.znt)"},
        std::tuple{outputs.Button2, "SaveDialog2", "Dynamical vars. zanth file (*.znt)"}}) {
    SCOPED_TRACE(name);
    UiDriver look;
    // The lambda captures name and filter, which are structured bindings; the language allows that
    // from C++20 on.
    look.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), name);
      EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
      // With this option Qt does not ask before an existing file is chosen, so no extra box
      // appears between the choice and the return to the dialog.
      EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
      // An empty default suffix makes Qt leave a typed name alone, which is why "run7" below is
      // stored without an extension.
      EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
      RejectLater(dialog);
    });
    button->click();
    EXPECT_TRUE(look.AllStepsTaken());
  }
  EXPECT_EQ(outputs.Edit1->text(), "*.znt");  // until first shown

  UiDriver driver;
  const QString typed = Q(dir / "run7");
  driver
      .Then([&](QWidget*) {
        EXPECT_EQ(outputs.Edit1->text(), "inivars.znt");
        EXPECT_EQ(outputs.Edit2->text(), "dynvars.znt");
        ClickLater(outputs.Button2);
      })
      .Choose(typed)
      .Then([&](QWidget*) { ClickLater(outputs.BitBtn1); });
  form.Specifyoutputfiles1->trigger();
  EXPECT_EQ(selection.InitialConditionsFile, "inivars.znt");
  EXPECT_EQ(selection.DynamicalVariablesFile, typed.toStdString());  // no extension added

  // Cancel stores nothing, and the next showing shows the stored names again.
  driver.Then([&](QWidget*) { ClickLater(outputs.Button1); })
      .Choose(Q(dir / "other.znt"))
      .Then([&](QWidget*) {
        EXPECT_EQ(outputs.Edit1->text(), Q(dir / "other.znt"));
        ClickLater(outputs.BitBtn2);
      })
      .Then([&](QWidget*) {
        EXPECT_EQ(outputs.Edit1->text(), "inivars.znt");
        EXPECT_EQ(outputs.Edit2->text(), typed);
        ClickLater(outputs.BitBtn2);
      });
  form.Specifyoutputfiles1->trigger();
  EXPECT_EQ(selection.InitialConditionsFile, "inivars.znt");
  form.Specifyoutputfiles1->trigger();
}

TEST_F(FileDialogsTest, OutputSelectOpensAtTheStoredNameNotTheFieldText) {
  // The stored name and the field text are made different so that the preset shows which of them
  // the file dialog was given.
  selection.InitialConditionsFile = (dir / "stored.znt");
  outputs.Edit1->setText("on screen.znt");
  UiDriver driver;
  driver.Then([&](QWidget* modal) {
    auto* save = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    const QStringList preset = save->selectedFiles();
    ASSERT_FALSE(preset.isEmpty());
    EXPECT_EQ(preset.first(), Q(dir / "stored.znt"));
    RejectLater(save);
  });
  outputs.Button1Click();
  EXPECT_EQ(outputs.Edit1->text(), "on screen.znt");
}

}  // namespace
}  // namespace zanth::testing

namespace zanth::testing {
namespace {

TEST_F(FileDialogsTest, NameFieldsShowTheirWholeTextAsToolTip) {
  const std::string deep = dir.Write("cu100.prj", "");
  const std::string longName = dir / (std::string(120, 'd') + ".trg");
  UiDriver driver;
  // The first click uses one step. The second uses two, because its file does not exist and the
  // message box has to be answered as well.
  driver.Choose(Q(deep)).Choose(Q(longName)).Answer(QMessageBox::Ok);
  inputs.Button1Click();
  inputs.Button2Click();  // not found: the name stays in the field all the same
  EXPECT_EQ(inputs.Edit1->toolTip(), Q(deep));
  EXPECT_EQ(inputs.Edit2->toolTip(), Q(longName));
  // Confirms that the name really is too wide for the field, so the tool tip is tested in the case
  // where it is needed.
  EXPECT_GT(inputs.Edit2->fontMetrics().horizontalAdvance(Q(longName)), inputs.Edit2->width());
  EXPECT_EQ(inputs.Edit3->toolTip(), "*.mdl");
  EXPECT_EQ(outputs.Edit1->toolTip(), outputs.Edit1->text());
}

// Enter in a file dialog whose name field shows its completion list: the list closes
// with the dialog, so that the next click reaches its target.
TEST_F(FileDialogsTest, TheCompletionListClosesWithItsFileDialog) {
  const InputSet set = WriteInputSet(dir, "cu100");
  dir.Write("cu100-other.prj", "");
  inputs.show();
  UiDriver driver;
  bool listShown = false;
  // A QPointer turns null when its widget is destroyed, so the final check can look at the list
  // after the dialog is gone without touching a dead object.
  QPointer<QWidget> list;  // the completion list, gone with its dialog or hidden
  driver.Then([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    const QString folder = QString::fromStdString(dir.path().string());
    dialog->setDirectory(folder);
    // Both children belong to Qt's own file dialog and are found by type or by Qt's internal
    // object name, so they depend on Qt's implementation.
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    field->clear();
    // The folder's names arrive from a thread; the list needs them.
    const bool loaded =
        files != nullptr && QTest::qWaitFor([&] {
          // QFileSystemModel reads a folder only on request, hence the repeated fetchMore. The
          // folder holds more files, but the dialog's *.prj filter leaves two rows.
          files->fetchMore(files->index(folder));
          return files->rowCount(files->index(folder)) == 2;  // the two projectile files
        });
    EXPECT_TRUE(loaded);
    // Real key presses are needed here: setText does not count as editing and would not bring up
    // the completion list.
    QTest::keyClicks(field, "cu100");
    listShown = QTest::qWaitFor(
        [&] { return field->completer() != nullptr && field->completer()->popup()->isVisible(); });
    list = field->completer()->popup();
    field->setText(Q(set.projectile));
    // Sent to the window, not to the field, so that Qt routes the key as it does a real one, with
    // an open popup getting it first. Sent straight to the field it would bypass the list.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
  });
  inputs.Button1Click();
  // Guards the checks below: had the list not opened, they would pass without having tested
  // anything.
  EXPECT_TRUE(listShown);
  EXPECT_EQ(inputs.Edit1->text(), Q(set.projectile));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(list == nullptr || !list->isVisible());
}

}  // namespace
}  // namespace zanth::testing
