// The main window's log as people use it: it keeps following after the window shrinks
// or after Ctrl+End, its font leaves room for the longest report line, Tab leaves it,
// and its context menu copies and saves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "engine/CodePage437.h"
#include "ui/LogFile.h"
#include "ui/LogView.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

class LogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    // Scroll ranges and viewport sizes mean little before the window is laid out on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void AddLines(int first, int last) {
    for (int line = first; line <= last; ++line) form.LogLine(": line " + std::to_string(line));
  }
  QScrollBar* Scroll() const { return form.RichEdit1->verticalScrollBar(); }
  // Also true when there is nothing to scroll, as value and maximum are then both 0. A test that
  // relies on it should first check that the maximum is above 0.
  bool AtEnd() const { return Scroll()->value() == Scroll()->maximum(); }
  // Finds a menu action by object name among the log's children, so it works without opening the
  // menu; an unknown name gives null.
  QAction* Entry(const char* name) const { return form.RichEdit1->findChild<QAction*>(name); }

  Program program;
  TMainForm& form = program.form;
};

TEST_F(LogViewTest, FollowsTheNewestLineAfterTheWindowShrinksOrCtrlEnd) {
  AddLines(1, 80);
  ASSERT_GT(Scroll()->maximum(), 0);
  ASSERT_TRUE(AtEnd());

  // Smaller: the end moves out of sight, but the view was following and goes on doing so.
  form.resize(form.width(), form.height() - 120);
  QCoreApplication::processEvents();
  EXPECT_TRUE(AtEnd());
  AddLines(81, 81);
  EXPECT_TRUE(AtEnd());
  form.resize(form.width(), form.height() + 120);
  QCoreApplication::processEvents();
  AddLines(82, 82);
  EXPECT_TRUE(AtEnd());

  // Scrolled back by the user: it stays; Ctrl+End brings it back to following.
  Scroll()->setValue(10);
  AddLines(83, 90);
  EXPECT_EQ(Scroll()->value(), 10);
  form.RichEdit1->setFocus();
  // Ctrl+End works on the text cursor, so this checks that the move to the end also turns
  // following on again for the 30 lines added next.
  QTest::keyClick(form.RichEdit1, Qt::Key_End, Qt::ControlModifier);
  AddLines(91, 120);
  EXPECT_TRUE(AtEnd());
  const QTextBlock last = form.RichEdit1->document()->lastBlock();
  EXPECT_EQ(last.text(), ": line 120");
  // The scroll bar standing at its maximum does not prove that the last line is in view, so the
  // line's own rectangle is compared with the viewport.
  const QRect shown = form.RichEdit1->cursorRect(QTextCursor(last));
  EXPECT_TRUE(form.RichEdit1->viewport()->rect().contains(shown));
}

TEST_F(LogViewTest, ArialOrItsMetricTwinGivesTheEnergyLineRoomAtTheWindowsSize) {
  const QFont font = form.RichEdit1->font();
  // QFont holds what was asked for, QFontInfo the font really in use, so a silent substitution
  // shows up here.
  const QFontInfo used(font);
  EXPECT_EQ(font.pointSize(), 8);
  EXPECT_EQ(used.family(), QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans");
  EXPECT_FALSE(used.fixedPitch());
  // The widest energy line of a trajectory, and a summary line as wide as any.
  for (const char* line :
       {": dE = -0.058604 eV; dE/(KE+PE) = -0.0004 %;  (Cumulative: -0.0004 %)",
        ": Outputting coordinates for all particles emitted within 5\xF8 of surface normal"}) {
    SCOPED_TRACE(line);
    form.LogLine(line);
    const int needed =
        QFontMetrics(font).horizontalAdvance(form.RichEdit1->document()->lastBlock().text()) +
        2 * static_cast<int>(form.RichEdit1->document()->documentMargin());
    EXPECT_LE(needed, form.RichEdit1->viewport()->width());
  }
}

TEST_F(LogViewTest, TabLeavesTheLogWhichStaysEditable) {
  form.RichEdit1->setFocus();
  ASSERT_TRUE(form.RichEdit1->hasFocus());
  QTest::keyClicks(form.RichEdit1, "typed");
  QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
  EXPECT_FALSE(form.RichEdit1->hasFocus());
  EXPECT_EQ(form.RichEdit1->toPlainText(), "typed");
}

TEST_F(LogViewTest, ContextMenuAddsCopyAllAndSaveLogToTheStandardEntries) {
  // The caller owns the menu that CreateContextMenu() returns.
  std::unique_ptr<QMenu> menu(form.RichEdit1->CreateContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Drops the mnemonic mark and the shortcut after the tab, so "&Copy\tCtrl+C" is compared as
    // "Copy".
    if (!action->isSeparator()) texts << action->text().remove('&').section('\t', 0, 0);
  }
  EXPECT_TRUE(texts.contains("Copy"));
  EXPECT_TRUE(texts.contains("Select All"));
  EXPECT_TRUE(texts.contains("Copy all"));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Save log as…")));

  form.LogLine(": Outputting coordinates for all particles emitted within 5\xF8 of surface normal");
  form.LogLine(" ");
  form.LogLine(":' << limits 1.0 \x8F");
  // Without this, text left from an earlier test could be taken for the result.
  QApplication::clipboard()->clear();
  Entry("CopyAll")->trigger();
  // The lines are joined by "\n" with none at the end, and the line holding one space is kept. A
  // saved file, by contrast, ends with a newline.
  EXPECT_EQ(
      QApplication::clipboard()->text(),
      QString::fromUtf8(
          ": Outputting coordinates for all particles emitted within 5° of surface normal\n \n"
          ":' << limits 1.0 Å"));
}

TEST_F(LogViewTest, SaveLogWritesUtf8OrTheEnginesCodePageBytes) {
  TempDir dir;
  form.LogLine(": within 5\xF8 of surface normal");
  form.LogLine(":' << limits 1.0 \x8F");
  struct Case {
    const char* file;
    const char* filterStart;  // "" for the dialog's first
    std::string bytes;
    const char* written = nullptr;  // the file's name, when not `file`
  };
  const Case cases[] = {
      {"log.txt", "", ": within 5\xC2\xB0 of surface normal\n:' << limits 1.0 \xC3\x85\n"},
      {"raw.txt", "Code page 437", ": within 5\xF8 of surface normal\n:' << limits 1.0 \x8F\n"},
      // A name without an ending gets the one its filter shows; another ending stays.
      {"small-log", "", ": within 5\xC2\xB0 of surface normal\n:' << limits 1.0 \xC3\x85\n",
       "small-log.txt"},
      {"run.log", "Code page 437", ": within 5\xF8 of surface normal\n:' << limits 1.0 \x8F\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UiDriver driver;
    driver.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), "SaveLogDialog");
      for (const QString& filter : dialog->nameFilters()) {
        if (*c.filterStart != '\0' && filter.startsWith(c.filterStart))
          dialog->selectNameFilter(filter);
      }
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(dir / c.file));
      AcceptLater(dialog);
    });
    Entry("SaveLogAs")->trigger();
    EXPECT_EQ(dir.Read(c.written != nullptr ? c.written : c.file), c.bytes);
    if (c.written != nullptr) EXPECT_FALSE(std::filesystem::exists(dir / c.file));
  }
}

TEST_F(LogViewTest, UndoTakesBackTheUsersEditsAloneNeverTheProgramsLines) {
  form.LogLine(": first");
  form.LogLine(": second");
  QTextEdit& log = *form.RichEdit1;
  log.undo();
  EXPECT_EQ(log.toPlainText(), ": first\n: second");
  // The user's typing is undone; the lines stay.
  log.moveCursor(QTextCursor::End);
  QTest::keyClicks(&log, " typed");
  EXPECT_EQ(log.toPlainText(), ": first\n: second typed");
  log.undo();
  EXPECT_EQ(log.toPlainText(), ": first\n: second");
  // A long run's lines, cut back as they come, leave nothing on the undo stack.
  for (int line = 0; line < 2000; ++line) form.LogLine(": line " + std::to_string(line));
  EXPECT_EQ(log.document()->availableUndoSteps(), 0);
  EXPECT_LE(form.RichEdit1->LineCount(), 501);
  log.undo();
  EXPECT_TRUE(log.toPlainText().endsWith(": line 1999"));
}

TEST_F(LogViewTest, SaveLogIntoAFolderThatIsNotThereSaysSoAndWritesNothing) {
  TempDir dir;
  form.LogLine(": a line");
  const QString name = QString::fromStdString(dir / "missing/log.txt");
  UiDriver driver;
  driver.Choose(name).Answer(QMessageBox::Ok);
  Entry("SaveLogAs")->trigger();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  // Only the beginning is compared, because the reason after the colon comes from the system and
  // can differ.
  EXPECT_TRUE(driver.boxes[0].text.startsWith("Cannot write " + name + ": "))
      << driver.boxes[0].text.toStdString();
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(LogFile, ReplacesTheFileWholeAndGivesEveryCodePageByteBack) {
  TempDir dir;
  const std::string kept = dir.Write("log.txt", "earlier log\n");
  QString error;
  ASSERT_TRUE(WriteLogFile(QString::fromStdString(kept), "new", LogEncoding::Utf8, error));
  // WriteLogFile() adds the closing newline itself; the empty text below gets none.
  EXPECT_EQ(dir.Read("log.txt"), "new\n");
  // An empty log is an empty file.
  ASSERT_TRUE(WriteLogFile(QString::fromStdString(kept), "", LogEncoding::Cp437, error));
  EXPECT_EQ(dir.Read("log.txt"), "");
  // Every byte of the code page comes back as itself; what it lacks becomes "?".
  QString all;
  // Bytes 1 to 255 give 255 characters, and the euro sign, which the code page lacks, makes 256.
  // Byte 0 is left out.
  for (int byte = 1; byte < 256; ++byte)
    all += QString::fromStdString(Cp437ToUtf8(std::string(1, char(byte))));
  const QByteArray bytes = Cp437Bytes(all + QString::fromUtf8("€"));
  ASSERT_EQ(bytes.size(), 256);
  // Byte n stands at index n - 1, so F8 (248) is expected at index 247. This holds only if no two
  // bytes are turned into the same character on the way to UTF-8.
  for (int byte = 1; byte < 256; ++byte)
    EXPECT_EQ(static_cast<unsigned char>(bytes[byte - 1]), byte);
  EXPECT_EQ(bytes.back(), '?');
}

}  // namespace
}  // namespace zanth::testing
