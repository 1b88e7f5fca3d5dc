/*
 * Turns the log text into UTF-8 or code page 437 bytes and saves them. WriteLogFile encodes
 * everything before it opens the file.
 */
#include "ui/LogFile.h"

#include <QHash>
#include <QSaveFile>

#include "engine/CodePage437.h"

namespace zanth::ui {

namespace {

constexpr char Unmapped = '?';

// Inverts the byte-to-character mapping once, on first use.
const QHash<char32_t, char>& Cp437Table() {
  static const QHash<char32_t, char> table = [] {
    QHash<char32_t, char> bytes;
    for (int byte = 0; byte < 256; ++byte) {
      bytes.insert(Cp437CodePoint(static_cast<unsigned char>(byte)), static_cast<char>(byte));
    }
    return bytes;
  }();
  return table;
}

}  // namespace

QByteArray Cp437Bytes(const QString& text) {
  const QHash<char32_t, char>& table = Cp437Table();
  QByteArray bytes;
  bytes.reserve(text.size());
  // Going through UCS-4 makes a character beyond 16 bits one "?" instead of two.
  for (const char32_t c : text.toUcs4()) bytes.append(table.value(c, Unmapped));
  return bytes;
}

bool WriteLogFile(const QString& fileName, const QString& text, LogEncoding encoding,
                  QString& error) {
  QString lines = text;
  // The text has breaks only between lines; an empty log stays an empty file.
  if (!lines.isEmpty()) lines.append('\n');
  const QByteArray bytes = encoding == LogEncoding::Cp437 ? Cp437Bytes(lines) : lines.toUtf8();
  QSaveFile file(fileName);
  // Nothing replaces the target until commit succeeds, so a short write leaves the old file in
  // place.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    error = "Cannot write " + fileName + ": " + file.errorString();
    return false;
  }
  return true;
}

}  // namespace zanth::ui
