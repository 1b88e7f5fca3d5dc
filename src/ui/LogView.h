// The main window's log (`RichEdit1`): plain navy text on white, right-aligned, without
// word wrap, editable. It follows the newest line for as long as its end is in view,
// Tab moves on to the next control, and its context menu adds "Copy all" and
// "Save log as…" to the standard entries.
#pragma once

#include <QList>
#include <QTextEdit>

#include <functional>

class QAction;
class QMenu;

namespace zanth::ui {

class LogView : public QTextEdit {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);

  // Lines held; an empty log holds none.
  int LineCount() const;
  // Appends one line; the view follows it when the end was in view. The program's lines
  // and cuts are no edits of the user's: Undo never takes them back, and the undo stack
  // does not keep every line a long run has written.
  void AppendLine(const QString& text);
  // Deletes all but the newest `kept` lines.
  void KeepNewestLines(int kept);

  // Entries the main window adds at the end of the context menu.
  void AddContextEntry(QAction* action) { extraEntries_.append(action); }
  // The context menu as the right mouse button opens it; the caller owns it.
  QMenu* CreateContextMenu();

  // Copy all: the whole log to the clipboard.
  void CopyAll();
  // Save log as…: asks for a file name and whether the text is written as UTF-8 or as the
  // engine's code page 437 bytes; a file that cannot be written gets an error box.
  void SaveLogAs();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // True when the last line is in view (the follow rule's test).
  bool ShowsLastLine() const;
  void WithoutUndo(const std::function<void()>& change);
  void ScrollToEnd();

  bool following_ = true;       // the view keeps the newest line in sight
  bool scrolling_ = false;      // the view itself is scrolling to the end
  QList<QAction*> ownEntries_;  // Copy all, Save log as…
  QList<QAction*> extraEntries_;
};

// The font of the log: 8-point Arial with fixed pitch requested. Windows' font mapper
// keeps Arial's proportional metrics for that request, while fontconfig answers it with
// a monospace face about 17 % wider, which cuts off the ends of the long lines. So: Arial
// where it is installed, else the metric-compatible Liberation Sans, proportional.
QFont LogFont();

}  // namespace zanth::ui
