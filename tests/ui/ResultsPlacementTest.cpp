// Where the results window opens on the screens users have: on a 1280 × 1024 and a
// 1600 × 1000 screen beside each other, the main window centred on one of them and the
// graph window beside it, the results window covers neither (made narrower where only
// that keeps them clear); and where the program places the engine's boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/GraphWin.h"
#include "ui/ResultsWindow.h"
#include "ui/WindowPlacement.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

QScreen* ScreenNamed(const char* name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}

TEST(ResultsWindowPlace, CoversNeitherTheMainNorTheGraphWindowOnCommonScreens) {
  for (const char* name : {"1280x1024", "1600x1000"}) {
    SCOPED_TRACE(name);
    QScreen* screen = ScreenNamed(name);
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    Program program;
    TMainForm& form = program.form;
    form.move(available.topLeft());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    CentreOnScreen(form);  // where a first start puts it
    QCoreApplication::processEvents();
    ASSERT_EQ(form.screen(), screen);
    form.Graphcoordinates1->setEnabled(true);
    form.SpeedButton4->click();
    TGraph& graph = *program.windows.Graph;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    form.SpeedButton7->click();
    ResultsWindow& results = *program.windows.Results;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&results));
    QCoreApplication::processEvents();

    const QRect placed = results.frameGeometry();
    EXPECT_TRUE(available.contains(placed)) << placed.x() << "," << placed.y();
    EXPECT_FALSE(placed.intersects(form.frameGeometry()));
    EXPECT_FALSE(placed.intersects(graph.frameGeometry()));
    EXPECT_EQ(placed.height(), 680);  // as tall as it wants
    EXPECT_GE(placed.width(), 400);   // and wide enough for the table
  }
}

// The parameter summary's question beside the main window, but not where the graph
// window stands beside it (right of it), on both screens.
TEST(BoxPlace, TheProceedQuestionHidesNeitherTheMainNorTheGraphWindow) {
  for (const char* name : {"1280x1024", "1600x1000"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    ScopedCurrentDir inDir(dir.path());
    Program program;
    TMainForm& form = program.form;
    form.move(ScreenNamed(name)->availableGeometry().topLeft());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    CentreOnScreen(form);
    form.Graphcoordinates1->setEnabled(true);
    form.SpeedButton4->click();
    TGraph& graph = *program.windows.Graph;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    QCoreApplication::processEvents();
    ASSERT_EQ(graph.frameGeometry().left(), form.frameGeometry().right() + 1);
    SelectInputs(form, WriteInputSet(dir, "run"));
    UiDriver driver;
    QRect box;
    driver.Then([&](QWidget* modal) {
      box = modal->frameGeometry();
      ClickLater(qobject_cast<QMessageBox*>(modal)->button(QMessageBox::No));
    });
    form.SpeedButton1Click();
    ASSERT_TRUE(driver.AllStepsTaken());
    EXPECT_FALSE(box.intersects(form.frameGeometry()));
    EXPECT_FALSE(box.intersects(graph.frameGeometry()));
    EXPECT_TRUE(ScreenNamed(name)->availableGeometry().contains(box));
  }
}

TEST(ClearPlace, AtItsSizeWhereThereIsRoomElseOverTheOtherWindowsElseSmaller) {
  const QRect screen(0, 0, 1600, 1000);
  const QRect main(0, 0, 444, 323);
  const QRect graph(444, 0, 288, 231);
  struct Case {
    const char* what;
    QSize outer;
    std::vector<QRect> rather;
    QRect expected;
  };
  const Case cases[] = {
      // Beside the main window, below the graph window.
      {"room beside both", {800, 680}, {graph}, QRect(444, 231, 800, 680)},
      // Below the main window: a 900-pixel window does not fit beside the graph window.
      {"room below", {900, 600}, {graph}, QRect(0, 323, 900, 600)},
      // No place clear of a taller graph window holds 1100 × 700; beside the main window
      // one does.
      {"over the graph window", {1100, 700}, {QRect(444, 0, 288, 400)}, QRect(444, 0, 1100, 700)},
      // 1600 × 900 fits nowhere clear of the main window: the largest place beside it.
      {"smaller", {1600, 900}, {graph}, QRect(0, 323, 1600, 677)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QRect place = ClearPlace(c.outer, QSize(400, 360), main, c.rather, screen);
    EXPECT_EQ(place, c.expected) << place.x() << "," << place.y() << " " << place.width() << "x"
                                 << place.height();
    EXPECT_FALSE(place.intersects(main));
  }
  // A small screen: half the smallest size beside the main window, rather than over it.
  EXPECT_EQ(ClearPlace({800, 680}, {400, 360}, QRect(0, 0, 1300, 800), {}, screen),
            QRect(1300, 0, 300, 680));
  // Nothing holds even that clear of the main window.
  EXPECT_TRUE(ClearPlace({800, 680}, {400, 360}, QRect(0, 0, 1450, 850), {}, screen).isEmpty());
}

}  // namespace
}  // namespace zanth::testing

// Two screens side by side, as the offscreen platform's configuration gives them.
int main(int argc, char** argv) {
  QTemporaryDir folder;
  const QString config = folder.filePath("screens.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 2;
  file.write(R"({"screens": [
    {"name": "1280x1024", "x": 0, "y": 0, "width": 1280, "height": 1024,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "1600x1000", "x": 1280, "y": 0, "width": 1600, "height": 1000,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
