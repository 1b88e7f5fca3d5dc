// The keys the tables leave free and the program now uses: Esc to halt and Ctrl+N to go
// to the next run while a simulation runs, Esc and Ctrl+W to close the help window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/ResultsWindow.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Sends key presses to the program's windows, while a simulation runs and while none does, and
// judges the outcome by the boxes shown, the log lines, the request flags and window visibility. A
// run takes place inside SpeedButton1Click, so answers to its questions and the AtServiceStep
// callback have to be set up before that call. The callback hangs on the driver's idle hook and
// presses the key in the middle of the run. What the key did is checked once the click has
// returned.
constexpr char ProceedQuestion[] = "Proceed with simulation(s) now?";
constexpr char AbortQuestion[] = "Do you really wish to abort the simulation?";

// A key pressed in the active window as the window system delivers it, so that
// shortcuts take it.
void Press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // A window has no windowHandle() until its native window exists, so callers show it before
  // pressing. It is made active first because shortcuts are matched against the active window.
  QApplication::setActiveWindow(&window);
  QTest::keyClick(window.windowHandle(), key, modifiers);
}

class KeysTest : public ProgramInFolderTest {
 protected:
  void SetUp() override {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void Select(const InputSet& set) {
    // The seven names are assigned by position, so their order must match the fields of
    // SimulationFiles. The cast confines the assignment to that part of the selection.
    static_cast<SimulationFiles&>(form.Selection()) = {
        set.projectile, set.target, set.model, set.run, set.impact, "inivars.znt", "dynvars.znt"};
  }
  // Runs `action` once, at the first service step that counts at least four steps.
  void AtServiceStep(std::function<void()> action) {
    // `done` lives inside the closure and is set before `action` runs, because the action may open
    // a question box and idle calls can arrive while it is up. A later AtServiceStep replaces the
    // hook, and with it the old flag.
    driver.onIdle = [this, action, done = false]() mutable {
      if (done || !form.Running() || !form.StatusText().startsWith("Timesteps executed: ")) return;
      // The prefix is 20 characters long, so "Timesteps executed: 4" leaves "4" and the action
      // runs, while a 3 waits for a later step.
      if (form.StatusText().mid(20).toInt() < 4) return;
      done = true;
      action();
    };
  }
  QStringList Log() const { return form.RichEdit1->toPlainText().split('\n'); }
  // The windows a user may be watching during a run.
  std::vector<QWidget*> Windows() const {
    // The help window is left out because Esc closes it instead of halting; the Ctrl+N test adds
    // it.
    return {&form, program.windows.Graph.get(), program.windows.Results.get()};
  }
  std::vector<QString> BoxTexts() const {
    std::vector<QString> texts;
    for (const SeenBox& box : driver.boxes) texts.push_back(box.text);
    return texts;
  }
};

TEST_F(KeysTest, EscapeWhileRunningAsksTheHaltQuestionInEveryWindowOfTheProgram) {
  for (QWidget* window : Windows()) {
    SCOPED_TRACE(window->objectName().toStdString());
    Select(WriteInputSet(dir, "run", 2));
    form.SpeedButton5Click();
    // Boxes from the previous window's pass would otherwise be counted in this one.
    driver.boxes.clear();
    // The first Yes starts the simulation, the second confirms the abort.
    driver.Answer(QMessageBox::Yes).Answer(QMessageBox::Yes);
    AtServiceStep([&] {
      window->show();
      Press(*window, Qt::Key_Escape);
    });
    form.SpeedButton1Click();
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{ProceedQuestion, AbortQuestion}));
    // count() compares whole lines. The abort is announced once, and no line for run 2 shows that
    // the halt ends the series, not just the current run.
    EXPECT_EQ(Log().count("Aborting simulation after next cycle..."), 1);
    EXPECT_EQ(Log().count(": Run count: 2"), 0);
    // Not running: the key does nothing.
    Press(*window, Qt::Key_Escape);
    EXPECT_FALSE(program.context.HaltRequested);
  }
}

TEST_F(KeysTest, CtrlNWhileRunningGoesToTheNextRunInEveryWindowOfTheProgram) {
  std::vector<QWidget*> windows = Windows();
  windows.push_back(program.windows.Help.get());
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    Select(WriteInputSet(dir, "run", 2));
    form.SpeedButton5Click();
    driver.boxes.clear();
    // One answer is enough, since going to the next run asks nothing; the box list below confirms
    // it.
    driver.Answer(QMessageBox::Yes);
    AtServiceStep([&] {
      window->show();
      Press(*window, Qt::Key_N, Qt::ControlModifier);
    });
    form.SpeedButton1Click();
    // Two reports mean that the skipped run was still closed off properly and that the second one
    // took place.
    const QStringList executed = Log().filter(": No. of timesteps executed = ");
    ASSERT_EQ(executed.size(), 2);
    EXPECT_EQ(executed[0], ": No. of timesteps executed = 9");
    EXPECT_EQ(BoxTexts(), std::vector<QString>{ProceedQuestion});
    Press(*window, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(program.context.NextRunRequested);
  }
}

TEST_F(KeysTest, TheButtonsThatShowTheGraphAndResultsWindowsLeaveTheFocusWhereItWas) {
  for (QToolButton* button : {form.SpeedButton4, form.SpeedButton7}) {
    SCOPED_TRACE(button->objectName().toStdString());
    // The graph command starts disabled, and click() on a disabled button does nothing.
    form.Graphcoordinates1->setEnabled(true);
    form.RichEdit1->setFocus();
    button->click();
    // Lets any activation caused by showing the window arrive before the focus is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(QApplication::focusWidget(), form.RichEdit1);
  }
  // Without this, clicks that did nothing would also leave the focus in place and pass.
  EXPECT_TRUE(program.windows.Graph->isVisible());
  EXPECT_TRUE(program.windows.Results->isVisible());
}

TEST_F(KeysTest, TheNewKeysBelongToTheirCommandsAloneAndTheHelpSaysSo) {
  struct Key {
    QWidget* window;
    const char* command;
    QKeySequence key;
  };
  HelpWindow& help = *program.windows.Help;
  const Key keys[] = {
      {&form, "HaltCommand", QKeySequence(Qt::Key_Escape)},
      {&form, "NextRunCommand", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {&help, "CloseHelp", QKeySequence(Qt::Key_Escape)},
      {&help, "CloseHelp", QKeySequence(Qt::CTRL | Qt::Key_W)},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.command);
    std::vector<QString> owners;
    for (QWidget* window :
         {static_cast<QWidget*>(&form), static_cast<QWidget*>(program.windows.Graph.get()),
          static_cast<QWidget*>(&help)}) {
      // Esc belongs to a different command in each of two windows, so a key is looked up within
      // its own window.
      if (window != k.window) continue;
      for (const QAction* action : window->findChildren<QAction*>()) {
        if (action->shortcuts().contains(k.key)) owners.push_back(action->objectName());
      }
    }
    // A second owner would make the shortcut ambiguous, and Qt then triggers neither action;
    // comparing the whole list catches that as well as a missing owner.
    EXPECT_EQ(owners, std::vector<QString>{k.command});
  }
  // The topics name them.
  help.ShowTopic(103);
  EXPECT_TRUE(help.Browser->toPlainText().contains("Ctrl+N"));
  EXPECT_TRUE(help.Browser->toPlainText().contains("Esc"));
  help.ShowTopic(301);
  EXPECT_TRUE(help.Browser->toPlainText().contains("Ctrl+W"));
}

TEST_F(KeysTest, EscapeAndCtrlWCloseTheHelpWindow) {
  HelpWindow& help = *program.windows.Help;
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    SCOPED_TRACE(key.toString().toStdString());
    // Shows the window again after the previous key closed it. The focus then goes to the browser,
    // so the shortcut has to work while the text has the keyboard.
    help.ShowTopic(0);
    help.Browser->setFocus();
    Press(help, key[0].key(), key[0].keyboardModifiers());
    EXPECT_FALSE(help.isVisible());
  }
}

}  // namespace
}  // namespace zanth::testing
