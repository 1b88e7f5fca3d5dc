/*
 * Shows a growing log as plain, right-aligned text, one document block per line, and offers it for
 * copying or saving. Lines added at the end and old ones cut from the start both pass through
 * WithoutUndo. Two flags steer the scrolling: following_ says whether the view stays at the newest
 * line, and scrolling_ marks the view's own moves so that they aren't taken for the user's.
 */
#include "ui/LogView.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

#include "ui/FileDialogRows.h"
#include "ui/LogFile.h"
#include "ui/MessageBoxes.h"

namespace zanth::ui {

namespace {

constexpr int LogPointSize = 8;
constexpr char Utf8Filter[] = "Text in UTF-8 (*.txt *.log)";
constexpr char Cp437Filter[] = "Code page 437 bytes, as the engine wrote them (*.txt *.log)";

}  // namespace

QFont LogFont() {
  QFont font(QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(LogPointSize);
  return font;
}

LogView::LogView(QWidget* parent) : QTextEdit(parent) {
  setObjectName("RichEdit1");
  setFrameStyle(QFrame::NoFrame);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);  // editable, but Tab leads on to the next control
  setFont(LogFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::white);
  colours.setColor(QPalette::Text, QColor(0, 0, 128));  // navy
  setPalette(colours);
  // Set as the document's default, the alignment also holds for blocks appended later, which need
  // no format of their own.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignRight);
  document()->setDefaultTextOption(option);
  setAccessibleName("Simulation log");

  // Whether the view follows is the user's choice, made by scrolling: a shrinking
  // window or a longer log only moves the end out of sight.
  QScrollBar* scroll = verticalScrollBar();
  connect(scroll, &QScrollBar::valueChanged, this, [this] {
    if (!scrolling_) following_ = ShowsLastLine();
  });
  // Needed besides the call in AppendLine: a resized window changes the range without any new
  // line.
  connect(scroll, &QScrollBar::rangeChanged, this, [this] {
    if (following_) ScrollToEnd();
  });

  auto* copyAll = new QAction("Copy all", this);
  copyAll->setObjectName("CopyAll");
  connect(copyAll, &QAction::triggered, this, &LogView::CopyAll);
  auto* saveAs = new QAction("Save log as…", this);
  saveAs->setObjectName("SaveLogAs");
  connect(saveAs, &QAction::triggered, this, &LogView::SaveLogAs);
  ownEntries_ = {copyAll, saveAs};
}

// An empty document still has one block, hence the test. A lone empty line therefore counts as 0,
// and the next line appended takes its place.
int LogView::LineCount() const { return document()->isEmpty() ? 0 : document()->blockCount(); }

// Compares in document coordinates, with one pixel of slack: at scroll value 300 and a viewport
// 200 high, a last line ending at 501 or above counts as shown.
bool LogView::ShowsLastLine() const {
  const QRectF last = document()->documentLayout()->blockBoundingRect(document()->lastBlock());
  return last.bottom() <= verticalScrollBar()->value() + viewport()->height() + 1;
}

// setValue emits valueChanged before it returns, so the flag need only be up around this one call.
void LogView::ScrollToEnd() {
  scrolling_ = true;
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  scrolling_ = false;
}

void LogView::AppendLine(const QString& text) {
  WithoutUndo([&] {
    // A cursor of its own leaves the user's caret and selection out of the edit.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (LineCount() > 0) end.insertBlock();
    end.insertText(text);
  });
  if (following_) ScrollToEnd();
}

void LogView::KeepNewestLines(int kept) {
  WithoutUndo([&] {
    QTextCursor cut(document());
    cut.movePosition(QTextCursor::Start);
    cut.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, LineCount() - kept);
    cut.removeSelectedText();
  });
}

// The document keeps no undo step of the change, and forgets the user's earlier ones,
// whose places the change may have moved.
void LogView::WithoutUndo(const std::function<void()>& change) {
  document()->setUndoRedoEnabled(false);
  change();
  document()->setUndoRedoEnabled(true);
}

// The caller disposes of the menu. The view's own entries are its children, so they outlive each
// menu and are used again.
QMenu* LogView::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  menu->addSeparator();
  menu->addActions(ownEntries_);
  if (!extraEntries_.isEmpty()) {
    menu->addSeparator();
    menu->addActions(extraEntries_);
  }
  return menu;
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = CreateContextMenu();
  // popup returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void LogView::CopyAll() { QApplication::clipboard()->setText(toPlainText()); }

void LogView::SaveLogAs() {
  QFileDialog dialog(this, "Save log as");
  dialog.setObjectName("SaveLogDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({Utf8Filter, Cp437Filter});
  dialog.setDefaultSuffix("txt");  // a name without an ending gets the filter's first
  CloseCompletionWithDialog(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().first();
  // Both filters list the same endings, so the encoding follows the chosen filter, not the file
  // name.
  const LogEncoding encoding =
      dialog.selectedNameFilter() == Cp437Filter ? LogEncoding::Cp437 : LogEncoding::Utf8;
  QString error;
  if (!WriteLogFile(name, toPlainText(), encoding, error)) ShowErrorBox(this, error);
}

}  // namespace zanth::ui
