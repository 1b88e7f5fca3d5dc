// Run, Halt, Go to next run and closing during a run, on the real engine with a tiny
// input set; the user's clicks arrive at the engine's service steps.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "UiDriver.h"
#include "UiFixtures.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Runs whole simulations through the main form and checks the message boxes, log lines, files and
// button states they leave behind. A test stores an input set, queues its answers to the coming
// boxes in the driver, and may hook an action onto the driver's idle callback. Only then does it
// press run: that call returns after the simulation has ended or been refused, so whatever must
// happen meanwhile has to be arranged beforehand. What follows the call reads the finished log and
// the boxes in the order they appeared.
constexpr char ProceedQuestion[] = "Proceed with simulation(s) now?";
constexpr char AbortQuestion[] = "Do you really wish to abort the simulation?";

class RunTest : public ProgramInFolderTest {
 protected:
  // Specify input files with the set already stored, as after an earlier Ok.
  void Specify(const InputSet& set) {
    SelectInputs(form, set);
    // Queued before the click because the click opens a modal dialog and does not return until it
    // is closed. The dialog is rejected, so the selection stored on the line above is what the run
    // uses.
    driver.Then([&](QWidget* modal) { RejectLater(qobject_cast<QDialog*>(modal)); });
    form.SpeedButton3->click();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(form.SpeedButton1->isEnabled());
  }

  QStringList Log() const { return form.RichEdit1->toPlainText().split('\n'); }
  // Matches whole lines only: ": Run count: 1" does not count a line ": Run count: 10". Use
  // Contains where the end of the line varies, as with elapsed times.
  int Count(const QString& line) const { return static_cast<int>(Log().count(line)); }
  bool Contains(const QString& start) const {
    const QStringList log = Log();
    return std::any_of(log.begin(), log.end(),
                       [&](const QString& l) { return l.startsWith(start); });
  }
  std::vector<QString> BoxTexts() const {
    std::vector<QString> texts;
    for (const SeenBox& box : driver.boxes) texts.push_back(box.text);
    return texts;
  }

  // Runs `action` once, at the first service step of the run at which the step counter
  // shows at least `steps`.
  void AtServiceStep(int steps, std::function<void()> action) {
    // Everything is captured by value since the hook outlives this call; the lambda is mutable so
    // that `done` persists between idle calls. Setting the hook replaces any earlier one.
    driver.onIdle = [this, steps, action, done = false]() mutable {
      if (done || !form.Running()) return;
      const QString status = form.StatusText();
      // The prefix is 20 characters long, so mid(20) is the number: "Timesteps executed: 8" gives
      // 8, which passes for `steps` 4. Other texts, such as the loading message, fail the prefix
      // test and wait for a later step.
      if (!status.startsWith("Timesteps executed: ") || status.mid(20).toInt() < steps) return;
      // Set before the action, which may open a box and let idle calls in again; the action must
      // not start twice.
      done = true;
      action();
    };
  }

  // The state expected after a finished, halted or refused run alike. The caption is fixed, so it
  // fits only input sets whose target file is run.trg.
  void ExpectReady() {
    EXPECT_FALSE(form.Running());
    EXPECT_TRUE(form.SpeedButton1->isEnabled());
    EXPECT_TRUE(form.SpeedButton3->isEnabled());
    EXPECT_FALSE(form.SpeedButton2->isEnabled());
    EXPECT_FALSE(form.SpeedButton6->isEnabled());
    EXPECT_TRUE(form.File1->menuAction()->isEnabled());
    EXPECT_TRUE(form.About1->isEnabled());
    EXPECT_EQ(form.StatusText(), "Ready to run");
    EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (run.trg...)");
  }
};

TEST_F(RunTest, YesRunsEveryImpactPointInTheRunningStateAndReturnsToReady) {
  Specify(WriteInputSet(dir, "run", 2));
  // Filled by position below: the nine flags share one type, so a changed order here or in
  // push_back would still compile and check the wrong button.
  struct Seen {
    bool run, halt, specify, next, fileMenu, about, clear, graph, edit;
    QString status, caption;
  };
  std::vector<Seen> seen;
  driver.Answer(QMessageBox::Yes);
  driver.onIdle = [&] {
    if (!form.Running()) return;
    seen.push_back({form.SpeedButton1->isEnabled(), form.SpeedButton2->isEnabled(),
                    form.SpeedButton3->isEnabled(), form.SpeedButton6->isEnabled(),
                    form.File1->menuAction()->isEnabled(), form.About1->isEnabled(),
                    form.SpeedButton5->isEnabled(), form.SpeedButton4->isEnabled(),
                    form.Edit1->menuAction()->isEnabled(), form.StatusText(), form.windowTitle()});
  };
  form.Run1->trigger();

  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Confirm");
  EXPECT_EQ(driver.boxes[0].text, ProceedQuestion);
  // Must stop the test when no sample was taken: the loop would then pass without checking
  // anything, and front() and back() need an element.
  ASSERT_FALSE(seen.empty());
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.run);
    EXPECT_TRUE(s.halt);
    EXPECT_FALSE(s.specify);
    EXPECT_TRUE(s.next);
    EXPECT_FALSE(s.fileMenu);
    EXPECT_FALSE(s.about);
    EXPECT_TRUE(s.clear);
    EXPECT_TRUE(s.graph);
    EXPECT_TRUE(s.edit);
    EXPECT_EQ(s.caption, "Zanth 2.0 (run.trg...)");
  }
  // Until the first step counter arrives the status tells what is going on.
  EXPECT_EQ(seen.front().status, "Loading simulation data");
  EXPECT_EQ(seen.back().status.left(20), "Timesteps executed: ");
  EXPECT_EQ(Count(": Run count: 1"), 1);
  EXPECT_EQ(Count(": Run count: 2"), 1);
  EXPECT_FALSE(dir.Read("STATS.TXT").empty());
  ExpectReady();
}

TEST_F(RunTest, UndoAfterARunLeavesTheProgramsLines) {
  Specify(WriteInputSet(dir, "run", 2));
  form.RichEdit1->setPlainText("typed before the run");
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1->click();
  const QString log = form.RichEdit1->toPlainText();
  ASSERT_TRUE(log.contains(": Run count: 2"));
  // Several undos, in case the log's lines were recorded as more than one undo step; none may
  // remove a line.
  for (int undo = 0; undo < 5; ++undo) form.RichEdit1->undo();
  EXPECT_EQ(form.RichEdit1->toPlainText(), log);
  EXPECT_FALSE(form.RichEdit1->document()->isUndoAvailable());
}

TEST_F(RunTest, NoAtTheParameterSummaryRunsNothing) {
  Specify(WriteInputSet(dir, "run"));
  driver.Answer(QMessageBox::No);
  form.SpeedButton1->click();
  EXPECT_EQ(BoxTexts(), std::vector<QString>{ProceedQuestion});
  EXPECT_EQ(Count(": ...Aborted"), 1);
  EXPECT_FALSE(Contains(": Run count:"));
  ExpectReady();
}

TEST_F(RunTest, HaltAsksAndYesEndsTheSimulationAfterTheTrajectorysReports) {
  Specify(WriteInputSet(dir, "run", 2));
  // Answers are used in the order queued: the first Yes starts the run, the second confirms the
  // halt.
  driver.Answer(QMessageBox::Yes).Answer(QMessageBox::Yes);
  AtServiceStep(4, [&] { form.SpeedButton2->click(); });
  form.SpeedButton1->click();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{ProceedQuestion, AbortQuestion}));
  EXPECT_EQ(driver.boxes[1].caption, "Confirm");
  EXPECT_EQ(Count("Aborting simulation after next cycle..."), 1);
  // The trajectory's closing report is still logged, while the second impact point never starts.
  EXPECT_TRUE(Contains(": Time elapsed = "));
  EXPECT_FALSE(Contains(": Run count: 2"));
  // The request must be down again once the run is over, so that it cannot carry into a later one.
  EXPECT_FALSE(program.context.HaltRequested);
  ExpectReady();
}

TEST_F(RunTest, HaltAnsweredNoCarriesOnWithEveryImpactPoint) {
  Specify(WriteInputSet(dir, "run", 2));
  driver.Answer(QMessageBox::Yes).Answer(QMessageBox::No);
  AtServiceStep(4, [&] { form.SpeedButton2->click(); });
  form.SpeedButton1->click();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{ProceedQuestion, AbortQuestion}));
  EXPECT_FALSE(Contains("Aborting simulation"));
  EXPECT_EQ(Count(": Run count: 2"), 1);
  ExpectReady();
}

TEST_F(RunTest, GoToNextRunEndsTheTrajectoryAfterTheStepInProgress) {
  Specify(WriteInputSet(dir, "run", 2));
  driver.Answer(QMessageBox::Yes);
  // Clicked during the service step that counts 8 steps (partner refresh every 4):
  // the trajectory ends after step 9 and the next impact point runs.
  AtServiceStep(4, [&] { form.SpeedButton6->click(); });
  form.SpeedButton1->click();
  const QStringList log = Log();
  const auto executed = log.filter(": No. of timesteps executed = ");
  ASSERT_EQ(executed.size(), 2);
  EXPECT_EQ(executed[0], ": No. of timesteps executed = 9");
  // The second trajectory must run to a different length: the request is spent on the first and
  // does not cut the next one short.
  EXPECT_NE(executed[1], ": No. of timesteps executed = 9");
  EXPECT_EQ(Count(": Run count: 2"), 1);
  EXPECT_EQ(BoxTexts(), std::vector<QString>{ProceedQuestion});
  ExpectReady();
}

TEST_F(RunTest, ClosingDuringARunAsksAndYesHaltsThenCloses) {
  Specify(WriteInputSet(dir, "run", 2));
  // Shown first, as a window never shown would be invisible at the end whether or not the close
  // worked.
  form.show();
  driver.Answer(QMessageBox::Yes).Answer(QMessageBox::Yes);
  // The close is posted to the event loop instead of called here, so it runs after the idle hook
  // has returned.
  AtServiceStep(4,
                [&] { QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection); });
  form.SpeedButton1->click();
  // The engine's own halt question is not asked a second time.
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{ProceedQuestion, AbortQuestion}));
  EXPECT_EQ(Count("Aborting simulation after next cycle..."), 1);
  EXPECT_TRUE(Contains(": Time elapsed = "));
  EXPECT_FALSE(Contains(": Run count: 2"));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(RunTest, ClosingDuringARunAnsweredNoKeepsRunning) {
  Specify(WriteInputSet(dir, "run", 2));
  form.show();
  driver.Answer(QMessageBox::Yes).Answer(QMessageBox::No);
  AtServiceStep(4,
                [&] { QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection); });
  form.SpeedButton1->click();
  EXPECT_EQ(BoxTexts(), (std::vector<QString>{ProceedQuestion, AbortQuestion}));
  EXPECT_EQ(Count(": Run count: 2"), 1);
  EXPECT_TRUE(form.isVisible());
  ExpectReady();
}

TEST_F(RunTest, EngineBoxesShowTheirKindAndLineBreaks) {
  InputSet set = WriteInputSet(dir, "run");
  dir.Write("run.trg", CrLf({"0.0 0.0 0.0 29 63.546 Cu", "1.0 1.0 0.0 0 63.546"}));  // Z = 0
  Specify(set);
  // One Yes for the question, then an Ok for each of the two error boxes: the reader's, and the
  // failed initialisation that follows from it.
  driver.Answer(QMessageBox::Yes).Answer(QMessageBox::Ok).Answer(QMessageBox::Ok);
  form.SpeedButton1->click();
  ASSERT_EQ(driver.boxes.size(), 3u);
  EXPECT_EQ(driver.boxes[1].caption, "Error");
  // The reader's words below the engine's: the file, its role, the line and the reason.
  EXPECT_EQ(driver.boxes[1].text, "File format error in .TRG file at line 2 - aborting\n\n" +
                                      QString::fromStdString(set.target) +
                                      ", given as the target file: line 2: atomic number 0 is not"
                                      " one of 1 to 100");
  EXPECT_EQ(driver.boxes[2].caption, "Error");
  EXPECT_EQ(driver.boxes[2].text,
            "Initialisation error - aborting.\n.RUN, .IMP or .TRG file format/data error.");
  ExpectReady();
}

TEST_F(RunTest, AnInputThatIsADeviceIsRefusedBeforeAnythingIsReadOrWritten) {
  InputSet set = WriteInputSet(dir, "run");
  // This device yields zeros without end, so a reader that opened it would never reach the end of
  // the file.
  set.impact = "/dev/zero";
  Specify(set);
  // A single Ok suffices, because the refusal comes before the proceed question.
  driver.Answer(QMessageBox::Ok);
  form.SpeedButton1->click();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(driver.boxes[0].text, ".IMP file /dev/zero is a device, not a file - aborting.");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "STATS.TXT"));
  ExpectReady();
}

// The window refuses what zanth-run refuses: an output that is an input or another
// output, under any spelling, before anything is written; other names then run.
TEST_F(RunTest, AnOutputThatIsAnInputIsRefusedInAnErrorBoxBeforeAnythingIsWritten) {
  const InputSet set = WriteInputSet(dir, "run");
  Specify(set);
  // The folder must exist for "x/../run.imp" to resolve to the impact file.
  std::filesystem::create_directory(dir.path() / "x");
  std::filesystem::create_symlink(set.model, dir.path() / "link.mdl");
  // Gives the record earlier contents, so that overwriting it would show in the comparison of the
  // folder.
  dir.Write("STATS.TXT", "earlier simulation\r\n");
  struct Case {
    std::string ini, dyn;
    QString box;
  };
  const auto q = [](const std::string& name) { return "\"" + QString::fromStdString(name) + "\""; };
  // The clashes go by the file reached, not by spelling: the same name, a path through "..", a
  // symbolic link, and "./frames.znt" against "frames.znt", which this test never creates. In the
  // last case the clash is with the record the program writes itself.
  const Case cases[] = {
      {set.target, "dynvars.znt",
       "The initial-conditions file " + q(set.target) + " is the same file as the target file " +
           q(set.target) + "; nothing was written."},
      {"inivars.znt", "x/../run.imp",
       "The dynamical-variables file \"x/../run.imp\" is the same file as the impact-point file " +
           q(set.impact) + "; nothing was written."},
      {"link.mdl", "dynvars.znt",
       "The initial-conditions file \"link.mdl\" is the same file as the model file " +
           q(set.model) + "; nothing was written."},
      {"frames.znt", "./frames.znt",
       "The dynamical-variables file \"./frames.znt\" is the same file as the initial-conditions "
       "file \"frames.znt\"; nothing was written."},
      {"inivars.znt", "STATS.TXT",
       "The simulation record \"STATS.TXT\" is the same file as the dynamical-variables file "
       "\"STATS.TXT\"; nothing was written."},
  };
  // Taken after the setup, so any file added or changed by a refused run makes the maps differ.
  const std::map<std::string, std::string> before = dir.Files();
  // Alternates the two ways to start: the first, third and fifth cases use the button, the second
  // and fourth the menu.
  bool byMenu = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.toStdString());
    form.Selection().InitialConditionsFile = c.ini;
    form.Selection().DynamicalVariablesFile = c.dyn;
    // The driver keeps adding boxes, so they are cleared for the count below to cover this case
    // alone.
    driver.boxes.clear();
    driver.Answer(QMessageBox::Ok);
    if (byMenu) {
      form.Run1->trigger();
    } else {
      form.SpeedButton1->click();
    }
    byMenu = !byMenu;
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_EQ(driver.boxes[0].caption, "Error");
    EXPECT_EQ(driver.boxes[0].text, c.box);
    // Splitting an empty log gives a list with one empty string, not an empty list, hence the
    // join.
    EXPECT_TRUE(Log().join("").isEmpty()) << "nothing read, nothing logged";
    EXPECT_EQ(dir.Files(), before);
    ExpectReady();
  }

  // The same form then runs with distinct names, which shows that the refusals left nothing behind
  // that blocks a run.
  form.Selection().InitialConditionsFile = "inivars.znt";
  form.Selection().DynamicalVariablesFile = "dynvars.znt";
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1->click();
  EXPECT_EQ(Count(": Run count: 1"), 1);
}

}  // namespace
}  // namespace zanth::testing
