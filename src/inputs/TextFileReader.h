// Sequential reader of every input file, with a sticky error status.
// Raw bytes, no character-set conversion. Ctrl-Z (26) and the physical end are end
// marks the reader never moves past. Every other byte <= 32 is a blank. A line ends
// at CR (an LF right after it belongs to the line end) or at a lone LF, that is an LF
// whose preceding byte in the file is not a CR.
#pragma once

#include <cstddef>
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
  // The most of one line that ReadRestOfLine keeps (a projectile's or a target's name):
  // the rest stays for SkipLine, so that a runaway line costs no memory.
  static constexpr std::size_t MaxKeptLineLength = 4096;

  TextFileReader() = default;
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens for reading at the first byte; on failure the status takes the error code.
  // A folder (EISDIR) and a device (ENODEV, see DeviceFiles.h) are refused unread.
  void OpenForReading(const std::string& fileName);
  // Skips blanks and line ends; 0 with the status unchanged at the end of the file.
  // Tokens of at most 32 bytes: optional sign and decimal digits, or "$" and hex digits.
  // A hexadecimal token is a 32-bit pattern: "$FFFFFFFF" is -1, "$100000000" is invalid.
  // An invalid token yields 0.
  int32_t ReadInteger();
  // As ReadInteger with tokens of at most 64 bytes: a decimal real, point only, with an
  // optional "E"/"e" exponent. The point may begin or end the token (".5", "5.") as long
  // as a digit stands beside it. A value beyond the double range is invalid; one too
  // small for it reads as 0. An invalid token yields 0.
  double ReadReal();
  // The next byte; 26 at an end mark, without moving.
  uint8_t ReadByte();
  // Bytes up to (not including) the next line end or end mark, at most MaxKeptLineLength.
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
  // The next byte without taking it, or -1 at the physical end (a read error counts
  // as the end and is stored in the status).
  int Peek();
  void Take();
  bool AtEndMark();
  // True when the byte at the current position ends a line.
  bool AtLineEnd();
  // False (and the not-open status) when no file is open.
  bool CheckOpen();
  // Skips blanks; false when an end mark was reached.
  bool SkipBlanks();
  // Collects at most maxLength bytes up to the next blank or end mark.
  std::string ReadToken(std::size_t maxLength);
  void Fail(int code) { status_ = code; }

  int status_ = 0;
  int descriptor_ = -1;
  std::vector<uint8_t> buffer_;
  std::size_t position_ = 0;  // next byte in buffer_
  std::size_t filled_ = 0;    // bytes of buffer_ holding file data
  bool physicalEnd_ = false;
  int previousByte_ = -1;  // the byte before the current position, -1 at the start
};

}  // namespace zanth
