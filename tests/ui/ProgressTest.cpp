// The progress field of the main window's status bar: its texts, the counts it rests on,
// and what it shows during real runs and batches.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>

#include <set>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/RunCounts.h"
#include "ui/RunProgress.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// The time left follows from the other figures: the mean length of the ended trajectories, times
// the number not yet ended, less the time since the last one ended, held at zero. For the batch
// case that is 3600000 / 2 = 1800000 ms, times 8, less 125000, giving 14275000 ms or 3:57:55.
TEST(ProgressTexts, TrajectoryElapsedTimeLeftAndBatchItem) {
  struct Case {
    ProgressFigures figures;
    const char* text;
  };
  // The figures are positional: item, items, trajectory, trajectories, trajectories ended, elapsed
  // ms, and elapsed ms when the last one ended. Zero items drops the item part; zero trajectories
  // drops both the "of" and the estimate, even with some ended.
  const Case cases[] = {
      // Nothing ended yet: no estimate.
      {{0, 0, 1, 20, 0, 4200, 0}, "trajectory 1 of 20 · 0:04 elapsed"},
      // Three ended at 30 s, 5 s into the fourth: 17 more at 10 s each, less the 5 s.
      {{0, 0, 4, 20, 3, 35000, 30000}, "trajectory 4 of 20 · 0:35 elapsed · 2:45 left"},
      // The last one running.
      {{0, 0, 20, 20, 19, 190000, 190000}, "trajectory 20 of 20 · 3:10 elapsed · 0:10 left"},
      // Slower than the mean so far: the estimate does not go below nothing.
      {{0, 0, 20, 20, 19, 250000, 190000}, "trajectory 20 of 20 · 4:10 elapsed · 0:00 left"},
      // All ended (the field is about to go).
      {{0, 0, 2, 2, 2, 20000, 20000}, "trajectory 2 of 2 · 0:20 elapsed"},
      // In a batch; an hour and more: 2 ended in an hour, 8 more at 30 min, less 125 s.
      {{2, 5, 3, 10, 2, 3725000, 3600000},
       "item 2 of 5 · trajectory 3 of 10 · 1:02:05 elapsed · 3:57:55 left"},
      // An impact file that could not be counted.
      {{0, 0, 7, 0, 6, 1000, 900}, "trajectory 7 · 0:01 elapsed"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressText(c.figures), QString::fromUtf8(c.text));
}

TEST(ProgressTexts, DurationsAndTheBatchsEnd) {
  EXPECT_EQ(DurationText(0), "0:00");
  EXPECT_EQ(DurationText(59999), "0:59");
  EXPECT_EQ(DurationText(60000), "1:00");
  EXPECT_EQ(DurationText(3599999), "59:59");
  EXPECT_EQ(DurationText(3600000), "1:00:00");
  EXPECT_EQ(DurationText(36000000 + 61000), "10:01:01");
  EXPECT_EQ(DurationText(-5000), "0:00");
  EXPECT_EQ(BatchEndText(3, {}), "Batch finished: 3 items run");
  EXPECT_EQ(BatchEndText(1, {"item 1: a", "item 3: b"}),
            "Batch finished: 1 item run, 2 skipped (item 1: a; item 3: b)");
  EXPECT_EQ(BatchEndText(0, {"item 1: a"}), "Batch finished: 0 items run, 1 skipped (item 1: a)");
}

TEST(RunCounts, ImpactPointsAsTheSimulationReadsThem) {
  TempDir dir;
  struct Case {
    const char* title;
    std::string content;
    int points;
  };
  // The end mark's literal is split in two because a hex escape takes every hex digit that
  // follows: unsplit, the "1" of the next line would become part of it. In the last case the
  // unreadable line itself still counts, but the one after it does not.
  const Case cases[] = {
      {"CR LF lines", "0 0\r\n1 1\r\n2 2\r\n", 3},
      {"LF lines", "0 0\n1 1\n", 2},
      {"no line end after the last", "0 0\r\n1 1", 2},
      {"empty: one trajectory at (0, 0)", "", 1},
      {"end mark after the first line",
       "0 0\r\n\x1A"
       "1 1\r\n",
       1},
      {"a line that does not read ends the simulation there", "0 0\r\nx y\r\n2 2\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CountImpactPoints(dir.Write("points.imp", c.content)), c.points);
  }
  // A missing file counts as 0, unlike an empty one, which counts as 1.
  EXPECT_EQ(CountImpactPoints(dir / "missing.imp"), 0);
}

TEST(RunCounts, RunnableItemsOfABatchFile) {
  TempDir dir;
  const InputSet set = WriteInputSet(dir, "set");
  const std::string good =
      CrLf({"one", set.projectile, set.target, set.model, set.run, set.impact, "o.ini", "o.dyn"});
  const std::string bad = CrLf({"two", set.projectile, dir / "missing.trg", set.model, set.run,
                                set.impact, "t.ini", "t.dyn"});
  // The item in the middle names a target file that does not exist, so two of the three count; the
  // same item listed twice counts twice.
  EXPECT_EQ(CountRunnableItems(dir.Write("a.bat", good + bad + good)), 2);
  EXPECT_EQ(CountRunnableItems(dir.Write("b.bat", "")), 0);
  EXPECT_EQ(CountRunnableItems(dir / "missing.bat"), 0);
}

class ProgressFieldTest : public ProgramInFolderTest {
 protected:
  QLabel* Field() const { return form.Statusbar1->findChild<QLabel*>("Statusbar1Progress"); }
  // The field's whole text: the field itself has a fixed width and cuts a longer one.
  QString FieldText() const { return Field()->toolTip(); }
  static std::string BatchItem(const std::string& label, const InputSet& set) {
    return CrLf({label, set.projectile, set.target, set.model, set.run, set.impact, label + ".ini",
                 label + ".dyn"});
  }
};

TEST_F(ProgressFieldTest, CountsTheTrajectoriesOfARunAndGoesWithIt) {
  const InputSet set = WriteInputSet(dir, "run", 3);
  FileSelection& selection = form.Selection();
  static_cast<SimulationFiles&>(selection) = {set.projectile, set.target,    set.model,    set.run,
                                              set.impact,     "inivars.znt", "dynvars.znt"};
  form.show();
  ASSERT_NE(Field(), nullptr);
  EXPECT_FALSE(Field()->isVisible());
  std::vector<QString> seen;
  std::set<int> widths;  // of the window: a growing text never widens it
  driver.onIdle = [&] {
    if (!form.Running() || !Field()->isVisible()) return;
    widths.insert(form.frameGeometry().width());
    EXPECT_LE(Field()->fontMetrics().horizontalAdvance(Field()->text()), Field()->width());
    if (seen.empty() || seen.back() != FieldText()) seen.push_back(FieldText());
  };
  const int width = form.frameGeometry().width();
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1Click();
  EXPECT_EQ(widths, std::set<int>{width});

  ASSERT_FALSE(seen.empty());
  const QRegularExpression pattern(
      QString::fromUtf8("^trajectory ([123]) of 3 · \\d+:\\d\\d elapsed( · \\d+:\\d\\d left)?$"));
  std::vector<QString> trajectories;
  for (const QString& text : seen) {
    const QRegularExpressionMatch match = pattern.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    // The estimate comes once a trajectory has ended.
    EXPECT_EQ(match.captured(2).isEmpty(), match.captured(1) == "1") << text.toStdString();
    if (trajectories.empty() || trajectories.back() != match.captured(1))
      trajectories.push_back(match.captured(1));
  }
  EXPECT_EQ(trajectories, (std::vector<QString>{"1", "2", "3"}));
  // The step counter keeps the left field.
  EXPECT_EQ(form.StatusText(), "Ready to run");
  EXPECT_FALSE(Field()->isVisible());
}

TEST_F(ProgressFieldTest, NamesTheBatchItemAndSaysWhenTheBatchHasEnded) {
  const InputSet set = WriteInputSet(dir, "set", 2);
  InputSet broken = set;
  broken.target = dir / "missing.trg";
  const std::string batch =
      dir.Write("b.bat", BatchItem("one", set) + BatchItem("gone", broken) + BatchItem("two", set));
  form.show();
  std::vector<QString> seen;
  driver.onIdle = [&] {
    if (form.Running() && Field()->isVisible() &&
        (seen.empty() || seen.back() != FieldText().left(34)))
      seen.push_back(FieldText().left(34));
  };
  driver.Choose(QString::fromStdString(batch));
  form.Batchrun1->trigger();

  std::vector<QString> items;
  for (const QString& text : seen) {
    ASSERT_TRUE(text.startsWith("item ")) << text.toStdString();
    if (items.empty() || items.back() != text) items.push_back(text);
  }
  EXPECT_EQ(items, (std::vector<QString>{QString::fromUtf8("item 1 of 2 · trajectory 1 of 2 · "),
                                         QString::fromUtf8("item 1 of 2 · trajectory 2 of 2 · "),
                                         QString::fromUtf8("item 2 of 2 · trajectory 1 of 2 · "),
                                         QString::fromUtf8("item 2 of 2 · trajectory 2 of 2 · ")}));
  EXPECT_TRUE(Field()->isVisible());
  EXPECT_EQ(FieldText(), "Batch finished: 2 items run, 1 skipped (item 2: input file \"" +
                             QString::fromStdString(broken.target) + "\" not found)");
  EXPECT_EQ(form.StatusText(), "Ready to run");

  // The next run takes the field back.
  driver.Answer(QMessageBox::Yes);
  form.SpeedButton1Click();
  EXPECT_FALSE(Field()->isVisible());
}

}  // namespace
}  // namespace zanth::testing
