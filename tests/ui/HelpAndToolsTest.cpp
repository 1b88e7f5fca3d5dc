// The help window with its bundled topics, the About box and the sibling tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "UiDriver.h"
#include "UiFixtures.h"
#include "engine/BuildId.h"
#include "ui/GraphWin.h"
#include "ui/HelpViewer.h"
#include "ui/SiblingTools.h"
#include "ui/about.h"

namespace zanth::testing {

using namespace zanth::ui;
namespace {

// The topic and link tests walk this list, so a new topic must be added by hand to have its
// heading and its outgoing links checked.
constexpr int ContextNumbers[] = {0,   2,   100,  101,  102,  103,  104,  105,  106,  107, 108,
                                  200, 301, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007};

// Reads the page straight from the bundled resources, without the help window: 104 gives
// ":/zanth2.hlp/104.html". A page that cannot be opened comes back as an empty string, which the
// tests take as "no such topic".
QString TopicText(int context) {
  QFile topic(QString(":/zanth2.hlp/%1.html").arg(context));
  if (!topic.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(topic.readAll());
}

class HelpTest : public ::testing::Test {
 protected:
  Program program;
  // The two references are bound through program, so program has to stay declared before them:
  // members are initialised in declaration order.
  TMainForm& form = program.form;
  HelpWindow& help = *program.windows.Help;
};

TEST_F(HelpTest, EveryContextNumberHasATopicWithAHeading) {
  for (const int context : ContextNumbers) {
    SCOPED_TRACE(context);
    const QString text = TopicText(context);
    // A missing page ends the test here; the trace above puts the context number into the failure
    // message.
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("<h2>"));
    help.ShowTopic(context);
    EXPECT_EQ(help.Topic(), context);
    EXPECT_FALSE(help.Browser->documentTitle().isEmpty());
    // Topic() gives back the number asked for even when there is no such page, so the text length
    // is what tells a real page from the window's "There is no topic" message, which has 51
    // characters for topic 9999.
    EXPECT_GT(help.Browser->toPlainText().size(), 100);
  }
}

TEST_F(HelpTest, EveryMenuEntryAndWindowPointsAtAnExistingTopic) {
  // The windows are listed themselves because findChildren() returns only their descendants.
  // Entries without a topic of their own report context 0, which passes as the contents page; the
  // test catches numbers that lead to no page.
  std::vector<QObject*> carriers{&form, program.windows.Graph.get()};
  for (QWidget* window :
       {static_cast<QWidget*>(&form), static_cast<QWidget*>(program.windows.Graph.get())}) {
    for (QAction* action : window->findChildren<QAction*>()) carriers.push_back(action);
  }
  for (QObject* carrier : carriers) {
    const int context = HelpContextOf(carrier);
    EXPECT_FALSE(TopicText(context).isEmpty())
        << carrier->objectName().toStdString() << " has context " << context;
  }
}

TEST_F(HelpTest, LinksBetweenTopicsLeadToTopicsAndAnchorsThatExist) {
  // Group 1 is the target's number and group 2 the anchor, if there is one: href="104.html#start"
  // gives "104" and "start", href="104.html" gives "104" and an empty string. Links of another
  // form are not matched and so not checked.
  const QRegularExpression link("href=\"(\\d+)\\.html(?:#(\\w+))?\"");
  for (const int context : ContextNumbers) {
    const QString text = TopicText(context);
    for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
      const QString target = TopicText(match.captured(1).toInt());
      EXPECT_FALSE(target.isEmpty()) << context << " links to " << match.captured(0).toStdString();
      if (!match.captured(2).isEmpty()) {
        EXPECT_TRUE(target.contains("name=\"" + match.captured(2) + "\""))
            << context << " links to the missing anchor " << match.captured(0).toStdString();
      }
    }
  }
}

TEST_F(HelpTest, HelpMenuAndF1ShowTheirTopics) {
  form.Contents1->trigger();
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.Topic(), 0);
  form.HowtouseHelp1->trigger();
  EXPECT_EQ(help.Topic(), 301);
  EXPECT_EQ(help.windowTitle(), "Zanth 2.0 Help");

  // F1 on a highlighted menu entry shows that entry's topic and closes the menu.
  form.show();
  form.activateWindow();
  // popup() returns at once, unlike exec(), so the test can go on to highlight an entry and press
  // the key while the menu is open.
  form.File1->popup(form.mapToGlobal(QPoint(0, 0)));
  QCoreApplication::processEvents();
  // The highlighted entry decides the topic: Batchrun1 carries context 104, which is expected
  // below.
  form.File1->setActiveAction(form.Batchrun1);
  QTest::keyClick(form.File1, Qt::Key_F1);
  EXPECT_EQ(help.Topic(), 104);
  EXPECT_FALSE(form.File1->isVisible());

  // F1 in the graph window shows the graph window's topic.
  program.windows.Graph->show();
  QApplication::setActiveWindow(program.windows.Graph.get());
  QTest::keyClick(program.windows.Graph.get(), Qt::Key_F1);
  EXPECT_EQ(help.Topic(), 2);

  // A link leads on, Back returns.
  help.Browser->setSource(QUrl("qrc:/zanth2.hlp/0.html"));
  help.Browser->setSource(QUrl("qrc:/zanth2.hlp/104.html"));
  EXPECT_EQ(help.Topic(), 104);
  help.Browser->backward();
  EXPECT_EQ(help.Topic(), 0);
}

TEST_F(HelpTest, UnknownTopicSaysSo) {
  help.ShowTopic(9999);
  // The number asked for is kept although no page was found for it.
  EXPECT_EQ(help.Topic(), 9999);
  EXPECT_EQ(help.Browser->toPlainText(), "There is no topic 9999 in the help file zanth2.hlp.");
}

TEST(AboutBox, HoldsItsPictureLabelsAndOkButtonOnWhite) {
  TAboutForm about;
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.size(), QSize(237, 167));
  // Equal limits mean that the user cannot resize the box.
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  EXPECT_EQ(about.Panel1->geometry(), QRect(0, 0, 237, 167));
  EXPECT_EQ(about.Panel1->palette().color(QPalette::Window), QColor(Qt::white));
  EXPECT_EQ(about.Image1->geometry(), QRect(12, 0, 133, 97));
  EXPECT_EQ(about.Image1->pixmap().size(), QSize(133, 97));
  EXPECT_EQ(about.ProductName->text(), "Zanth 2.0 for Windows 95");
  EXPECT_EQ(about.ProductName->geometry(), QRect(156, 20, 65, 37));
  EXPECT_EQ(about.Version->geometry(), QRect(4, 104, 122, 13));
  EXPECT_EQ(about.Copyright->geometry(), QRect(4, 124, 225, 33));
  EXPECT_FALSE(about.Version->text().isEmpty());
  EXPECT_FALSE(about.Copyright->text().isEmpty());
  EXPECT_EQ(about.OKButton->text(), "OK");
  EXPECT_EQ(about.OKButton->geometry(), QRect(168, 72, 49, 25));
  // The picture: red spheres and one blue among them, on white.
  const QImage picture = about.Image1->pixmap().toImage();
  EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
  int red = 0, blue = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // A channel has to exceed twice the other plus 40, so white and greys count for neither
      // colour: 255 > 550 is false. A pixel of red 200 and blue 50 counts as red, since 200 > 140.
      // No pixel can count as both.
      if (c.red() > 2 * c.blue() + 40) ++red;
      if (c.blue() > 2 * c.red() + 40) ++blue;
    }
  }
  // Together the two checks ask for at least 101 blue and 405 red pixels, so an empty or
  // one-coloured picture fails.
  EXPECT_GT(red, 4 * blue);
  EXPECT_GT(blue, 100);
}

// PATH for the duration of a test.
class ScopedPath {
 public:
  // The old value is saved in the initialiser, before the body overwrites it, and the destructor
  // puts it back even when an ASSERT leaves the test early. Declared after a TempDir, the object
  // is destroyed first, so PATH stops naming the folder before the folder object goes.
  explicit ScopedPath(const std::string& path) : previous_(qgetenv("PATH")) {
    qputenv("PATH", path.c_str());
  }
  ~ScopedPath() { qputenv("PATH", previous_); }

 private:
  QByteArray previous_;
};

TEST(SiblingTools, NotFoundAnywhereGivesTheToolsMessage) {
  TempDir emptyPath;
  // With an empty folder as the whole PATH, the lookup fails even on a machine that has the tools
  // installed.
  ScopedPath path(emptyPath.path().string());
  Program program;
  UiDriver driver;
  // Both answers are queued before the first trigger, one for each of the two message boxes.
  driver.Answer(QMessageBox::Ok).Answer(QMessageBox::Ok);
  program.form.Tarsel1->trigger();
  program.form.Molvex1->trigger();
  ASSERT_EQ(driver.boxes.size(), 2u);
  EXPECT_EQ(driver.boxes[0].caption, "Error");
  EXPECT_EQ(driver.boxes[0].text, "TARSEL.EXE was not found.");
  EXPECT_EQ(driver.boxes[1].text, "MOLVEX.EXE was not found.");
}

TEST(SiblingTools, BareNameOnThePathIsStartedDetachedInTheCurrentFolder) {
  TempDir tools, work;
  ScopedCurrentDir inWork(work.path());
  // The script writes its marker into $PWD, so finding the file in the work folder proves both
  // that the tool ran and that it was started in the current folder, not in its own.
  const std::string tool =
      tools.Write("molvex.exe", "#!/bin/sh\necho started > \"$PWD/molvex.started\"\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  // The tools folder comes first, so this molvex.exe is found before one of the same name in the
  // system folders.
  ScopedPath path(tools.path().string() + ":/usr/bin:/bin");
  Program program;
  UiDriver driver;  // no box is expected
  program.form.Molvex1->trigger();
  EXPECT_TRUE(driver.boxes.empty());
  // The tool runs on its own; wait for its sign of life.
  QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(work.path() / "molvex.started"), 20000);
}

TEST(SiblingTools, LaunchToolReportsWhetherAProcessWasCreated) {
  TempDir dir;
  const std::string tool = dir.Write("tool", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  // This file is not given the owner_all permissions that the tool gets; it exists but must count
  // as not startable.
  const std::string notExecutable = dir.Write("plain", "text");
  EXPECT_TRUE(LaunchTool(QString::fromStdString(tool)));
  EXPECT_FALSE(LaunchTool(QString::fromStdString(dir / "missing")));
  EXPECT_FALSE(LaunchTool(QString::fromStdString(notExecutable)));
  EXPECT_FALSE(LaunchTool(""));
  // PATH is changed after the full-path cases, so the last two checks cover bare names: both files
  // are in the folder, but only "tool" can be started.
  ScopedPath path(dir.path().string());
  EXPECT_TRUE(LaunchTool("tool"));
  EXPECT_FALSE(LaunchTool("plain"));
}

}  // namespace
}  // namespace zanth::testing

namespace zanth::testing {
namespace {

TEST(AboutBox, NamesTheVersionAndTheBuildWithinItsLabels) {
  TAboutForm about;
  EXPECT_EQ(about.ProductName->text(), "Zanth 2.0 for Windows 95");
  EXPECT_EQ(about.Version->text(), QString("Version ") + ZANTH_VERSION);
  EXPECT_TRUE(about.Copyright->text().startsWith(QString("Build ") + zanth::BuildId() + ","))
      << about.Copyright->text().toStdString();
  for (const QLabel* label : {about.Version, about.Copyright}) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QRect area = label->contentsRect();
    // With word wrap, the text is broken at the label's width and grows downwards. Too many lines
    // therefore show up in the height, and a single word that cannot be broken shows up in the
    // width.
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(area, Qt::TextWordWrap | int(label->alignment()), label->text());
    EXPECT_LE(needed.width(), area.width());
    EXPECT_LE(needed.height(), area.height());
  }
}

}  // namespace
}  // namespace zanth::testing
