// Plays the user for window tests. Every time a modal window (a dialog, a file dialog,
// a message box) becomes the active one, by opening or because the one above it closed,
// it is handed to the next scripted step; while none is open, each pass of the event
// loop runs the idle callback. The engine processes events only at its
// service steps, so during a run the idle callback is a service-step callback.
// Steps must not block: they act through the queued helpers below.
#pragma once

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

#include <ostream>

// Readable failure messages for texts of the windows.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zanth::testing {

struct SeenBox {
  QString caption;
  QString text;
};

class UiDriver : public QObject {
 public:
  using Step = std::function<void(QWidget* modal)>;

  UiDriver();
  ~UiDriver() override;

  UiDriver& Then(Step step);
  // Answers the next message box with `button`.
  UiDriver& Answer(QMessageBox::StandardButton button);
  // Chooses `name` in the next file dialog, or cancels it.
  UiDriver& Choose(const QString& name);
  UiDriver& CancelFileDialog();

  bool AllStepsTaken() const { return steps_.empty(); }
  // Texts of every message box seen, in order.
  std::vector<SeenBox> boxes;
  std::function<void()> onIdle;

 private:
  void Poll();

  QTimer timer_;
  std::deque<Step> steps_;
  QPointer<QWidget> seen_;
  QPointer<QWidget> handled_;
};

// Clicks once the current event has been handled, so that a modal window it opens
// does not block the step that asked for the click.
void ClickLater(QAbstractButton* button);
void AcceptLater(QDialog* dialog);
void RejectLater(QDialog* dialog);

}  // namespace zanth::testing
