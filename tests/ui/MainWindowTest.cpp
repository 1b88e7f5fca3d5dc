// The main window's layout, menus, command states, log and Edit menu, on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/PictureView.h"
#include "ui/about.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Drives the main window through its handlers, actions and simulated keys, then compares widget
// state, log text and painted pixels with fixed expectations. Each fixture test builds a fresh
// Program, so flags, log and window states start anew, while the clipboard is shared by the whole
// application. Tests that depend on layout, scrolling or painting show the form and let events run
// first, because Qt does that work lazily. Modal boxes and the event loop block their caller, so
// whatever ends them is arranged beforehand.
class MainWindowTest : public ::testing::Test {
 protected:
  Program program;
  // Refers into `program`, which therefore has to be declared first.
  TMainForm& form = program.form;

  // Counts from 0. An index past the end gives an invalid block, whose text is empty, so a missing
  // line fails a comparison instead of crashing.
  QString LogLine(int index) const {
    return form.RichEdit1->document()->findBlockByNumber(index).text();
  }
  int LogLines() const {
    const QTextDocument* log = form.RichEdit1->document();
    // An empty document still has one block, so blockCount() alone would report 1 for a cleared
    // log.
    return log->isEmpty() ? 0 : log->blockCount();
  }
};

TEST_F(MainWindowTest, OpensAt444By323WithItsToolbarLogAndStatusBar) {
  form.show();
  QCoreApplication::processEvents();
  // The frame size includes any border and title bar, so this checks the outer size of the window.
  EXPECT_EQ(form.frameGeometry().size(), QSize(444, 323));
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0");
  EXPECT_EQ(form.Panel1->height(), 37);
  EXPECT_EQ(form.Panel1->width(), form.centralWidget()->width());
  EXPECT_EQ(form.Statusbar1->height(), 21);
  EXPECT_EQ(form.StatusText(), "Specify input files");
  EXPECT_EQ(form.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(form.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_FALSE(form.RichEdit1->isReadOnly());
  EXPECT_FALSE(form.windowIcon().isNull());
  // The log fills the space between toolbar and status bar.
  EXPECT_EQ(form.Panel2->geometry().top(), form.Panel1->geometry().bottom() + 1);
  // The status bar has a different parent, so the log panel's lower edge is mapped to window
  // coordinates. height() already points one row past the panel, hence no + 1 here.
  EXPECT_EQ(form.Panel2->mapTo(&form, QPoint(0, form.Panel2->height())).y(),
            form.Statusbar1->geometry().top());
}

TEST_F(MainWindowTest, SpeedButtonsStandAtTheirPlacesWithHintsPicturesAndStartStates) {
  struct Button {
    const char* name;
    int left, width;
    const char* hint;
    bool enabledAtStart;
  };
  // Neighbours in a group overlap by one pixel: SpeedButton3 covers 4 to 32 and SpeedButton1
  // starts at 32. The wider gap from 105 to 144 separates the groups.
  const Button buttons[] = {
      {"SpeedButton3", 4, 29, "Specify input files", true},
      {"SpeedButton1", 32, 25, "Begin simulation", false},
      {"SpeedButton6", 56, 25, "Go to next run", false},
      {"SpeedButton2", 80, 25, "Halt simulation", false},
      {"SpeedButton5", 144, 25, "Clear editor", true},
      {"SpeedButton4", 172, 25, "Show graphing window", false},
  };
  for (const Button& expected : buttons) {
    SCOPED_TRACE(expected.name);
    auto* button = form.findChild<QToolButton*>(expected.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), form.Panel1);
    EXPECT_EQ(button->geometry(), QRect(expected.left, 4, expected.width, 25));
    EXPECT_EQ(button->toolTip(), expected.hint);
    EXPECT_EQ(button->accessibleName(), expected.hint);
    EXPECT_EQ(button->isEnabled(), expected.enabledAtStart);
    EXPECT_FALSE(button->icon().isNull());
  }
  // Every picture but the lightning bolt brings its own greyed twin.
  const QIcon bolt = form.SpeedButton1->icon();
  // An icon lists sizes just for the modes it was given pictures for. An empty list means Qt
  // derives the greyed look itself.
  EXPECT_TRUE(bolt.availableSizes(QIcon::Disabled).isEmpty());
  EXPECT_FALSE(form.SpeedButton3->icon().availableSizes(QIcon::Disabled).isEmpty());
  const QImage normal = form.SpeedButton2->icon().pixmap(16, QIcon::Normal).toImage();
  const QImage greyed = form.SpeedButton2->icon().pixmap(16, QIcon::Disabled).toImage();
  EXPECT_NE(normal, greyed);
  // A grey pixel has equal channels, so red against green is enough to tell it from a red one.
  const QRgb centre = greyed.pixel(3, 3);
  EXPECT_EQ(qRed(centre), qGreen(centre));  // grey, not the stop sign's red
}

TEST_F(MainWindowTest, MenuEntriesCarryTheirCaptionsShortcutsHelpContextsAndStartStates) {
  struct Entry {
    QMenu* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    int helpContext;
    bool enabled;
  };
  // Rows of one menu stand in the order of its entries, since the loop below takes each row's
  // position from its place here. The separator has a row too, or the rows after it would be
  // compared with the wrong entries.
  const Entry entries[] = {
      {form.File1, "Specifyinputfiles1", "Specify &input files", "", 101, true},
      {form.File1, "Specifyoutputfiles1", "Specify &output files", "", 102, true},
      {form.File1, "Run1", "&Run", "", 103, false},
      {form.File1, "Batchrun1", "&Batch run", "", 104, true},
      {form.File1, "Graphcoordinates1", "&Graph coordinates", "", 105, false},
      {form.File1, "Verbose1", "&Verbose mode", "", 106, true},
      {form.File1, "MainMenu", "", "", 100, true},
      {form.File1, "Tarsel1", "&Tarsel", "", 107, true},
      {form.File1, "Molvex1", "&Molvex", "", 108, true},
      {form.Edit1, "Cut1", "Cu&t", "Ctrl+X", 0, true},
      {form.Edit1, "Copy1", "&Copy", "Ctrl+C", 0, true},
      {form.Edit1, "Paste1", "&Paste", "Ctrl+V", 0, true},
      {form.Edit1, "Delete1", "&Delete", "Ctrl+Del", 0, true},
      {form.Edit1, "SelectAll1", "&Select All", "", 0, true},
      {form.Help1, "Contents1", "&Contents", "", 0, true},
      {form.Help1, "HowtouseHelp1", "&How to use Help", "", 301, true},
      {form.Help1, "About1", "&About", "", 0, true},
  };
  // Holds the next expected index for each menu. A menu seen for the first time starts at 0, and
  // after the loop the values are the row counts: 9 for File, 5 for Edit and 3 for Help.
  std::map<QMenu*, int> position;
  for (const Entry& expected : entries) {
    SCOPED_TRACE(expected.name);
    const QList<QAction*> actions = expected.menu->actions();
    const int index = position[expected.menu]++;
    // Stops before an index past the end when a menu has fewer entries than the table.
    ASSERT_LT(index, actions.size());
    QAction* action = actions[index];
    EXPECT_EQ(action->objectName(), expected.name);
    EXPECT_EQ(action->text(), expected.caption);
    // An empty string gives an empty key sequence, which equals that of an action without a
    // shortcut.
    EXPECT_EQ(action->shortcut(), QKeySequence(expected.shortcut));
    EXPECT_EQ(HelpContextOf(action), expected.helpContext);
    EXPECT_EQ(action->isEnabled(), expected.enabled);
  }
  // Catches surplus entries at the end of a menu, which the loop over the table would not notice.
  for (QMenu* menu : {form.File1, form.Edit1, form.Help1})
    EXPECT_EQ(menu->actions().size(), position[menu]);
  EXPECT_TRUE(form.MainMenu->isSeparator());
  EXPECT_TRUE(form.Verbose1->isChecked());

  // The menu bar: File, Edit, seven empty entries, Help.
  const QList<QAction*> bar = form.menuBar()->actions();
  // Asserted because the fixed indexes up to 9 below rely on it.
  ASSERT_EQ(bar.size(), 10);
  EXPECT_EQ(bar[0], form.File1->menuAction());
  EXPECT_EQ(bar[0]->text(), "&File");
  EXPECT_EQ(bar[1], form.Edit1->menuAction());
  EXPECT_EQ(bar[1]->text(), "&Edit");
  EXPECT_EQ(HelpContextOf(bar[1]), 200);
  for (int spacer = 2; spacer < 9; ++spacer) {
    EXPECT_TRUE(bar[spacer]->text().isEmpty());
    EXPECT_EQ(bar[spacer]->menu(), nullptr);
  }
  EXPECT_EQ(bar[9], form.Help1->menuAction());
  EXPECT_EQ(bar[9]->text(), "&Help");
}

// The arrow keys pass over the seven empty entries, with a menu open and without; the
// entries stay enabled and empty.
TEST_F(MainWindowTest, ArrowKeysInTheMenuBarPassOverTheEmptyEntries) {
  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QMenuBar& bar = *form.menuBar();
  struct Step {
    const char* what;
    QMenu* open;  // the menu open before the key, or none: the bar alone is highlighted
    QAction* from;
    Qt::Key key;
    QAction* to;
  };
  const Step steps[] = {
      {"Right from the open Edit menu", form.Edit1, form.Edit1->menuAction(), Qt::Key_Right,
       form.Help1->menuAction()},
      {"Left from the open Help menu", form.Help1, form.Help1->menuAction(), Qt::Key_Left,
       form.Edit1->menuAction()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    bar.setActiveAction(step.from);  // opens its menu
    // The key goes to the menu itself, so the menu has to be on screen first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.open->isVisible(); }));
    // An open menu holds the keyboard, so the key is sent there and not to the bar.
    QTest::keyClick(step.open, step.key);
    // Stopping on an empty entry would leave a different active action and run into the timeout;
    // the message then names where the highlight stood.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.activeAction() == step.to; }))
        << (bar.activeAction() != nullptr ? bar.activeAction()->text().toStdString() : "none");
    // Moving along the bar can open the neighbouring menu. It is closed so that the next step
    // begins with no popup in the way.
    if (QMenu* menu = QApplication::activePopupWidget() != nullptr
                          ? qobject_cast<QMenu*>(QApplication::activePopupWidget())
                          : nullptr)
      menu->close();
    QCoreApplication::processEvents();
  }
  // No menu open: Alt highlights File, and the arrows go File, Edit, Help, Edit.
  QTest::keyClick(&form, Qt::Key_Alt);
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar.activeAction() == form.File1->menuAction(); }));
  // Each key starts from where the one before left the highlight, so the order of the pairs
  // matters.
  for (const auto& [key, to] :
       {std::pair{Qt::Key_Right, form.Edit1}, std::pair{Qt::Key_Right, form.Help1},
        std::pair{Qt::Key_Left, form.Edit1}}) {
    QTest::keyClick(&bar, key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.activeAction() == to->menuAction(); }))
        << to->objectName().toStdString();
  }
  // Leaves the menu bar's keyboard mode before the entries are examined.
  QTest::keyClick(&bar, Qt::Key_Escape);
  // Qt would skip disabled entries by itself; this makes sure the skipping was not achieved that
  // way.
  for (QAction* entry : bar.actions()) EXPECT_TRUE(entry->isEnabled());
}

TEST_F(MainWindowTest, VerboseModeFlipsTheProgramFlagAndItsCheckMark) {
  // The mode starts switched on, so the first trigger turns it off and the second restores it.
  // Flag and check mark are compared after both, as they could drift apart.
  form.Verbose1->trigger();
  EXPECT_FALSE(program.context.VerboseMode);
  EXPECT_FALSE(form.Verbose1->isChecked());
  form.Verbose1->trigger();
  EXPECT_TRUE(program.context.VerboseMode);
  EXPECT_TRUE(form.Verbose1->isChecked());
}

TEST_F(MainWindowTest, HaltAndGoToNextRunOnlySetTheirFlags) {
  // The handlers are called directly because both buttons are disabled while nothing runs.
  form.SpeedButton2Click();
  EXPECT_TRUE(program.context.HaltRequested);
  EXPECT_FALSE(program.context.NextRunRequested);
  form.SpeedButton6Click();
  EXPECT_TRUE(program.context.NextRunRequested);
  // The status text is still the initial one, so neither request altered the display.
  EXPECT_EQ(form.StatusText(), "Specify input files");
}

// Records the status text each time the status bar is painted.
class PaintedTexts : public QObject {
 public:
  // Keeps a plain pointer to the label, so the label has to outlive the recorder. Here the
  // recorder is a local of the test and goes before the form.
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  std::vector<QString> texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter sees the event before the label does, so the text stored is the one about to be
    // drawn.
    if (watched == label_ && event->type() == QEvent::Paint) texts.push_back(label_->text());
    // Returning true would swallow the event and the label would no longer be painted.
    return false;
  }

 private:
  QLabel* label_;
};

TEST_F(MainWindowTest, LogGrowsTo501LinesThenIsCutToTheNewest49BeforeTheNextLine) {
  form.show();
  QCoreApplication::processEvents();
  // Gives the status bar a text that has to be back once the log has been cut.
  form.StepCount(1234);
  for (int line = 1; line <= 500; ++line) form.LogLine(": line " + std::to_string(line));
  EXPECT_EQ(LogLines(), 500);
  form.LogLine(": line 501");
  EXPECT_EQ(LogLines(), 501);

  auto* label = form.Statusbar1->findChild<QLabel*>("Statusbar1Text");
  ASSERT_NE(label, nullptr);
  PaintedTexts painted(label);
  // The log holds 501 lines, so this call first drops the oldest 452, keeping 453 to 501, which
  // are 49 lines, and then appends 502 for a total of 50.
  form.LogLine(": line 502");
  EXPECT_EQ(LogLines(), 50);
  EXPECT_EQ(LogLine(0), ": line 453");
  EXPECT_EQ(LogLine(48), ": line 501");
  EXPECT_EQ(LogLine(49), ": line 502");
  // The pause message is replaced before LogLine returns, so the recorded paints are the way to
  // see it. It must have been painted during the call, not merely set.
  ASSERT_FALSE(painted.texts.empty());
  EXPECT_EQ(painted.texts.front(), "Pause to update editor buffer.");
  EXPECT_EQ(form.StatusText(), "Timesteps executed: 1234");

  form.LogLine(": line 503");
  // The line after a cut is simply appended; the next cut is far off again.
  EXPECT_EQ(LogLines(), 51);
}

TEST_F(MainWindowTest, LogFollowsTheNewestLineUnlessTheUserScrolledBack) {
  form.show();
  QCoreApplication::processEvents();
  QScrollBar* scroll = form.RichEdit1->verticalScrollBar();
  for (int line = 1; line <= 80; ++line) form.LogLine(": line " + std::to_string(line));
  // If the lines did not overflow the view, the maximum would be 0 and the next check would hold
  // without any scrolling.
  EXPECT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), scroll->maximum());
  // Moving off the end stands for a user reading older lines; a new line must not pull the view
  // away.
  scroll->setValue(0);
  form.LogLine(": line 81");
  EXPECT_EQ(scroll->value(), 0);
}

TEST_F(MainWindowTest, LogShowsCodePage437TextAndBlankLinesAsTheyCome) {
  // The engine's text is in code page 437, where byte F8 is the degree sign and 8F is Å.
  form.LogLine(": Outputting coordinates for all particles emitted within 5\xF8 of surface normal");
  form.LogLine(" ");
  // The tag and the entity must appear literally, which fails if the line is inserted as HTML.
  form.LogLine(":' << limits 1.0 \x8F <tag>&amp;");
  form.LogLine(std::string(100, 'x'));
  ASSERT_EQ(LogLines(), 4);
  EXPECT_EQ(LogLine(0),
            QString::fromUtf8(
                ": Outputting coordinates for all particles emitted within 5° of surface normal"));
  EXPECT_EQ(LogLine(1), " ");
  EXPECT_EQ(LogLine(2), QString::fromUtf8(":' << limits 1.0 Å <tag>&amp;"));
  // The long line stays a single block and keeps its full length.
  EXPECT_EQ(LogLine(3).size(), 100);

  form.SpeedButton5->click();
  EXPECT_EQ(LogLines(), 0);
  form.LogLine(": again");
  // The first line after clearing takes the empty block that remains, so no blank line precedes
  // it.
  EXPECT_EQ(LogLines(), 1);
}

TEST_F(MainWindowTest, StepCountShowsTheTimestepsInTheStatusBar) {
  form.StepCount(0);
  EXPECT_EQ(form.StatusText(), "Timesteps executed: 0");
  // One more than the largest 16-bit value: a counter cut to 16 bits would show 0 here.
  form.StepCount(65536);
  EXPECT_EQ(form.StatusText(), "Timesteps executed: 65536");
}

TEST_F(MainWindowTest, EditMenuEnablesCutCopyAndDeleteOnlyForASelectionWhenOpened) {
  form.show();
  for (int line = 1; line <= 3; ++line) form.LogLine(": line " + std::to_string(line));
  // popup() returns at once, where exec() would block the test. Opening the menu is what brings
  // the entries' states up to date, so the helper is called whenever they are to be refreshed.
  const auto openEditMenu = [&] {
    form.Edit1->popup(form.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    form.Edit1->hide();
  };
  openEditMenu();
  for (QAction* action : {form.Cut1, form.Copy1, form.Delete1}) EXPECT_FALSE(action->isEnabled());
  for (QAction* action : {form.Paste1, form.SelectAll1}) EXPECT_TRUE(action->isEnabled());

  form.SelectAll1->trigger();  // a selection alone changes nothing until the menu opens again
  EXPECT_FALSE(form.Copy1->isEnabled());
  openEditMenu();
  for (QAction* action : {form.Cut1, form.Copy1, form.Delete1}) EXPECT_TRUE(action->isEnabled());

  form.Copy1->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), ": line 1\n: line 2\n: line 3");

  QTextCursor second(form.RichEdit1->document()->findBlockByNumber(1));
  // The selection leaves out the line break, so deleting it leaves an empty second line instead of
  // joining its neighbours.
  second.select(QTextCursor::LineUnderCursor);
  form.RichEdit1->setTextCursor(second);
  // A marker that shows whether Delete touches the clipboard, as Cut would.
  QApplication::clipboard()->setText("kept");
  form.Delete1->trigger();
  EXPECT_EQ(form.RichEdit1->toPlainText(), ": line 1\n\n: line 3");
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");

  QTextCursor first(form.RichEdit1->document()->findBlockByNumber(0));
  first.select(QTextCursor::LineUnderCursor);
  form.RichEdit1->setTextCursor(first);
  form.Cut1->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), ": line 1");
  // Cut left the caret on the emptied first line, so both pastes land there one after the other,
  // without a line break between them.
  form.Paste1->trigger();
  form.Paste1->trigger();
  EXPECT_EQ(form.RichEdit1->toPlainText(), ": line 1: line 1\n\n: line 3");

  openEditMenu();  // no selection any more
  for (QAction* action : {form.Cut1, form.Copy1, form.Delete1}) EXPECT_FALSE(action->isEnabled());
}

// Stops at the first pixel of another colour. A picture without pixels counts as white.
bool AllWhite(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) != QColor(Qt::white)) return false;
    }
  }
  return true;
}

TEST_F(MainWindowTest, GraphNotificationsReachTheGraphWindowAsItsVisibilityAllows) {
  TGraph& graph = *program.windows.Graph;
  auto* picture = graph.findChild<PictureView*>("Image1");
  ASSERT_NE(picture, nullptr);
  const double x[2] = {0, 2e-10}, y[2] = {0, 0}, z[2] = {5e-10, 0};
  const GraphSnapshot snapshot{x, y, z, 1, 1e-15f, {}};

  // Hidden: positions are not drawn.
  graph.ClearPicture();
  // The picture was just blanked, so any colour found now would come from this call.
  form.Positions(snapshot);
  EXPECT_TRUE(AllWhite(picture->Picture()));

  // Shown by the graph command: they are.
  form.SpeedButton4Click();
  // Asserted because the drawing check below means nothing while the window is hidden.
  ASSERT_TRUE(graph.isVisible());
  QCoreApplication::processEvents();
  form.Positions(snapshot);
  EXPECT_FALSE(AllWhite(picture->Picture()));

  // A new trajectory blanks the picture even while the window is hidden.
  graph.hide();
  // The picture still holds the drawing from the step before, so white now proves that it was
  // blanked and not just left alone.
  form.NewTrajectory();
  EXPECT_TRUE(AllWhite(picture->Picture()));
}

TEST_F(MainWindowTest, AboutBoxOpensModallyAndOkClosesIt) {
  UiDriver driver;
  bool sawAbout = false;
  // Registered before the command, because the box is modal and trigger() does not return until it
  // has closed.
  driver.Then([&](QWidget* modal) {
    sawAbout = modal == program.windows.AboutForm.get();
    ClickLater(program.windows.AboutForm->OKButton);
  });
  form.About1->trigger();
  // The flag stays false if no box opened or if another window was the modal one.
  EXPECT_TRUE(sawAbout);
  EXPECT_FALSE(program.windows.AboutForm->isVisible());
}

TEST_F(MainWindowTest, ClosingWithoutARunClosesAtOnceAndEndsTheProgramWhateverElseIsOpen) {
  form.show();
  // By default Qt quits when the last window closes. With these two open, the program ends just if
  // closing the main window ends it.
  program.windows.Graph->show();
  program.windows.Help->ShowTopic(0);
  // The program's event loop ends when the main window closes (exit status 1 would mean
  // it waited for the other windows).
  QTimer::singleShot(0, &form, &QWidget::close);
  // A safeguard: if the loop is still running after 20 seconds, it exits with 1, so the test fails
  // instead of hanging.
  QTimer stillRunning;
  QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stillRunning.start(20000);
  // The close is queued with a zero delay, so it happens once this loop is running.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(form.isVisible());
}

TEST(StartUp, SetsTheTitleAndShowsOnlyTheMainWindow) {
  // Sets application-wide values, so it needs no Program and comes before one is built, as at a
  // real start.
  SetUpApplication(*qApp);
  EXPECT_EQ(QApplication::applicationName(), "Zanth 2.0");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "zanth");
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  Program program;
  program.form.show();
  QCoreApplication::processEvents();
  std::vector<QString> shown;
  // The list includes hidden windows as well, hence the visibility test.
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown.push_back(window->objectName());
  }
  // Comparing the whole list catches an extra visible window as well as a missing main window.
  EXPECT_EQ(shown, std::vector<QString>{"MainForm"});
  // Every window exists from the start, hidden, with its initial contents.
  EXPECT_EQ(program.windows.FileDialog->Edit1->text(), "*.prj");
  EXPECT_EQ(program.windows.Graph->windowTitle(), "Graph coordinates");
  EXPECT_EQ(program.windows.AboutForm->windowTitle(), "About");
  EXPECT_EQ(program.windows.OutfileDlg->windowTitle(), "Output files");
}

}  // namespace
}  // namespace zanth::testing
