// Sequential reader of every input file, with a sticky error status.
// Raw bytes, no character-set conversion. Ctrl-Z (26) and the physical end are end
// marks the reader never moves past. Every other byte <= 32 is a blank. A line ends
// at CR (an LF right after it belongs to the line end) or at a lone LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zanth {

class TextFileReader {
 public:
  // Status codes; an open failure stores the system's errno instead.
  static constexpr int FileNotOpen = 103;
  static constexpr int InvalidNumericFormat = 106;
  static constexpr uint8_t EndMark = 26;

  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens for reading at the first byte; on failure the status takes the error code.
  void OpenForReading(const std::string& fileName);
  // Skips blanks and line ends; 0 with the status unchanged at the end of the file.
  // Tokens of at most 32 bytes: optional sign and decimal digits, or "$" and hex digits.
  int32_t ReadInteger();
  // As ReadInteger with tokens of at most 64 bytes: a decimal real, point only.
  double ReadReal();
  // The next byte; 26 at an end mark, without moving.
  uint8_t ReadByte();
  // Bytes up to (not including) the next line end or end mark.
  std::string ReadRestOfLine();
  // At most maxLength bytes of the rest of the line; the remainder stays unread.
  std::string ReadRestOfLine(std::size_t maxLength);
  // Consumes up to and including the next line end.
  void SkipLine();
  // True when the next byte is an end mark or there is none.
  bool AtEnd();
  // Returns the status and clears it.
  int TakeStatus();
  // Closes the file; closing a reader that never opened sets the not-open status.
  void CloseInput();

 private:
  int status_ = 0;
};

}  // namespace zanth
