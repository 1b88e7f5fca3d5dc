// The readers' own words in the window: the file, line and reason that stop a
// simulation, as zanth-run's last stderr line gives them for the same files, in the log
// and in the error box that ends the simulation; a file cut short is named in the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>

#include <functional>
#include <string>

#include "TextLines.h"
#include "UiDriver.h"
#include "UiFixtures.h"
#include "ZanthRunProcess.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

struct ZanthRunsAccount {
  // Its last stderr line without the program's name and without the argument position,
  // which is zanth-run's own: the window names the role alone.
  QString words;
  int boxes = 0;  // error and warning boxes
};

ZanthRunsAccount RunZanthRun(const InputSet& set, const TempDir& dir) {
  const ZanthRunResult result =
      RunZanth({set.projectile, set.target, set.model, set.run, set.impact}, dir.path());
  ZanthRunsAccount account;
  for (const std::string& line : Lines(result.err)) {
    account.boxes += line.starts_with("Error: ") || line.starts_with("Warning: ");
    const QString text = QString::fromStdString(line);
    if (text.startsWith("zanth-run: ")) {
      account.words = text.mid(11).remove(QRegularExpression(" \\(argument \\d\\)"));
    }
  }
  return account;
}

class ReaderWordsTest : public ProgramInFolderTest {
 protected:
  // Runs the set in the window, answering the parameter summary's question Yes (where
  // the files get that far) and each of `boxes` boxes after it Ok.
  void Run(const InputSet& set, bool summary, int boxes) {
    SelectInputs(form, set);
    if (summary) driver.Answer(QMessageBox::Yes);
    for (int box = 0; box < boxes; ++box) driver.Answer(QMessageBox::Ok);
    const std::size_t before = driver.boxes.size();
    form.SpeedButton1Click();
    seen.assign(driver.boxes.begin() + static_cast<std::ptrdiff_t>(before), driver.boxes.end());
  }
  QStringList Log() const { return form.RichEdit1->toPlainText().split('\n'); }
  std::vector<SeenBox> seen;
};

TEST_F(ReaderWordsTest, TheFileLineAndReasonAreZanthRunsInTheLogAndTheEndingBox) {
  struct Case {
    const char* what;
    std::function<void(InputSet&)> breakIt;
    bool summary;  // the files get as far as the parameter summary
    bool box;      // an error box ends the simulation
  };
  const Case cases[] = {
      {"a run file with a word for a number",
       [&](InputSet& set) { set.run = dir.Write("broken.run", CrLf({"abc"})); }, false, false},
      {"a target file with a word for a coordinate",
       [&](InputSet& set) {
         set.target = dir.Write("broken.trg",
                                CrLf({"0.0 0.0 0.0 29 63.546 Cu(100)", "1.805 x 0.0 29 63.546"}));
       },
       true, true},
      {"a model file that is missing",
       [&](InputSet& set) { set.model = (dir.path() / "missing.mdl").string(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputSet set = WriteInputSet(dir, "cu");
    c.breakIt(set);
    const ZanthRunsAccount zanthRun = RunZanthRun(set, dir);
    const QString& words = zanthRun.words;
    ASSERT_FALSE(words.isEmpty());
    form.SpeedButton5Click();
    Run(set, c.summary, zanthRun.boxes);
    EXPECT_EQ(Log().count(": " + words), 1) << form.RichEdit1->toPlainText().toStdString();
    int boxesWithWords = 0;
    for (const SeenBox& box : seen) boxesWithWords += box.text.endsWith("\n\n" + words);
    EXPECT_EQ(boxesWithWords, c.box ? 1 : 0);
    EXPECT_FALSE(form.Running());
  }
}

TEST_F(ReaderWordsTest, AFileCutShortNamesTheValuesThatTookZeroInTheLog) {
  InputSet set = WriteInputSet(dir, "cu");
  // The model file without its last two lines: the termination energy and the
  // mean-square displacements read 0, and the static lattice runs on.
  set.model = dir.Write(
      "short.mdl",
      CrLf({"0 a01 kind", "1.0 a01 scale", "0 a11 kind", "1.0 a11 scale", "0 Morse option",
            "0.34 D", "1.36 alpha", "2.87 r0", "1.2 r1", "1.8 r2", "0 static lattice",
            "63.546 mass", "", "", "", "3.5 surface binding energy"}));
  const ZanthRunsAccount zanthRun = RunZanthRun(set, dir);
  ASSERT_TRUE(zanthRun.words.contains("warning: the file ends before its last line"))
      << zanthRun.words.toStdString();
  Run(set, true, zanthRun.boxes);
  EXPECT_EQ(Log().count(": " + zanthRun.words), 1);
}

}  // namespace
}  // namespace zanth::testing
