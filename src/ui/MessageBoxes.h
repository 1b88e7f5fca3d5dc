// The program's three kinds of modal box, captioned by their kind. Texts are plain
// (never taken as markup); "\n" separates their lines.
#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

namespace zanth::ui {

// Over the parent window, as dialogs open; or beside it, for the engine's boxes, which
// speak of the log lines just written (the parameter summary above all).
enum class BoxPlace { OverParent, BesideParent };

void ShowErrorBox(QWidget* parent, const QString& text, BoxPlace place = BoxPlace::OverParent);
void ShowWarningBox(QWidget* parent, const QString& text, BoxPlace place = BoxPlace::OverParent);
// True for Yes.
bool AskYesNo(QWidget* parent, const QString& text, BoxPlace place = BoxPlace::OverParent);

// An engine text for display: code page 437 bytes, "\r" between the lines of a box.
QString DisplayText(std::string_view cp437);

}  // namespace zanth::ui
