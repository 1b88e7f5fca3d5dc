// The program's three kinds of modal box, captioned by their kind. Texts are plain
// (never taken as markup); "\n" separates their lines.
#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

void ShowErrorBox(QWidget* parent, const QString& text);
void ShowWarningBox(QWidget* parent, const QString& text);
// True for Yes.
bool AskYesNo(QWidget* parent, const QString& text);

// An engine text for display: code page 437 bytes, "\r" between the lines of a box.
QString DisplayText(std::string_view cp437);
