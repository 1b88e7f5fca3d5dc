/*
 * Cuts and splits file names as plain bytes; FileExists alone asks the file system.
 */
#include "ui/FileNames.h"

#include <filesystem>
#include <system_error>

#include "inputs/BatchFile.h"

namespace zanth::ui {

namespace {

constexpr std::string_view FolderSeparators = "\\:/";

// Continuation bytes have the bit pattern 10xxxxxx.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CutFileName(std::string_view name) {
  if (name.size() <= MaxFileNameLength) return std::string(name);
  // name[length] is the first byte cut off. While it continues a character the cut moves back: a
  // two-byte character at bytes 254 and 255 leaves 254 bytes.
  std::size_t length = MaxFileNameLength;
  while (length > 0 && IsUtf8Continuation(name[length])) --length;
  return std::string(name.substr(0, length));
}

std::string FileNamePart(std::string_view name) {
  const std::size_t separator = name.find_last_of(FolderSeparators);
  return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

std::string ReplaceExtension(std::string_view name, std::string_view extension) {
  const std::size_t last = name.find_last_of(FolderSeparators);
  // In "a.b/c" the last dot belongs to the folder, so ".trg" is appended: "a.b/c.trg".
  const std::size_t dot = name.find_last_of('.');
  const bool hasExtension =
      dot != std::string_view::npos && (last == std::string_view::npos || dot > last);
  std::string result(hasExtension ? name.substr(0, dot) : name);
  result += extension;
  return result;
}

bool FileExists(const std::string& name) {
  // An embedded NUL would let the system see only the name's beginning.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  // With an error code the query returns false on failure instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(name, error);
}

}  // namespace zanth::ui
