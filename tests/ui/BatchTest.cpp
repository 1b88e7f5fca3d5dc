// Batch runs from real batch information files through the real engine.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <random>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ZanthRunProcess.h"
#include "ui/filedlg.h"
#include "ui/outfiles.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Drives the batch entry of the main window with files written into the test's folder. What ran is
// judged from the log, the window caption, the file selection and the data files left behind.
class BatchTest : public ProgramInFolderTest {
 protected:
  // The eight lines of one item.
  static std::vector<std::string> Item(const std::string& label, const InputSet& set,
                                       const std::string& outputStem) {
    // The order is that of the file's lines. Positions 6 and 7 are the two output names, which
    // some tests replace to make an item clash with another file.
    return {label,   set.projectile, set.target,          set.model,
            set.run, set.impact,     outputStem + ".ini", outputStem + ".dyn"};
  }
  // Every line ends in CR LF, the last one included. A group holding one empty string therefore
  // adds a blank line.
  static std::string Lines(const std::vector<std::vector<std::string>>& groups) {
    std::string text;
    for (const auto& group : groups) {
      for (const std::string& line : group) text += line + "\r\n";
    }
    return text;
  }

  // Batch run on the file of that name.
  void RunBatchFile(const std::string& name) {
    // The answer is queued before the trigger, because the file dialog opens within it. The tests
    // read the results as soon as the trigger returns.
    driver.Choose(QString::fromStdString(name));
    form.Batchrun1->trigger();
  }
  // The tiny input set, sampled, so that each item that runs writes both data files.
  InputSet SampledInputSet() const {
    InputSet set = WriteInputSet(dir, "set");
    set.run = dir.Write("sampled.run",
                        CrLf({"1 sampling mode", "10 sampling period", "0 output selection",
                              "90.0 theta", "0.0 phi", "1.0E-16 time step", "3 partner refresh",
                              "60 termination time", "5.0 cut-off", "100 partners"}));
    return set;
  }
  // Whole log lines are compared, so ": Run count: 10" would not match. A simulation of several
  // runs logs count 1 once and so counts as one.
  int Simulations() const {
    return static_cast<int>(form.RichEdit1->toPlainText().split('\n').count(": Run count: 1"));
  }
};

// The item with the missing target comes first, so that the good one shows whether skipped items
// use up a number: it must be #1, not #2.
TEST_F(BatchTest, SkipsItemsWithMissingInputsAndNumbersOnlyThoseThatRun) {
  const InputSet good = WriteInputSet(dir, "good");
  InputSet broken = good;
  broken.target = dir / "missing.trg";
  const std::string batch =
      dir.Write("two.bat", Lines({Item("first", broken, "a"), Item("Argon at 90", good, "b")}));

  struct Seen {
    QString caption, status, hint;
    bool run, halt, fileMenu;
  };
  std::vector<Seen> seen;
  // The state of the window during a run can only be seen from inside it, so each idle call while
  // running takes a sample for the checks afterwards.
  driver.onIdle = [&] {
    if (form.Running())
      seen.push_back({form.windowTitle(), form.StatusText(), form.SpeedButton2->toolTip(),
                      form.SpeedButton1->isEnabled(), form.SpeedButton2->isEnabled(),
                      form.File1->menuAction()->isEnabled()});
  };
  RunBatchFile(batch);

  EXPECT_TRUE(driver.boxes.empty());  // no question in batch mode, no word about the skip
  EXPECT_EQ(Simulations(), 1);
  // Without a sample the loop below would pass without checking anything, and front() would be
  // undefined.
  ASSERT_FALSE(seen.empty());
  // Only the first sample is held to this text; the status line later shows the step count.
  EXPECT_EQ(seen.front().status, "Running in batch mode");
  for (const Seen& s : seen) {
    EXPECT_EQ(s.caption, "Zanth 2.0 (batch item #1 Argon at 90)");
    EXPECT_EQ(s.hint, "Abort current batch job.");
    EXPECT_FALSE(s.run);
    EXPECT_TRUE(s.halt);
    EXPECT_FALSE(s.fileMenu);
  }
  // Nothing is restored: caption and names of the last item stay; Run is enabled even
  // though the Run entry never was.
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (batch item #1 Argon at 90)");
  EXPECT_EQ(form.StatusText(), "Ready to run");
  EXPECT_EQ(form.SpeedButton2->toolTip(), "Halt simulation.");
  EXPECT_TRUE(form.SpeedButton1->isEnabled());
  EXPECT_FALSE(form.Run1->isEnabled());
  EXPECT_FALSE(form.SpeedButton2->isEnabled());
  EXPECT_EQ(form.Selection().TargetFile, good.target);
  EXPECT_EQ(form.Selection().InitialConditionsFile, "b.ini");
  EXPECT_EQ(form.Selection().DynamicalVariablesFile, "b.dyn");

  // Both dialogs show the names Run now uses: the batch's.
  EXPECT_EQ(program.windows.FileDialog->Edit2->text(), QString::fromStdString(good.target));
  EXPECT_EQ(program.windows.FileDialog->Edit1->text(), QString::fromStdString(good.projectile));
  // Queued before the trigger, since the check has to happen while the dialog is open. It also
  // closes the dialog, so that the trigger can return.
  driver.Then([&](QWidget*) {
    EXPECT_EQ(program.windows.OutfileDlg->Edit1->text(), "b.ini");
    RejectLater(program.windows.OutfileDlg.get());
  });
  form.Specifyoutputfiles1->trigger();

  // A later ordinary run keeps the batch's hint and uses the names the batch left (the
  // item sampled nothing: there is no output of it to replace).
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1->click();
  EXPECT_EQ(form.SpeedButton2->toolTip(), "Halt simulation.");
  EXPECT_EQ(Simulations(), 2);
}

TEST_F(BatchTest, RunAsksBeforeReplacingWhatABatchItemWroteAndNoRunsNothing) {
  const InputSet set = SampledInputSet();
  RunBatchFile(dir.Write("one.bat", Lines({Item("one", set, "o")})));
  ASSERT_EQ(Simulations(), 1);
  // Kept to compare byte for byte after the refused run. STATS.TXT is kept as well, because a run
  // appends to it even if it writes no new data file.
  const std::string written = dir.Read("o.dyn");
  const std::string stats = dir.Read("STATS.TXT");
  driver.Answer(QMessageBox::No);
  form.SpeedButton1->click();
  // Asserted rather than expected, because the next lines index into the list.
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Confirm");
  EXPECT_EQ(driver.boxes[0].text,
            "o.ini holds the output of batch item 1 (one), which Run would replace. Run now?");
  EXPECT_EQ(dir.Read("STATS.TXT"), stats);  // nothing ran
  EXPECT_EQ(dir.Read("o.dyn"), written);
  EXPECT_EQ(Simulations(), 1);
  // Other outputs: no question.
  form.Selection().InitialConditionsFile = "new.ini";
  // Both names have to change, so that neither points at what the batch item wrote.
  form.Selection().DynamicalVariablesFile = "new.dyn";
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1->click();
  // The list still holds the earlier box, so the new question is the last entry.
  EXPECT_EQ(driver.boxes.back().text, "Proceed with simulation(s) now?");
  EXPECT_EQ(Simulations(), 2);
}

TEST_F(BatchTest, OddFilesAreReadItemByItemAndTheirUnrunnableItemsSkipped) {
  const InputSet set = WriteInputSet(dir, "set");
  struct Case {
    const char* title;
    std::string content;
    int simulations;
    QString caption;         // afterwards
    std::string projectile;  // left in the file selection
  };
  const std::vector<std::string> one = Item("one", set, "o");
  const std::vector<std::string> two = Item("two", set, "t");
  // In the second case the 17 lines are read eight at a time. The second item takes the blank line
  // as its label and "two" as its projectile, so every name is one line off and it is skipped. The
  // third gets only t.dyn, as its label, which leaves the projectile empty. In the third case the
  // ninth line alone starts a second item whose names are all empty.
  const Case cases[] = {
      {"empty file: one empty item", "", 0, "Zanth 2.0", ""},
      {"blank line shifts the next item", Lines({one, {""}, two}), 1,
       "Zanth 2.0 (batch item #1 one)", ""},
      {"empty line after the last item", Lines({one, {""}}), 1, "Zanth 2.0 (batch item #1 one)",
       ""},
      {"two good items", Lines({one, two}), 2, "Zanth 2.0 (batch item #2 two)", set.projectile},
      {"lone LF line ends",
       [&] {
         std::string text;
         for (const std::string& line : one) text += line + "\n";
         return text;
       }(),
       1, "Zanth 2.0 (batch item #1 one)", set.projectile},
      {"label longer than 255 is cut", Lines({Item(std::string(300, 'L'), set, "o")}), 1,
       "Zanth 2.0 (batch item #1 " + QString(255, 'L') + ")", set.projectile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case gets a program of its own, because caption and file names stay after a batch and
    // would otherwise carry over into the next case.
    Program fresh;
    driver.Choose(QString::fromStdString(dir.Write("case.bat", c.content)));
    fresh.form.Batchrun1->trigger();
    EXPECT_TRUE(driver.boxes.empty());
    EXPECT_EQ(
        static_cast<int>(fresh.form.RichEdit1->toPlainText().split('\n').count(": Run count: 1")),
        c.simulations);
    EXPECT_EQ(fresh.form.windowTitle(), c.caption);
    EXPECT_EQ(fresh.form.Selection().ProjectileFile, c.projectile);
    if (c.simulations == 0) {
      EXPECT_EQ(fresh.form.StatusText(), "Specify input files");
      EXPECT_FALSE(fresh.form.SpeedButton1->isEnabled());
      // Without a full stop, unlike the hint after a batch in which an item ran: here nothing has
      // changed the initial text.
      EXPECT_EQ(fresh.form.SpeedButton2->toolTip(), "Halt simulation");
    }
  }
}

TEST_F(BatchTest, EmptyFileLeavesEveryNameOfTheSelectionEmpty) {
  RunBatchFile(dir.Write("empty.bat", ""));
  // The names read from the file replace the initial patterns such as *.prj even when they are
  // empty. Tests in which the batch file is refused find the pattern still there.
  const FileSelection& s = form.Selection();
  for (const std::string* name :
       {&s.ProjectileFile, &s.TargetFile, &s.ModelFile, &s.RunFile, &s.ImpactFile,
        &s.InitialConditionsFile, &s.DynamicalVariablesFile}) {
    EXPECT_EQ(*name, "");
  }
}

TEST_F(BatchTest, GarbageAndHugeLinesAreSkippedWithoutHarm) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string garbage(20000, '\0');
  for (char& byte : garbage) byte = static_cast<char>(random() & 0xFF);
  garbage[100] = '\x1A';  // an end mark in the middle
  // The two huge lines become label and projectile of the first item and push the good item's
  // lines two places on, so the target is "after". Its last two lines, h.ini and h.dyn, start a
  // second item with no further names. Neither can run.
  const std::string huge = Lines({{std::string(100000, 'x'), std::string(70000, '\xFF')},
                                  Item("after", WriteInputSet(dir, "h"), "h")});
  // The second content starts right behind the end mark, so the bytes after it are also tried from
  // the beginning of a file.
  for (const std::string& content : {garbage, garbage.substr(101), huge}) {
    Program fresh;
    driver.Choose(QString::fromStdString(dir.Write("odd.bat", content)));
    fresh.form.Batchrun1->trigger();
    EXPECT_TRUE(driver.boxes.empty());
    EXPECT_FALSE(fresh.form.Running());
    EXPECT_EQ(fresh.form.StatusText(), "Specify input files");
    // Names are cut to 255 characters just as labels are, whatever the length of the line.
    EXPECT_LE(fresh.form.Selection().ProjectileFile.size(), 255u);
  }
}

TEST_F(BatchTest, MissingBatchFileSaysSo) {
  const QString missing = QString::fromStdString(dir / "none.bat");
  driver.Choose(missing).Answer(QMessageBox::Ok);
  form.Batchrun1->trigger();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(driver.boxes[0].text, "File not found: " + missing);
  // The pattern is still in place, so a failed open leaves the selection as it was.
  EXPECT_EQ(form.Selection().ProjectileFile, "*.prj");
}

// /dev/zero never ends and holds no line end, so an attempt to read it whole would not return. The
// refusal has to come from the kind of file alone.
TEST_F(BatchTest, BatchFileThatIsADeviceIsRefusedUnread) {
  driver.Choose("/dev/zero").Answer(QMessageBox::Ok);
  form.Batchrun1->trigger();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(driver.boxes[0].text, "Batch file /dev/zero is a device, not a file.");
  EXPECT_EQ(Simulations(), 0);
}

TEST_F(BatchTest, CancellingTheBatchDialogDoesNothing) {
  driver.CancelFileDialog();
  form.Batchrun1->trigger();
  EXPECT_EQ(form.Selection().ProjectileFile, "*.prj");
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0");
}

// As with a missing input, an item whose output is one of its inputs, another of its
// outputs or the batch information file is skipped and not counted; the log names each
// and why, in the words of zanth-run for the same batch.
TEST_F(BatchTest, AnItemWhoseOutputIsAnInputIsSkippedAndTheRestRuns) {
  // Sampled inputs are needed so that the items that run leave data files that are not empty.
  const InputSet set = SampledInputSet();
  // The folder has to exist for ./x/../set.trg to lead to set.trg. That spelling differs from the
  // target's name, so comparing names as text would miss the clash.
  std::filesystem::create_directory(dir.path() / "x");
  std::vector<std::string> iniIsTarget = Item("ini is the target", set, "t");
  iniIsTarget[6] = "./x/../set.trg";
  std::vector<std::string> dynIsIni = Item("dyn is ini", set, "d");
  dynIsIni[7] = "d.ini";
  std::vector<std::string> dynIsBatch = Item("dyn is the batch", set, "b");
  dynIsBatch[7] = "batch.bat";
  // The last item's target, which this one would overwrite before the last item reads it.
  InputSet other = set;
  // A copy of its own, which only the last item reads, makes the clash one between two items and
  // not within one.
  other.target = dir.Write("other.trg", dir.Read("set.trg"));
  std::vector<std::string> dynIsLastTarget = Item("dyn is the last item's target", set, "o");
  dynIsLastTarget[7] = "other.trg";
  const std::string batch =
      dir.Write("batch.bat", Lines({Item("first", set, "a"), iniIsTarget, dynIsIni, dynIsBatch,
                                    dynIsLastTarget, Item("last", other, "c")}));
  // Taken before the batch, so that the targets can be compared with it afterwards. other.trg
  // began with the same bytes.
  const std::string target = dir.Read("set.trg");

  RunBatchFile(batch);

  EXPECT_TRUE(driver.boxes.empty());
  // Of the six items only the first and the last run, so the last one is numbered 2.
  EXPECT_EQ(Simulations(), 2);
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (batch item #2 last)");
  EXPECT_EQ(dir.Read("set.trg"), target);
  EXPECT_EQ(dir.Read("other.trg"), target);
  EXPECT_EQ(dir.Read("batch.bat"), ReadFile(batch));
  EXPECT_FALSE(dir.Read("a.dyn").empty());
  EXPECT_FALSE(dir.Read("c.dyn").empty());
  // These are outputs the skipped items would have written, so their absence shows that each item
  // was turned down before it created a file.
  for (const char* skipped : {"t.dyn", "d.ini", "b.ini", "o.ini"}) {
    EXPECT_FALSE(std::filesystem::exists(dir.path() / skipped)) << skipped;
  }
  QStringList named;
  for (const QString& line : form.RichEdit1->toPlainText().split('\n')) {
    // Dropping the two characters ": " leaves the words that are compared with zanth-run's lines.
    if (line.startsWith(": Skipped batch item ")) named << line.mid(2);
  }
  EXPECT_EQ(named.size(), 4);
  QStringList zanthRuns;
  // The same batch runs again in the same folder and writes its files anew, so this comes after
  // the checks on them. The lists must agree in wording and order.
  for (const std::string& line : RunZanth({"--batch", batch}, dir.path()).ErrLinesWith("Skipped"))
    zanthRuns << QString::fromStdString(line);
  EXPECT_EQ(named, zanthRuns);
}

// STATS.TXT, which every item appends to, cannot be the batch information file.
TEST_F(BatchTest, ABatchFileThatIsStatsTxtIsRefusedInAnErrorBox) {
  const InputSet set = WriteInputSet(dir, "set");
  const std::string batch = dir.Write("STATS.TXT", Lines({Item("one", set, "o")}));
  driver.Choose(QString::fromStdString(batch)).Answer(QMessageBox::Ok);
  form.Batchrun1->trigger();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(
      driver.boxes[0].text,
      "The simulation record \"STATS.TXT\" is the same file as the batch information file \"" +
          QString::fromStdString(batch) + "\"; nothing was written.");
  EXPECT_EQ(Simulations(), 0);
  // The refusal has to come before the record is opened for writing, so the batch text must be
  // unchanged.
  EXPECT_EQ(ReadFile(batch), Lines({Item("one", set, "o")}));
  EXPECT_EQ(form.Selection().ProjectileFile, "*.prj");
}

TEST_F(BatchTest, ConfirmedHaltEndsOnlyTheCurrentItem) {
  // With 2 here a complete item also logs ": Run count: 2", which tells it apart from one halted
  // during its first run.
  const InputSet set = WriteInputSet(dir, "set", 2);
  const std::string batch =
      dir.Write("b.bat", Lines({Item("one", set, "o"), Item("two", set, "t")}));
  driver.Choose(QString::fromStdString(batch)).Answer(QMessageBox::Yes);
  // The idle handler is called again and again, so the flag keeps it to a single click and a
  // single question.
  bool clicked = false;
  driver.onIdle = [&] {
    if (!clicked && form.Running() && form.StatusText() == "Timesteps executed: 4") {
      clicked = true;
      form.SpeedButton2->click();
    }
  };
  form.Batchrun1->trigger();
  ASSERT_EQ(driver.boxes.size(), 1u);
  EXPECT_EQ(driver.boxes[0].text, "Do you really wish to abort the simulation?");
  // The halted item still logs its first run count, so both items are counted here. The line for
  // count 2 below shows which one was complete.
  EXPECT_EQ(Simulations(), 2);
  const QStringList log = form.RichEdit1->toPlainText().split('\n');
  EXPECT_EQ(log.count("Aborting simulation after next cycle..."), 1);
  EXPECT_EQ(log.count(": Run count: 2"), 1);  // the second item ran in full
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (batch item #2 two)");
}

TEST_F(BatchTest, ClosingTheWindowStopsTheBatch) {
  const InputSet set = WriteInputSet(dir, "set");
  const std::string batch =
      dir.Write("b.bat", Lines({Item("one", set, "o"), Item("two", set, "t")}));
  // The window has to be visible first, or the check at the end would hold without any closing.
  form.show();
  driver.Choose(QString::fromStdString(batch)).Answer(QMessageBox::Yes);
  bool closed = false;
  driver.onIdle = [&] {
    if (!closed && form.Running() && form.StatusText().startsWith("Timesteps executed: ")) {
      closed = true;
      // Queued, so that the window closes from the event loop and not from within the idle handler
      // in the middle of the run.
      QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
    }
  };
  form.Batchrun1->trigger();
  // The first item still logs its run count after the abort, while the second never starts. A
  // confirmed halt, by contrast, lets the batch go on.
  EXPECT_EQ(Simulations(), 1);
  EXPECT_EQ(
      form.RichEdit1->toPlainText().split('\n').count("Aborting simulation after next cycle..."),
      1);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace zanth::testing
