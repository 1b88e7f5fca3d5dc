// What the program remembers from one start to the next: a first start, with nothing
// kept, looks exactly as it always did; a second start finds the windows' sizes and
// places, the seven names and the graph options of the first; values it cannot use keep
// their defaults. The settings live in a folder of the test's own.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/GraphWin.h"
#include "ui/ProgramSettings.h"
#include "ui/ResultsWindow.h"
#include "ui/filedlg.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// Fixture whose members are built before SetUp runs, so both folders exist by the time the
// settings path is redirected. The tests build their Program inside the body, after that
// redirection.
class SettingsTest : public ::testing::Test {
 protected:
  // QSettings::setPath is process-wide and reaches only QSettings objects created afterwards, so
  // it has to run before a test restores or saves anything.
  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settingsDir.path().string()));
  }
  // Looks the action up by its object name. An unknown name makes findChild return null, which is
  // dereferenced here, so entry must match an existing action exactly.
  bool Checked(const TGraph& graph, const char* entry) const {
    return graph.findChild<QAction*>(entry)->isChecked();
  }
  // Kept apart from the working folder below, so that a file written to the current directory
  // cannot upset the check that no settings were written.
  TempDir settingsDir;
  TempDir dir;
  // Declared after dir because it is built from dir's path; members are destroyed in reverse
  // order, so it also ends before the folder does.
  ScopedCurrentDir inDir{dir.path()};
};

TEST_F(SettingsTest, AFirstStartLooksAsSpecifiedAndWritesNothing) {
  Program program;
  RestoreSettings(program.windows);
  TMainForm& form = program.form;
  const FileSelection& s = form.Selection();
  EXPECT_EQ(s.ProjectileFile, "*.prj");
  EXPECT_EQ(s.ImpactFile, "*.imp");
  EXPECT_EQ(s.InitialConditionsFile, "inivars.znt");
  EXPECT_EQ(s.DynamicalVariablesFile, "dynvars.znt");
  EXPECT_EQ(program.windows.FileDialog->Edit1->text(), "*.prj");
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0");
  EXPECT_EQ(form.StatusText(), "Specify input files");
  EXPECT_FALSE(form.SpeedButton1->isEnabled());
  EXPECT_TRUE(program.windows.Graph->Options() == GraphOptions{});
  EXPECT_TRUE(Checked(*program.windows.Graph, "xzplane1"));
  EXPECT_TRUE(Checked(*program.windows.Graph, "Icons1"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.frameGeometry().size(), QSize(444, 323));
  const QPoint centre = form.screen()->availableGeometry().center();
  // Centres are whole pixels, so halving can round each axis by one; a summed distance of 2 allows
  // for that.
  EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 2);
  EXPECT_TRUE(QDir(QString::fromStdString(settingsDir.path().string()))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                  .isEmpty());
}

TEST_F(SettingsTest, ASecondStartFindsTheWindowsTheNamesAndTheGraphOptionsOfTheFirst) {
  const InputSet set = WriteInputSet(dir, "kept");
  // Declared outside the block so that the expected values outlive the first program, which is
  // destroyed at the closing brace.
  QRect mainPlace, graphPlace;
  GraphOptions options;
  {
    Program first;
    TMainForm& form = first.form;
    SelectInputs(form, set);
    UiDriver driver;
    // Scripted before the click below, because the click opens a modal dialog and returns only
    // once that is closed. The names chosen by SelectInputs must survive this cancel.
    driver.Then([&](QWidget* modal) { RejectLater(qobject_cast<QDialog*>(modal)); });
    form.SpeedButton3->click();
    form.Selection().InitialConditionsFile = "mine.ini";
    form.Selection().DynamicalVariablesFile = "mine.dyn";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.setGeometry(QRect(30, 40, 600, 420));
    form.SpeedButton4Click();
    TGraph& graph = *first.windows.Graph;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    for (const char* entry : {"xyplane1", "Circles1", "Zoomin1", "Drawsmall1", "Highlight1"})
      graph.findChild<QAction*>(entry)->trigger();
    graph.FormKeyDown(Qt::Key_Left, Qt::NoModifier);
    graph.move(graph.pos() + QPoint(50, 60));  // away from where it would open
    // Lets pending move and resize events arrive before the frames are read as expected values.
    QCoreApplication::processEvents();
    mainPlace = form.frameGeometry();
    graphPlace = graph.frameGeometry();
    options = graph.Options();
    // Must run while the first program's windows still exist, and after the last change to them.
    SaveSettings(first.windows);
  }
  // Guards the comparison further down: if the options still equalled the defaults, the second
  // program would match them even with nothing restored.
  ASSERT_FALSE(options == GraphOptions{});

  Program second;
  RestoreSettings(second.windows);
  TMainForm& form = second.form;
  const FileSelection& s = form.Selection();
  EXPECT_EQ(s.ProjectileFile, set.projectile);
  EXPECT_EQ(s.TargetFile, set.target);
  EXPECT_EQ(s.ModelFile, set.model);
  EXPECT_EQ(s.RunFile, set.run);
  EXPECT_EQ(s.ImpactFile, set.impact);
  EXPECT_EQ(s.InitialConditionsFile, "mine.ini");
  EXPECT_EQ(s.DynamicalVariablesFile, "mine.dyn");
  EXPECT_EQ(second.windows.FileDialog->Edit2->text(), QString::fromStdString(set.target));
  // Ready to run, as after an Ok of Specify input files.
  EXPECT_EQ(form.windowTitle(), "Zanth 2.0 (kept.trg...)");
  EXPECT_EQ(form.StatusText(), "Ready to run");
  EXPECT_TRUE(form.SpeedButton1->isEnabled());
  TGraph& graph = *second.windows.Graph;
  EXPECT_TRUE(graph.Options() == options);
  EXPECT_TRUE(Checked(graph, "xyplane1"));
  EXPECT_FALSE(Checked(graph, "xzplane1"));
  EXPECT_TRUE(Checked(graph, "Circles1"));
  EXPECT_FALSE(Checked(graph, "Icons1"));
  EXPECT_TRUE(Checked(graph, "Drawsmall1"));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Opens the graph window only after the restore, so the check of its frame also shows that
  // opening it does not put it back at its usual place.
  form.SpeedButton4Click();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  QCoreApplication::processEvents();
  EXPECT_EQ(form.frameGeometry(), mainPlace);
  EXPECT_EQ(graph.frameGeometry(), graphPlace);
}

TEST_F(SettingsTest, ValuesItCannotUseKeepTheirDefaults) {
  {
    // Uses the organisation and application names under which the program's settings are looked
    // up. The block ends before the restore because QSettings writes out pending changes in its
    // destructor.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "zanth", "zanth");
    settings.setValue("Graph/projection", 7);
    settings.setValue("Graph/scale", "abc");
    settings.setValue("Graph/circle_radius", -3);
    // Circles and icons are both claimed here, though they exclude each other; the expected
    // outcome is the default, icons.
    settings.setValue("Graph/circles", true);
    settings.setValue("Graph/icons", true);
    settings.setValue("MainWindow/geometry", QByteArray("not a geometry"));
    settings.setValue("Files/target", QString(300, 'x'));
  }
  Program program;
  RestoreSettings(program.windows);
  EXPECT_TRUE(program.windows.Graph->Options() == GraphOptions{});
  EXPECT_TRUE(Checked(*program.windows.Graph, "Icons1"));
  // An overlong name is cut, not dropped: of the 300 characters stored, the first 255 remain.
  EXPECT_EQ(program.form.Selection().TargetFile, std::string(255, 'x'));
  EXPECT_EQ(program.form.windowTitle(), "Zanth 2.0");  // the names are not all there
  program.form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.form));
  EXPECT_EQ(program.form.frameGeometry().size(), QSize(444, 323));
}

}  // namespace
}  // namespace zanth::testing
