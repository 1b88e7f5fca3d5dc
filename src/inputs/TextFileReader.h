// Sequential reader of every input file, with a sticky error status.
// Raw bytes, no character-set conversion. Ctrl-Z (26) and the physical end are end
// marks the reader never moves past. Every other byte <= 32 is a blank. A line ends
// at CR (an LF right after it belongs to the line end) or at a lone LF, that is an LF
// whose preceding byte in the file is not a CR. A UTF-8 byte-order mark at the very
// start of the file, which many editors write, is skipped.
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

  // The first failure since the status was last clear, for a message that names the
  // file: the status code stored, the line (from 1) of the token or the read that
  // failed (0 for an open), and for an invalid number its token.
  struct Failure {
    int Status = 0;
    int Line = 0;
    std::string Token;
    bool IntegerWanted = false;  // the token was read as an integer
  };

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
  // Skips blanks and line ends; true when nothing else is left before the end mark.
  bool OnlyBlanksLeft();
  // Returns the status and clears it.
  int TakeStatus();
  // The first failure behind the status; it stays readable after TakeStatus until a
  // failure on a clear status replaces it.
  const Failure& FirstFailure() const { return failure_; }
  // True when the last ReadInteger or ReadReal on the open file found the end of the
  // file instead of a value (and so returned 0 without an error).
  bool ValueMissing() const { return valueMissing_; }
  // The line (from 1) of the current position.
  int Line() const { return line_; }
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
  // Skips to the next token of ReadInteger or ReadReal; false when there is none (the
  // file not open, or at its end: a missing value).
  bool StartValue();
  // Collects at most maxLength bytes up to the next blank or end mark.
  std::string ReadToken(std::size_t maxLength);
  // Skips a UTF-8 byte-order mark at the start of the file, reading at least its three
  // bytes when the file has them.
  void SkipByteOrderMark();
  void Fail(int code, int line, std::string token = {}, bool integerWanted = false);
  void Fail(int code) { Fail(code, line_); }

  int status_ = 0;
  int descriptor_ = -1;
  std::vector<uint8_t> buffer_;
  std::size_t position_ = 0;  // next byte in buffer_
  std::size_t filled_ = 0;    // bytes of buffer_ holding file data
  bool physicalEnd_ = false;
  int previousByte_ = -1;  // the byte before the current position, -1 at the start
  int line_ = 1;
  bool atFileStart_ = false;  // the byte-order mark is still to be looked for
  Failure failure_;
  bool valueMissing_ = false;
};

}  // namespace zanth
