// The log written to a file: the lines as the log shows them, each ended by "\n", as
// UTF-8 text or as the code page 437 bytes the engine composed them in.
#pragma once

#include <QByteArray>
#include <QString>

namespace zanth::ui {

enum class LogEncoding { Utf8, Cp437 };

// The text in code page 437; a character the code page lacks (typed by the user)
// becomes "?".
QByteArray Cp437Bytes(const QString& text);

// Writes the file whole or not at all (an existing file keeps its contents on failure).
// False with "Cannot write NAME: reason" in error.
bool WriteLogFile(const QString& fileName, const QString& text, LogEncoding encoding,
                  QString& error);

}  // namespace zanth::ui
