// The help file "zanth2.hlp": topics bundled with the program, one per help-context
// number, shown by a small help window. Menu entries and windows carry their context
// number; F1 shows the topic of the highlighted menu entry or of the active window.
#pragma once

#include <QObject>
#include <QTextBrowser>
#include <QWidget>

namespace zanth::ui {

inline constexpr char HelpFileName[] = "zanth2.hlp";

// Help-context numbers ride on the objects themselves (0: none).
void SetHelpContext(QObject* object, int context);
int HelpContextOf(const QObject* object);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows topic `context` of the help file and brings the window to the front.
  void ShowTopic(int context);
  // The topic shown, -1 before the first.
  int Topic() const { return topic_; }

  QTextBrowser* Browser;

 private:
  int topic_ = -1;
};

// Application-wide F1 handling.
class HelpKeyFilter : public QObject {
 public:
  explicit HelpKeyFilter(HelpWindow& help, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HelpWindow& help_;
};

}  // namespace zanth::ui
