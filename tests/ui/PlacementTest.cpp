// Where the windows open: outer sizes that hold when the frame comes late (as a window
// manager adds it after the window is shown), the graph window beside the main window,
// and the engine's questions beside the log they speak of.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "ui/GraphWin.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

// The offscreen platform frames a window when it creates the window's native side; a
// window shown frameless and then given a framed native side sees its frame arrive after
// its first showing, as under a window manager.
void FrameLate(QWidget& window) {
  window.setWindowFlag(Qt::FramelessWindowHint, true);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(FrameOf(window), QSize(0, 0));
  window.hide();
  window.windowHandle()->destroy();
  window.setWindowFlag(Qt::FramelessWindowHint, false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_NE(FrameOf(window), QSize(0, 0));
}

TEST(OuterSize, HoldsWhenTheFrameArrivesAfterTheWindowIsShown) {
  Program program;
  struct Case {
    QWidget* window;
    QSize outer;
  };
  const Case cases[] = {{&program.form, {444, 323}}, {program.windows.Graph.get(), {288, 231}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window->objectName().toStdString());
    FrameLate(*c.window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.window->frameGeometry().size() == c.outer; }));
    EXPECT_EQ(c.window->frameGeometry().size(), c.outer);
    // Still centred on the screen.
    const QPoint screenCentre = c.window->screen()->availableGeometry().center();
    EXPECT_LE((c.window->frameGeometry().center() - screenCentre).manhattanLength(), 2);
  }
}

TEST(OuterSize, AWindowTheUserHasResizedKeepsItsSizeWhenTheFrameChanges) {
  Program program;
  TMainForm& form = program.form;
  form.setWindowFlag(Qt::FramelessWindowHint, true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.resize(500, 400);
  QCoreApplication::processEvents();
  form.hide();
  form.windowHandle()->destroy();
  form.setWindowFlag(Qt::FramelessWindowHint, false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_NE(FrameOf(form), QSize(0, 0));
  QTest::qWait(50);
  EXPECT_EQ(form.size(), QSize(500, 400));
}

TEST(GraphWindowPlace, BesideTheMainWindowWhenTheScreenHasRoomCentredOtherwise) {
  struct Case {
    const char* title;
    bool mainAtTheLeftEdge;  // else centred, with no room on either side
  };
  for (const Case c : {Case{"room on the right", true}, Case{"no room", false}}) {
    SCOPED_TRACE(c.title);
    Program program;
    TMainForm& form = program.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->availableGeometry();
    if (c.mainAtTheLeftEdge)
      form.move(screen.topLeft() + QPoint(0, 50) - (form.frameGeometry().topLeft() - form.pos()));
    QCoreApplication::processEvents();
    const QRect main = form.frameGeometry();
    const bool roomRight = main.right() + 288 <= screen.right();
    const bool roomLeft = main.left() - 288 >= screen.left();
    ASSERT_EQ(roomRight, c.mainAtTheLeftEdge);
    ASSERT_FALSE(roomLeft);

    form.SpeedButton4Click();
    TGraph& graph = *program.windows.Graph;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    const QRect placed = graph.frameGeometry();
    EXPECT_EQ(placed.size(), QSize(288, 231));
    if (c.mainAtTheLeftEdge) {
      EXPECT_EQ(placed.left(), main.right() + 1);
      EXPECT_EQ(placed.top(), main.top());
    } else {
      EXPECT_LE((placed.center() - screen.center()).manhattanLength(), 2);
    }
    EXPECT_TRUE(screen.contains(placed));
  }
}

class QuestionPlaceTest : public ProgramInFolderTest {
 protected:
  // Runs the input set and hands the Proceed question to `look` before answering No.
  void AtTheQuestion(const std::function<void(QMessageBox&)>& look) {
    const InputSet set = WriteInputSet(dir, "run");
    SelectInputs(form, set);
    driver.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Proceed with simulation(s) now?");
      look(*box);
      ClickLater(box->button(QMessageBox::No));
    });
    form.SpeedButton1Click();
  }
  // The summary's last line, where the question's subject ends, in screen coordinates.
  QRect LastSummaryLine() const {
    QTextCursor last(form.RichEdit1->document()->lastBlock());
    const QRect line = form.RichEdit1->cursorRect(last);
    return QRect(form.RichEdit1->viewport()->mapToGlobal(QPoint(0, line.top())),
                 QSize(form.RichEdit1->viewport()->width(), line.height()));
  }
};

TEST_F(QuestionPlaceTest, OpensBesideTheMainWindowWhenTheScreenHasRoom) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  AtTheQuestion([&](QMessageBox& box) {
    EXPECT_FALSE(box.frameGeometry().intersects(form.frameGeometry()));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(box.frameGeometry()));
  });
}

TEST_F(QuestionPlaceTest, NeverOpensOverTheGraphWindow) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Graphcoordinates1->setEnabled(true);
  form.SpeedButton4Click();
  TGraph& graph = *program.windows.Graph;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
  AtTheQuestion([&](QMessageBox& box) {
    EXPECT_FALSE(box.frameGeometry().intersects(graph.frameGeometry()));
    EXPECT_TRUE(form.screen()->availableGeometry().contains(box.frameGeometry()));
  });
}

TEST_F(QuestionPlaceTest, OpensAtTheTopOfAWindowThatFillsTheScreenLeavingTheNewestLinesInView) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect screen = form.screen()->availableGeometry();
  form.setGeometry(screen.adjusted(2, 2, -2, -2));
  QCoreApplication::processEvents();
  AtTheQuestion([&](QMessageBox& box) {
    const QRect summaryEnd = LastSummaryLine();
    ASSERT_TRUE(form.frameGeometry().contains(summaryEnd.center()));
    EXPECT_FALSE(box.frameGeometry().intersects(summaryEnd));
    EXPECT_EQ(box.frameGeometry().top(), form.frameGeometry().top());
  });
}

}  // namespace
}  // namespace zanth::testing
