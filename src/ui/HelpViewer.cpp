#include "ui/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The topics live in a static library, whose resources are registered by hand; the macro
// names a function of the global namespace, so it is called from there.
static void LoadHelpTopics() { Q_INIT_RESOURCE(help); }

namespace zanth::ui {

namespace {

constexpr char HelpContextProperty[] = "helpContext";

QString TopicPath(int context) { return QString(":/%1/%2.html").arg(HelpFileName).arg(context); }

}  // namespace

void SetHelpContext(QObject* object, int context) {
  object->setProperty(HelpContextProperty, context);
}

int HelpContextOf(const QObject* object) {
  return object == nullptr ? 0 : object->property(HelpContextProperty).toInt();
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  LoadHelpTopics();
  setObjectName("HelpWindow");
  setWindowTitle("Zanth 2.0 Help");
  resize(560, 480);

  auto* contents = new QPushButton("&Contents", this);
  auto* back = new QPushButton("&Back", this);
  auto* forward = new QPushButton("&Forward", this);
  Browser = new QTextBrowser(this);
  Browser->setObjectName("HelpBrowser");
  Browser->setOpenLinks(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Browser);

  back->setEnabled(false);
  forward->setEnabled(false);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(0); });
  connect(back, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  // Closed from the keyboard as other viewers are.
  auto* closeWindow = new QAction("Close", this);
  closeWindow->setObjectName("CloseHelp");
  closeWindow->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  addAction(closeWindow);
  connect(closeWindow, &QAction::triggered, this, &QWidget::close);
  connect(Browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    bool isNumber = false;
    const int context = url.fileName().section('.', 0, 0).toInt(&isNumber);
    if (isNumber) topic_ = context;
  });
}

void HelpWindow::ShowTopic(int context) {
  if (QFile::exists(TopicPath(context))) {
    Browser->setSource(QUrl("qrc" + TopicPath(context)));
  } else {
    Browser->setPlainText(
        QString("There is no topic %1 in the help file %2.").arg(context).arg(HelpFileName));
    topic_ = context;
  }
  show();
  raise();
  activateWindow();
}

HelpKeyFilter::HelpKeyFilter(HelpWindow& help, QObject* parent) : QObject(parent), help_(help) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
    return QObject::eventFilter(watched, event);
  }
  // A help window opened under a modal dialog could not be used until the dialog closes.
  if (QApplication::activeModalWidget() != nullptr) return QObject::eventFilter(watched, event);
  int context = 0;
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    context =
        HelpContextOf(menu->activeAction() != nullptr ? menu->activeAction() : menu->menuAction());
    // The menu gives way to the help window, as a menu does when a command is chosen.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  } else {
    context = HelpContextOf(QApplication::activeWindow());
  }
  help_.ShowTopic(context);
  return true;
}

}  // namespace zanth::ui
