/*
 * Drives modal windows from a zero-interval timer whose passes run inside whatever event loop is
 * active, including that of an open dialog. Poll waits until a window has been active for two
 * passes in a row, then takes one step off the queue and calls it. Steps only queue their click,
 * accept or reject, so the pass ends before the window reacts.
 */
#include "UiDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

namespace zanth::testing {

UiDriver::UiDriver() {
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &UiDriver::Poll);
  timer_.start();
}

// A step still queued means that an expected window never opened, which fails the test.
UiDriver::~UiDriver() {
  timer_.stop();
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted steps were never reached";
}

UiDriver& UiDriver::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

UiDriver& UiDriver::Answer(QMessageBox::StandardButton button) {
  return Then([button](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->metaObject()->className();
    ASSERT_NE(box->button(button), nullptr) << "the box has no such button";
    ClickLater(box->button(button));
  });
}

UiDriver& UiDriver::Choose(const QString& name) {
  return Then([name](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "expected a file dialog, got "
                               << modal->metaObject()->className();
    // Typed, as a user would: selectFile() leaves a focused name field alone.
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(name);
    AcceptLater(dialog);
  });
}

UiDriver& UiDriver::CancelFileDialog() {
  return Then([](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr) << "expected a file dialog, got "
                               << modal->metaObject()->className();
    RejectLater(dialog);
  });
}

void UiDriver::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    // Forgetting both windows lets the same dialog count as new when it is opened again.
    seen_ = nullptr;
    handled_ = nullptr;
    if (onIdle) onIdle();
    return;
  }
  // A window that comes back when the one above it closes is handed on only at the next
  // pass: the code that closed the upper one may still be running in this pass.
  if (modal != seen_) {
    seen_ = modal;
    return;
  }
  // A dialog that was covered by a box is handed on again once the box closes, since handled_ then
  // holds the box; it needs a second step.
  if (modal == handled_) return;
  handled_ = modal;
  if (auto* box = qobject_cast<QMessageBox*>(modal))
    boxes.push_back({box->windowTitle(), box->text()});
  if (steps_.empty()) {
    ADD_FAILURE() << "unexpected modal window " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString() << "\"";
    // Closes the window, as the test would otherwise wait in it forever.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) RejectLater(dialog);
    return;
  }
  // Taken off the queue before it is called, so the step may itself add further steps.
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  step(modal);
}

void ClickLater(QAbstractButton* button) {
  QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

void AcceptLater(QDialog* dialog) {
  QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
}

void RejectLater(QDialog* dialog) {
  QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
}

}  // namespace zanth::testing
